// The statement entry dialog: a credit proposed by a settlement, its checks, the own-cheque
// rules and the closing rule.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "finance/banking/BankingData.h"
#include "support/Screenshots.h"

#include "finance/banking/bank/CadBancoContaExtrato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

// The tests set the dialog's public fields before showing it, work its controls as a user would,
// then compare bConfirmar, the messages and the rows left in the database. A test that changes the
// company's settings must select them again before it creates the dialog.
class StatementEntryDialogTest : public ReceivablesTest
{
protected:
    // The dialog as a settlement opens it for a credit into account 1.
    std::unique_ptr<TfCadBancoContaExtrato> aCredit(double valor = 103)
    {
        auto d = std::make_unique<TfCadBancoContaExtrato>();
        d->bInserir = true;
        d->sSinal = "+";
        // With iID at 0 the dialog opens with no bank account chosen, so a test that expects the
        // save to succeed has to pick one from the list first.
        d->iID = 0;
        d->setWindowTitle("Movimento de Conta Bancária ( Crédito )");
        d->setValor(valor);
        d->sDescricao = "cliente um";
        d->sNumDocumento = "V.10/04/2026 P.Nº1/1 DOC-1";
        d->sDataPagamento = kHoje;
        d->iID_Plano_Conta = 2;
        d->mostrarConta(true);
        showWindow(d.get());
        return d;
    }
};

TEST_F(StatementEntryDialogTest, ACreditIsWrittenWithItsSignAndTheDaysBalance)
{
    // Rows come reconciled as the company says, and only reconciled rows make the balance.
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    // The update above went straight to the database, so the settings are selected again for
    // company 1 before the dialog is created.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    auto d = aCredit();
    EXPECT_TRUE(d->DBcBoxAtivo->isChecked());
    // The helper passed "cliente um" in lower case; the field shows it in capitals, and the saved
    // row below holds it that way too.
    EXPECT_EQ(d->DBEditDescricao->text(), "CLIENTE UM");
    EXPECT_TRUE(d->ImagemCredito->isVisible());
    EXPECT_FALSE(d->ImagemDebito->isVisible());
    EXPECT_EQ(d->JvDBDateEditPagamento->date(), kHoje);
    // The account is listed with its bank.
    choose(d->DBLCBOxIDContaBancaria, "5678-9 - BANCO PADRÃO");
    EXPECT_EQ(d->DBTextCorrentista->text(), "EMPRESA");
    EXPECT_EQ(d->DBTextIDBancoConta->text(), "1");
    screenshotIfAsked(d.get(), "CadBancoContaExtrato");
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    // The amount goes to the column of its sign: with "+" and 103 the row is of type C, with
    // 103.00 as credit and 0.00 as debit. The closing 2 is the iID_Plano_Conta the helper set.
    EXPECT_EQ(scalar("select TIPO || '|' || VALOR_CREDITO || '|' || VALOR_DEBITO || '|' || "
                     "DESCRICAO || '|' || ID_PLANO_CONTA from BANCO_CONTA_EXTRATO")
                  .toString(),
              "C|103.00|0.00|CLIENTE UM|2");
    // This credit is the account's only movement in the test, so the balance of the day equals its
    // value, 103.
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = :pa0",
               {kHoje})
            .toDouble(),
        103);
    EXPECT_EQ(auditRows().filter(QRegularExpression("^I\\|Banco_Conta_Extrato\\|")).size(), 1);
}

