/*
 * Drives the cheque dialog of a sale with simulated typing and clicks, then checks its fields, the
 * messages and the cheques it has gathered. The fixture opens the dialog for a given total and
 * number of cheques, and each save enters one cheque and clicks the record button. Accepted
 * cheques collect in the dialog's own list, while the cheque table stays empty. The last test uses
 * the same fixture for the bank lookup, typing searches and reading the rows found from the shared
 * bank dataset.
 */
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "platform/data/ClientDataSet.h"
#include "sales/closing/CadCheque_Externo_Venda.h"

#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>

namespace {

// The cheques that paid sale 900 of customer 10.
class ChequeVenda : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
    }
    // The total must be in place before the quantity is typed and left, because the proposed
    // amount comes from both: 300,00 over 3 gives 100,00. Agency and account are typed once here
    // and not again by save.
    std::unique_ptr<TfCadCheque_Externo_Venda> dialog(const QString &total, const QString &quantidade)
    {
        auto d = std::make_unique<TfCadCheque_Externo_Venda>();
        d->iID_Cliente = 10;
        d->iID_Vendedor = 1;
        d->iID_Usuario = 7;
        d->iNum_Nota = 900;
        d->sNomeCorrentista = "MARIA SOUZA";
        d->editValorTotalCheques->setText(total); // the closing hands the total over
        d->show();
        UserInput::typeAndLeave(d->editChequeQuantidade, quantidade);
        UserInput::type(d->DBEditAgencia, "0001");
        UserInput::type(d->DBEditConta, "12345-6");
        return d;
    }
    // With valor left empty the amount the dialog proposed is what gets recorded, so later checks
    // on the list also prove the proposal.
    void save(TfCadCheque_Externo_Venda &d, const QString &numero, const QString &valor = {})
    {
        UserInput::typeAndLeave(d.DBEditNum_Cheque, numero);
        if (!valor.isEmpty())
            UserInput::type(d.DBEditValor, valor);
        UserInput::clickOn(d.bbGravar);
    }
};

TEST_F(ChequeVenda, EachChequeIsProposedAtAnEqualShareOfWhatIsLeft)
{
    auto d = dialog("300,00", "3");
    EXPECT_EQ(d->DBEditValor->text(), "100,00");
    EXPECT_EQ(d->editValorDivididoCheques->text(), "100,00");
    // Taking 120,00 instead of the proposed 100,00 leaves 180,00 for two cheques, so the next
    // proposal becomes 90,00.
    save(*d, "101", "120,00");
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join('|').toStdString();
    EXPECT_EQ(d->DBEditValor->text(), "90,00");
    EXPECT_EQ(d->editSaldoACadastrar->text(), "180,00");
    EXPECT_EQ(d->DBEditAgencia->text(), "0001"); // carried to the next cheque
    d->cdsCheques->first();
    EXPECT_EQ(d->cdsCheques->fieldByName("Parcela")->asInteger(), 1);
    screenshotIfAsked(d.get(), "cheque_venda");
    // The same cheque typed again is refused, as the database refuses one it holds.
    messages->clear();
    // Agency and account are unchanged, so repeating the number repeats the whole cheque. The
    // refusal must leave the list at one entry and the next proposal at 90,00.
    save(*d, "101");
    EXPECT_TRUE(messages->contains("Atenção...\rEste cheque já foi lançado nesta venda (parcela 1)."))
        << messages->texts().join('|').toStdString();
    EXPECT_EQ(d->lancados.size(), 1);
    save(*d, "102");
    EXPECT_EQ(d->DBEditValor->text(), "90,00");
    save(*d, "103");
    EXPECT_FALSE(d->isVisible()); // the total is covered
    // The cheques are kept for the closing, which writes them with the sale.
    QStringList cheques;
    // 120 + 90 + 90 makes up the 300, so the dialog has hidden itself; d still owns it, which
    // keeps the list readable.
    for (const ChequeRecebido &c : d->lancados)
        cheques << QStringLiteral("%1 %2 %3 %4 %5").arg(c.numero).arg(c.valor).arg(c.numNota).arg(c.idCliente)
                       .arg(c.agencia);
    EXPECT_EQ(cheques, (QStringList{"101 120 900 10 0001", "102 90 900 10 0001", "103 90 900 10 0001"}));
    EXPECT_EQ(db().value("select count(*) from CHEQUE_EXTERNO where NUM_NOTA = 900").toInt(), 0);
}

