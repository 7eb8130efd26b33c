// Settling a bank return of 1,000 paid titles: each one's zero cash movement, statement
// credit, payment row and collection history, the receivables' totals and the saved balances,
// in one transaction.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Titulo.h"
#include "core/FormSession.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "finance/banking/bank/RetornoCobrancaBaixa.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTitulos = 1000;

// A message box would stop the measure: any one shown fails it.
NoMessages &messages()
{
    static NoMessages *handler = nullptr;
    if (!handler) {
        handler = new NoMessages;
        Messages::setHandler(handler);
    }
    return *handler;
}
const QDate kHoje(2026, 4, 20);

BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        messages();
        db = new BenchDatabase();
        db->fillReceivables(kTitulos);
        SqlConnection &c = db->db();
        c.execute("insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO, ATIVO) "
                  "values (2, 1, '01.01', 'RECEITAS', '+', 'A', 'S')");
        c.execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, "
                  "CONTA_RECEBER_ID_PLANO_CONTA, UTILIZA_CAIXA_TESOURARIA) values (1, 1, 2, 'N') "
                  "matching (ID)");
        c.execute("insert into BANCO (ID, CODIGO, NOME) values (237, '237', 'BRADESCO')");
        c.execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                  "AGENCIA, NUM_CONTA, CORRENTISTA, ID_TIPO_PGTO_COBRANCA) values (5, 237, 1, 2, "
                  "'C', '1234', '12345', 'EMPRESA', 1)");
        c.execute("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = 5, GEROUBOLETO = 'S', "
                  "NOSSONUMERO = ID, TOTAL_PAGO = 0");
        clientSession().SelecionaConfig_Gerais_Empresa(1);
        businessClock().setClock(QDateTime(kHoje, QTime(10, 0)));
        FormSession::loggedUserHook = [] { return FormSession::LoggedUser{1, "MASTER"}; };
        atBenchmarksEnd([] {
            FormSession::loggedUserHook = nullptr;
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

void SettleAReturnOf1000Titles(benchmark::State &state)
{
    SqlConnection &c = database().db();
    TTucaBoleto boleto;
    boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBradesco);
    for (int i = 1; i <= kTitulos; ++i) {
        TTucaTitulo &t = *boleto.CriarTituloNaLista();
        t.setNossoNumero(QString::number(i));
        t.setVencimento(kHoje.addDays(-(i % 30)));
        t.DataOcorrencia = kHoje.addDays(-(i % 5));
        t.setValorDocumento(Currency::fromDouble(100 + i % 50));
        t.ValorRecebido = t.ValorDocumento();
        t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRetornoLiquidado;
    }
    int arquivo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.execute("delete from HISTORICO_COBRANCA");
        c.execute("delete from LANCAMENTO_A_RECEBER_PG");
        c.execute("delete from BANCO_CONTA_EXTRATO");
        c.execute("delete from CAIXA_MOVIMENTO where ID > 0");
        // Each round settles the same open receivables again.
        c.execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, QTD_PAGTOS = 0, "
                  "DT_ULT_PAGTO = null");
        boleto.NumeroArquivo = ++arquivo;
        state.ResumeTiming();
        const auto r = RetornoCobrancaBaixa::processar(boleto, 5);
        if (r != RetornoCobrancaBaixa::Resultado::Concluido || !messages().shown.isEmpty()) {
            state.SkipWithError("return not settled");
            break;
        }
    }
    state.counters["pagamentos"] =
        c.value("select count(*) from LANCAMENTO_A_RECEBER_PG").toDouble();
}
BENCHMARK(SettleAReturnOf1000Titles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
