/*
 * Exercises the cash book: a settlement posts a CAIXA_MOVIMENTO row into the CAIXA of its day, a
 * reversal deletes it, and removing a sale or order deletes the movements its link rows point at.
 * UTILIZA_CAIXA_TESOURARIA decides what a missing cash does: without the treasury the settlement
 * opens one, with it the action stops with AbortError. Refusals show up as exceptions, window
 * texts or messages, and answers to a question must be queued before the call that asks it. Key 0
 * stands for a placeholder cash or movement, so several counts leave it out.
 */
#include "FinanceFixture.h"

#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"

#include <gtest/gtest.h>

namespace {

// The same window text serves a missing cash, a closed cash and a reversal in a closed cash. It is
// compared whole, line break included.
const QString kCaixaFechado =
    "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
    "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)";

// Helpers for one fixed day. receber() goes through the real posting, while aCash() writes the
// CAIXA row directly, so a test can choose its key and whether it is closed.
class CashBook : public FinanceTest
{
protected:
    // The date must stay equal to the '2024-03-05' written in caixasDoDia() and aCash(); otherwise
    // the settlements would look for the cash of another day.
    const QDateTime agora = QDateTime(QDate(2024, 3, 5), QTime(10, 30));

    // A settlement of 50.00 in money received by user 0 of a company.
    int receber(int empresa = 1, const QString &descricao = "RECEBIMENTO",
                const QString &documento = "DOC1")
    {
        // The result is the movement's key: above zero as a rule, negative under connection type
        // 2, and 0 when the settlement was accepted without moving the cash. A refused posting
        // throws AbortError and returns nothing.
        return bankingData().VincularAOCaixa(0, empresa, 1, agora, descricao, documento, "C", 50, 0);
    }
    int caixasDoDia(int empresa = 1)
    {
        return count("CAIXA",
                     QStringLiteral("ID_EMPRESA = %1 and DATA = '2024-03-05'").arg(empresa));
    }
    // fechado is 'S' for a closed cash and 'N' for an open one. The key is explicit so that a test
    // can create the placeholder cash 0.
    void aCash(int id, int empresa, const char *fechado)
    {
        db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                     "values (:pa0, :pa1, 0, '2024-03-05', 'T', :pa2)",
                     {id, empresa, QString::fromLatin1(fechado)});
    }
};

} // namespace

TEST_F(CashBook, WithoutTheTreasuryTheFirstSettlementOpensTheCashOfTheDayAndTheNextFindsIt)
{
    // Guards the test's premise: a cash already there would hide whether the first settlement
    // opens one.
    ASSERT_EQ(caixasDoDia(), 0);
    const int primeiro = receber();
    ASSERT_GT(primeiro, 0);
    ASSERT_EQ(caixasDoDia(), 1);
    const int caixa =
        scalar("select ID from CAIXA where ID_EMPRESA = 1 and DATA = '2024-03-05'").toInt();
    // A treasury cash, open, every amount zero: it never carries the previous day's balance.
    EXPECT_EQ(scalar("select TIPO_CAIXA || FECHADO from CAIXA where ID = :pa0", {caixa}), "TN");
    EXPECT_EQ(scalar("select MOEDA + DINHEIRO + CHEQUE_AVISTA + SALDO_INICIAL + SALDO_FINAL + "
                     "CREDITO_MOVIMENTO + DEBITO_MOVIMENTO + FATURAMENTO_DINHEIRO + DIFERENCA "
                     "from CAIXA where ID = :pa0",
                     {caixa})
                  .toDouble(),
              0);
    EXPECT_EQ(scalar("select ID_CAIXA from CAIXA_MOVIMENTO where ID = :pa0", {primeiro}).toInt(),
              caixa);
    // In SQL a null part makes the whole concatenation null, so this match also shows that the
    // five columns are filled.
    EXPECT_EQ(scalar("select DESCRICAO || '|' || NUM_DOCUMENTO || '|' || TIPO || '|' || "
                     "VALOR_CREDITO || '|' || VALOR_DEBITO from CAIXA_MOVIMENTO where ID = :pa0",
                     {primeiro}),
              "RECEBIMENTO|DOC1|C|50.00|0.00");

    const int segundo = receber();
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(caixasDoDia(), 1);
    EXPECT_EQ(scalar("select ID_CAIXA from CAIXA_MOVIMENTO where ID = :pa0", {segundo}).toInt(),
              caixa);
    // The lookup by date and the existence check must agree with the cash the postings used.
    EXPECT_EQ(bankingData().RetornaID_CaixaDia(agora.date(), 1), caixa);
    EXPECT_TRUE(bankingData().SelecionaCaixaDiaJaExiste(agora.date(), 1, 0));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(windowTexts.isEmpty());
}

