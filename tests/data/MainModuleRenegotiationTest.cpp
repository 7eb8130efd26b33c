/*
 * Runs RenegociarVencimentos against the test database and checks the rows it leaves behind. The
 * fixture writes one customer's five-instalment plan and a look-alike row of another customer; the
 * tests then call the method and read the tables back by SQL. A successful call is followed from
 * its control row in LANCTO_A_REC_CONTRREFI, whose ID is the key that the backup rows and the new
 * instalments carry. A refused call is judged by comparing a text snapshot of five tables from
 * before and after. The recorded messages build up during a test, so they are cleared before a
 * further message is counted.
 */
#include "MainModuleQueriesFixture.h"

#include "core/Mensagem.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Format.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Customer 5 of company 1 owes document 77 in five instalments of 100,00; collection agency 1
// takes the renegotiation.
class Renegotiation : public MainModuleQueriesTest
{
protected:
    void SetUp() override
    {
        MainModuleQueriesTest::SetUp();
        aSeller(1, 1, "JOANA");
        aCustomer(5, 1, "DEVEDOR", 1);
        aCustomer(6, 1, "OUTRO", 1);
        // Agency 1 is the default of renegotiate(). The failure test passes 42 to name an agency
        // without a row.
        db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                     "ID_MUNICIPIO) values (1, 1, 2, 'COBRA BEM', -1)");
        clientSession().IDUsuario = 0;
        // Due dates run from 10 August to 10 December 2023. The keys are kept as text to compare
        // directly with what column() returns, and m_ids[n - 1] is instalment n, so m_ids[2] is
        // instalment 3.
        for (int parcela = 1; parcela <= 5; ++parcela)
            m_ids << QString::number(
                anInstalment(5, parcela, QDate(2023, 8, 10).addMonths(parcela - 1)));
        // Another customer's instalment of the same document number.
        anInstalment(6, 3, QDate(2023, 10, 10));
    }
    int anInstalment(int customer, int parcela, const QDate &vencimento, int tipoDocumento = 1)
    {
        // "returning ID" hands back the key the database gave the row, so no test depends on fixed
        // numbers. The paid, fine, interest and discount totals start at zero, which makes the
        // balance equal to VALOR, 100. ID_REFINANCIAMENTO is not set here; the tests tell old
        // instalments from new ones by it.
        return scalar("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_CLIENTE, "
                      "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, "
                      "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                      "NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                      "QTD_PAGTOS, NOSSONUMERO) values (1, :pa0, :pa1, 0, 1, 0, 'C', 77, :pa2, 5, "
                      "'2023-07-10', :pa3, 100, '77', 0, 0, 0, 0, 0, :pa4) returning ID",
                      {customer, tipoDocumento, parcela, vencimento,
                       QStringLiteral("NN%1").arg(parcela)})
            .toInt();
    }
    // Instalments 2 to 4 into three monthly ones of 110,00 (interest 5, fees 3, expenses 2)
    // from 31 January 2024.
    bool renegotiate(int agency = 1)
    {
        // The 110 is what one new instalment charges in full, so its VALOR is the rest: 110 - 5 -
        // 3 - 2 = 100. The second argument, 2, becomes the document type of the new rows, while
        // the old ones have type 1. The balances shown on screen are left out here; the last test
        // passes them.
        return receivablesData().RenegociarVencimentos(5, 2, 1, 77, 2, 4, 3, "R", "77-REN",
                                                       QDateTime(QDate(2024, 1, 31), QTime(10, 30)),
                                                       110, agency, 5, 3, 2);
    }
    // Every row of the tables a renegotiation writes, as text.
    QStringList snapshot()
    {
        QStringList out;
        // Ordering by the first two columns gives both snapshots the same row order, so they
        // differ only when the data does.
        for (const char *table : {"LANCAMENTO_A_RECEBER", "LANCTO_A_REC_CONTRREFI",
                                  "LANCTO_A_REC_REFINAN", "COBRANCA_ACORDO",
                                  "COBRANCA_LANCAMENTO_A_RECEBER"}) {
            QSqlQuery q = db().query(QStringLiteral("select * from %1 order by 1, 2").arg(table));
            // The column count comes from the result itself, so a column added to a table later is
            // compared without a change here.
            const int columns = q.record().count();
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < columns; ++i)
                    values << q.value(i).toString();
                // The table name in front shows where a difference lies when two snapshots are
                // printed.
                out << QString::fromLatin1(table) + ": " + values.join('|');
            }
        }
        return out;
    }
    // The links of the new instalments: each names one of them and the one agreement.
    void expectLinksOfThisRenegotiation(int refinanciamento)
    {
        const QStringList novas = column("select ID from LANCAMENTO_A_RECEBER "
                                         "where ID_REFINANCIAMENTO = :pa0 order by PARCELA",
                                         {refinanciamento});
        // A failed ASSERT leaves just this helper, not the test that called it. The 3 ties the
        // helper to renegotiations into three instalments.
        ASSERT_EQ(novas.size(), 3);
        const QString acordo = scalar("select ID from COBRANCA_ACORDO").toString();
        // The links are sorted by receivable key and the instalments by PARCELA, so equality also
        // requires the keys to rise with the instalment number.
        EXPECT_EQ(column("select ID_LANCAMENTO_A_RECEBER from COBRANCA_LANCAMENTO_A_RECEBER "
                         "order by ID_LANCAMENTO_A_RECEBER"),
                  novas);
        // "distinct" reduces the links to the agreements they name; a single value equal to acordo
        // means that no link points elsewhere.
        EXPECT_EQ(column("select distinct ID_COBRANCA_ACORDO from COBRANCA_LANCAMENTO_A_RECEBER"),
                  QStringList({acordo}));
    }

    QStringList m_ids; // the keys of instalments 1 to 5
};

} // namespace

