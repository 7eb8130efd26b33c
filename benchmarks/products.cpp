// The product registry over a catalogue of 100,000 products: the search page's list of active
// products until the grid shows its rows, a word search on the long description, and the
// counter's barcode reading (a barcode to its product row of the current company).
#include "products/registry/ProductsData.h"
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/ProcessClock.h"
#include "support/ProductCatalogue.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EventWait.h"
#include "products/registry/CadProduto.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include <memory>

namespace {

constexpr int kProducts = 100000;

// The registry screen over a catalogue of `products` products, shown once and kept for every
// iteration; the catalogue of another size goes first with its screen (the data modules are
// the process's own, one set at a time).
struct Catalogue
{
    explicit Catalogue(int products)
    {
        ProductCatalogue::fill(db, products);
        db.writeAsAShop();
        EventWait::showPauseMs = 0;
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        form = std::make_unique<TfCadProduto>();
        form->setNameMenuAction(QStringLiteral("ac_cad_produto"));
        form->resize(1366, 768);
        form->show();
        QApplication::processEvents();
    }
    ~Catalogue()
    {
        form.reset();
        delete DMRelClient;
        delete DMRelServer;
    }
    BenchDatabase db;
    std::unique_ptr<TfCadProduto> form;
};

Catalogue &catalogue(int products = kProducts)
{
    static std::unique_ptr<Catalogue> current;
    static int size = 0;
    static const bool cleanup = [] {
        atBenchmarksEnd([] { current.reset(); });
        return true;
    }();
    (void)cleanup;
    if (!current || size != products) {
        current.reset();
        current = std::make_unique<Catalogue>(products);
        size = products;
    }
    return *current;
}

BenchDatabase &database()
{
    return catalogue().db;
}

TfCadProduto &screen(int products = kProducts)
{
    return *catalogue(products).form;
}

// From the click on "Localizar" until the grid has painted with the result.
void search(benchmark::State &state, const QString &campo, const QString &texto)
{
    TfCadProduto &form = screen();
    form.cbxCampos->setCurrentText(campo);
    form.edtPesquisa->setText(texto);
    int rows = 0;
    for (auto _ : state) {
        form.bbLocalizar->click();
        form.Grid->repaint();
        rows = form.Grid->model() ? form.Grid->model()->rowCount() : 0;
        if (rows == 0)
            state.SkipWithError("the grid shows no rows");
    }
    state.counters["rows"] = rows;
}

void ListaProdutosAtivos(benchmark::State &state)
{
    search(state, QStringLiteral("Produto Ativos"), QString());
}
BENCHMARK(ListaProdutosAtivos)->Unit(benchmark::kMillisecond)->Iterations(5);

void PesquisaDescricaoLongaContem(benchmark::State &state)
{
    TfCadProduto &form = screen();
    form.cbxCampos->setCurrentText(QStringLiteral("Descrição Longa"));
    form.cboxTipoConsulta->setCurrentText(QStringLiteral("que contenha a(s) palavra(s)"));
    search(state, QStringLiteral("Descrição Longa"), QStringLiteral("CANECA PREMIUM"));
}
BENCHMARK(PesquisaDescricaoLongaContem)->Unit(benchmark::kMillisecond)->Iterations(5);

// A barcode read at the counter: the product row of the current company. False when the
// product was not found.
bool lookUpBarcode(int product)
{
    const QString sql = QStringLiteral(" and P.CODBAR = '%1' and PE.id_empresa = 1")
                            .arg(ProductCatalogue::barcode(product));
    return productsData().LocalizaProdutoEmpresa(sql)
           && productsData().cdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger() == product;
}

void CodigoBarraParaProduto(benchmark::State &state)
{
    database();
    int i = 0;
    for (auto _ : state) {
        i = (i * 7919 + 12345) % kProducts + 1;
        if (!lookUpBarcode(i))
            state.SkipWithError("the product was not found");
    }
}
BENCHMARK(CodigoBarraParaProduto)->Unit(benchmark::kMillisecond)->Iterations(200);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A search of the registry as a person makes it, from the Enter in the search box to the grid
// painted with the first rows, beside the counter's barcode look-up of another product timed
// right after it in the same run (a shared machine's load falls on both alike). The time is the
// search's to the grid painted; listado_ms the middle time to the rows listed, before the
// paint, which is the work the look-up does; ref_ms the look-up's middle time; razao and
// razao_pintado the middle of the ratios of each pair, to the rows listed and to the paint.
// `texto` gives what is typed in the iteration given.
void Pesquisa(benchmark::State &state, const char *campo, const char *tipo, QString (*texto)(int))
{
    TfCadProduto &form = screen();
    // The field first: choosing it may preset the search type.
    form.cbxCampos->setCurrentText(QString::fromUtf8(campo));
    form.cboxTipoConsulta->setCurrentText(QString::fromUtf8(tipo));
    std::vector<double> listados, referencias, razoes, razoesPintado;
    int rows = 0;
    int i = 0;
    int vez = 0;
    for (auto _ : state) {
        form.edtPesquisa->setText(texto(vez++));
        QElapsedTimer relogio;
        relogio.start();
        form.bbLocalizar->click();
        const double listado = double(relogio.nsecsElapsed()) / 1e6;
        form.Grid->repaint();
        const double pintado = double(relogio.nsecsElapsed()) / 1e6;
        rows = form.Grid->model() ? form.Grid->model()->rowCount() : 0;
        if (rows == 0)
            state.SkipWithError("the grid shows no rows");
        i = (i * 7919 + 12345) % kProducts + 1;
        relogio.restart();
        if (!lookUpBarcode(i))
            state.SkipWithError("the product was not found");
        const double referencia = double(relogio.nsecsElapsed()) / 1e6;
        state.SetIterationTime(pintado / 1e3);
        listados.push_back(listado);
        referencias.push_back(referencia);
        razoes.push_back(listado / referencia);
        razoesPintado.push_back(pintado / referencia);
    }
    state.counters["rows"] = rows;
    state.counters["listado_ms"] = median(listados);
    state.counters["ref_ms"] = median(referencias);
    state.counters["razao"] = median(razoes);
    state.counters["razao_pintado"] = median(razoesPintado);
}

// What is typed: a different product's barcode (or its start) at each search, so that neither
// side reads what the one before left in the cache; names and prices as the catalogue writes
// them (product 54321: "PARAFUSO REFORCADO 144 MM 54321", prices 10 to 99).
QString barcodeOf(int vez)
{
    return ProductCatalogue::barcode(1 + (vez * 4241 + 777) % kProducts);
}
QString barcodeStartOf(int vez)
{
    return barcodeOf(vez).chopped(1);
}
QString canecaPremium1(int) { return QStringLiteral("caneca premium 1"); }
QString parafuso54321(int) { return QStringLiteral("parafuso reforcado 144 mm 54321"); }
QString premium1(int) { return QStringLiteral("premium 1"); }
QString cinquenta(int) { return QStringLiteral("50"); }
QString noventaEOito(int) { return QStringLiteral("98"); }
QString onze(int) { return QStringLiteral("11"); }
QString marca7(int) { return QStringLiteral("marca 7"); }

// Every search type: an equality and a start on the barcode (its index), a start, an equality
// and a word anywhere in the long description, the company's price compared every way, and the
// 5,000 products of a brand.
BENCHMARK_CAPTURE(Pesquisa, CodigoBarraIgual, "Código de Barra", "igual", barcodeOf)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(Pesquisa, CodigoBarraIniciaCom, "Código de Barra",
                  "que inicie com a(s) palavra(s)", barcodeStartOf)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(Pesquisa, DescricaoLongaIniciaCom, "Descrição Longa",
                  "que inicie com a(s) palavra(s)", canecaPremium1)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, DescricaoLongaIgual, "Descrição Longa", "igual", parafuso54321)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, DescricaoLongaContem, "Descrição Longa",
                  "que contenha a(s) palavra(s)", premium1)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, MarcaIgual, "Marca / Fabricante", "igual", marca7)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, PrecoVendaIgual, "Preço de Venda", "igual", cinquenta)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, PrecoVendaMaior, "Preço de Venda", "maior", noventaEOito)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, PrecoVendaMaiorOuIgual, "Preço de Venda", "maior ou igual",
                  noventaEOito)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, PrecoVendaMenor, "Preço de Venda", "menor", onze)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(Pesquisa, PrecoVendaMenorOuIgual, "Preço de Venda", "menor ou igual", onze)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

