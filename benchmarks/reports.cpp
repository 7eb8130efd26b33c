// The sales report screen's queries over a month of 100,000 sale items: 20,000 closed sales of
// five lines each, by ten sellers (one or two regions each) to a thousand customers, over a
// catalogue of 10,000 products in 40 sectors, with one payment a sale.
#include "core/SaleRecords.h"
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"
#include "support/ProductCatalogue.h"

#include "platform/data/FirebirdRows.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "data/ServerConnections.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

// Also the modulus that picks products for the sale lines in prepare(), so the ids used there stay
// within 1 to kProducts, the same count handed to the catalogue fill.
constexpr int kProducts = 10000;
constexpr int kSales = 20000;
constexpr int kLinesPerSale = 5;
// The script in prepare() spells this date again as a literal and adds 0 to 30 days to it, so the
// three must move together: a period that no longer matches the rows would leave the reports with
// fewer sales to read.
const QDate kStart(2025, 3, 1);
const QDate kEnd(2025, 3, 31);
// The screen's default condition: the company's closed sales, not cancelled.
const QString kCondition = QStringLiteral(
    "  and CU.ID_EMPRESA = 1 and CU.PDV_CANCELADO = 'N' and cu.TIPO_OPERACAO = 'C'  "
    "and Upper(CU.VALIDADO) = 'S' ");

// Null until prepare() runs. It gathers the text of messages raised by the application code, which
// run() quotes when a query fails.
NoMessages *g_messages = nullptr;

// Builds the shared database on the first call and returns at once on later ones, so whichever
// benchmark runs first, even under a filter, finds the data ready. Callers invoke it before their
// timed loop, which keeps the fill out of the figures.
void prepare()
{
    static BenchDatabase *db = nullptr;
    if (db)
        return;
    // The handler goes in before the database is built, so a message raised during the setup is
    // collected too.
    g_messages = new NoMessages;
    Messages::setHandler(g_messages);
    db = new BenchDatabase();
    ProductCatalogue::fill(*db, kProducts);
    SqlConnection &c = db->db();
    // The lookup rows go in before the sales that carry their ids: payment form 1 here, then
    // payment type 1 and user 7.
    c.execute(QStringLiteral("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, "
                             "FORMACALCULO, TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, "
                             "COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, "
                             "ID_FORMAPAGAMENTO_GRUPO) values (1, 1, 'A VISTA', 1, '000/', 'N', 0, 0, "
                             "'N', current_date, 5, 'S', 'S', 'N', 'S', 0)"));
    c.execute(QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                             "ID_NFCE_BANDEIRACARTAO, COMISSAO) values (1, 'DINHEIRO', 'S', 1, 0, 5)"));
    c.execute(QStringLiteral("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                             "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (7, 1, 'JOANA', 'JOANA', "
                             "'x', 'S', 'S', 'N', current_date)"));
    c.execute(QStringLiteral("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')"));
    // Sellers 3, 6 and 9 get a second region, numbered 103, 106 and 109, so joining sellers to
    // regions can yield two rows for one seller. Customer i belongs to seller mod(i, 10) + 1,
    // which is not the seller of that customer's sales: sale 12 goes to customer 13 and seller 3,
    // while customer 13 is assigned to seller 4.
    c.execute(QStringLiteral(
        "execute block as declare i integer = 1; begin"
        " while (i <= 10) do begin"
        "  insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO) values (:i, 1, 'VENDEDOR ' || :i, 5, 'S');"
        "  insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) values (:i, 1, :i, 'REGIAO ' || :i);"
        "  if (mod(:i, 3) = 0) then insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO)"
        "   values (:i + 100, 1, :i, 'REGIAO B ' || :i);"
        "  i = i + 1; end"
        " i = 1;"
        " while (i <= 1000) do begin"
        "  insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, ID_MUNICIPIO, ID_VENDEDOR,"
        "   PF_PJ, UF, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO,"
        "   ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values (:i, 1, 1, 'CLIENTE ' || :i, 'CLIENTE ' || :i,"
        "   3550308, mod(:i, 10) + 1, 'F', 'SP', 'S', -1, -1, 0, 0, 0, 0, 1);"
        "  i = i + 1; end "
        "end"));
    // The rows meet kCondition by construction: company 1, 'N', 'C' and 'S'. Sale 30 falls on 31
    // March and sale 31 on the 1st again, giving 645 or 646 sales a day, at hours from 8 to 19.
    // Products step by 131 within a sale, so its lines differ: sale 1 starts with mod(138, 10000)
    // + 1 = 139, then 270. Five lines of 50 make the 250 written as the total and as the payment;
    // changing the lines per sale or the price means changing those too. Item ids restart at 1 in
    // each sale, so a line is identified only together with IDCUPOM.
    c.execute(QStringLiteral(
                  "execute block as declare i integer = 1; declare j integer; declare p integer;"
                  " declare d date; begin"
                  " while (i <= %1) do begin"
                  "  d = dateadd(mod(:i, 31) day to date '2025-03-01');"
                  "  insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS,"
                  "   ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, DT_CAIXA, HORA, TOTALBRUTO, DESCONTO,"
                  "   ACRESCIMO, TOTALLIQUIDO, TROCO, TOTALTROCA, VALIDADO, NFE_SITUACAO, TIPO_OPERACAO,"
                  "   PDV_CANCELADO, ID_TRANSPORTADORA, NUM_ORCAMENTO, FINALIDADE, COMISSAO)"
                  "   values (:i, 1, mod(:i, 1000) + 1, 1, 1, mod(:i, 10) + 1, '5.102', 7, 0, :d, :d,"
                  "   dateadd(mod(:i, 12) hour to time '08:00:00'), 250, 0, 0, 250, 0, 0, 'S', 'A', 'C',"
                  "   'N', 0, 0, 1, 5);"
                  "  insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR)"
                  "   values (:i, :i, 1, 1, 250);"
                  "  j = 1;"
                  "  while (j <= %2) do begin"
                  "   p = mod(:i * 7 + :j * 131, %3) + 1;"
                  "   insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO,"
                  "    PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ICMS, IPI, PIS,"
                  "    TAXADESCONTO, TAXAACRESCIMO) values (:j, :i, 1, :p, '5.102', 1, 50, 30, 0, 0, 50,"
                  "    '0102', 18, 0, 1.65, 0, 0);"
                  "   j = j + 1; end"
                  "  i = i + 1; end "
                  "end")
                  .arg(kSales)
                  .arg(kLinesPerSale)
                  .arg(kProducts));
    // Firebird's optimizer chooses plans by stored index selectivity, which inserts do not
    // refresh. Recalculating it after the fill lets the plans reflect the real row counts. The
    // flag test leaves system indexes out, and the command goes through execute statement because
    // a block cannot contain it directly.
    c.execute(QStringLiteral(
        "execute block as declare n varchar(63); begin"
        " for select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$SYSTEM_FLAG = 0 into :n do"
        "  execute statement 'set statistics index ' || :n; end"));
    if (!DMRelServer)
        DMRelServer = new TDMRelServer();
    if (!DMRelClient)
        DMRelClient = new TDMRelClient();
}