TEST_F(ChequeVenda, MissingOrWrongDetailsKeepTheChequeOpen)
{
    auto d = dialog("100,00", "1");
    EXPECT_EQ(d->DBEditValor->text(), "100,00");
    // The cases share one dialog and run in order: each one first repairs the field the previous
    // one broke, then breaks another. Reordering them would leave two faults at once, and a
    // different message could appear.
    struct Case { std::function<void()> mexer; QString mensagem; };
    const Case casos[] = {
        {[&] { UserInput::typeAndLeave(d->DBEditNum_Cheque, ""); },
         "Numero do Cheque deve ser preenchido."},
        {[&] {
             UserInput::typeAndLeave(d->DBEditNum_Cheque, "1");
             UserInput::type(d->DBEditValor, "0");
         },
         "O Valor do Cheque deve ser maior que zero ( 0 )."},
        {[&] {
             UserInput::type(d->DBEditValor, "100");
             UserInput::type(d->DBEditCPF, "12345678900"); // the mask puts the dots and dash
         },
         "Atenção.. o CPF digitado é inválido."},
        {[&] {
             UserInput::type(d->DBEditCPF, "");
             UserInput::type(d->DBEditVencimento, "01/01/2000");
         },
         "data de vencimento deve ser maior ou igual a data de emissão."},
    };
    for (const Case &c : casos) {
        // Clearing first means a match can only come from this case's click.
        messages->clear();
        c.mexer();
        UserInput::clickOn(d->bbGravar);
        EXPECT_TRUE(messages->contains(c.mensagem)) << c.mensagem.toStdString();
        EXPECT_FALSE(d->bConfirmar);
    }
    EXPECT_TRUE(d->lancados.isEmpty());
}

} // namespace

#include "data/FinanceLookups.h"
#include "screens/ConsultaBanco.h"

namespace {

TEST_F(ChequeVenda, TheBankLookupFindsByNameOrByDigitsOnly)
{
    // Matching on CODIGO updates the row if the bank is already there, so a repeated run adds no
    // duplicate.
    db().execute("update or insert into BANCO (ID, CODIGO, NOME) values (9001, 987, 'BANCO TESTE ZETA') matching (CODIGO)");
    db().execute("update or insert into BANCO (ID, CODIGO, NOME) values (9002, 986, 'BANCO TESTE OMEGA') matching (CODIGO)");
    TfConsultaBanco consulta;
    consulta.show();
    // Searches by name when campo is 0 and by code when it is 1, then walks the dataset from its
    // first row and returns the trimmed names in order.
    auto achados = [&](int campo, const QString &texto) {
        UserInput::choose(consulta.cbxCampos, campo);
        UserInput::type(consulta.edtPesquisa, texto);
        UserInput::clickOn(consulta.bbLocalizar);
        QStringList nomes;
        ClientDataSet *b = financeLookups().cdsBanco;
        for (b->first(); !b->eof(); b->next())
            nomes << b->fieldByName("NOME")->asString().trimmed();
        return nomes;
    };
    EXPECT_EQ(achados(0, "zeta"), QStringList{"BANCO TESTE ZETA"});
    // Blanks around the digits are ignored, while text that is not purely digits finds no bank at
    // all.
    EXPECT_EQ(achados(1, " 987 "), QStringList{"BANCO TESTE ZETA"});
    EXPECT_TRUE(achados(1, "1 or 1=1").isEmpty());
    EXPECT_EQ(achados(0, "O'BRIEN"), QStringList{});
}

} // namespace