TEST_F(CashBook, WithTheTreasuryAMissingOrClosedCashShowsTheWindowAndPostsNothing)
{
    setting("UTILIZA_CAIXA_TESOURARIA", "S");
    // No cash exists for the day at this point; after the next line one exists but is closed. Both
    // cases end in the same window and exception.
    EXPECT_THROW(receber(), AbortError);
    aCash(7, 1, "S");
    EXPECT_THROW(receber(), AbortError);
    EXPECT_EQ(windowTexts, QStringList({kCaixaFechado, kCaixaFechado}));
    EXPECT_EQ(windowColours.value(0), QColor(Qt::yellow));
    EXPECT_EQ(caixasDoDia(), 1); // the closed one only
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID <> 0"), 0);
    // The lookup by user returns cash 7 although it is closed, so its result does not say that the
    // cash can be used. User 5 has no cash and gets 0.
    EXPECT_EQ(bankingData().RetornaID_CaixaDiaPorUsuario(agora.date(), 1, 0), 7);
    EXPECT_EQ(bankingData().RetornaID_CaixaDiaPorUsuario(agora.date(), 1, 5), 0);
}

TEST_F(CashBook, ACashIdOfZeroPostsNothingOnlyWithTheSupervisorAndLeavesOneSkipAuditRow)
{
    // Company 2's cash of the day is its placeholder 0: the settlement cannot move a cash.
    aCompany(2);
    // The row is open, so the refusals below come from its key being 0 and not from its state.
    aCash(0, 2, "N");
    const QString pergunta = "Atenção o Caixa precisa ser aberto para este Dia.\n"
                             " Deseja baixar sem movimentar o Caixa ?";
    // Answering no stops the posting before a password matters. The later tries answer yes and
    // differ in the password alone.
    messages->answerNo();
    EXPECT_THROW(receber(2), AbortError);
    messages->answerYes();
    supervisorPassword.clear(); // cancelled
    EXPECT_THROW(receber(2), AbortError);
    messages->answerYes();
    supervisorPassword = "999999";
    EXPECT_THROW(receber(2), AbortError);
    // Only the supervisor password's own row of the refused try, which the undone posting
    // does not take with it.
    EXPECT_EQ(count("LOG", "ACAO <> 'M'"), 0);
    EXPECT_EQ(count("LOG", "ACAO = 'M' and CAMPOS starting with 'Senha master recusada'"), 1);
    // Three tries, three questions, but one refused-password row above: the declined and the
    // cancelled try left none.
    EXPECT_EQ(messages->count(pergunta), 3);

    messages->answerYes();
    supervisorPassword = "654321";
    // Accepted without a movement of its own: the result 0 is the key of the placeholder movement
    // checked further down.
    EXPECT_EQ(receber(2), 0);
    ASSERT_EQ(count("LOG", "ACAO <> 'M'"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'M' and CAMPOS starting with 'Senha master aceita para: Baixar "
                           "sem movimentar o caixa'"),
              1);
    EXPECT_EQ(scalar("select ACAO || '|' || TABELA from LOG where ACAO <> 'M'"),
              "B|Não Movimentou o Caixa");
    // The skip is audited with the settlement's full data, because no cash movement will hold it.
    // Amounts appear with a decimal comma and two places.
    EXPECT_EQ(
        scalar("select CAMPOS from LOG where ACAO <> 'M'").toString(),
        " | ID_EMPRESA=2 | ID_PLANO_CONTA=1 | DESCRICAO=RECEBIMENTO | DOCMENTO=DOC1"
        " | ID_USUARIO=0 | TIPO=C | VALOR_CREDITO=50,00 | VALOR_DEBITO=0,00 | DATA=05/03/2024");
    // The placeholder movement the settlement points at is there for company 2 now; no other
    // movement was posted and the existing placeholder cash refused its copy silently.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID_EMPRESA = 2"), 1);
    // Key 0 repeats from company to company, so the company is needed to find this row.
    EXPECT_EQ(scalar("select DESCRICAO from CAIXA_MOVIMENTO where ID = 0 and ID_EMPRESA = 2"),
              "Não Movimenta Caixa");
    EXPECT_EQ(messages->count("Erro"), 0);
}