TEST_F(Renegotiation, InstalmentsTwoToFourBecomeThreeMonthlyOnesLinkedToOneAgreement)
{
    // The business day, not the machine's: the issue date, the adjustment month and the
    // agreement's moment are its.
    const QDateTime agora(QDate(2023, 12, 15), QTime(9, 30));
    businessClock().setClock(agora);
    // The wait window's stamp is compared with the machine's clock, not with the business clock
    // set above, which stands in 2023. The second taken off leaves a margin for rounding.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(renegotiate()) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    // A creation stamp from after the start proves that a wait window was opened during the call,
    // and the null pointer below that it was gone when the call returned.
    EXPECT_GE(TfrmMensagem::lastCreatedAt(), before);
    EXPECT_EQ(frmMensagem, nullptr);

    // The ID read here leads to everything else this renegotiation wrote, so the row must exist
    // before the later checks make sense.
    QSqlQuery controle = db().query(
        "select ID, PARC_INIC_AMORT, PARC_FIM_AMORT, QUANT_PARC_REFIN, VALOR_PRESTACAO, "
        "PRIMEIRO_VENCIMENTO, CAIXA_OU_BANCO, DESFEITO, ID_CLIENTE, NUM_NOTA, ID_EMPRESA "
        "from LANCTO_A_REC_CONTRREFI");
    ASSERT_TRUE(controle.next());
    const int refinanciamento = controle.value(0).toInt();
    EXPECT_EQ(controle.value(1).toInt(), 2);
    EXPECT_EQ(controle.value(2).toInt(), 4);
    EXPECT_EQ(controle.value(3).toInt(), 3);
    // The control row holds the instalment without its additions: 110 - 5 - 3 - 2 = 100.
    EXPECT_DOUBLE_EQ(controle.value(4).toDouble(), 100);
    EXPECT_EQ(controle.value(5).toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(controle.value(6).toString().trimmed(), "X");
    EXPECT_EQ(controle.value(7).toString().trimmed(), "N");
    EXPECT_EQ(controle.value(8).toInt(), 5);
    EXPECT_EQ(controle.value(9).toInt(), 77);
    EXPECT_FALSE(controle.next());

    // The backup keeps the replaced instalments as they were, under the refinancing.
    EXPECT_EQ(column("select ID_LANCTO from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = :pa0 "
                     "order by PARCELA",
                     {refinanciamento}),
              m_ids.mid(1, 3));
    // The backup must still show the old plan: "of 5", the old due dates, bank numbers NN2 to NN4
    // and type C. The new rows say "of 3" and type R.
    EXPECT_EQ(column("select PARCELA || '/' || PARCELA_DE || ' ' || DT_VENCIMENTO || ' ' || "
                     "NOSSONUMERO || ' ' || TIPO_LANCAMENTO from LANCTO_A_REC_REFINAN "
                     "order by PARCELA"),
              QStringList({"2/5 2023-09-10 NN2 C", "3/5 2023-10-10 NN3 C",
                           "4/5 2023-11-10 NN4 C"}));
    // The module's own selection by refinancing key must find the same three backup rows that the
    // direct SQL found.
    ASSERT_TRUE(receivablesData().SelecionaLanctoRecRefinanciamento(refinanciamento));
    EXPECT_EQ(receivablesData().cdsLANCTO_A_REC_REFINAN->recordCount(), 3);

    // The document now has instalments 1 and 5 of the old plan and 1 to 3 of the new one,
    // one a month on the first one's day or the month's last day: 31 January, 29 February
    // (the last day of the leap February), 31 March.
    EXPECT_EQ(column("select ID from LANCAMENTO_A_RECEBER where ID_CLIENTE = 5 "
                     "and ID_REFINANCIAMENTO is null order by PARCELA"),
              QStringList({m_ids[0], m_ids[4]}));
    // The eighth column works out the balance from its parts: 100 + 0 + 5 + 3 + 2 - 0 - 0 = 110,
    // the amount asked for in the call.
    QSqlQuery novas = db().query(
        "select PARCELA, PARCELA_DE, DT_VENCIMENTO, VALOR, TOTAL_JUROS, TOTAL_HONORARIOS, "
        "TOTAL_OUTROS, VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_HONORARIOS + TOTAL_OUTROS "
        "- TOTAL_DESCONTO - TOTAL_PAGO, NUM_DOCUMENTO, TIPO_LANCAMENTO, ID_TIPO_DOCUMENTO, "
        "MES_ANO_REAJUSTE, VALOR_ORIGINAL, ANTECIPADO, DT_EMISSAO, NUM_NOTA "
        "from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = :pa0 order by PARCELA",
        {refinanciamento});
    const QDate vencimentos[] = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Stops at a missing row, since the values read after a failed next() would only add
        // misleading failures.
        ASSERT_TRUE(novas.next());
        EXPECT_EQ(novas.value(0).toInt(), n);
        EXPECT_EQ(novas.value(1).toInt(), 3);
        EXPECT_EQ(novas.value(2).toDate(), vencimentos[n - 1]);
        EXPECT_DOUBLE_EQ(novas.value(3).toDouble(), 100);
        EXPECT_DOUBLE_EQ(novas.value(4).toDouble(), 5);
        EXPECT_DOUBLE_EQ(novas.value(5).toDouble(), 3);
        EXPECT_DOUBLE_EQ(novas.value(6).toDouble(), 2);
        EXPECT_DOUBLE_EQ(novas.value(7).toDouble(), 110);
        EXPECT_EQ(novas.value(8).toString().trimmed(), "77-REN");
        EXPECT_EQ(novas.value(9).toString().trimmed(), "R");
        EXPECT_EQ(novas.value(10).toInt(), 2);
        // The adjustment month follows the business day, 15 December 2023. Taken from the first
        // due date it would be 01/2024.
        EXPECT_EQ(novas.value(11).toString().trimmed(), "12/2023");
        EXPECT_DOUBLE_EQ(novas.value(12).toDouble(), 100);
        EXPECT_EQ(novas.value(13).toString().trimmed(), "N");
        EXPECT_EQ(novas.value(14).toDate(), agora.date());
        EXPECT_EQ(novas.value(15).toInt(), 77);
    }
    EXPECT_FALSE(novas.next());

    EXPECT_EQ(count("COBRANCA_ACORDO", "ID_EMPRESA_COBRANCA = 1 and ID_EMPRESA = 1"), 1);
    EXPECT_EQ(scalar("select DATA_ACORDO from COBRANCA_ACORDO").toDateTime(), agora);
    EXPECT_EQ(scalar("select count(*) from COBRANCA_LANCAMENTO_A_RECEBER where DATA_COBRANCA <> "
                     ":pa0",
                     {agora})
                  .toInt(),
              0);
    // The link records the whole charge of 110 with interest, fees and expenses, not the VALOR of
    // 100.
    EXPECT_EQ(count("COBRANCA_LANCAMENTO_A_RECEBER", "SALDO_COBRADO = 110 and ID_EMPRESA = 1"),
              3);
    expectLinksOfThisRenegotiation(refinanciamento);
    // The other customer's instalment of the same number stays.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID_CLIENTE = 6"), 1);

    ASSERT_TRUE(
        receivablesData().SelecionarLancamento_Receber_Cupom_IDCliente(5, " and NUM_NOTA = 77"));
    // Five is two old instalments plus three new ones. Customer 6's row has the same NUM_NOTA and
    // would make it six if the selection ignored the customer.
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->recordCount(), 5);
}

