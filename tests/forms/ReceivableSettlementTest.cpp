// Recording and reversing a receivable's payment: cash movement, statement row, payment row
// and totals written together, and removed together.
#include "ReceivablesFixture.h"

#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"

using namespace ReceivableSettlement;

namespace {

// Settles receivables with baixar, takes the payments back with estornar, and reads the tables to
// see that what was written together also goes together. titulo and pagamento build the two
// inputs; a settlement into the bank adds a callback that writes the statement row and returns its
// key, or an empty Extrato to cancel. Each outcome is checked in the returned id or flag, in the
// messages shown, and in the rows and totals left behind. The rent service is registered globally,
// so the fixture withdraws it after each test.
Titulo titulo(int id, const QDate &vencimento, const QString &tipo = "M", int numNota = 0)
{
    Titulo t;
    t.id = id;
    t.idEmpresa = 1;
    t.nomeCliente = "CLIENTE UM";
    t.vencimento = vencimento;
    t.parcela = 2;
    t.parcelaDe = 3;
    t.numDocumento = "DOC-1";
    t.numNota = numNota;
    t.tipoLancamento = tipo;
    return t;
}

// The rates simply repeat the amounts, which agrees only with a balance of 100,00, where 1,00 of
// interest is 1 %. The amount is not worked out from the charges: the caller passes the net
// figure, such as 103 for 100 + 1 + 2. A discount has to be set on the result afterwards.
Pagamento pagamento(const QDate &data, double valor, double juros = 0, double multa = 0)
{
    Pagamento p;
    p.data = data;
    p.idTipoPagamento = 1;
    p.valor = valor;
    p.juros = juros;
    p.multa = multa;
    p.taxaJuros = juros;
    p.taxaMulta = multa;
    return p;
}

// Records every call the real-estate module would get.
class AluguelGravado : public ServicosAluguel
{
public:
    // Gives every receivable the same contract 70 and property 80, and keeps the note number asked
    // for, so that a test can tell which receivables were looked up at all.
    bool contrato(int, int numNota, int &idContrato, int &idImovel) override
    {
        consultas << numNota;
        idContrato = 70;
        idImovel = 80;
        return true;
    }
    // Joins the arguments into one string, so a single comparison checks their values and their
    // order: contract 70, property 80, receivable 2 and type A become "70/80/2/A".
    void inserirContasProprietario(int c, int i, int r, const QString &tipo) override
    {
        inseridos << QStringLiteral("%1/%2/%3/%4").arg(c).arg(i).arg(r).arg(tipo);
    }
    bool estornarContasProprietario(int, int, int) override { return permitirEstorno; }
    QList<int> consultas;
    QStringList inseridos;
    // Reversals are refused until a test sets this, so the refusal can be tried first and the same
    // payment reversed afterwards.
    bool permitirEstorno = false;
};

} // namespace

// Adds to the receivables fixture a due date ten days past and the withdrawal of the rent service.
class ReceivableSettlementTest : public ReceivablesTest
{
protected:
    void TearDown() override
    {
        // A test registers a service that lives on its own stack and is already destroyed here;
        // left registered, the pointer would dangle into the next test. It is cleared whether or
        // not the test set one.
        ServicosAluguel::definir(nullptr);
        ReceivablesTest::TearDown();
    }
    // The expected texts spell this date out as 10/04/2026, so they hold only while kHoje is
    // 20/04/2026.
    const QDate venc = kHoje.addDays(-10);
};

