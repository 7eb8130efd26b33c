/*
 * Checks database selectors against real tables: tests put rows in with raw SQL and helper calls,
 * run a selector through its module accessor, then read the dataset that the selector filled.
 * Those datasets are shared and refilled by later calls, so results have to be read or copied
 * before the next selection. One test only asks that a long table of calls gives the expected yes
 * or no without showing a message; the others compare exact keys, order and sums. Messages pile up
 * in one list during a test, so a single look at its end can cover the calls before it unless the
 * list was cleared.
 */
#include "FinanceFixture.h"

#include "customers/CustomersData.h"
#include "data/DMClient2.h"
#include "data/DMServer2.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Exceptions.h"
#include "sales/SalesData.h"
#include "data/ClientSession.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Keeps the dates of the tests short: marco(5) is March 5, 2019. Only 1 to 31 give a valid date,
// so a later day has to be made with addDays, as in marco(1).addDays(59), which is April 29.
QDate marco(int dia)
{
    return QDate(2019, 3, dia);
}

// The selectors of the second module over a small book: customer 1 (with a legal name) and a
// customer without a town's row, their instalments of March to June 2019, payments, a bank
// account with statement lines, collection, anticipation and a service order.
class Selectors : public FinanceTest
{
protected:
    // Builds the book that each test starts from. The expected sums and key lists below are worked
    // out from these rows, so changing an amount, a date or a customer here changes the figures of
    // several tests.
    void SetUp() override
    {
        FinanceTest::SetUp();
        // 1: open (10.00 paid, 5.00 of other charges); 2: paid, with 3.00 of other charges;
        // 3: April; 4: June; 5: a customer that does not exist (an older database's, from before
        // the database kept every document's customer).
        db().execute("alter table LANCAMENTO_A_RECEBER drop constraint FK_LANCAMENTO_A_RECEBER_CAD");
        // The value is left at the fixture's 100.00, so the balance is 100 - 10 + 5 = 95 when
        // other charges count and 90 when they don't.
        aReceivable({.id = 1, .vencimento = marco(10), .pago = 10, .outros = 5});
        // Fully paid by value, 100 against 100, yet 3.00 remain once other charges are counted.
        // This row tells the two ways of working out a balance apart.
        aReceivable({.id = 2, .vencimento = marco(20), .pago = 100, .outros = 3});
        aReceivable({.id = 3, .vencimento = QDate(2019, 4, 5), .valor = 50});
        aReceivable({.id = 4, .vencimento = QDate(2019, 6, 5), .valor = 70});
        // Can only be inserted because the foreign key was dropped above. Searches that join the
        // customer leave it out, while the monthly summary counts it, so March has two instalments
        // in one and three in the other.
        aReceivable({.id = 5, .cliente = 99, .vencimento = marco(11)});
        // Instalments 1 to 4 get a known issue date, from which the term in days follows: number 1
        // is due on March 10, so its term is 9. Number 5 is left as the fixture made it.
        for (int id = 1; id <= 4; ++id) {
            db().execute("update LANCAMENTO_A_RECEBER set DT_EMISSAO = '2019-03-01', "
                         "TOTAL_HONORARIOS = 0 where ID = :pa0",
                         {id});
        }
        // The N comes back as SOMAR_CAIXA in the grouped payment queries, against the S of payment
        // type 1, DINHEIRO.
        aPaymentType(2, "CARTAO", "N");
        // The payment rows agree with the paid amounts given above: 10 for instalment 1, and 60 +
        // 40 = 100 for instalment 2. The two are written separately, so a change to one needs the
        // same change in the other. By type they make 60 for CARTAO and 10 + 40 = 50 for DINHEIRO.
        aReceivablePayment(1, 1, 1, marco(5), 10);
        aReceivablePayment(2, 2, 1, marco(15), 60, 0, 2);
        aReceivablePayment(3, 2, 2, marco(16), 40);
        aBankAccount(1);
    }

    // Runs a call and fails the test with what was shown when it showed anything.
    void quietly(const char *nome, const std::function<void()> &call)
    {
        // Forgets what earlier calls showed, so that a text found afterwards belongs to this call.
        messages->clear();
        try {
            call();
        } catch (const std::exception &e) {
            // Recorded as a failure that does not stop the test, so one throwing selector doesn't
            // hide the results of those after it. The name tells which call it was.
            ADD_FAILURE() << nome << ": " << e.what();
        }
        EXPECT_TRUE(messages->texts().isEmpty())
            << nome << ": " << messages->texts().join(" | ").toStdString();
    }
};

} // namespace