// From 31 May into four: 31/05, 30/06 (June has no 31st), then the 31st again.
TEST_F(Renegotiation, EachDueDateIsAMonthOnOnTheFirstOnesDayOrTheMonthsLastDay)
{
    // Four instalments show whether the dates are counted from the first due date or from the
    // previous one: counted from 30 June, the third would fall on 30 July instead of 31 July.
    ASSERT_TRUE(receivablesData().RenegociarVencimentos(
        5, 2, 1, 77, 2, 4, 4, "R", "77-REN", QDateTime(QDate(2025, 5, 31), QTime(10, 30)), 110, 1,
        5, 3, 2))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(column("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO is "
                     "not null order by PARCELA"),
              QStringList({"2025-05-31", "2025-06-30", "2025-07-31", "2025-08-31"}));
}

// Guards against taking a new row's key from the generator's current value after the insert. With
// other stations at work that value may already belong to someone else, and the link would name a
// wrong or missing row.
TEST_F(Renegotiation, ALinkNamesItsOwnRowsWhenOtherWorkstationsTakeKeysMeanwhile)
{
    // Keys taken from both generators by others right after each of this operation's inserts.
    db().execute("create trigger TR_TESTE_OUTRAS_ESTACOES for LANCAMENTO_A_RECEBER after insert "
                 "as declare x bigint; begin x = gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 7); "
                 "x = gen_id(GEN_COBRANCA_ACORDO_ID, 3); end");
    // If an agreement gets key 10, this moves its generator to 15, and each instalment inserted
    // moves it 3 further. A link built from the generator would then name 15 or more, where no
    // agreement exists.
    db().execute("create trigger TR_TESTE_OUTRAS_ESTACOES_2 for COBRANCA_ACORDO after insert "
                 "as declare x bigint; begin x = gen_id(GEN_COBRANCA_ACORDO_ID, 5); end");
    ASSERT_TRUE(renegotiate()) << messages->texts().join("\n").toStdString();
    expectLinksOfThisRenegotiation(scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt());
}