TEST_F(ReceivableSettlementTest, ACashPaymentPostsACreditAndRecomputesTheTotals)
{
    aReceivable(1, 100, venc);
    // 103 pays the balance of 100 with 1 of interest and 2 of fine. The last argument is the chart
    // account, found again as the final 2 of the movement text below.
    const int id = baixar(titulo(1, venc), pagamento(kHoje, 103, 1, 2), Destino::Caixa, 2);
    ASSERT_GT(id, 0);
    // PARCELA_PG numbers the payments of one receivable and starts at 1; it is not the instalment,
    // which titulo sets to 2 of 3.
    EXPECT_EQ(scalar("select PARCELA_PG from LANCAMENTO_A_RECEBER_PG where ID = :pa0", {id}), 1);
    // Counted as due date minus payment date, so a late payment is negative: the 10th minus the
    // 20th gives -10.
    EXPECT_EQ(scalar("select DIAS_PG from LANCAMENTO_A_RECEBER_PG where ID = :pa0", {id}), -10);
    // The join asks for both the movement id and the cash id, so a payment pointing at the right
    // movement in the wrong cash would return no row.
    EXPECT_EQ(scalar("select M.DESCRICAO || '|' || M.NUM_DOCUMENTO || '|' || M.VALOR_CREDITO "
                     "|| '|' || M.TIPO || '|' || M.ID_PLANO_CONTA from CAIXA_MOVIMENTO M join "
                     "LANCAMENTO_A_RECEBER_PG P on P.ID_CAIXA_MOVIMENTO = M.ID and "
                     "P.ID_CAIXA = M.ID_CAIXA where P.ID = :pa0",
                     {id})
                  .toString(),
              "CLIENTE UM|VENC.10/04/2026 Parc.Nº2/3 DOC-1|103.00|C|2");
    // The total paid includes the charges, 103 and not 100, while interest and fine are also kept
    // in totals of their own.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 103);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_JUROS").toDouble(), 1);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_MULTA").toDouble(), 2);
    EXPECT_EQ(receivable(1, "QTD_PAGTOS"), 1);
    EXPECT_EQ(receivable(1, "DT_ULT_PAGTO").toDate(), kHoje);
    EXPECT_EQ(receivable(1, "DIAS_PG"), -10); // counted from the new last payment
    EXPECT_EQ(auditRows().filter("I|Lancamento_A_Receber_PG|").size(), 1);
}

TEST_F(ReceivableSettlementTest, ABankPaymentCarriesAZeroMovementAndItsStatementRow)
{
    aReceivable(1, 100, venc);
    int chamadas = 0;
    // The callback does the statement dialog's part: it writes the row and returns the key that
    // baixar stores in the payment. The counter shows that it is called exactly once, since a
    // second call would credit the bank twice.
    const int id = baixar(titulo(1, venc), pagamento(kHoje, 50), Destino::Banco, 2, [&] {
        ++chamadas;
        db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, "
                     "DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, CONCILIADO) "
                     "values (1, 1, :pa0, 'V.', 'CLIENTE UM', 50, 0, 'C', 2, 'S')",
                     {kHoje});
        return Extrato{1, 1};
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(chamadas, 1);
    // The payment names its statement row.
    EXPECT_EQ(scalar("select ID_BANCO_CONTA_EXTRATO from LANCAMENTO_A_RECEBER_PG where ID = :pa0",
                     {id}),
              1);
    // The money goes to the bank, so the cash movement carries zero on both sides and only points
    // at the statement. Its document text is cut at 40 characters: "EXTRATO BANCO/" takes 14, the
    // date part 15 and the instalment part 11, which leaves no room for DOC-1. The cash payment's
    // text, without the prefix, is 32 long and keeps it.
    EXPECT_EQ(scalar("select M.DESCRICAO || '|' || M.VALOR_CREDITO || '|' || M.VALOR_DEBITO "
                     "|| '|' || M.NUM_DOCUMENTO from CAIXA_MOVIMENTO M join "
                     "LANCAMENTO_A_RECEBER_PG P on P.ID_CAIXA_MOVIMENTO = M.ID where P.ID = :pa0",
                     {id})
                  .toString(),
              "CLIENTE UM|0.00|0.00|EXTRATO BANCO/VENC.10/04/2026 Parc.Nº2/3");
    // The callback inserts the statement row alone, so this day balance of 50 has to be brought
    // about outside it.
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = :pa0",
               {kHoje})
            .toDouble(),
        50);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 50);

    // A cancelled statement dialog records nothing: no payment, movement or statement row.
    const QStringList antes = moneyTables();
    messages->clear();
    // An empty Extrato means the user gave up. That is no error, so baixar returns 0 without a
    // message, and the tables must equal the snapshot taken before the call.
    EXPECT_EQ(baixar(titulo(1, venc), pagamento(kHoje, 10), Destino::Banco, 2,
                     [] { return Extrato{}; }),
              0);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(moneyTables(), antes);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 50);
}