// Every selector, getter and statement runs on the real tables and fills its dataset's fields.
TEST_F(Selectors, EveryQueryRunsOnTheRealTables)
{
    // From here on each group of queries gets at least one row to find, parents before the rows
    // that point to them. Queries that are negated in the table below are the ones left without a
    // matching row.
    aSupplier(1);
    aPayable({.id = 1});
    // The payment is dated March 2019 although payable 1 keeps the fixture's due date, so the
    // queries on payments and the one on due dates need different periods.
    aPayablePayment(1, 1, 1, marco(5), 30);
    // A credit of 100, which is the 100 that SomaExtrato expects for account 1 of the chart.
    aStatementLine(1, 1, marco(3), 100, 0);
    // A saved day balance is a row of its own and is not worked out from the statement line here;
    // SomaUltimoSaldo reads this 100.
    db().execute("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (1, "
                 "'2019-03-03', 100)");
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) values "
                 "(5, 1, 0, '2019-03-05', 'T', 'N')");
    // The only cash movement, a credit of 10, which SomaCaixaMovimento has to return. No receipt
    // or service order is linked to it, so SomaCupom and SomaOS have to return 0.
    db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                 "DESCRICAO, DATA_HORA, VALOR_CREDITO, VALOR_DEBITO) values (5, 1, 5, 1, 'VENDA', "
                 "'2019-03-05 10:00', 10, 0)");
    // The collection type comes first, then the company that refers to it, then the handing over
    // of instalment 1 to that company. No agreement is created, so the agreement queries below
    // have to find nothing.
    db().execute("insert into TIPO_COBRANCA (ID, DESCRICAO) values (9, 'AMIGAVEL')");
    db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                 "ID_MUNICIPIO) values (1, 1, 9, 'COBRA', -1)");
    db().execute(
        "insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, ID_LANCAMENTO_A_RECEBER, "
        "ID_EMPRESA, DATA_COBRANCA) values (1, 1, 1, '2019-03-12')");
    // Anticipation is spread over several tables, and the queries below read different ones: the
    // marking with its instalment row, the anticipated instalment itself, and the day's gross and
    // net record. Each gets one row dated March 2, 2019 or tied to one.
    db().execute("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO, "
                 "DATA_MARCADO_ANTECIPADO) values (1, 1, 1, 0, '2019-03-02')");
    db().execute("insert into LANCAMENTO_A_RECEBER_ANT (ID_LANCAMENTO_A_RECEBER, "
                 "ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO) values (1, 1, 77)");
    db().execute(
        "insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
        "ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO) values (1, 1, 0, 1, '2019-03-02')");
    db().execute("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, "
                 "DATA, ID_USUARIO, TIPO_RECEBIVEL, VALOR_BRUTO, VALOR_LIQUIDO) values (1, 1, 1, "
                 "'2019-03-02', 0, 'ANTECIPAÇÃO TITULO', 100, 95)");
    // The product's key is given out by the helper, so it is kept and bound into the item instead
    // of being written as a fixed number.
    const int produto = aProduct("1001");
    db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA) values (1, 1, 1, 17, 1, '5.102', "
                 "0, '2019-03-05', '10:00')");
    db().execute("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, VALORTOTAL) "
                 "values (1, 1, 1, :pa0, 10)",
                 {produto});
    db().execute("insert into OSPAGAMENTO (ID, IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values "
                 "(1, 1, 1, 1, 10)");
    db().execute("insert into HISTORICO_COBRANCA (ID, ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA) "
                 "values (1, 1, 1, '2019-03-12')");
    db().execute("insert into COLABORADORES (ID, NOME) values (1, 'ANA')");

    auto *dm = DMClient2;
    const QDate de = marco(1), ate = marco(31);
    // Some selectors take a date with a time. Both ends are at midnight, so ateH is the start of
    // March 31 and not its end.
    const QDateTime deH(de, QTime(0, 0)), ateH(ate, QTime(0, 0));
    // Receive the sums that some calls return by reference. This test ignores their values and
    // looks only at the answer; the exact figures are compared in the consultation test.
    double a = 0, b = 0, c = 0, d = 0;
    int m = 0, y = 0;
    // Each entry turns its call into one yes or no, where true means the expected outcome. A
    // leading ! marks a call that must run but find nothing, and calls returning a number or a
    // date are compared inside the lambda. The lambdas hold the locals above by reference, so they
    // can only be run within this test. They run in the order listed and share datasets.
    const std::pair<const char *, std::function<bool()>> chamadas[] = {
        // receivable consultation
        {"A_Receber",
         [&] { return receivablesData().SelecionarLancamento_A_Receber("", "", "NOME"); }},
        {"A_Receber_Periodo",
         [&] {
             // The column that the period applies to is passed as text, with the alias used inside
             // the query. LAR, LAP, COB and LAR_ANT belong to different queries, so a column name
             // can't be moved from one call to another unchanged.
             return receivablesData().SelecionarLancamento_A_Receber_Periodo(
                 "LAR.DT_VENCIMENTO", de, ate, "", "", "NOME");
         }},
        {"A_Receber_MesAno",
         [&] {
             return receivablesData().SelecionarLancamento_A_Receber_MesAno("LAR.DT_VENCIMENTO", de,
                                                                            "", "", "NOME");
         }},
        {"AgrupadoPorQtdeParc",
         [&] {
             // The last text is the condition for counting the customer's instalments and is
             // separate from the filter of the listed rows. It is empty here; the consultation
             // test passes one.
             return receivablesData().SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(
                 "LAR.DT_VENCIMENTO", de, ate, "", "", "NOME", "");
         }},
        {"A_Receber_ANT",
         [&] { return receivablesData().SelecionarLancamento_A_Receber_ANT("", ""); }},
        {"A_Receber_ANT_Periodo",
         [&] {
             return receivablesData().SelecionarLancamento_A_Receber_ANT_Periodo(
                 "LAR.DT_VENCIMENTO", de, ate, "", "");
         }},
        {"ResumoMes",
         [&] { return receivablesData().SelecionarLancamento_A_ReceberResumoMes(""); }},
        {"Periodo_PG",
         [&] {
             // The period is that of the payments, not of the due dates: the book has payments on
             // March 5, 15 and 16.
             return receivablesData().SelecionarLancamento_A_Receber_Periodo_PG(de, ate, "", "");
         }},
        {"Periodo_PG_Agrupar",
         [&] {
             return receivablesData().SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(de, ate,
                                                                                        "");
         }},
        {"ResumoTipoPagtoContaRecebida",
         [&] { return receivablesData().SelecionaResumoTipoPagtoContaRecebida(de, ate, ""); }},
        {"LanctoRecTitulos_Periodo",
         [&] {
             return receivablesData().SelecionarLanctoRecTitulos_Periodo(deH, ateH, "", "NOME");
         }},
        {"PeriodoValores",
         [&] {
             return receivablesData().SelecionarLancamento_Receber_PeriodoValores(deH, ateH, "", a,
                                                                                  b);
         }},
        {"PegaSomaLancamento_A_Receber",
         [&] { return receivablesData().PegaSomaLancamento_A_Receber("", a, b, c, d); }},
        {"PegaSomaLancamento_A_Pagar",
         [&] { return payablesData().PegaSomaLancamento_A_Pagar("", a, b, c, d); }},
        // instalments and payments
        {"Cupom", [&] { return receivablesData().SelecionarLancamento_Receber_Cupom(1, 1); }},
        {"CupomOrderVencto",
         [&] { return receivablesData().SelecionarLancamento_Receber_CupomOrderVencto(1); }},
        {"CupomOrderVencto_SDS",
         [&] { return receivablesData().SelecionarLancamento_Receber_CupomOrderVencto_SDS(1); }},
        {"Pedido", [&] { return !receivablesData().SelecionarLancamento_Receber_Pedido(1, 1); }},
        {"OS", [&] { return !receivablesData().SelecionarLancamento_Receber_OS(1); }},
        {"Aluguel", [&] { return receivablesData().SelecionarLancamento_Receber_Aluguel(1, 1); }},
        {"AluguelPorAdic",
         [&] {
             return receivablesData().SelecionarLancamento_Receber_AluguelPorAdic(1, 1, "C", de,
                                                                                  ate);
         }},
        {"Lote", [&] { return !receivablesData().SelecionarLancamento_Receber_Lote(1, 1); }},
        {"PorID", [&] { return receivablesData().SelecionarLancamento_Receber_PorID(1, 1); }},
        {"NossoNumero",
         [&] { return !receivablesData().SelecionaLancamento_A_Receber_NossoNumero("'123'"); }},
        {"IDs", [&] { return !receivablesData().SelecionaLancamento_A_Receber_IDs(1, 1, "X"); }},
        {"Receber_Periodo",
         [&] { return receivablesData().SelecionarLancamento_Receber_Periodo(deH, ateH, ""); }},
        {"ParcelasAPartir", [&] { return receivablesData().SelecionarParcelasAPartir(""); }},
        {"Cupom_PG", [&] { return receivablesData().SelecionarLancamento_Receber_Cupom_PG(2, 1); }},
        {"Cupom_PG_MAX",
         [&] { return receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(2, 1) == 2; }},
        {"Primeiro_Vencimento",
         [&] { return receivablesData().Pegar_Primeiro_VencimentoCliente(1, 1, 1) == marco(10); }},
        {"ListaRefinanciamento",
         [&] {
             // No instalment carries the document X, so the expected answer is false and the call
             // is negated.
             return !receivablesData().SelecionaLancamento_A_Receber_ListaRefinanciamento(1, 1, 1,
                                                                                          "X");
         }},
        {"Controle_Refinanciado",
         [&] { return !receivablesData().Selecionar_Controle_Refinanciado(1, 1); }},
        {"Controle_Refinanciado_Mov_Banco",
         [&] { return !receivablesData().Selecionar_Controle_Refinanciado_Mov_Banco(1); }},
        // payables
        {"A_Pagar", [&] { return payablesData().SelecionarLancamento_A_Pagar("", ""); }},
        {"A_Pagar_Periodo",
         [&] {
             // Asks for March 2024 where its neighbours use March 2019, because payable 1 was
             // created without a due date of its own and only its payment was dated in 2019.
             return payablesData().SelecionarLancamento_A_Pagar_Periodo("LAP.DT_VENCIMENTO", QDate(2024, 3, 1),
                                                             QDate(2024, 3, 31), "", "");
         }},
        {"A_Pagar_Periodo_PG",
         [&] { return payablesData().SelecionarLancamento_A_Pagar_Periodo_PG(de, ate, "", ""); }},
        {"A_Pagar_Periodo_PG_Agrupar",
         [&] { return payablesData().SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(de, ate, ""); }},
        {"ResumoTipoPagtoContaPagarPagas",
         [&] { return payablesData().SelecionaResumoTipoPagtoContaPagarPagas(de, ate, ""); }},
        {"ResumoTipoFornecedor", [&] { return payablesData().SelecionaResumoTipoFornecedor(de, ate, ""); }},
        {"Pagar_Notas", [&] { return payablesData().SelecionarLancamento_Pagar_Notas("000123", "1", 1, 1); }},
        {"Pagar_Notas_IDFornecedor",
         [&] { return payablesData().SelecionarLancamento_Pagar_Notas_IDFornecedor(1, ""); }},
        {"Pagar_ID", [&] { return payablesData().SelecionarLancamento_Pagar_ID(1); }},
        {"Pagar_Notas_PG", [&] { return payablesData().SelecionarLancamento_Pagar_Notas_PG(1); }},
        {"LanctosPagarPorPlanoContas", [&] { return !payablesData().GerarLanctosPagarPorPlanoContas(1, 1); }},
        // collection, bank titles and anticipation
        {"CobrancaContasAReceber",
         [&] { return bankingData().SelecionarCobrancaContasAReceber("", "", "NOME", true); }},
        {"CobrancaContasAReceber_Periodo",
         [&] {
             // The first flag asks for instalments that were handed to collection, the second for
             // those in an agreement. With true and false this finds instalment 1, handed over on
             // March 12 and in no agreement.
             return bankingData().SelecionarCobrancaContasAReceber_Periodo("COB.DATA_COBRANCA", de, ate, "",
                                                                 "", "NOME", true, false);
         }},
        {"AcordoContasAReceber_Periodo",
         [&] {
             // Reads only instalments tied to an agreement, and none was created here, so false is
             // the right answer.
             return !bankingData().SelecionarAcordoContasAReceber_Periodo("COB.DATA_COBRANCA", de, ate, "",
                                                                "", "NOME");
         }},
        {"CobrancaAcordo", [&] { return !bankingData().SelecionarCobrancaAcordo(""); }},
        {"EmpresaCobranca", [&] { return bankingData().SelecionarEmpresaCobranca(""); }},
        {"VinculoContaCobranca", [&] { return bankingData().SelecionarVinculoContaCobranca(""); }},
        {"VerificaVinculoContaCobranca",
         [&] { return bankingData().VerificaVinculoContaCobranca(" and ID_LANCAMENTO_A_RECEBER = 1"); }},
        {"AtualizaUltimoNossoNumero", [&] { return !bankingData().AtualizaUltimoNossoNumero(9, 1); }},
        {"AtualizaUltimoNumeroRemessa", [&] { return !bankingData().AtualizaUltimoNumeroRemessa(4, 1); }},
        {"Titulo_Bancario_Periodo",
         [&] {
             return bankingData().SelecionarTitulo_Bancario_Periodo("LAR_ANT.DATA_ANTECIPADO", de, ate, "",
                                                          "", "NOME");
         }},
        {"Controle_Titulos_Bancario_Periodo",
         [&] { return bankingData().SelecionarControle_Titulos_Bancario_Periodo(de, ate, "", 1); }},
        {"Antecipacao_ID", [&] { return bankingData().SelecionarLancamento_Antecipacao_ID(1); }},
        {"Antecipado_Periodo",
         [&] {
             // Filters on the date of marking, which is in LANCAMENTO_ANTECIPACAO, while the title
             // query above filters on DATA_ANTECIPADO of the anticipated instalment.
             return bankingData().SelecionarLancamento_Antecipado_Periodo("LAR_ANT.DATA_MARCADO_ANTECIPADO",
                                                                de, ate, "", "");
         }},
        {"Antecipado_CRUD", [&] { return bankingData().SelecionaLancamento_A_Receber_Antecipado_CRUD(""); }},
        {"AntecipacoesPeriodo_CRUD",
         [&] { return bankingData().SelecionaAntecipacoesPeriodo_CRUD(de, ate, ""); }},
        {"AntecipacoesPeriodo_Relatorio",
         [&] { return bankingData().SelecionaAntecipacoesPeriodo_Relatorio(de, ate, ""); }},
        // cash book and bank accounts
        {"CaixaMovimento", [&] { return bankingData().SelecionaCaixaMovimento("", ""); }},
        {"CaixaMovimentoPeriodo",
         [&] { return bankingData().SelecionaCaixaMovimentoPeriodo(de, ate, "", ""); }},
        {"CaixaPeriodo", [&] { return bankingData().SelecionaCaixaPeriodo(de, ate, ""); }},
        {"CaixaPeriodo_APartir_De", [&] { return bankingData().SelecionaCaixaPeriodo_APartir_De(de, ""); }},
        {"CupomCaixaMovimento", [&] { return !bankingData().SelecionaCupomCaixaMovimento(""); }},
        {"OSCaixaMovimento", [&] { return !bankingData().SelecionaOSCaixaMovimento(""); }},
        {"SomaCaixaMovimento",
         [&] { return bankingData().SomaCaixaMovimentoPeriodo_PlanoConta(de, ate, 1, "") == 10; }},
        {"SomaOS",
         [&] { return bankingData().SomaOS_CaixaMovimentoPeriodo_PlanoConta(de, ate, 1, "") == 0; }},
        {"SomaCupom",
         [&] { return bankingData().SomaCupom_CaixaMovimentoPeriodo_PlanoConta(de, ate, 1, "") == 0; }},
        {"SomaExtrato",
         [&] { return bankingData().SomaCaixaBancoExtratoPeriodo_PlanoConta(de, ate, 1, "") == 100; }},
        {"SomaUltimoSaldo",
         [&] { return bankingData().SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(de, ate, 1, "") == 100; }},
        {"ContaBancoExtratoPeriodo",
         [&] { return bankingData().SelecionaContaBancoExtratoPeriodo(de, ate, ""); }},
        {"ContaBancoExtratoID", [&] { return bankingData().SelecionaContaBancoExtratoID(1); }},
        {"ContaBancoSaldoPeriodo",
         [&] { return bankingData().SelecionaContaBancoSaldoPeriodo(de, ate, ""); }},
        {"DadosContaBancaria", [&] { return chequesData().SelecionaDadosContaBancaria(1); }},
        {"ContaBancaria", [&] { return dm->SelecionarContaBancaria(""); }},
        {"Excluir_Banco_Extrato", [&] { return bankingData().Excluir_Banco_Extrato(99); }},
        // IGP-M readers
        {"IGPM_MesAno", [&] { return receivablesData().Pegar_IGPM_MesAno(1, 2016) != 0; }},
        {"IGPM_Ultimo_MesAno",
         [&] { return receivablesData().Pegar_IGPM_Ultimo_MesAno(m, y) != 0 && y == 2016; }},
        // service orders, chart of accounts, lookups
        {"OrdemServicoID", [&] { return salesData().SelecionaOrdemServicoID(1); }},
        {"OSDia", [&] { return salesData().SelecionaOSDia("", de, ate); }},
        {"OrdemServicoDia", [&] { return salesData().SelecionaOrdemServicoDia("", de, ate); }},
        {"OrdemServicoItem", [&] { return salesData().SelecionaOrdemServicoItem(1); }},
        {"OrdemServicoItemID_OS", [&] { return salesData().SelecionaOrdemServicoItemID_OS(1); }},
        {"OSPagamentos", [&] { return salesData().SelecionaOSPagamentos(1); }},
        {"OSPagamentosPeriodo",
         [&] { return salesData().SelecionaOSPagamentosPeriodo("", true, de, ate); }},
        {"OSTipoPagamentosPeriodo",
         [&] { return salesData().SelecionaOSTipoPagamentosPeriodo("", true, de, ate); }},
        {"RelOrdemServico", [&] { return salesData().RelOrdemServico("", true, de, ate); }},
        {"Plano_de_Contas_Crud", [&] { return dm->SelecionaPlano_de_Contas_Crud("", ""); }},
        {"Plano_de_Contas_Contar", [&] { return dm->SelecionaPlano_de_Contas_Contar("") == 1; }},
        {"LocalizaPlanoContas", [&] { return dm->LocalizaPlanoContas(" where ID = 1"); }},
        {"HistoricoCobranca", [&] { return dm->SelecionaHistoricoCobrancaIDLanctoRec(1); }},
        {"TrocaCliente", [&] { return !customersData().SelectTrocaCliente(""); }},
        {"PDVPadrao", [&] { return !salesData().SelecinaPDVPadrao(); }},
        {"Colaboradores", [&] { return dm->LocalizaColaboradores(""); }},
    };
    for (const auto &[nome, chamada] : chamadas) {
        // Starts as false so that a call that throws also fails the check on its answer and cannot
        // pass with a value left from the entry before.
        bool resposta = false;
        quietly(nome, [&] { resposta = chamada(); });
        EXPECT_TRUE(resposta) << nome;
    }
}