TEST_F(Renegotiation, AFailureLeavesEveryTableAsItWas)
{
    // Instalment 3 names a document type that no longer exists: its backup row is refused.
    db().execute("update LANCAMENTO_A_RECEBER set ID_TIPO_DOCUMENTO = 99 where ID = :pa0",
                 {m_ids[2].toInt()});
    // Taken after the update above, so the broken document type is part of the expected state.
    const QStringList antes = snapshot();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_FALSE(renegotiate());
    // Inside the renegotiation the user sees this one general message; the database's own reason
    // appears when the backup is called directly, as at the end of this test.
    EXPECT_EQ(messages->texts(), QStringList({"Erro ao fazer o backup da renegociação."}));
    EXPECT_EQ(snapshot(), antes);
    EXPECT_GE(TfrmMensagem::lastCreatedAt(), before);
    // The wait window must be closed on the failure path too.
    EXPECT_EQ(frmMensagem, nullptr);

    // Any later failure (an agency that does not exist) goes back just as well.
    db().execute("update LANCAMENTO_A_RECEBER set ID_TIPO_DOCUMENTO = 1");
    // A new baseline is needed because the document types have just been put right; against the
    // first one the comparison would fail for that reason alone.
    const QStringList depois = snapshot();
    // Without this the message of the first failure would still be counted below.
    messages->clear();
    EXPECT_FALSE(renegotiate(42));
    ASSERT_EQ(messages->shown().size(), 1u);
    // Only the start is compared, since the database's own error text follows it.
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Renegociar vencimentos\":\n"));
    EXPECT_EQ(snapshot(), depois);

    // Called alone, the backup tells what the database refused.
    db().execute("update LANCAMENTO_A_RECEBER set ID_TIPO_DOCUMENTO = 99 where ID = :pa0",
                 {m_ids[2].toInt()});
    messages->clear();
    EXPECT_FALSE(receivablesData().Gravar_Bkp_Renegociacao_NumNota(5, 77, 1, 2, 4, 1));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao gravar registro\nErro: "));
    // Instalments 2 and 4 have a valid document type, yet no backup row of theirs may remain: the
    // range is saved whole or not at all.
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN"), 0);
}