// A discount above the balance is refused even when the charges paid beside it keep the amount
// positive (100,00 owed, 50,00 of interest, 120,00 of discount: 30,00 paid); up to the balance
// it is taken.
TEST_F(ReceivableSettlementTest, ADiscountAboveTheBalanceIsRefusedWhateverTheCharges)
{
    aReceivable(1, 100, venc);
    const QStringList antes = moneyTables();
    Pagamento p = pagamento(kHoje, 30, 50);
    p.desconto = 120;
    // The amount of 30 is positive and adds up, so only a comparison of the discount with the
    // balance, 120 against 100, can refuse it.
    EXPECT_EQ(baixar(titulo(1, venc), p, Destino::Caixa, 2), 0);
    EXPECT_EQ(messages->texts(), QStringList{mensagemDescontoMaiorQueSaldo()});
    EXPECT_EQ(moneyTables(), antes);
    // 100,00 of discount and 10,00 of interest: 10,00 paid, nothing owed.
    p = pagamento(kHoje, 10, 10);
    p.desconto = 100;
    // A discount equal to the balance is accepted, so the limit itself is allowed: 100 + 10 - 100
    // leaves the 10 paid.
    EXPECT_GT(baixar(titulo(1, venc), p, Destino::Caixa, 2), 0);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_DESCONTO").toDouble(), 100);
}

// A failure at any step leaves nothing and is told once: another workstation's hold on a row
// in the user's words, anything else with the engine's text.
TEST_F(ReceivableSettlementTest, AFailureAnywhereLeavesNoMovementStatementOrPayment)
{
    aReceivable(1, 100, venc);
    // Compared as a count from before and not with zero, because the cash book already holds the
    // placeholder movement with ID 0.
    const int movimentos = count("CAIXA_MOVIMENTO");
    // Each engine text is paired with what the user must read. The two conflicts are recognised by
    // their text and replaced by a message of their own; the I/O error is passed on behind "Erro
    // ao Gravar".
    const std::pair<const char *, QString> falhas[] = {
        {"lock conflict on no wait transaction", mensagemRegistroEmUso()},
        {"update conflicts with concurrent update", mensagemConcorrencia()},
        {"I/O error during \"write\" operation", "Erro ao Gravar : \nI/O error during \"write\" "
                                                   "operation"},
    };
    for (const auto &[falha, mensagem] : falhas) {
        SCOPED_TRACE(falha);
        messages->clear();
        // The callback inserts its statement row before it throws, so there is something to undo
        // when the failure comes. Throwing first would pass even if nothing were rolled back.
        const int id = baixar(titulo(1, venc), pagamento(kHoje, 50), Destino::Banco, 2, [&] {
            db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, "
                         "DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, "
                         "CONCILIADO) values (1, 1, :pa0, 'V.', 'X', 50, 0, 'C', 2, 'S')",
                         {kHoje});
            // The return after the throw is never reached, but it gives the lambda its return
            // type; without it the type would be void and the lambda would not fit as the
            // statement callback.
            throw DatabaseError(QString::fromUtf8(falha));
            return Extrato{1, 1};
        });
        EXPECT_EQ(id, 0);
        // The whole list is compared, so a second message about the same failure would fail the
        // test too.
        EXPECT_EQ(messages->texts(), QStringList{mensagem});
        EXPECT_EQ(count("CAIXA_MOVIMENTO"), movimentos);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
        EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
    }
}

// With the disk full the audit row cannot be written: the payment (and a reversal) must not
// stand without it, or the user, told of an error, would pay again. A trigger that raises
// stands for the full disk.
TEST_F(ReceivableSettlementTest, APaymentOrReversalWhoseAuditRowFailsLeavesNothing)
{
    aReceivable(1, 100, venc);
    const int movimentos = count("CAIXA_MOVIMENTO");
    // The exception has to exist before the trigger that names it can be created.
    db().execute("create exception E_DISCO_CHEIO 'disco cheio'");
    // Kept in a variable because the trigger is created twice: once for the payment, and again
    // after it was dropped to let a good payment through.
    const QString falhar = "create trigger T_DISCO_CHEIO for LOG before insert as begin "
                           "exception E_DISCO_CHEIO; end";
    db().execute(falhar);
    EXPECT_EQ(baixar(titulo(1, venc), pagamento(kHoje, 100), Destino::Caixa, 2), 0);
    // Asserted before the text is read, since indexing an empty list would end the whole run
    // instead of failing this test.
    ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Script SQL Log\":\n"));
    EXPECT_TRUE(messages->texts()[0].contains("disco cheio"));
    EXPECT_EQ(count("CAIXA_MOVIMENTO"), movimentos);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);

    // A reversal needs a payment to work on, and none can be recorded while the trigger stands. It
    // is dropped for one good payment and then put back.
    db().execute("drop trigger T_DISCO_CHEIO");
    const int id = baixar(titulo(1, venc), pagamento(kHoje, 100), Destino::Caixa, 2);
    ASSERT_GT(id, 0);
    db().execute(falhar);
    messages->clear();
    // The reversal fails as a whole: the payment row and the total of 100 are still there, as if
    // it had not been tried.
    EXPECT_FALSE(estornar(id));
    EXPECT_EQ(messages->texts().filter("disco cheio").size(), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 100);
}