// A period long enough to be read in runs on several logins: each instalment keeps its own
// seller and document type, an instalment whose seller belongs to another company stays out,
// and the rows come as the same search read at once gives them.
TEST_F(Selectors, ALongPeriodReadInRunsIsTheSearchReadAtOnce)
{
    // Seller 2 is in company 1 and seller 3 in company 2. The search below is limited to company
    // 1.
    aSeller(2, 1, "VENDEDOR DOIS");
    aSeller(3, 2, "VENDEDOR DE OUTRA EMPRESA");
    // Written as update or insert so that it works whether or not the fixture has already made the
    // document type, and so that its description is the one compared below.
    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')");
    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (2, 'DUPLICATA')");
    // 10..69: seller and document type 1 when even, 2 when odd, due over 40 days of March and
    // April 2019; 70: another company's seller.
    for (int id = 10; id <= 69; ++id)
        aReceivable({.id = id, .vendedor = 1 + id % 2, .vencimento = marco(1).addDays(id % 40)});
    // The lower limit on ID keeps the book's odd instalments 1 and 3 out of the change. Even
    // instalments keep the type they were created with.
    db().execute("update LANCAMENTO_A_RECEBER set ID_TIPO_DOCUMENTO = 2 where mod(ID, 2) = 1 "
                 "and ID >= 10");
    // Due on March 12, well inside the period, so its seller is what keeps it out of the result.
    aReceivable({.id = 70, .vendedor = 3, .vencimento = marco(12)});

    // 59 days after March 1 is April 29. The new instalments run from March 1 (number 40) to April
    // 9 (number 39), so they all fit, while instalment 4 of June stays out.
    const QDate de = marco(1), ate = marco(1).addDays(59);
    // Ends with the key because due dates repeat: 10 and 50 are both due on March 11, for the same
    // customer. Without it, two correct searches could give those rows in a different order and
    // the comparison below would fail.
    const QString ordem = " Order By LAR.DT_VENCIMENTO,C.NOME,LAR.ID";
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber_Periodo(
        "LAR.DT_VENCIMENTO", de, ate, " And LAR.ID_EMPRESA=1", ordem, "NOME"));
    // The lists are copies. The second search refills the same dataset, so the first result would
    // be lost if it were only kept through ds.
    const QList<int> ids = ints(ds, "ID");
    const QStringList vendedores = texts(ds, "NOMEVENDEDOR");
    const QStringList tipos = texts(ds, "TIPODEDOCUMENTOS");
    // The 60 new ones and the book's 1, 2 and 3 (March 10 and 20, April 5).
    ASSERT_EQ(ids.size(), 63);
    // Checked besides the count because 63 rows could also come from one wanted row missing and
    // this one listed.
    EXPECT_FALSE(ids.contains(70));
    for (int r = 0; r < ids.size(); ++r) {
        // The book's own instalments do not follow the even and odd rule: 1 and 3 are odd but were
        // given neither seller 2 nor document type 2.
        if (ids[r] < 10)
            continue;
        // For 11 the seller is 1 + 11 % 2 = 2, so VENDEDOR DOIS; for 12 it is 1. A run that mixed
        // up its lookups would show here as a name on the wrong row.
        EXPECT_EQ(vendedores[r], ids[r] % 2 ? "VENDEDOR DOIS" : "VENDEDOR UM") << ids[r];
        EXPECT_EQ(tipos[r], ids[r] % 2 ? "DUPLICATA" : "BOLETO") << ids[r];
    }

    // The same search in one reading: the period moves into the condition, and its two dates are
    // bound in order to :pa0 and :pa1.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber(
        " AND LAR.DT_VENCIMENTO BETWEEN :pa0 and :pa1 And LAR.ID_EMPRESA=1", ordem, "NOME",
        {de, ate}));
    // Compares order as well as content, so the runs also have to be joined in the requested
    // order.
    EXPECT_EQ(ints(ds, "ID"), ids);
    EXPECT_EQ(texts(ds, "NOMEVENDEDOR"), vendedores);
    EXPECT_EQ(texts(ds, "TIPODEDOCUMENTOS"), tipos);
}