TEST_F(CashBook, ConnectionTypeTwoStoresANegativeKeyAndLongTextsAreCut)
{
    // The type is read when a settlement is posted: the update further down changes the sign of
    // the next key without anything being reopened.
    db().execute("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 2)");
    // Sixty characters against the 50 kept of a description, and below it 45 against the 40 kept
    // of a document number. The posting cuts them and does not fail.
    const QString descricao = QString("D").repeated(60);
    const QString documento = QString("9").repeated(45);
    const int id = receber(1, descricao, documento);
    ASSERT_LT(id, 0);
    EXPECT_EQ(scalar("select DESCRICAO from CAIXA_MOVIMENTO where ID = :pa0", {id}),
              descricao.left(50));
    EXPECT_EQ(scalar("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID = :pa0", {id}),
              documento.left(40));

    // Connection type 0 keeps the generated key.
    db().execute("update PDV set TIPO_CONEXAO = 0");
    EXPECT_GT(receber(), 0);
}

TEST_F(CashBook, AMovementTheDatabaseRefusesStopsTheActionAndGivesNoId)
{
    // Another workstation already holds the key the generator hands out next.
    const int proximo = clientSession().Obter_ID_GenId("GEN_CAIXA_MOVIMENTO_ID") + 1;
    // The insert takes the key without advancing the generator. If the generator stands at 7, this
    // row gets 8, the next settlement draws 8 and is refused as a duplicate, and the one after it
    // draws 9, which is proximo + 1.
    db().execute(
        "insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
        "values (:pa0, 1, 0, 1, 'OUTRA ESTACAO')",
        {proximo});
    EXPECT_THROW(receber(), AbortError);
    EXPECT_EQ(messages->count("Ocorreu um erro ao gravar registro"), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID <> 0"), 1);
    // The refused row must not stay pending in the dataset, or a later posting would try to send
    // it again.
    EXPECT_EQ(bankingData().cdsCaixa_Movimento->changeCount(), 0);
    // The next settlement gets the following key.
    EXPECT_EQ(receber(), proximo + 1);
}

TEST_F(CashBook, ReversingAPaymentRemovesItsMovementAndLeavesAnAuditRow)
{
    const int mov = receber();
    const int caixa = scalar("select ID_CAIXA from CAIXA_MOVIMENTO where ID = :pa0", {mov}).toInt();
    EXPECT_TRUE(bankingData().Caixa_Movimento_No_Banco(0, 1, caixa, mov));
    EXPECT_TRUE(bankingData().DesvincularAOCaixa(0, 1, caixa, mov, "C", 12.5));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QStringLiteral("ID = %1").arg(mov)), 0);
    // The audit value is the 12.5 passed to the reversal, not the 50.00 of the movement, and it is
    // written without padding to two places.
    EXPECT_EQ(scalar("select ACAO || '|' || TABELA || '|' || CAMPOS from LOG").toString(),
              QStringLiteral("D|Caixa Movimento| ID=%1 | ID_CAIXA=%2 | ID_EMPRESA=1 | TIPO=C"
                             " | VALOR=12,5")
                  .arg(mov)
                  .arg(caixa));
    EXPECT_TRUE(windowTexts.isEmpty());

    // A movement that went straight to the bank is pointed out, and the reversal goes on.
    EXPECT_TRUE(bankingData().DesvincularAOCaixa(0, 1, caixa, mov, "C", 12.5));
    // Fatal because the next line indexes the first window.
    ASSERT_EQ(windowTexts.size(), 1);
    EXPECT_TRUE(windowTexts[0].startsWith("Atenção... Não lançado no Caixa para o Usuário !!!\n"));
    EXPECT_EQ(windowColours.value(0), QColor(Qt::green));

    // A closed cash cannot lose a movement.
    db().execute("update CAIXA set FECHADO = 'S' where ID = :pa0", {caixa});
    // The movement is already gone, yet the call stops: a closed cash is refused, whereas a
    // missing movement in an open cash only gives a notice.
    EXPECT_THROW(bankingData().DesvincularAOCaixa(0, 1, caixa, mov, "C", 12.5), AbortError);
    EXPECT_EQ(windowTexts.value(1), kCaixaFechado);
}