TEST_F(ReceivableSettlementTest, OnlyItsUserReversesAPaymentAndTheNumberIsReused)
{
    aReceivable(1, 100, venc);
    // Two payments on one receivable, 30 and 20, take the numbers 1 and 2. The second is the one
    // reversed first, so its number becomes free.
    const int primeiro = baixar(titulo(1, venc), pagamento(kHoje, 30), Destino::Caixa, 2);
    const int segundo = baixar(titulo(1, venc), pagamento(kHoje, 20), Destino::Caixa, 2);
    ASSERT_GT(segundo, primeiro);

    // Another user's payment: both messages, no password asked, nothing removed.
    db().execute("update LANCAMENTO_A_RECEBER_PG set ID_USUARIO = 99 where ID = :pa0", {segundo});
    masterPassword = "";
    // Ownership is checked by the user id stored in the payment, which the update above changed to
    // 99, and that id is quoted in both messages.
    EXPECT_FALSE(estornar(segundo));
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:99) não é o mesmo que "
                           "esta tentando Estornar.",
                           ">>>Observação...\nAbra o Caixo do Usuário Id:99para efetuar o "
                           "procedimento de Estorno."}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
    // Hands the payment back to the current user, so the ownership check passes and the password
    // is the next thing that can stop the reversal.
    db().execute("update LANCAMENTO_A_RECEBER_PG set ID_USUARIO = :pa0 where ID = :pa1",
                 {kUsuario, segundo});

    // The password cancelled: nothing happens.
    EXPECT_FALSE(estornar(segundo));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);

    masterPassword = "654321";
    // Read before the reversal, because the payment row that holds the movement's id is gone
    // afterwards.
    const int movimento =
        scalar("select ID_CAIXA_MOVIMENTO from LANCAMENTO_A_RECEBER_PG where ID = :pa0", {segundo})
            .toInt();
    ASSERT_TRUE(estornar(segundo));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    // The totals are worked out again from what remains: 50 less the reversed 20 leaves 30.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 30);
    EXPECT_EQ(auditRows().filter("D|Lancamento_A_Receber_PG|ID:").size(), 1);

    // Payment 1 is still there and number 2 was freed, so the new payment becomes number 2, not 3.
    const int terceiro = baixar(titulo(1, venc), pagamento(kHoje, 20), Destino::Caixa, 2);
    EXPECT_EQ(scalar("select PARCELA_PG from LANCAMENTO_A_RECEBER_PG where ID = :pa0", {terceiro}),
              2);

    // Removing the last payment leaves no totals and no last-payment date.
    ASSERT_TRUE(estornar(terceiro));
    ASSERT_TRUE(estornar(primeiro));
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
    EXPECT_EQ(receivable(1, "QTD_PAGTOS"), 0);
    // The date must be null again; with no payment left, any date kept here would tell of one that
    // no longer exists.
    EXPECT_TRUE(receivable(1, "DT_ULT_PAGTO").isNull());
}

TEST_F(ReceivableSettlementTest, APaymentWithoutTheCashBookIsReversedAloneAndThePlaceholderStays)
{
    aReceivable(1, 100, venc);
    aReceivable(2, 100, venc);
    // The payments are inserted directly to get movement 0 and cash 0, the shared placeholder that
    // marks a payment made without the cash book. One value serves as payment id and receivable
    // id, so payment 1 belongs to receivable 1.
    for (int r : {1, 2})
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                     "ID_CAIXA, DT_PAGAMENTO, VALOR) values (:pa0, :pa0, 1, 1, :pa1, 1, 0, 0, "
                     ":pa2, 40)",
                     {r, kUsuario, kHoje});
    // Both payments point at movement 0. A reversal that deleted by movement id would take payment
    // 2 along, and one that removed the movement would take the placeholder payment 2 still refers
    // to.
    ASSERT_TRUE(estornar(1));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID = 2"), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 0 and ID_EMPRESA = 1"), 1);
    // A payment with a movement of its own: the movement cannot be removed from under it
    // (no payment goes unseen); its reversal removes both.
    const int id = baixar(titulo(1, venc), pagamento(kHoje, 10), Destino::Caixa, 2);
    // Fetched while the payment exists, for the attempted delete and for the last check after the
    // reversal.
    const int movimento =
        scalar("select ID_CAIXA_MOVIMENTO from LANCAMENTO_A_RECEBER_PG where ID = :pa0", {id}).toInt();
    EXPECT_THROW(db().execute("delete from CAIXA_MOVIMENTO where ID = :pa0", {movimento}),
                 DatabaseError);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", QString("ID = %1").arg(id)), 1);
    // The same movement that could not be deleted directly goes when the reversal removes it along
    // with its payment.
    ASSERT_TRUE(estornar(id));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", QString("ID = %1").arg(id)), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 0);
}