// A screen that showed instalment 3 owing 100,00 when it now owes 60,00 (a payment of 40,00
// made meanwhile) renegotiates nothing; read again it renegotiates what is owed, and an
// instalment settled inside the range stays as it is, with its payment.
TEST_F(Renegotiation, WhatTheScreenShowedMustBeWhatIsOwed)
{
    const int id3 = m_ids[2].toInt(), id4 = m_ids[3].toInt();
    // Leaves instalment 3 owing 100 - 40 = 60 and instalment 4 owing nothing. The payment row and
    // the receivable's running total are written separately, so both must get the same amount. The
    // payment takes the receivable's key as its own.
    for (const auto &[id, valor] : {std::pair{id3, 40.0}, std::pair{id4, 100.0}}) {
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, "
                     "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (:pa0, :pa0, 1, 1, "
                     "0, 1, 0, 0, '2023-09-01', :pa1)",
                     {id, valor});
        db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = :pa1, QTD_PAGTOS = 1 where "
                     "ID = :pa0",
                     {id, valor});
    }
    const QStringList antes = snapshot();
    // The balances as the screen had them, by receivable key. Instalment 4 is left out because it
    // is settled, although it lies within the range 2 to 4.
    const QMap<int, double> mostrados{{m_ids[1].toInt(), 100}, {id3, 100}};
    // The total is split over two instalments and the additions are zero, so VALOR of a new row is
    // exactly half the total. The total and the balances are what the call checks against the
    // database.
    const auto renegociar = [&](const QMap<int, double> &saldos, double total) {
        return receivablesData().RenegociarVencimentos(
            5, 2, 1, 77, 2, 4, 2, "R", "77-REN", QDateTime(QDate(2024, 1, 31), QTime(10, 30)),
            total / 2, 1, 0, 0, 0, total, saldos);
    };
    // The screen's 200 no longer matches the 160 owed, so the call must refuse before it writes.
    EXPECT_FALSE(renegociar(mostrados, 200));
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nAs parcelas desta renegociação foram pagas ou alteradas "
                           "em outra estação de trabalho depois de mostradas nesta tela.\nNada "
                           "foi gravado: feche a renegociação e abra-a de novo para ver o que "
                           "ainda se deve."}));
    EXPECT_EQ(snapshot(), antes);

    // 100,00 + 60,00 = 160,00 in two of 80,00.
    messages->clear();
    ASSERT_TRUE(renegociar({{m_ids[1].toInt(), 100}, {id3, 60}}, 160))
        << messages->texts().join("\n").toStdString();
    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // Instalment 3 carries the same refinancing key as the new rows, so it has to be excluded by
    // its own key.
    EXPECT_EQ(column("select VALOR from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = :pa0 "
                     "and ID <> :pa1 order by PARCELA",
                     {f, id3}),
              QStringList({"80", "80"}));
    // The partly paid instalment is kept, because its payment row refers to it. VALOR drops from
    // 100 to the 40 already paid, which leaves no balance; the other 60 moves to the new plan. The
    // database writes the amounts with two decimals when it joins them as text.
    EXPECT_EQ(scalar("select VALOR || '|' || TOTAL_PAGO || '|' || ID_REFINANCIAMENTO from "
                     "LANCAMENTO_A_RECEBER where ID = :pa0",
                     {id3})
                  .toString(),
              QString("40.00|40.00|%1").arg(f));
    // The 0 stands for a null refinancing key: the settled instalment does not join the
    // renegotiation.
    EXPECT_EQ(scalar("select VALOR || '|' || TOTAL_PAGO || '|' || coalesce(ID_REFINANCIAMENTO, "
                     "0) from LANCAMENTO_A_RECEBER where ID = :pa0",
                     {id4})
                  .toString(),
              "100.00|100.00|0");
    // The backup holds the two instalments that still owed something, not the whole range 2 to 4.
    EXPECT_EQ(column("select ID_LANCTO from LANCTO_A_REC_REFINAN order by PARCELA"),
              QStringList({m_ids[1], m_ids[2]}));
    // Both payments survive. Instalment 2, which had none, was replaced, so its key serves below
    // as a receivable that no longer exists.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
    // The database refuses a payment without its receivable.
    EXPECT_THROW(db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                              "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, "
                              "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (9999, "
                              ":pa0, 1, 1, 0, 1, 0, 0, '2023-09-01', 1)",
                              {m_ids[1].toInt()}),
                 DatabaseError);
}
