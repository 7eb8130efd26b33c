// The product registry over a catalogue of 100,000 products: the search page's list of active
// products until the grid shows its rows, a word search on the long description, and the
// counter's barcode reading (a barcode to its product row of the current company).
#include "products/registry/ProductsData.h"
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProducts = 100000;

BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        db = new BenchDatabase();
        ProductCatalogue::fill(*db, kProducts);
        EventWait::showPauseMs = 0;
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        atBenchmarksEnd([] {
            delete DMRelClient;
            delete DMRelServer;
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

// The registry screen, shown once and kept for every iteration.
TfCadProduto &screen()
{
    static TfCadProduto *form = nullptr;
    if (!form) {
        database();
        form = new TfCadProduto();
        form->setNameMenuAction(QStringLiteral("ac_cad_produto"));
        form->resize(1366, 768);
        form->show();
        QApplication::processEvents();
        atBenchmarksEnd([] {
            delete form;
            form = nullptr;
        });
    }
    return *form;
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

// The same list until its last row has come in, read a packet at a time while the screen is
// idle (the grid usable all along): what the count at the foot of the screen waits for.
void ListaProdutosAtivosAteAUltimaLinha(benchmark::State &state)
{
    TfCadProduto &form = screen();
    form.cbxCampos->setCurrentText(QStringLiteral("Produto Ativos"));
    form.edtPesquisa->clear();
    ClientDataSet *lista = productsData().cdsProdutoConsResumo;
    int rows = 0;
    for (auto _ : state) {
        form.bbLocalizar->click();
        while (lista->canFetchMore())
            QApplication::processEvents();
        rows = form.Grid->model() ? form.Grid->model()->rowCount() : 0;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ListaProdutosAtivosAteAUltimaLinha)->Unit(benchmark::kMillisecond)->Iterations(3);

void PesquisaDescricaoLongaContem(benchmark::State &state)
{
    TfCadProduto &form = screen();
    form.cbxCampos->setCurrentText(QStringLiteral("Descrição Longa"));
    form.cboxTipoConsulta->setCurrentText(QStringLiteral("que contenha a(s) palavra(s)"));
    search(state, QStringLiteral("Descrição Longa"), QStringLiteral("CANECA PREMIUM"));
}
BENCHMARK(PesquisaDescricaoLongaContem)->Unit(benchmark::kMillisecond)->Iterations(5);

// A barcode read at the counter: the product row of the current company.
void CodigoBarraParaProduto(benchmark::State &state)
{
    database();
    int i = 0;
    for (auto _ : state) {
        i = (i * 7919 + 12345) % kProducts + 1;
        const QString sql = QStringLiteral(" and P.CODBAR = '%1' and PE.id_empresa = 1")
                                .arg(ProductCatalogue::barcode(i));
        if (!productsData().LocalizaProdutoEmpresa(sql)
            || productsData().cdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger() != i)
            state.SkipWithError("the product was not found");
    }
}
BENCHMARK(CodigoBarraParaProduto)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

namespace {

// The list's query read by the database driver alone: the floor under the dataset and grid.
void ListaProdutosAtivosSomenteBanco(benchmark::State &state)
{
    TfCadProduto &form = screen();
    form.cbxCampos->setCurrentText(QStringLiteral("Produto Ativos"));
    form.bbLocalizar->click();
    const QString sql = productsData().cdsProdutoConsResumo->commandText();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = database().db().query(sql);
        const int columns = q.record().count();
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ListaProdutosAtivosSomenteBanco)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