// Takes the receivable searches over the book one by one and compares them with figures worked out
// by hand. Instalment 5, whose customer has no row, shows which queries join the customer and
// which do not.
TEST_F(Selectors, ReceivableConsultation)
{
    auto *dm = DMClient2;
    // The legal name comes as the name and again as itself; an instalment of a missing
    // customer is not listed.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber("", " Order by LAR.ID", "RAZAO"));
    EXPECT_EQ(ints(receivablesData().cdsConsulta_A_Receber, "ID"), QList<int>({1, 2, 3, 4}));
    // value(0) gives an empty text when the list has no rows, so an empty result fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(texts(receivablesData().cdsConsulta_A_Receber, "NOME").value(0), "CLIENTE UM LTDA");
    EXPECT_EQ(texts(receivablesData().cdsConsulta_A_Receber, "RAZAO").value(0), "CLIENTE UM LTDA");
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber(" and LAR.ID = 1", "", "NOME"));
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("NOME")->asString(),
              "CLIENTE UM");
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("NOMEVENDEDOR")->asString(),
              "VENDEDOR UM");
    // From the issue on March 1 to the due date of March 10.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("PRAZO")->asInteger(), 9);

    // March 2019 only, month and year written into the text.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber_MesAno(
        "LAR.DT_VENCIMENTO", marco(15), "", " Order by LAR.ID", "NOME"));
    EXPECT_EQ(ints(receivablesData().cdsConsulta_A_Receber, "ID"), QList<int>({1, 2}));
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber_Periodo(
        "LAR.DT_VENCIMENTO", marco(1), marco(15), "", "", "NOME"));
    // Instalment 2 is due on March 20, after the period, and 5 is due on March 11 but has no
    // customer row.
    EXPECT_EQ(ints(receivablesData().cdsConsulta_A_Receber, "ID"), QList<int>({1}));

    // Months without instalments have no row.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_ReceberResumoMes(""));
    ClientDataSet *resumo = receivablesData().cdsConta_a_Receber_ResumoMes;
    EXPECT_EQ(ints(resumo, "MES"), QList<int>({3, 4, 6}));
    // Back to the first row, March, because the columns are now read directly from the current
    // row.
    resumo->first();
    // Three instalments of 100.00, with the one of the missing customer among them: this summary
    // counts it although the lists above leave it out.
    EXPECT_DOUBLE_EQ(resumo->fieldByName("SOMAVALORORIGINAL")->asFloat(), 300);
    // Instalment 1 gives 100 - 10 + 5 = 95, instalment 2 gives 100 - 100 + 3 = 3, and instalment 5
    // is wholly unpaid at 100.
    EXPECT_DOUBLE_EQ(resumo->fieldByName("SALDO")->asFloat(), 95 + 3 + 100);
    EXPECT_EQ(resumo->fieldByName("CONTAQTD")->asInteger(), 3);

    // Titles: the open balance leaves other charges out, so the paid instalment carrying
    // 3.00 of them is not open; the sum of the open ones counts them.
    ASSERT_TRUE(receivablesData().SelecionarLanctoRecTitulos_Periodo(
        QDateTime(marco(1), QTime()), QDateTime(marco(31), QTime()), "", "RAZAO"));
    EXPECT_EQ(ints(receivablesData().cdsLanctoARecTitulos, "ID"), QList<int>({1}));
    EXPECT_EQ(texts(receivablesData().cdsLanctoARecTitulos, "NOME_CLIENTE"),
              QStringList({"CLIENTE UM LTDA"}));
    // Start at -1, which is no possible count or balance here, so an output that the call never
    // wrote fails the comparison.
    double qtde = -1, saldo = -1;
    EXPECT_TRUE(receivablesData().SelecionarLancamento_Receber_PeriodoValores(
        QDateTime(marco(1), QTime()), QDateTime(marco(31), QTime()), "", qtde, saldo));
    // Only instalment 1 is counted as open, and its 5.00 of other charges go into the balance: 100
    // - 10 + 5 = 95.
    EXPECT_DOUBLE_EQ(qtde, 1);
    EXPECT_DOUBLE_EQ(saldo, 95);

    // How many of the customer's instalments of the period the condition picks, per row.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(
        "LAR.DT_VENCIMENTO", marco(1), marco(31), "", " Order by LAR.ID", "NOME",
        " and LR.TOTAL_PAGO < LR.VALOR"));
    EXPECT_EQ(ints(receivablesData().cdsLRSomenteSaldo, "ID"), QList<int>({1, 2}));
    // The count belongs to the customer, not to the row. Only instalment 1 meets the condition (10
    // < 100, while 100 < 100 is false), so both rows show 1, the paid instalment 2 included.
    EXPECT_EQ(ints(receivablesData().cdsLRSomenteSaldo, "QTDEEMATRASO"), QList<int>({1, 1}));

    // Payments of the period, one row each, and summed per payment type.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber_Periodo_PG(marco(1), marco(15), "",
                                                                            " Order by LARPG.ID"));
    // Payment 2 falls on March 15, the last day of the period, and is counted; payment 3 of the
    // 16th is not.
    EXPECT_EQ(ints(receivablesData().cdsConsulta_A_Receber_PG, "ID"), QList<int>({1, 2}));
    EXPECT_EQ(texts(receivablesData().cdsConsulta_A_Receber_PG, "CLIENTERAZAO").value(0),
              "CLIENTE UM LTDA");
    EXPECT_EQ(texts(receivablesData().cdsConsulta_A_Receber_PG, "V_TIPODEPAGAMENTO"),
              QStringList({"DINHEIRO", "CARTAO"}));
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(
        marco(1), marco(31), " and LAR.ID_EMPRESA = 1"));
    // This query has no dataset of its own in the module: its rows stay in a general one of dm, so
    // they must be read before another call uses it.
    ClientDataSet *grupos = dm->sds_Exec_2Camadas;
    EXPECT_TRUE(grupos->active()) << "left open for the caller";
    // The rows come by the name of the type, not by its number, which would put DINHEIRO first.
    EXPECT_EQ(texts(grupos, "V_TIPODEPAGAMENTO"), QStringList({"CARTAO", "DINHEIRO"}));
    EXPECT_EQ(texts(grupos, "SOMAR_CAIXA"), QStringList({"N", "S"}));
    // 60 by card and 10 + 40 in cash.
    EXPECT_DOUBLE_EQ(grupos->sum("VVL_PAGO"), 110);

    double soma = -1, prazo = -1, atraso = -1, quantidade = -1;
    ASSERT_TRUE(receivablesData().PegaSomaLancamento_A_Receber(" and ID_CLIENTE = 1", soma, prazo,
                                                               atraso, quantidade));
    // 100 + 100 + 50 + 70 for the four instalments of customer 1. The condition names the
    // customer, so instalment 5 is not in it.
    EXPECT_DOUBLE_EQ(soma, 320);
    EXPECT_DOUBLE_EQ(quantidade, 4);
    ASSERT_TRUE(payablesData().PegaSomaLancamento_A_Pagar("", soma, prazo, atraso, quantidade));
    // There are no payables in this test. The call still answers true and overwrites the
    // receivable figures with zeros, so a caller need not clear the variables first.
    EXPECT_EQ(QList<double>({soma, prazo, atraso, quantidade}), QList<double>({0, 0, 0, 0}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

// Documents of different types can share a number, so each selector has to pick by type as well as
// by number. The rows are inserted out of order on purpose, so that a result in insertion order
// would fail.
TEST_F(Selectors, TheInstalmentsOfOneDocument)
{
    // A sale with a down payment and three instalments, due dates out of instalment order.
    int id = 10;
    for (const auto &[parcela, vencimento] : {std::pair{3, QDate(2019, 6, 10)},
                                              {0, QDate(2019, 3, 20)},
                                              {2, QDate(2019, 5, 10)},
                                              {1, QDate(2019, 3, 10)}}) {
        // The keys follow the order of the list and not the instalments: 10 is instalment 3, 11
        // the down payment, 12 instalment 2 and 13 instalment 1. The update further down relies on
        // 11 being the down payment.
        aReceivable({.id = id++,
                     .numNota = 50,
                     .parcela = parcela,
                     .parcelaDe = 3,
                     .vencimento = vencimento});
    }
    aReceivable({.id = 20, .tipo = "O", .numNota = 50}); // a service order with the same number
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Cupom(50, 1));
    // Instalment order, not due date order: by due date the first instalment of March 10 would
    // come before the down payment of March 20. The service order is left out, or there would be
    // five rows.
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "PARCELA"), QList<int>({0, 1, 2, 3}));
    // Instalments due the same day come in instalment order, and one instalment's rows in the
    // order they were made: a remittance numbers them as listed, the same way every time.
    for (const auto &[rowId, parcela] : {std::pair{133, 2}, {132, 2}, {131, 1}, {134, 3}}) {
        aReceivable({.id = rowId, .numNota = 70, .parcela = parcela, .parcelaDe = 3,
                     .vencimento = QDate(2019, 7, 10)});
    }
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Cupom(70, 1));
    // 131 is instalment 1, 132 and 133 are both instalment 2 and come by key although 133 was
    // inserted first, and 134 is instalment 3.
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"),
              QList<int>({131, 132, 133, 134}));
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_OS(50));
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), QList<int>({20}));
    // The down payment is due on March 20, so the first instalment is the earliest with or without
    // it, and both calls give the same date.
    EXPECT_EQ(receivablesData().Pegar_Primeiro_VencimentoCliente(1, 1, 50), QDate(2019, 3, 10));
    EXPECT_EQ(receivablesData().Pegar_Primeiro_VencimentoCliente_Sem_Entrada(1, 1, 50, 3),
              QDate(2019, 3, 10));
    // Moves the down payment ahead of the first instalment, so that the two calls have to differ
    // from here on.
    db().execute("update LANCAMENTO_A_RECEBER set DT_VENCIMENTO = '2019-03-01' where ID = 11");
    EXPECT_EQ(receivablesData().Pegar_Primeiro_VencimentoCliente(1, 1, 50), QDate(2019, 3, 1));
    EXPECT_EQ(receivablesData().Pegar_Primeiro_VencimentoCliente_Sem_Entrada(1, 1, 50, 3),
              QDate(2019, 3, 10));
    // A document without instalments gives a null date, which the caller has to test for before
    // using it.
    EXPECT_EQ(receivablesData().Pegar_Primeiro_VencimentoCliente(1, 1, 51), QDate());

    // Payments: numbered 1 and 2 gives 2, none 0; a filter left on hides none.
    EXPECT_EQ(receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(2, 1), 2);
    EXPECT_EQ(receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(3, 1), 0);
    ClientDataSet *pg = receivablesData().cdsLancamento_A_Receber_PG;
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Cupom_PG(2, 1));
    // Leaves only one of the two payments visible. If selecting again kept this filter, the list
    // below would hold only payment 1.
    pg->setFilter("PARCELA_PG = 1");
    pg->setFiltered(true);
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Cupom_PG(2, 1));
    EXPECT_EQ(ints(pg, "PARCELA_PG"), QList<int>({1, 2}));

    // Rental charges of a period: the unpaid ones go, one with anything paid stays.
    aReceivable({.id = 30, .tipo = "A", .numNota = 60, .vencimento = QDate(2019, 3, 5)});
    aReceivable({.id = 31, .tipo = "A", .numNota = 60, .vencimento = QDate(2019, 4, 5), .pago = 1});
    aReceivable({.id = 32, .tipo = "A", .numNota = 60, .vencimento = QDate(2019, 5, 5)});
    aReceivable({.id = 33, .tipo = "B", .numNota = 60, .vencimento = QDate(2019, 3, 5)});
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_AluguelPorAdic(60, 1, "A", marco(1),
                                                                              QDate(2019, 4, 30)));
    // 32 is due on May 5, after the period, and 33 is in the period but of type B.
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), QList<int>({30, 31}));
    // False does not mean that nothing was done: the counts below show 30 gone, while 31 stays
    // because 1.00 was paid on it.
    EXPECT_FALSE(receivablesData().DeletarLancamento_Receber_AluguelPorAdic(60, 1, "A", marco(1),
                                                                            QDate(2019, 4, 30)));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "NUM_NOTA = 60"), 3);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 30"), 0);
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Aluguel(60, 1));
    // 31, 32 and 33 are left. This selector takes the document as a whole, with types A and B
    // together.
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->recordCount(), 3);

    // Land lots by instalment; renegotiated ones by document.
    aReceivable({.id = 40,
                 .tipo = "L",
                 .numNota = 70,
                 .parcela = 2,
                 .parcelaDe = 2,
                 .numDocumento = "Q1L2"});
    aReceivable({.id = 41,
                 .tipo = "L",
                 .numNota = 70,
                 .parcela = 1,
                 .parcelaDe = 2,
                 .numDocumento = "Q1L2"});
    aReceivable({.id = 42, .tipo = "R", .numNota = 70, .numDocumento = "O'BRIEN"});
    // The note number goes second here and first in the Cupom selector; both are integers, so
    // swapping them would still compile. The sale rows numbered 70 above are not of type L and
    // stay out.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Lote(1, 70));
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), QList<int>({41, 40}));
    // The 2 is the instalment wanted: both rows have the document Q1L2 and two instalments in
    // total, and only 40 is the second one.
    ASSERT_TRUE(
        receivablesData().SelecionaLancamento_A_Receber_ListaRefinanciamento(1, 1, 2, "Q1L2"));
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), QList<int>({40}));
    // The apostrophe has to reach the database as part of the value; put into the query text as it
    // stands, it would end the literal early.
    ASSERT_TRUE(receivablesData().SelecionaLancamento_A_Receber_IDs(1, 1, "O'BRIEN"));
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), QList<int>({42}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

// The argument may be written in two ways: bare digits, compared as a number, or one literal in
// apostrophes, compared as text. Other forms have to be refused with a message, with no rows left
// to read.
TEST_F(Selectors, ABankNumberIsADigitStringOrOneQuotedLiteral)
{
    aReceivable({.id = 50, .nossoNumero = "000123"});
    // Digits go as a number: the column's texts are compared as numbers.
    ASSERT_TRUE(receivablesData().SelecionaLancamento_A_Receber_NossoNumero("123"));
    EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), QList<int>({50}));
    // Added only after the search by number, since its text is not a number. The cases below all
    // use the quoted form or are refused, so it does not get in their way.
    aReceivable({.id = 51, .nossoNumero = "12'3"});
    const struct
    {
        const char *numero;
        QList<int> ids; // empty: refused
        // Adds the demand for exactly one message and a closed dataset. In the rows below it is
        // true just where ids is empty.
        bool recusado;
    } cases[] = {
        {"'000123'", {50}, false},
        {" '000123' ", {50}, false},
        {"'12''3'", {51}, false},
        {"'x' or 1=1", {}, true},
        {"'12'3'", {}, true},
        {"0 or 1=1", {}, true},
        {"", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numero);
        // Each case is judged on its own messages; without this, the text of one refusal would be
        // counted in the next case.
        messages->clear();
        const bool achou = receivablesData().SelecionaLancamento_A_Receber_NossoNumero(c.numero);
        EXPECT_EQ(achou, !c.ids.isEmpty());
        if (achou) {
            EXPECT_EQ(ints(receivablesData().cdsLancamento_A_Receber, "ID"), c.ids);
        }
        if (c.recusado) {
            // Stops here when the list is empty, because the next check reads its first element.
            ASSERT_EQ(messages->texts().size(), 1);
            EXPECT_TRUE(messages->texts()[0].startsWith(
                "Erro SQL \"Lançamento a Receber Nosso Numero - CRUD.\":\n"));
            // Earlier cases left rows in this dataset. It has to be closed after a refusal so that
            // they can't be taken for the answer.
            EXPECT_FALSE(receivablesData().cdsLancamento_A_Receber->active());
        } else {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
        }
    }
}

