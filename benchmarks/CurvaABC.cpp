// The ABC curve of the administrative analyses over a year of closed sales: 1,000 sale lines a
// day (200 sales of five lines) over the shared catalogue of 100,000 products. Measured: the
// period's total, the products by value and the class of every product, as the preview needs
// them before its first page.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"
#include "support/ProductCatalogue.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "reports/CurvaABC.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// Loads one year of closed sales with a block that runs inside the database server, then times the
// reading of the ABC curve in three cases. Each case calls prepare() before its loop; the first
// call does the loading and the others return at once, so the cases can run alone or in any order.
// Two cases time one query each, while the third runs the products query, walks the dataset it
// fills, adds up the values and passes them with their sum to classificarCurvaABC. All use the
// same period and condition, so their times can be compared.
constexpr int kProducts = 100000;
constexpr int kDays = 365;
// With the constants around it: 73,000 sales and 365,000 sale lines.
constexpr int kSalesPerDay = 200;
constexpr int kLinesPerSale = 5;
const QDate kStart(2024, 1, 1);
// The last day with sales, counted in the period, hence the minus one: 30 December, as 2024 has
// 366 days.
const QDate kEnd = kStart.addDays(kDays - 1);
// The administrative screen's condition with no filter chosen.
const QString kCondition = QStringLiteral("  and CU.ID_EMPRESA = 1 and CU.VALIDADO = 'S' ");

// Null until prepare() has run; the curve's benchmark reads the text of a failed query from it.
NoMessages *g_messages = nullptr;

void prepare()
{
    static BenchDatabase *db = nullptr;
    if (db)
        return;
    g_messages = new NoMessages;
    Messages::setHandler(g_messages);
    db = new BenchDatabase();
    ProductCatalogue::fill(*db, kProducts);
    SqlConnection &c = db->db();
    // This payment form, user 7, the seller and the customer are the rows each sale names by ID.
    // The customer comes last because it names the customer type and the seller.
    c.execute(QStringLiteral("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, "
                             "FORMACALCULO, TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, "
                             "COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, "
                             "ID_FORMAPAGAMENTO_GRUPO) values (1, 1, 'A VISTA', 1, '000/', 'N', 0, 0, "
                             "'N', current_date, 5, 'S', 'S', 'N', 'S', 0)"));
    c.execute(QStringLiteral("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                             "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (7, 1, 'JOANA', 'JOANA', "
                             "'x', 'S', 'S', 'N', current_date)"));
    c.execute(QStringLiteral("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')"));
    c.execute(QStringLiteral(
        "insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO) values (1, 1, 'VENDEDOR', 5, 'S')"));
    c.execute(QStringLiteral(
        "insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, ID_MUNICIPIO, ID_VENDEDOR,"
        " PF_PJ, UF, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO,"
        " ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values (1, 1, 1, 'CLIENTE', 'CLIENTE', 3550308, 1,"
        " 'F', 'SP', 'S', -1, -1, 0, 0, 0, 0, 1)"));
    // Sales of a product fall off with its number, so that the curve has a head and a tail.
    c.execute(QStringLiteral(
                  "execute block as declare i integer = 1; declare j integer; declare p integer;"
                  " declare d date; begin"
                  " while (i <= %1) do begin"
                  "  d = dateadd(((:i - 1) / %2) day to date '%3');"
                  "  insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS,"
                  "   ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, DT_CAIXA, HORA, TOTALBRUTO, DESCONTO,"
                  "   ACRESCIMO, TOTALLIQUIDO, TROCO, TOTALTROCA, VALIDADO, NFE_SITUACAO, TIPO_OPERACAO,"
                  "   PDV_CANCELADO, ID_TRANSPORTADORA, NUM_ORCAMENTO, FINALIDADE, COMISSAO)"
                  "   values (:i, 1, 1, 1, 1, 1, '5.102', 7, 0, :d, :d, '10:00:00', 250, 0, 0, 250, 0, 0,"
                  "   'S', 'A', 'C', 'N', 0, 0, 1, 5);"
                  "  j = 1;"
                  "  while (j <= %4) do begin"
                  "   p = mod(:i * 7919 + :j * 104729, (mod(:i, 10) + 1) * (%5 / 10)) + 1;"
                  "   insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO,"
                  "    PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ICMS, IPI, PIS,"
                  "    TAXADESCONTO, TAXAACRESCIMO) values (:j, :i, 1, :p, '5.102', 1, 50, 30, 0, 0, 50,"
                  "    '0102', 18, 0, 1.65, 0, 0);"
                  "   j = j + 1; end"
                  "  i = i + 1; end "
                  "end")
                  .arg(kDays * kSalesPerDay)
                  .arg(kSalesPerDay)
                  .arg(kStart.toString(Qt::ISODate))
                  .arg(kLinesPerSale)
                  .arg(kProducts));
    // Firebird does not refresh an index's selectivity as rows are inserted. Computed again after
    // the load, it lets the optimizer choose its plans for the full tables. The names are trimmed
    // because the system table pads them with blanks.
    c.execute(QStringLiteral(
        "execute block as declare n varchar(63); begin"
        " for select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$SYSTEM_FLAG = 0 into :n do"
        "  execute statement 'set statistics index ' || :n; end"));
    // The report modules are global pointers; one that already exists is kept.
    if (!DMRelServer)
        DMRelServer = new TDMRelServer();
    if (!DMRelClient)
        DMRelClient = new TDMRelClient();
}

// The products by value, the year's total as their sum and their classes, as the screen and
// its preview read them.
void CurvaABCDeUmAno(benchmark::State &state)
{
    prepare();
    size_t produtos = 0;
    for (auto _ : state) {
        // A failed query ends the benchmark with the messages collected so far as the error's
        // text.
        if (!salesReportsData().SelecionarRelCupomCurvaABC(kStart, kEnd, kCondition)) {
            state.SkipWithError(g_messages->shown.join(QLatin1Char(0x7c)).toStdString().c_str());
            return;
        }
        ClientDataSet *ds = salesReportsData().cdsCupomVendaCurvaABC;
        // Looked up once a round instead of once a row, so the search by name does not weigh on
        // the loop.
        const Field *valor = ds->fieldByName(QStringLiteral("VALORTOTAL"));
        std::vector<double> valores;
        valores.reserve(size_t(ds->recordCount()));
        double total = 0;
        for (int i = 0; i < ds->recordCount(); ++i) {
            valores.push_back(ds->valueAt(i, valor).toDouble());
            total += valores.back();
        }
        // Needs the complete total, so it can run only after the loop. The values keep the order
        // the query gave them.
        const std::vector<LinhaCurvaABC> linhas = classificarCurvaABC(valores, total);
        produtos = linhas.size();
        // Keeps the compiler from dropping a result nothing else reads.
        benchmark::DoNotOptimize(linhas.data());
    }
    state.counters["produtos"] = double(produtos);
}

// Each query alone.
void TotalDoAno(benchmark::State &state)
{
    prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(salesReportsData().SelecionarTotalRelCupomCurvaABC(kStart, kEnd, kCondition));
}
// The difference between this time and that of CurvaABCDeUmAno is the cost of walking the rows and
// classifying them.
void ProdutosDoAnoPorValor(benchmark::State &state)
{
    prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(salesReportsData().SelecionarRelCupomCurvaABC(kStart, kEnd, kCondition));
}

} // namespace

// Three rounds each, set by hand, so the library does not look for a number of rounds itself.
BENCHMARK(TotalDoAno)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ProdutosDoAnoPorValor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CurvaABCDeUmAno)->Unit(benchmark::kMillisecond)->Iterations(3);