TEST_F(StatementEntryDialogTest, AnIncompleteRowIsRefusedAndTheDialogStays)
{
    struct Caso
    {
        // Spoils one field of an otherwise complete entry, so that the refusal can only come from
        // that field.
        std::function<void(TfCadBancoContaExtrato &)> estragar;
        QString mensagem;
    };
    const Caso casos[] = {
        {[](auto &d) { UserInput::type(d.DBEditDescricao, "  "); },
         "Atenção...\nO campo descrição deve ser preenchido."},
        {[](auto &d) { UserInput::type(d.DBEditNumDocumento, ""); },
         "Atenção...\nO campo Nº Documento deve ser preenchido."},
        // No choice of the list leaves it empty: the entry stands for one that never had an account.
        {[](auto &d) { d.DBLcboxPlanoConta->setCurrentIndex(-1); d.dsPrinc()->fieldByName("ID_PLANO_CONTA")->clear(); },
         "Atenção...\nO campo Plano de Contas deve ser preenchido."},
        {[](auto &d) { d.setValor(0); },
         "Atenção...\nO campo Valor deve ser maior ou diferente de zero ( 0 )."},
        {[](auto &) {}, "Atenção...\nO campo Nº da Conta Bancária deve ser preenchido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        auto d = aCredit();
        // The last case is recognised by its position: it spoils nothing and simply leaves the
        // account unchosen. Adding or reordering cases means adjusting the index 4.
        if (&c != &casos[4])
            choose(d->DBLCBOxIDContaBancaria, "5678-9 - BANCO PADRÃO");
        c.estragar(*d);
        // Cleared just before the save, so the comparison below sees only what that click
        // reported, and exactly one message.
        messages->clear();
        UserInput::clickOn(d->bbGravar);
        EXPECT_EQ(messages->texts(), QStringList({c.mensagem}));
        EXPECT_FALSE(d->bConfirmar);
        EXPECT_TRUE(d->isVisible());
        UserInput::clickOn(d->bbCancelar);
    }
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
}

TEST_F(StatementEntryDialogTest, OwnChequesAreCheckedOnInsertAndFollowTheRowOnEdit)
{
    // The book covers cheques 1 to 50 of account 1, so number 12 falls inside it.
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 1, 1, 1, 50)");
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (5, 1, 1, 1, "
                 "12, :pa0, :pa0, 40, 'FORNECEDOR', 'A')",
                 {kHoje});
    // A debit naming cheque 12, which the account's book already holds.
    auto d = std::make_unique<TfCadBancoContaExtrato>();
    d->bInserir = true;
    d->sSinal = "-";
    // The account is given here, so this entry is saved without a choice from the list.
    d->iID = 1;
    d->sDescricao = "PAGTO";
    d->sNumDocumento = "12";
    d->sDataPagamento = kHoje;
    d->iID_Plano_Conta = 3;
    d->iNum_Cheque_Emitido = 12;
    d->setValor(40);
    d->show();
    EXPECT_TRUE(d->ImagemDebito->isVisible());
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Cheque já cadastrado :\nNumero : 12"));
    EXPECT_FALSE(d->bConfirmar);

    // Written without the check (the cheque screen links it), then edited reconciled.
    d->bVerificaCheque = false;
    // The refused save left the dialog and its data in place, so the same entry is simply saved
    // again.
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar);
    EXPECT_EQ(scalar("select TIPO || VALOR_DEBITO from BANCO_CONTA_EXTRATO").toString(), "D40.00");
    const int linha = scalar("select ID from BANCO_CONTA_EXTRATO").toInt();
    db().execute("update CHEQUE_INTERNO set ID_BANCO_CONTA_EXTRATO = :pa0 where ID = 5", {linha});
    // Selecting the saved row first gives the second dialog its record: bInserir is not set on it,
    // and only the sign is passed.
    bankingData().SelecionaContaBancoExtratoID(linha);
    auto e = std::make_unique<TfCadBancoContaExtrato>();
    e->sSinal = "-";
    e->show();
    UserInput::press(e->DBcBoxAtivo, Qt::Key_Space);
    UserInput::clickOn(e->bbGravar);
    ASSERT_TRUE(e->bConfirmar) << messages->texts().join("|").toStdString();
    // Cheque 5 began with status A; saving the linked row with the box toggled moves it to C.
    EXPECT_EQ(scalar("select STATUS from CHEQUE_INTERNO where ID = 5").toString(), "C");
}

TEST_F(StatementEntryDialogTest, WithAutomaticChequeRowsTheDialogClosesOnlyAfterSaving)
{
    db().execute("update CONFIGURACOES_GERAIS set INSERIR_CHEQUE_NO_EXTRATO_AUTO = 'S'");
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    auto d = aCredit();
    // The refusal must leave the dialog usable, since the same window is then completed and saved.
    UserInput::clickOn(d->bbCancelar);
    EXPECT_TRUE(messages->contains(
        "Não é permitido fechar a tela sem confirmar os dados da conta bancaria! "));
    EXPECT_TRUE(d->isVisible());
    choose(d->DBLCBOxIDContaBancaria, "5678-9 - BANCO PADRÃO");
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(d->bConfirmar);
    EXPECT_FALSE(d->isVisible());
}