// Two instalments settled together into a bank without the cash book: no movement of their
// own, one statement credit of 80,00 for both. Reversing one asks and takes both back with the
// credit; answered No, nothing changes.
TEST_F(ReceivableSettlementTest, PaymentsSharingAStatementCreditWithoutTheCashBookGoTogether)
{
    aReceivable(1, 40, venc);
    aReceivable(2, 40, venc);
    // One credit of 80 covers both payments of 40, so it cannot stay when only one of them is
    // reversed, nor go while the other still names it.
    db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, "
                 "DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, CONCILIADO) "
                 "values (7, 1, :pa0, 'B-7', 'QUITAÇÃO/CLIENTE UM', 80, 0, 'C', 2, 'S')",
                 {kHoje});
    // Only the statement id 7 ties the two payments together; the movement id 0 says nothing,
    // being shared by unrelated payments as well.
    for (int r : {1, 2})
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                     "ID_CAIXA, DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO) values (:pa0, :pa0, 1, "
                     "1, :pa1, 1, 0, 0, :pa2, 40, 7)",
                     {r, kUsuario, kHoje});
    // The answer has to be set before the call, because estornar asks its question while it runs.
    messages->answerNo();
    EXPECT_FALSE(estornar(2));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
    messages->answerYes();
    // Only payment 2 is named, yet payment 1 goes too, found through the shared statement row.
    ASSERT_TRUE(estornar(2));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    // The shared placeholder movement is kept even though no payment in this test refers to it any
    // longer.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 0 and ID_EMPRESA = 1"), 1);
}

TEST_F(ReceivableSettlementTest, OnlyRentReceivablesConsultTheRentService)
{
    AluguelGravado aluguel;
    ServicosAluguel::definir(&aluguel);
    // Both receivables carry a note number, so the type alone, M or A, makes the difference. Type
    // and number are given here and again to titulo, and the two have to agree: estornar later
    // receives nothing but the payment's id.
    aReceivable(1, 100, venc, "M", 55);
    aReceivable(2, 100, venc, "A", 66);
    const int comum = baixar(titulo(1, venc, "M", 55), pagamento(kHoje, 10), Destino::Caixa, 2);
    const int renda = baixar(titulo(2, venc, "A", 66), pagamento(kHoje, 10), Destino::Caixa, 2);
    // Only note 66 was asked for; 55 belongs to the ordinary receivable and must not reach the
    // rent service.
    EXPECT_EQ(aluguel.consultas, QList<int>({66}));
    EXPECT_EQ(aluguel.inseridos, QStringList({"70/80/2/A"}));

    // The rent module refuses: only the rent payment stays; the ordinary one is reversed.
    EXPECT_TRUE(estornar(comum));
    // The service answers false by default, and that answer has to stop the whole reversal,
    // leaving the rent payment in place.
    EXPECT_FALSE(estornar(renda));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    aluguel.permitirEstorno = true;
    EXPECT_TRUE(estornar(renda));
}

TEST_F(ReceivableSettlementTest, APaymentBeyondTheSecurityDaysAsksTheMasterPassword)
{
    // The limit is inclusive: 20 days back passes without a message or a password, and 21 days is
    // the first that asks.
    EXPECT_TRUE(confirmarDataSeguranca(kHoje.addDays(-20)));
    EXPECT_TRUE(messages->shown().empty());

    masterPassword = "";
    EXPECT_FALSE(confirmarDataSeguranca(kHoje.addDays(-21)));
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção... Segurança no modulo \"Caixa\"\nOs dias de segurança foram "
                           "ultrapassados.\nDiferença de dias comparado a hoje : (21)\nSerá "
                           "necessário senha para proceguir a baixa."}));
    // The refusal of the password comes in a window of its own and is collected in windowTexts,
    // apart from the messages, so the exact list above is not disturbed by it.
    EXPECT_EQ(windowTexts, QStringList({"OPERAÇÃO ABORTADA !!!\nSenha incorreta."}));

    masterPassword = "654321";
    messages->clear();
    // With the second argument true, a date 21 days ahead asks as well, and the message reads
    // "Dias : (21)" in place of the longer wording about the difference from today.
    EXPECT_TRUE(confirmarDataSeguranca(kHoje.addDays(21), true));
    EXPECT_TRUE(messages->contains("ultrapassados.\nDias : (21)"));
}