// The query must return something that tests false on failure. Messages alone do not fail the run;
// they only supply the error text.
template <typename Query>
void run(benchmark::State &state, Query query)
{
    prepare();
    for (auto _ : state) {
        if (!query()) {
            // SkipWithError does not leave the function, hence the return after it.
            state.SkipWithError(g_messages->shown.join(QLatin1Char(0x7c)).toStdString().c_str());
            return;
        }
    }
}

void Listagem(benchmark::State &s)
{
    run(s, [] { return saleRecords().RelCupomRelatorio(kStart, kEnd, kCondition, QStringLiteral(" Order By CU.DATA, CU.IDCUPOM "), false); });
}
void ListagemDetalhada(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomItemDetalhado(kStart, kEnd, kCondition, false); });
}
// The detailed listing's statement read alone, every column of every row: by Qt's driver
// (ListagemDetalhadaSomenteDriver), as the dataset reads it past the driver's row cache
// (ListagemDetalhadaLeituraDireta), and only up to its first row (ListagemDetalhadaPrimeiraLinha),
// to tell the engine, the driver and the dataset apart.
enum class Leitura { Driver, Direta, PrimeiraLinha };
// Runs the report once, untimed, so that its dataset holds the finished SQL, then times that same
// text with the two dates bound in order. If the report's statement gained another parameter, the
// list of values here would have to follow.
void lerSomente(benchmark::State &state, Leitura como)
{
    prepare();
    if (!salesReportsData().SelecionaRelCupomItemDetalhado(kStart, kEnd, kCondition, false)) {
        state.SkipWithError("the detailed listing failed");
        return;
    }
    const QString sql = salesReportsData().cdsCupomVendaDetalhado->commandText();
    SqlConnection &db = *serverConnections().Conexao;
    for (auto _ : state) {
        // Created inside the loop, so the cost of running the statement counts in all three modes,
        // not just the reading.
        QSqlQuery q = db.query(sql, QVariantList{kStart, kEnd});
        std::unique_ptr<FirebirdRows> direta;
        // A statement that cannot be read directly ends the benchmark instead of falling back to
        // the driver, whose times would then appear under the wrong name. In the other modes the
        // pointer stays null, and that null selects the driver below.
        if (como == Leitura::Direta && !(direta = FirebirdRows::of(q))) {
            state.SkipWithError("the statement is not read directly");
            return;
        }
        // Taken once per pass, since record() builds a whole QSqlRecord at each call.
        const int columns = q.record().count();
        int rows = 0;
        // Values are fetched column by column because moving to a row alone would not include the
        // cost of converting them; DoNotOptimize keeps the compiler from dropping the unused
        // results.
        while (direta ? direta->next() : q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(direta ? direta->value(c) : q.value(c));
            // The row's columns have been read by now, but the break precedes the count, so linhas
            // shows 0 in this mode.
            if (como == Leitura::PrimeiraLinha)
                break;
            ++rows;
        }
        // Overwritten on each pass, so it reports the rows of the last one and not a sum.
        state.counters["linhas"] = rows;
    }
}
void ListagemDetalhadaSomenteDriver(benchmark::State &s)
{
    lerSomente(s, Leitura::Driver);
}
void ListagemDetalhadaLeituraDireta(benchmark::State &s)
{
    lerSomente(s, Leitura::Direta);
}
void ListagemDetalhadaPrimeiraLinha(benchmark::State &s)
{
    lerSomente(s, Leitura::PrimeiraLinha);
}
void VendedorTipoPagamento(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoVendedor(kStart, kEnd, kCondition, false); });
}
void VendedorFormaPagamento(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoVendedorFPagto(kStart, kEnd, kCondition, false); });
}
void SetorResumido(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoSetorProduto(kStart, kEnd, kCondition, false); });
}
void SetorDetalhado(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomDetalheSetorProduto(kStart, kEnd, kCondition, false); });
}
void SubSetorResumido(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoSubSetorProduto(kStart, kEnd, kCondition, false); });
}
void SubSetorDetalhado(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomDetalheSubSetorProduto(kStart, kEnd, kCondition, false); });
}
void PorHora(benchmark::State &s)
{
    // The order is given by column position, here the fourth of the select list, so reordering the
    // report's columns changes what it sorts by.
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoHora(kStart, kEnd, kCondition, false, QStringLiteral(" Order By 4 desc ")); });
}
void PorDia(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoDia(kStart, kEnd, kCondition, false, QStringLiteral(" Order By 4 desc ")); });
}
// Sorts by the third column, where the hour and day summaries use the fourth.
void PorDiaDaSemana(benchmark::State &s)
{
    run(s, [] { return salesReportsData().SelecionaRelCupomResumoDiaSemana(kStart, kEnd, kCondition, false, QStringLiteral(" Order By 3 desc ")); });
}
void ResumoPagamentos(benchmark::State &s)
{
    run(s, [] { return saleRecords().SelecionaCupomPagamentosPeriodo(kStart, kEnd, kCondition, true, false); });
}

} // namespace

// Three fixed passes replace the library's own search for an iteration count, which keeps slow
// reports from stretching the run. Registration happens before main, while the database is only
// built once a body runs.
BENCHMARK(Listagem)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListagemDetalhada)->Unit(benchmark::kMillisecond)->Iterations(3);
// This and the next two read the statement of ListagemDetalhada, so their times are meant to be
// compared with that one.
BENCHMARK(ListagemDetalhadaSomenteDriver)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListagemDetalhadaLeituraDireta)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListagemDetalhadaPrimeiraLinha)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VendedorTipoPagamento)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VendedorFormaPagamento)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SetorResumido)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SetorDetalhado)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SubSetorResumido)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SubSetorDetalhado)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PorHora)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PorDia)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PorDiaDaSemana)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ResumoPagamentos)->Unit(benchmark::kMillisecond)->Iterations(3);