// CaixaFechado and CaixaFechadoData answer true when the cash may be used and false when it is
// closed, the reverse of what their names suggest. A missing cash counts as usable.
TEST_F(CashBook, WhetherACashMayBeUsed)
{
    aCash(7, 1, "N");
    aCash(8, 1, "S");
    const struct
    {
        int caixa;
        bool usavel;
    } cases[] = {
        {0, true}, // the placeholder, although its row is closed
        {7, true},
        {8, false},
        {99, true}, // missing
    };
    for (const auto &c : cases)
        EXPECT_EQ(bankingData().CaixaFechado(0, 1, c.caixa), c.usavel) << c.caixa;
    // Cash 8 of this day is closed, but 7 is open, and one open cash is enough. Once 7 is closed
    // too, the answer turns false.
    EXPECT_TRUE(bankingData().CaixaFechadoData(0, 1, QDate(2024, 3, 5)));
    db().execute("update CAIXA set FECHADO = 'S' where ID = 7");
    EXPECT_FALSE(bankingData().CaixaFechadoData(0, 1, QDate(2024, 3, 5)));
}

TEST_F(CashBook, RemovingASaleOrOrderPaidInTwoMoneyTypesDeletesBothMovements)
{
    // The sale will be linked to a and b, the order to b and c. Sharing b shows what one removal
    // leaves for the other.
    const int a = receber(), b = receber(), c = receber();
    const int caixa = scalar("select ID_CAIXA from CAIXA_MOVIMENTO where ID = :pa0", {a}).toInt();
    // Each text is a table name with its first column and an open bracket; the insert below adds
    // the remaining columns and closes it. The first letter, C or O, also picks which movements
    // are linked.
    for (const char *tabela :
         {"CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM", "ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS"}) {
        SCOPED_TRACE(tabela);
        const int primeiro = tabela[0] == 'C' ? a : b;
        const int segundo = tabela[0] == 'C' ? b : c;
        for (int mov : {primeiro, segundo}) {
            // Sale and order both get the number 10, so the removals must choose by link table and
            // not by number.
            db().execute(
                QStringLiteral("insert into %1, ID_CAIXA_MOVIMENTO, ID_EMPRESA, "
                               "ID_PLANO_CONTA, ID_CAIXA, VALOR) values (10, :pa0, 1, 1, :pa1, 25)")
                    .arg(QLatin1String(tabela)),
                {mov, caixa});
        }
    }
    EXPECT_TRUE(bankingData().ExcluirCupom_Caixa_Movimento(0, 1, 10, agora));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QStringLiteral("ID in (%1, %2)").arg(a).arg(b)), 0);
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO"), 2); // the caller's
    // Movement c hangs on the order alone and survives the sale's removal.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QStringLiteral("ID = %1").arg(c)), 1);
    // Movement b went with the sale, so the order's link to it is dropped by hand. Order 10 is
    // left with c.
    db().execute("delete from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_CAIXA_MOVIMENTO = :pa0", {b});
    EXPECT_TRUE(bankingData().ExcluirOS_Caixa_Movimento(0, 1, 10, agora));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID <> 0"), 0);

    // Without link rows nothing is deleted and nothing is said.
    const int d = receber();
    EXPECT_TRUE(bankingData().ExcluirCupom_Caixa_Movimento(0, 1, 11, agora));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QStringLiteral("ID = %1").arg(d)), 1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();

    // No cash of the day (and none opened automatically): a logic error, the action stops.
    setting("UTILIZA_CAIXA_TESOURARIA", "S");
    EXPECT_THROW(bankingData().ExcluirCupom_Caixa_Movimento(0, 1, 10, agora.addDays(1)), AbortError);
    EXPECT_EQ(messages->count("Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de "
                              "Lógica."),
              1);
}

TEST_F(CashBook, ARunInOneTransactionKeepsItsListAndARolledBackRunLeavesNoRowInIt)
{
    receber();
    // Size of the list after the first settlement, the base for the counts below. If it is 1, the
    // run inside the transaction ends at 3 and the settlement after the rollback at 2.
    const int lidas = bankingData().cdsCaixa_Movimento->recordCount();
    {
        SqlTransaction tx(db());
        receber();
        // Another workstation's movement comes in the middle of the run: the run appends
        // to the list it holds.
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DESCRICAO) select gen_id(GEN_CAIXA_MOVIMENTO_ID, 1), ID_EMPRESA, ID_CAIXA, "
                     "1, 'OUTRA' from CAIXA_MOVIMENTO where ID = (select max(ID) from "
                     "CAIXA_MOVIMENTO)");
        receber();
        // Two more rows, the run's own settlements. The foreign movement inserted between them is
        // not in the list, which shows that it was not read again during the transaction.
        EXPECT_EQ(bankingData().cdsCaixa_Movimento->recordCount(), lidas + 2);
        // Not committed: the run is undone.
    }
    // The next settlement reads the cash again: the undone rows are gone from its list.
    receber();
    EXPECT_EQ(bankingData().cdsCaixa_Movimento->recordCount(), lidas + 1);
}