// An invoice is known by number, series, supplier and company together. The first payables differ
// in one of these at a time, so a selector that ignored supplier or series would list too many
// rows.
TEST_F(Selectors, PayablesOfOneInvoiceAndTheInvoiceTotalsPerAccount)
{
    auto *dm = DMClient2;
    aCompany(2);
    aSupplier(7);
    aSupplier(8);
    aPayable({.id = 1, .empresa = 2, .fornecedor = 7, .vencimento = QDate(2024, 4, 10)});
    aPayable({.id = 2, .empresa = 2, .fornecedor = 7, .vencimento = QDate(2024, 3, 10)});
    aPayable({.id = 3, .empresa = 2, .fornecedor = 8});
    aPayable({.id = 4, .empresa = 2, .fornecedor = 7, .serie = "2"});
    ASSERT_TRUE(payablesData().SelecionarLancamento_Pagar_Notas("000123", "1", 7, 2));
    // By due date: payable 2 is due on March 10 and payable 1 on April 10. Number 3 has another
    // supplier and number 4 another series.
    EXPECT_EQ(ints(payablesData().cdsLancamento_A_Pagar, "ID"), QList<int>({2, 1}));
    EXPECT_EQ(payablesData().SelecionarLancamento_Pagar_Notas_PG_MAX(1), 0);
    // The apostrophes and the or belong to the number being looked for, so no invoice matches and,
    // as the end of the test confirms, no message is shown.
    EXPECT_FALSE(payablesData().SelecionarLancamento_Pagar_Notas("000123' or '1'='1", "1", 7, 2));
    ASSERT_TRUE(payablesData().SelecionarLancamento_Pagar_Notas_IDFornecedor(7, " and SERIE_NOTA = '1'"));
    // The same two payables, but 1 before 2: unlike the search by invoice, this one does not put
    // the earlier due date first.
    EXPECT_EQ(ints(payablesData().cdsLancamento_A_Pagar, "ID"), QList<int>({1, 2}));

    // Two payment types used in the period: one summary row each, with the cash flag.
    aSupplier(1);
    aPayable({.id = 5});
    aPayable({.id = 6});
    aPayablePayment(1, 5, 1, QDate(2024, 3, 5), 30);
    // Paid with type 2, the CARTAO made in SetUp; the payment before it uses the fixture's default
    // type. That gives the grouped query two rows.
    aPayablePayment(2, 6, 1, QDate(2024, 3, 6), 20, 2);
    ASSERT_TRUE(payablesData().SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(QDate(2024, 3, 1),
                                                                    QDate(2024, 3, 31), ""));
    EXPECT_EQ(texts(dm->sds_Exec_2Camadas, "V_TIPODEPAGAMENTO"),
              QStringList({"CARTAO", "DINHEIRO"}));
    EXPECT_EQ(texts(dm->sds_Exec_2Camadas, "SOMAR_CAIXA"), QStringList({"N", "S"}));
    ASSERT_TRUE(payablesData().SelecionaResumoTipoFornecedor(QDate(2024, 3, 1), QDate(2024, 3, 31), ""));
    EXPECT_EQ(texts(dm->sds_Con_2Camadas, "DESCRICAO"), QStringList({"Normal"}));
    // Both suppliers' payables of the period fall under one supplier type, so 30 + 20 = 50 is a
    // single row.
    EXPECT_DOUBLE_EQ(dm->sds_Con_2Camadas->fieldByName("VALORPAGO")->asFloat(), 50);

    // An invoice's items per account of their product type.
    db().execute("update TIPOPRODUTO set ID_PLANO_CONTAS = 1 where ID = 1");
    db().execute("insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (2, 'USO', 2)");
    const int camisa = aProduct("1001"), calca = aProduct("1002"), avulso = aProduct("1003");
    // Takes this product out of type 1, so that its item of 7.00 goes to account 2 while the other
    // two stay together in account 1.
    db().execute("update PRODUTO set ID_TIPOPRODUTO = 2 where ID = :pa0", {avulso});
    db().execute(
        "insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
        "ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO) "
        "values (9, 1, 7, '1.102', 0, 0, '2024-03-01', '2024-03-01', '09:00', 'E')");
    int item = 1;
    for (const auto &[produto, total] : {std::pair{camisa, 10.0}, {calca, 15.0}, {avulso, 7.0}}) {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, VALOR_TOTAL) values (:pa0, 9, :pa1, '1.102', 1, :pa2)",
                     {item++, produto, total});
    }
    ASSERT_TRUE(payablesData().GerarLanctosPagarPorPlanoContas(9, 1));
    // The totals are left in an auxiliary dataset of the session, not in one of the payables
    // module.
    ClientDataSet *planos = clientSession().cdsAuxiliar__;
    EXPECT_EQ(ints(planos, "ID_PLANO_CONTAS"), QList<int>({1, 2}));
    // 10 + 15 = 25 for the two products of type 1, and 7 for the one of type 2.
    EXPECT_EQ(ints(planos, "TOTAL_PLANO"), QList<int>({25, 7}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

// Follows instalments through collection and agreement, then through anticipation by the bank. The
// flags of the collection searches decide between joining only what was handed over and listing
// the rest as well.
TEST_F(Selectors, CollectionAgreementsAndAnticipation)
{
    auto *dm = DMClient2;
    db().execute("insert into TIPO_COBRANCA (ID, DESCRICAO) values (9, 'AMIGAVEL')");
    db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                 "ID_MUNICIPIO) values (1, 1, 9, 'COBRA', -1)");
    // Must exist before instalment 2 is handed over, since that row refers to agreement 5.
    db().execute(
        "insert into COBRANCA_ACORDO (ID, ID_EMPRESA_COBRANCA, ID_EMPRESA) values (5, 1, 1)");
    // 1 handed to collection; 2 handed and then in agreement 5; 3 never handed.
    db().execute("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, "
                 "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, DATA_COBRANCA, SALDO_COBRADO) "
                 "values (1, 1, 1, '2019-03-12 10:00', 95)");
    db().execute("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, "
                 "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, DATA_COBRANCA, ID_COBRANCA_ACORDO) "
                 "values (1, 2, 1, '2019-03-13 10:00', 5)");
    const QString ordem = " Order by LAR.ID";
    ASSERT_TRUE(bankingData().SelecionarCobrancaContasAReceber("", ordem, "NOME", true));
    // Instalment 2 was handed over too, but it is in an agreement and therefore not listed here.
    EXPECT_EQ(ints(bankingData().cdsContas_Cobranca, "ID"), QList<int>({1}));
    EXPECT_EQ(texts(bankingData().cdsContas_Cobranca, "EMP_COBRANCA"), QStringList({"COBRA"}));
    ASSERT_TRUE(bankingData().SelecionarCobrancaContasAReceber("", ordem, "NOME", false));
    EXPECT_EQ(ints(bankingData().cdsContas_Cobranca, "ID"), QList<int>({1, 2, 3, 4}));
    // Row 2 counting from zero is instalment 3, which was never handed over, so it has no
    // collection company to name.
    EXPECT_EQ(texts(bankingData().cdsContas_Cobranca, "EMP_COBRANCA").value(2), QString());
    // By due date, outer joins, not in an agreement: never-handed instalments come too.
    ASSERT_TRUE(bankingData().SelecionarCobrancaContasAReceber_Periodo(
        "LAR.DT_VENCIMENTO", marco(1), QDate(2019, 4, 30), "", ordem, "NOME", false, false));
    // Instalment 2 is out because of its agreement, and 4 is due in June, after the period.
    EXPECT_EQ(ints(bankingData().cdsContas_Cobranca, "ID"), QList<int>({1, 3}));
    ASSERT_TRUE(bankingData().SelecionarCobrancaContasAReceber_Periodo(
        "COB.DATA_COBRANCA", marco(13), marco(13), "", ordem, "NOME", true, true));
    // The handing over is stored as March 13 at 10:00, so a period of that single day has to reach
    // beyond its midnight to find it.
    EXPECT_EQ(ints(bankingData().cdsContas_Cobranca, "ID"), QList<int>({2}));
    ASSERT_TRUE(bankingData().SelecionarAcordoContasAReceber_Periodo("COB.DATA_COBRANCA", marco(1), marco(31),
                                                           "", ordem, "NOME"));
    EXPECT_EQ(ints(bankingData().cdsContas_Acordo, "ID"), QList<int>({2}));
    EXPECT_EQ(ints(bankingData().cdsContas_Acordo, "NR_ACORDO"), QList<int>({5}));
    EXPECT_TRUE(bankingData().VerificaVinculoContaCobranca(" and ID_LANCAMENTO_A_RECEBER = 2"));
    EXPECT_FALSE(bankingData().VerificaVinculoContaCobranca(" and ID_LANCAMENTO_A_RECEBER = 3"));
    // Unlike the grouped payment queries, this check closes the general dataset after reading its
    // answer.
    EXPECT_FALSE(dm->sds_Exec_2Camadas->active());

    // Two titles of 100.00 and 50.00 anticipated on one day and account, with the day's gross
    // and net record; another day without one still has its row.
    aBankAccount(2);
    // Gives the two titles different values, so that their sum of 150 can't be mistaken for one
    // value counted twice.
    db().execute("update LANCAMENTO_A_RECEBER set VALOR = 50 where ID = 3");
    for (const auto &[lancamento, dia] : {std::pair{1, 2}, {3, 2}, {4, 9}}) {
        db().execute("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, "
                     "ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO) "
                     "values (:pa0, 1, 0, 2, :pa1)",
                     {lancamento, marco(dia)});
    }
    // Only March 2 gets a gross and net record; March 9 has an anticipated title without one.
    db().execute("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, "
                 "DATA, ID_USUARIO, TIPO_RECEBIVEL, VALOR_BRUTO, VALOR_LIQUIDO) values "
                 "(1, 2, 1, '2019-03-02', 0, 'ANTECIPAÇÃO TITULO', 150, 140)");
    ASSERT_TRUE(bankingData().SelecionarControle_Titulos_Bancario_Periodo(marco(1), marco(31), "", 1));
    ClientDataSet *controle = bankingData().cdsControle_Titulo_Bancario;
    ASSERT_EQ(controle->recordCount(), 2);
    controle->first(); // newest day first
    EXPECT_EQ(controle->fieldByName("DATAOPERACAO")->asDate(), marco(9));
    // A day without the record gives null, which a caller can tell apart from a gross amount of
    // zero.
    EXPECT_TRUE(controle->fieldByName("VALORBRUNTO_ANT")->isNull());
    controle->next();
    EXPECT_EQ(controle->fieldByName("DATAOPERACAO")->asDate(), marco(2));
    EXPECT_DOUBLE_EQ(controle->fieldByName("TOTALVALORTITULOS")->asFloat(), 150);
    EXPECT_EQ(controle->fieldByName("QUANTIDADETITULOS")->asInteger(), 2);
    EXPECT_DOUBLE_EQ(controle->fieldByName("VALORBRUNTO_ANT")->asFloat(), 150);
    EXPECT_DOUBLE_EQ(controle->fieldByName("VALORLIQUIDO_ANT")->asFloat(), 140);
    ASSERT_TRUE(bankingData().SelecionarTitulo_Bancario_Periodo("LAR_ANT.DATA_ANTECIPADO", marco(2), marco(2),
                                                      "", ordem, "NOME"));
    EXPECT_EQ(ints(bankingData().cdsConsulta_Titulo_Bancario, "ID"), QList<int>({1, 3}));
    // Days from the anticipation on March 2 to the due date: 8 to March 10, and 29 + 5 = 34 to
    // April 5.
    EXPECT_EQ(ints(bankingData().cdsConsulta_Titulo_Bancario, "PRAZO_ANTECIPACAO"), QList<int>({8, 34}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

// Covers the cash book first and the bank statements after it. The sums per account add credits
// and debits together as turnover, while the day balances subtract debits.
TEST_F(Selectors, CashAndBankSelectors)
{
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                 "values (5, 1, 0, '2019-03-05', 'T', 'N')");
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                 "values (6, 1, 0, '2019-03-06', 'T', 'S')");
    // While the day's only cash is edited nothing is said; a second one for the day is refused.
    EXPECT_FALSE(bankingData().SelecionaCaixaJaExiste(marco(5), 5, 1, 0));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(bankingData().SelecionaCaixaJaExiste(marco(5), 0, 1, 0));
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO Caixa já foi aberto para este Dia. (05/03/2019)"}));
    // March 7 has no cash. The message of the refusal above is still in the list, so this test
    // does not end with a check for an empty one.
    EXPECT_FALSE(bankingData().SelecionaCaixaJaExiste(marco(7), 0, 1, 0));
    ASSERT_TRUE(bankingData().SelecionaCaixaPeriodo(marco(1), marco(31), ""));
    EXPECT_EQ(ints(bankingData().cdsCaixa, "ID"), QList<int>({6, 5}));
    ASSERT_TRUE(bankingData().SelecionaCaixaPeriodo_APartir_De(marco(5), ""));
    // Oldest first, while the search by period just above gives the newest first.
    EXPECT_EQ(ints(bankingData().cdsCaixa, "ID"), QList<int>({5, 6}));

    // Movements: one of zero and one in the period's first minute are never listed.
    const struct
    {
        int id;
        const char *quando;
        double credito, debito;
    } movimentos[] = {
        {1, "2019-03-05 10:00", 50, 0},
        {2, "2019-03-05 11:00", 0, 20},
        {3, "2019-03-05 12:00", 0, 0},
        {4, "2019-04-01 00:00", 9, 0},
    };
    for (const auto &mv : movimentos) {
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DESCRICAO, DATA_HORA, VALOR_CREDITO, VALOR_DEBITO) values (:pa0, 1, 5, 1, "
                     "'MOV', :pa1, :pa2, :pa3)",
                     {mv.id, QString::fromLatin1(mv.quando), mv.credito, mv.debito});
    }
    ASSERT_TRUE(bankingData().SelecionaCaixaMovimentoPeriodo(marco(1), marco(31), "", " order by ID"));
    // Movement 3 has neither credit nor debit, and movement 4 is at 00:00 on April 1, just past
    // the last day.
    EXPECT_EQ(ints(bankingData().cdsCaixa_Movimento, "ID"), QList<int>({1, 2}));
    // 50 of credit plus 20 of debit. The amounts are added, not set against each other, which
    // would give 30.
    EXPECT_DOUBLE_EQ(bankingData().SomaCaixaMovimentoPeriodo_PlanoConta(marco(1), marco(31), 1, ""), 70);
    db().execute(
        "insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, "
        "ID_PLANO_CONTA, ID_CAIXA, VALOR) values (1, 1, 1, 1, 5, 30)");
    db().execute("insert into ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, "
                 "ID_PLANO_CONTA, ID_CAIXA, VALOR) values (1, 1, 1, 1, 5, 20)");
    // Comes from the value of the link row, 30, and not from the 50 of the movement it is tied to.
    EXPECT_DOUBLE_EQ(bankingData().SomaCupom_CaixaMovimentoPeriodo_PlanoConta(marco(1), marco(31), 1, ""),
                     30);
    EXPECT_DOUBLE_EQ(bankingData().SomaOS_CaixaMovimentoPeriodo_PlanoConta(marco(1), marco(31), 1, ""), 20);
    EXPECT_DOUBLE_EQ(bankingData().SomaOS_CaixaMovimentoPeriodo_PlanoConta(marco(1), marco(31), 2, ""), 0);

    // Statement lines and saved balances per account of the chart.
    anAccount(2, "1.2", "BANCO");
    aBankAccount(2, 2);
    aStatementLine(1, 2, marco(3), 100, 0, true, 2);
    aStatementLine(2, 2, marco(4), 0, 40, true, 2);
    aStatementLine(3, 2, QDate(2019, 4, 4), 0, 5, true, 2);
    // 100 of credit plus 40 of debit in March; the debit of 5 is from April.
    EXPECT_DOUBLE_EQ(bankingData().SomaCaixaBancoExtratoPeriodo_PlanoConta(marco(1), marco(31), 2, ""), 140);
    EXPECT_DOUBLE_EQ(bankingData().SomaCaixaBancoExtratoPeriodo_PlanoConta(marco(1), marco(31), 3, ""), 0);
    // Writes the day balances from the statement lines. It has to run before the two balance
    // queries below, as nothing else in this test fills that table.
    ASSERT_TRUE(bankingData().GravaSaldoContaDia(marco(1), QDate(2019, 4, 30), " and bc.ID = 2", false));
    // The last balance within March: 100 after the 3rd, then 100 - 40 = 60 after the 4th. The 55
    // of April is outside the period.
    EXPECT_DOUBLE_EQ(bankingData().SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(marco(1), marco(31), 2, ""),
                     60);
    ASSERT_TRUE(bankingData().SelecionaContaBancoSaldoPeriodo(marco(1), QDate(2019, 4, 30), ""));
    QList<double> saldos;
    // Begins at the row where the selection left the dataset, without going to the first one, and
    // expects 100, 60 and 55: one row for each day with a statement line, not for each day of the
    // period.
    for (ClientDataSet *ds = bankingData().cdsBanco_Conta_Saldos; !ds->eof(); ds->next())
        saldos << ds->fieldByName("SALDO")->asFloat();
    EXPECT_EQ(saldos, QList<double>({100, 60, 55}));
    ASSERT_TRUE(
        bankingData().SelecionaContaBancoExtratoPeriodo(marco(1), marco(31), " and ID_BANCO_CONTA = 2"));
    EXPECT_EQ(ints(bankingData().cdsBanco_Conta_Extrato, "ID"), QList<int>({1, 2}));
    EXPECT_TRUE(bankingData().Excluir_Banco_Extrato(2));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "ID = 2"), 0);
    ASSERT_TRUE(chequesData().SelecionaDadosContaBancaria(2));
    EXPECT_EQ(chequesData().cdsCheque_TalaoDados->fieldByName("BANCO_NOME")->asString(), "BANCO PADRÃO");
}

