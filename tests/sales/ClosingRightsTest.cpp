// Closing a sale that is only being viewed writes it (its payments, its stock, its receivables):
// under a real profile that may view the counter's sales but not change them, the close button
// of a viewed sale writes nothing; with the right to change, the closing goes on to its payment.
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "core/SaleRecords.h"
#include "core/ScreenRights.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "sales/NFCupom.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Prepares an unpaid sale 900 with one item, an open cash book and user 7 tied to profile 5, so
// that the profile's right to change is the one thing that differs between the two halves of the
// test.
class ClosingRights : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900);
        anItem(900, 1, 2, 50);
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                     "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (101, 'DINHEIRO', 1, 1, "
                     "'N', 'N', 'S', 'N', 'N')");
        // Closed so that the next opening reads the payment type just inserted, not rows loaded
        // earlier.
        referenceLookups().cdsTipoPagamento->close();
        // The day's cash book of the user, open.
        const int caixa = db().value("select gen_id(GEN_CAIXA_ID, 1) from rdb$database").toInt();
        db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, MOEDA, "
                     "DINHEIRO, CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, "
                     "DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, FECHADO) values (:pa0, 1, 7, "
                     "current_date, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N')",
                     {caixa});
        db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'CAIXA', 'CAIXA')");
        // User 7 stops being an administrator and takes profile 5, the one permitir writes to.
        db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 where PKIDUSUARIO = 7");
    }

    // Takes "V" to grant changing and "F" to deny it; viewing stays granted either way. Matching
    // on profile and name makes a second call overwrite the same row.
    void permitir(const QString &alterar)
    {
        db().execute("update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, "
                     "PERMISSAO, INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (5, "
                     "'ac_mov_cupom', 'Venda', 'Movimento', 'V', 'F', 'F', :pa0, 'V', 'F') "
                     "matching (PKIDPERFIL, NOME)",
                     {alterar});
    }

    // Counts the payments of every sale, so zero shows that nothing was written under another
    // number either.
    int pagamentos() { return db().value("select count(*) from CUPOMPAGAMENTO").toInt(); }
};

TEST_F(ClosingRights, ClosingAViewedSaleNeedsTheRightToChangeIt)
{
    permitir("F");
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    // F4 on the located row shows the sale; the next check makes sure it is not in edit mode,
    // since the test is about a sale that is only viewed.
    UserInput::press(form->Grid, Qt::Key_F4);
    ASSERT_FALSE(saleRecords().cdsCupomFiscal->isEditing());
    ASSERT_TRUE(form->btnFecharCupom->isVisible());

    int pagamento = 0;
    // Rejects every dialog, so the closing stops at the payment screen without paying. The counter
    // is captured by reference and runs through both halves: 0 after the refusal, 1 after the
    // right is granted.
    onDialog = [&](QDialog *d) {
        if (qobject_cast<TfNFCupomEfetuaPagamento *>(d))
            ++pagamento;
        return int(QDialog::Rejected);
    };
    messages->clear();
    UserInput::clickOn(form->btnFecharCupom);
    // Comparing the whole list proves that the refusal is the only message shown, not just one
    // among others.
    EXPECT_EQ(messages->texts(),
              QStringList{ScreenRights::textoRecusa(ScreenRights::Operacao::Alterar,
                                                    "Venda Administrativa (Cliente)")});
    EXPECT_EQ(pagamento, 0);
    EXPECT_EQ(pagamentos(), 0);
    EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(),
              "N");

    // The profile's rights are read as the screen opens: it is opened again.
    permitir("V");
    // Destroys the old screen before the new one is built; assignment alone would create the
    // second while the first was still alive.
    form.reset();
    form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    UserInput::press(form->Grid, Qt::Key_F4);
    messages->clear();
    UserInput::clickOn(form->btnFecharCupom);
    EXPECT_FALSE(messages->contains("não permite")) << messages->texts().join('|').toStdString();
    // Exactly one payment dialog shows that the closing got past the rights check and asked for
    // payment once.
    EXPECT_EQ(pagamento, 1) << messages->texts().join('|').toStdString() << " | "
                            << dialogTexts.join('|').toStdString();
}

} // namespace