TEST_F(ReceivableSettlementTest, ABatchIntoTheBankWritesPrincipalsAndOneChargesRowForTheLateOne)
{
    // Account 4 takes the financial income of the batch.
    aReceivable(1, 100, kHoje.addDays(-10)); // late: 1,00 interest and 2,00 fine
    // Due today and due in five days: neither is late, so they bring no charges and are credited
    // as 200 and 300 with no second row.
    aReceivable(2, 200, kHoje);
    aReceivable(3, 300, kHoje.addDays(5));
    // The first two are the interest and fine rates. On 100,00 ten days late, 3 % over 30 days
    // gives 1,00 of interest and 2 % gives 2,00 of fine.
    const ReceivableCharges::Settings s{3, 2, 0, 0, 20};
    for (int id : {1, 2, 3}) {
        // Hides the fixture's venc on purpose of the loop: each receivable is settled by its own
        // due date, read back from its row.
        const QDate venc = receivable(id, "DT_VENCIMENTO").toDate();
        const double saldo = receivable(id, "VALOR").toDouble();
        const ReceivableCharges::Proposal p = ReceivableCharges::propor(saldo, venc, kHoje, s);
        // The amount handed over is already net: 100 + 1 + 2 = 103 for the late one, 200 and 300
        // for the others.
        Pagamento pg = pagamento(kHoje, saldo + p.juros + p.multa - p.desconto, p.juros, p.multa);
        Titulo t = titulo(id, venc);
        const QString doc = QString("DOC-1 -PARC.%1").arg(id);
        // The batch passes its own texts for the rows, so the instalment wording that the other
        // tests expect from titulo does not appear here.
        const Textos textos{t.nomeCliente.left(50), doc, t.nomeCliente.left(50), doc};
        ASSERT_GT(baixar(t, textos, pg, Destino::Banco, 2,
                         [&] {
                             // Splits the payment over two chart accounts: of the 103 paid, the
                             // principal of 100 goes to account 2 and the charges, 1 + 2 = 3, to
                             // account 4. Without charges no second row is written.
                             return lancarExtratoLote(1, 2, 4, t.nomeCliente, doc, kHoje,
                                                      pg.valor, p.juros, p.multa, 0);
                         }),
                  0);
    }
    // The inner query sorts by ID so that the rows are joined in the order they were written,
    // which the expected text relies on.
    EXPECT_EQ(scalar("select list(DESCRICAO || '=' || VALOR_CREDITO || '@' || ID_PLANO_CONTA, "
                     "';') from (select * from BANCO_CONTA_EXTRATO order by ID)")
                  .toString(),
              "CLIENTE UM=100.00@2;JUROS/CLIENTE UM=3.00@4;CLIENTE UM=200.00@2;CLIENTE UM=300.00@2");
    // Each payment still gets its own zero movement in the cash book; the charges row has none, or
    // there would be four.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "VALOR_CREDITO = 0 and DESCRICAO = 'CLIENTE UM'"), 3);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 3);
    // 100 + 3 + 200 + 300: the charges row counts in the day's balance like the principals.
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 "
                            "and DATA = :pa0",
                            {kHoje})
                         .toDouble(),
                     603);

    // Reversing the late one takes both its rows off the statement: 603,00 - 103,00 = 500,00.
    const int tardio =
        scalar("select ID from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = 1").toInt();
    ASSERT_TRUE(estornar(tardio));
    // A payment has one column for its statement row, yet the principal and the charges row must
    // both go. A charges row left behind would keep 3,00 in the bank for a payment that no longer
    // exists.
    EXPECT_EQ(scalar("select list(DESCRICAO || '=' || VALOR_CREDITO, ';') from (select * from "
                     "BANCO_CONTA_EXTRATO order by ID)")
                  .toString(),
              "CLIENTE UM=200.00;CLIENTE UM=300.00");
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 "
                            "and DATA = :pa0",
                            {kHoje})
                         .toDouble(),
                     500);
}