TEST_F(Selectors, ServiceOrdersAndTheChartOfAccounts)
{
    auto *dm = DMClient2;
    // An order without items gives 0 as its highest item number, so a caller adding one would
    // start at 1.
    EXPECT_EQ(salesData().SelecionaOrdemServicoItemMax(1), 0);
    const int produto = aProduct("1001");
    // Three orders; the report orders by its tenth column (the surcharge rate), then the key.
    for (const auto &[id, dia, taxa] : {std::tuple{1, 5, 2.0}, {2, 6, 7.0}, {3, 7, 2.0}}) {
        // Orders 1 and 3 share the rate of 2 and order 2 has 7, so the rate alone cannot settle
        // the order and the key has to.
        db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, TAXAACRESCIMO) "
                     "values (:pa0, 1, 1, 17, 1, '5.102', 0, :pa1, '10:00', :pa2)",
                     {id, marco(dia), taxa});
    }
    for (int item : {1, 2}) {
        db().execute("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, VALORTOTAL) "
                     "values (:pa0, 1, 1, :pa1, 10)",
                     {item, produto});
    }
    EXPECT_EQ(salesData().SelecionaOrdemServicoItemMax(1), 2);
    ASSERT_TRUE(salesData().RelOrdemServico(" and OS.ID_EMPRESA = 1", false, QDate(), QDate()));
    // The highest rate comes first, then the two equal ones by key.
    EXPECT_EQ(ints(salesData().cdsOrdemServicoRel, "ID"), QList<int>({2, 1, 3}));
    EXPECT_EQ(texts(salesData().cdsOrdemServicoRel, "NOMEDIZIMISTA").value(0), "CLIENTE UM");
    // With the flag true the two dates apply, which leaves out order 1 of March 5. With false, as
    // above, they are ignored and may be null.
    ASSERT_TRUE(salesData().RelOrdemServico("", true, marco(6), marco(7)));
    EXPECT_EQ(ints(salesData().cdsOrdemServicoRel, "ID"), QList<int>({2, 3}));
    ASSERT_TRUE(salesData().SelecionaOSPagamentosPeriodo("", false, QDate(), QDate()));
    // This test inserts no payment row; the 20 is the total of the two items of 10 in order 1.
    EXPECT_DOUBLE_EQ(clientSession().sds_Con_2Camadas->fieldByName("VALORPAGTO")->asFloat(), 20);

    // Credit orders need their account fixed in the settings.
    setting("OS_ID_PLANO_CONTA_A_PRAZO", 0);
    // Zero counts as not set. The call shows its message and then throws instead of returning 0,
    // so a caller can't go on with an account that does not exist.
    EXPECT_THROW(salesData().RetornaIDFixoPlanoConta_OS_A_Prazo(), AbortError);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção... \nÉ necessário fixar um Plano de Contas.\n"
                           "\"Ordem de Serviços À Prazo / Configurações Gerais.\".\n"
                           "Contate o Administrador do Sistema."}));
    setting("OS_ID_PLANO_CONTA_A_PRAZO", 1);
    // The new setting takes effect on the very next call.
    EXPECT_EQ(salesData().RetornaIDFixoPlanoConta_OS_A_Prazo(), 1);

    // The default point of sale is number 1 of the company.
    db().execute("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (2, 1, 5)");
    db().execute("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 3)");
    ASSERT_TRUE(salesData().SelecinaPDVPadrao());
    EXPECT_EQ(ints(salesData().cdsPDV, "TIPO_CONEXAO"), QList<int>({3}));

    // This lookup's message carries a marker of its own.
    messages->clear();
    // The unknown column makes the query fail. The error is shown as a message and the answer is
    // false; no exception reaches the caller.
    EXPECT_FALSE(customersData().SelectTrocaCliente(" and NADA = 1"));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Seleciona Troca Cliente\": >>> \n"));
    // A failed count gives 0, the same as a count that finds nothing, so the number alone does not
    // tell the two apart.
    EXPECT_EQ(dm->SelecionaPlano_de_Contas_Contar(" and NADA = 1"), 0);
}
