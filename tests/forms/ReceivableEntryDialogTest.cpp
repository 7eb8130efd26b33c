// A receivable entered by hand or edited in its entry dialog.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "core/PartyLookups.h"
#include "finance/accounts/receivables/LancamentosAReceberCad.h"

#include <QComboBox>
#include <QLineEdit>

// Drives the entry dialog in insert mode through its save button, first with the required fields
// still missing, then complete, and reads back the row and the audit entry it wrote. The steps
// build on one another: each fills the field the previous refusal named, so their order is the
// order in which the dialog checks its fields. Until the last save, bConfirmar has to stay false
// and the table empty.
class ReceivableEntryDialogTest : public ReceivablesTest
{
};

TEST_F(ReceivableEntryDialogTest, AManualReceivableNeedsItsFieldsAndIsAuditedOnSave)
{
    // Closing and opening runs the lookup's query again, so the sellers offered are those in the
    // database now.
    partyLookups().cdsVendedor->close();
    partyLookups().cdsVendedor->open();
    TfLancamentosAReceberCad d;
    d.bInserir = true;
    d.id_cliente = 1;
    d.show();
    EXPECT_EQ(d.LMensagem->text(), "Inserindo...");
    EXPECT_EQ(d.DBEditParcela->text(), "1");
    struct Passo
    {
        // Runs before the click on save; the first step does nothing, so it meets the dialog as it
        // opened.
        std::function<void()> antes;
        QString mensagem;
    };
    const Passo passos[] = {
        {[] {}, "Atenção... \nO campo \"Nº Cupom / Nota\" deve conter no minimo zero ( 0 )."},
        {[&] { type(d.DBEditNumNota, "0"); },
         "Atenção... \nO campo \"Valor\" deve ser maior que zero ( 0 )."},
        {[&] { type(d.DBEditValor, "250,00"); },
         "Atenção... \nO campo \"Tipo de Documento\" deve ser preenchido."},
        {[&] { choose(d.DBLookupTipoDocumento, "DOC. DUPLICATA"); },
         "Atenção... \nO campo \"Nome Vendedor\" deve ser preenchido."},
    };
    for (const Passo &p : passos) {
        p.antes();
        messages->clear();
        UserInput::clickOn(d.bbGravar);
        EXPECT_EQ(messages->texts(), QStringList({p.mensagem}));
        EXPECT_FALSE(d.bConfirmar);
    }
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 0);
    choose(d.DBLookupVendedor, "VENDEDOR UM");
    screenshotIfAsked(&d, "LancamentosAReceberCad");
    UserInput::clickOn(d.bbGravar);
    ASSERT_TRUE(d.bConfirmar) << messages->texts().join("|").toStdString();
    // Neither the due date nor the IGPM flag was entered, so 2026-04-20 and N come from the dialog
    // itself; 250,00 typed with a comma is stored as 250.00.
    EXPECT_EQ(scalar("select TIPO_LANCAMENTO || '|' || ID_CLIENTE || '|' || VALOR || '|' || "
                     "ID_TIPO_DOCUMENTO || '|' || ID_VENDEDOR || '|' || DT_VENCIMENTO || '|' || "
                     "LT_REAJUSTE_IGPM || '|' || ID_USUARIO from LANCAMENTO_A_RECEBER where ID = "
                     ":pa0",
                     {d.iID})
                  .toString(),
              QString("M|1|250.00|2|1|2026-04-20|N|%1").arg(kUsuario));
    EXPECT_EQ(auditRows().filter("I|Lancamento_A_Receber|").size(), 1);
}