namespace {

// The list's query read by the database driver alone: the floor under the dataset and grid,
// at the same sizes, the catalogue of this program's other jobs first (por_produto: the time
// of one product).
void ListaProdutosAtivosSomenteBanco(benchmark::State &state)
{
    TfCadProduto &form = screen(int(state.range(0)));
    form.cbxCampos->setCurrentText(QStringLiteral("Produto Ativos"));
    form.bbLocalizar->click();
    const QString sql = productsData().cdsProdutoConsResumo->commandText();
    int rows = 0;
    ProcessClock clock;
    for (auto _ : state) {
        clock.start();
        QSqlQuery q = catalogue(int(state.range(0))).db.db().query(sql);
        const int columns = q.record().count();
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        clock.stop();
    }
    state.counters["rows"] = rows;
    state.counters["cpu_ms"] = clock.processorMs() / double(state.iterations());
    state.counters["por_produto"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ListaProdutosAtivosSomenteBanco)
    ->ArgName("produtos")
    ->Arg(100000)
    ->Arg(10000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The same list until its last row has come in, as the user asks for it (the last row: the
// list reads no more than it shows until asked): what a count of the whole list waits for. At
// three sizes of a catalogue, with the process's processor time (cpu_ms; espera = wall /
// processor) and the wall time of one product (por_produto).
void ListaProdutosAtivosAteAUltimaLinha(benchmark::State &state)
{
    TfCadProduto &form = screen(int(state.range(0)));
    form.cbxCampos->setCurrentText(QStringLiteral("Produto Ativos"));
    form.edtPesquisa->clear();
    ClientDataSet *lista = productsData().cdsProdutoConsResumo;
    int rows = 0;
    ProcessClock clock;
    for (auto _ : state) {
        clock.start();
        form.bbLocalizar->click();
        lista->last();
        QApplication::processEvents();
        clock.stop();
        rows = form.Grid->model() ? form.Grid->model()->rowCount() : 0;
    }
    state.counters["rows"] = rows;
    state.counters["cpu_ms"] = clock.processorMs() / double(state.iterations());
    state.counters["espera"] = clock.waitRatio();
    state.counters["por_produto"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ListaProdutosAtivosAteAUltimaLinha)
    ->ArgName("produtos")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
