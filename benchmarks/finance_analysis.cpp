// The credit and debit analysis of a month over a year of 100,000 receivables with their
// receipts and 100,000 payables with their payments, and the detailed listing of a month.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "finance/accounts/payables/PayablesData.h"
#include "finance/banking/reports/ListagemCreditoDebitos.h"
#include "finance/banking/reports/ParamRelAnaliticoCreditoDebito.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <QDateEdit>
#include <benchmark/benchmark.h>

namespace {

// Bounds both the receivables and the loop that adds their receipts. Receipt i points at
// receivable i, so the two counts must stay equal.
constexpr int kLinhas = 100000;

// Builds the database on the first call and returns the same one afterwards, so both benchmarks
// share its rows. Whichever runs first pays for the filling, outside its timed loop.
BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        db = new BenchDatabase();
        db->fillReceivables(kLinhas);
        SqlConnection &c = db->db();
        // The rows below take their payment type from mod(i, 2) + 1: even i gives type 1, odd i
        // type 2.
        c.execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_COBRANCA, "
                  "ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', 'S', 'N', 1, 0)");
        c.execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_COBRANCA, "
                  "ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) values (2, 'CARTAO', 'N', 'S', 3, 0)");
        c.execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                  "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                  "values (1, 0, 'FORNECEDOR', 'FORNECEDOR LTDA', 'J', 0, 0, 0, 1, -1)");
        // One block loops inside the server, sparing a round trip per row. Each i adds a receipt
        // and a payable, and a payment unless i is a multiple of 3. For i = 3 the payable falls
        // due on 2024-02-04 with TOTAL_PAGO 0 and no payment; for i = 4 it has TOTAL_PAGO 80 and a
        // payment of 80 on 2024-02-05. The condition on TOTAL_PAGO and the one on the payment
        // insert must change together.
        c.executeDirect(QStringLiteral(
            "execute block as declare i integer = 1; begin"
            " while (i <= %1) do begin"
            "  insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_TIPO_PAGAMENTO,"
            "   ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO,"
            "   VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, VALOR_OUTROS)"
            "  values (:i, :i, mod(:i, 2) + 1, 1, 0, 1, 0, 0, date '2024-02-01' + mod(:i, 300),"
            "   50, 1, 0, 0, 0);"
            "  insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO,"
            "   ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE,"
            "   DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, NUM_NOTA, SERIE_NOTA, TOTAL_PAGO, TOTAL_MULTA,"
            "   TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS)"
            "  values (:i, 1, 1, 1, 0, 0, 0, iif(mod(:i, 2) = 0, 'F', 'D'), 1, 1,"
            "   date '2024-01-01' + mod(:i, 300), date '2024-02-01' + mod(:i, 300), 80, 'NF', :i, '1',"
            "   iif(mod(:i, 3) = 0, 0, 80), 0, 0, 0, 0, 1);"
            "  if (mod(:i, 3) <> 0) then"
            "   insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA,"
            "    ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA,"
            "    ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA,"
            "    VALOR_DESCONTO, VALOR_OUTROS)"
            "   values (:i, :i, 1, mod(:i, 2) + 1, 0, 0, 0, 0, 0, 1,"
            "    date '2024-02-01' + mod(:i, 300), 80, 0, 0, 0, 0);"
            "  i = i + 1; end "
            "end")
                            .arg(kLinhas));
        // The lambda needs no capture because db is static. Clearing the pointer makes a later
        // call build a new database instead of returning the deleted one.
        atBenchmarksEnd([] {
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

// The rows by payment type and the open positions for March 2024.
void AnalysisOfAMonth(benchmark::State &state)
{
    // Called for its effect alone: the rows must exist before the loop starts.
    database();
    TfParamRelAnaliticoCreditoDebito param;
    // Day offsets 29 to 59 from 2024-02-01 fall in March, as 2024 is a leap year. That dates
    // 10,354 of the receipts and 7,014 of the payments within this range.
    param.dtpInicio->setDate(QDate(2024, 3, 1));
    param.dtpFim->setDate(QDate(2024, 3, 31));
    for (auto _ : state)
        param.GerarConsultaSQL();
    // Read after the loop, so the counters show what the last run left.
    state.counters["rows"] = param.cdsAnaliticoLocal->recordCount();
    state.counters["receivables due"] = param.dContaReceber_TotalVencer;
}
BENCHMARK(AnalysisOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

// The detailed listing of March 2024: every page's query and sums.
void ListingOfAMonth(benchmark::State &state)
{
    // Fills the database here when a filter leaves out the benchmark above.
    database();
    TfrmListagemCreditoDebitos listagem;
    listagem.dtInicio->setDate(QDate(2024, 3, 1));
    listagem.dtFim->setDate(QDate(2024, 3, 31));
    for (auto _ : state)
        listagem.ListarDados();
    // The count comes from the dataset in payablesData(), not from a member of listagem.
    state.counters["payments"] = payablesData().cdsLancto_Pagar_Periodo->recordCount();
}
BENCHMARK(ListingOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
