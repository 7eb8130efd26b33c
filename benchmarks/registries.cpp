// The searches a clerk makes in the registries and the receivables and payables screens (by a
// field, and a month or a year of due dates), at three sizes of a shop (1,000, 10,000 and
// 100,000 customers, as many suppliers, as many instalments and as many payables), on a
// database made from the template and filled, its indexes' statistics set by the program's own
// daily refresh. Each search runs as a person makes it, from "Localizar" to the grid painted
// with its first rows; the counter's barcode look-up of a product is timed right after each
// search in the same run (a shared machine's load falls on both alike): ref_ms its middle
// time, razao the middle of the pairs' ratios (listed rows against the look-up), razao_pintado
// the same with the grid's paint. pico_MB is the most heap the search held from an empty list
// to its grid painted, measured in a search of its own (counting allocations costs time);
// rows the rows the grid shows.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"
#include "support/MemoryMeter.h"
#include "support/ProductCatalogue.h"

#include "customers/CustomersData.h"
#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/CadFornecedor.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "data/IndexStatistics.h"
#include "finance/accounts/payables/LancamentosAPagar.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ProductsData.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kProducts = 1000;
constexpr int kSuppliersFrom = 1000; // the catalogue's own suppliers come first

// A shop of `size` customers, suppliers and instalments, with the catalogue the counter reads.
// Six customers in ten live in one town and the rest in nine others; ten sellers.
struct Shop
{
    explicit Shop(int size) : size(size)
    {
        ProductCatalogue::fill(db, kProducts);
        SqlConnection &c = db.db();
        c.execute(QStringLiteral(
            "update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')"));
        c.execute(QStringLiteral(
            "update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')"));
        const QString town = QStringLiteral(
            "decode(mod(:i, 25), 0, 3500105, 1, 4115200, 2, 3304557, 3, 3106200, 4, 4106902,"
            " 5, 5300108, 6, 2927408, 7, 2304400, 8, 1302603, 9, 4314902, 3550308)");
        c.execute(QStringLiteral(
                      "execute block as declare i integer = 1; declare nome varchar(60); begin"
                      " while (i <= 10) do begin"
                      "  insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO)"
                      "   values (:i, 1, 'VENDEDOR ' || :i, 5);"
                      "  i = i + 1; end"
                      " i = 1;"
                      " while (i <= %1) do begin"
                      "  nome = decode(mod(i, 8), 0, 'MARIA', 1, 'JOSE', 2, 'ANA', 3, 'JOAO',"
                      "   4, 'ANTONIO', 5, 'FRANCISCA', 6, 'CARLOS', 'PAULO') || ' '"
                      "   || decode(mod(i / 8, 6), 0, 'SILVA', 1, 'SANTOS', 2, 'OLIVEIRA',"
                      "   3, 'SOUZA', 4, 'LIMA', 'PEREIRA') || ' ' || i;"
                      "  insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, CPF, RG,"
                      "   CONJUGE, FONE1, ENDERECO, ENDERECONUM, BAIRRO, CEP, UF, ID_MUNICIPIO,"
                      "   ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC,"
                      "   ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, ATIVO)"
                      "  values (:i, 1, 1, :nome, :nome || ' LTDA',"
                      "   substring(lpad(:i, 11, '0') from 1 for 3) || '.' ||"
                      "   substring(lpad(:i, 11, '0') from 4 for 3) || '.' ||"
                      "   substring(lpad(:i, 11, '0') from 7 for 3) || '-' ||"
                      "   substring(lpad(:i, 11, '0') from 10 for 2),"
                      "   lpad(:i, 9, '0'), 'CONJUGE ' || :i, '(11)3333-4444', 'RUA DAS FLORES',"
                      "   '100', 'CENTRO', '01000-000', 'SP', %2, mod(:i, 10) + 1, 'F', -1, -1, 0,"
                      "   0, 0, 0, 1, 'S');"
                      "  insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL,"
                      "   PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS,"
                      "   ID_MUNICIPIO, DEPOSITANTE, CNPJ) values (%3 + :i, 0, 'DISTRIBUIDORA ' || :i,"
                      "   'DISTRIBUIDORA ' || :i || ' LTDA', 'J', 0, 0, 0, 1, %2, 'N',"
                      "   '12.' || lpad(mod(:i, 1000), 3, '0') || '.' || lpad(:i / 1000, 3, '0')"
                      "   || '/0001-' || lpad(mod(:i, 97), 2, '0'));"
                      "  i = i + 1; end"
                      // An instalment names a customer of any number: every customer first.
                      " i = 1;"
                      " while (i <= %1) do begin"
                      "  insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE,"
                      "   ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO,"
                      "   NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR,"
                      "   TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS,"
                      "   TOTAL_HONORARIOS, ANTECIPADO, INDICE_REAJUSTE, VALOR_ORIGINAL,"
                      "   NUM_DOCUMENTO)"
                      "  values (:i, 1, mod(:i * 7, %1) + 1, 1, 0, mod(:i, 10) + 1, 1, 'C',"
                      "   :i / 4 + 1, mod(:i, 4) + 1, 4, date '2024-01-01' + mod(:i, 300),"
                      "   date '2024-02-01' + mod(:i, 300), 100 + mod(:i, 50), mod(:i, 3) * 25,"
                      "   0, 0, 0, 0, 0, 'N', 1, 100 + mod(:i, 50), 'DOC' || :i);"
                      "  i = i + 1; end"
                      // As many payables, due over the same ten months, to the shop's suppliers.
                      " i = 1;"
                      " while (i <= %1) do begin"
                      "  insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR,"
                      "   ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO,"
                      "   TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO,"
                      "   DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS,"
                      "   TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO,"
                      "   IND_AUTORIZACAO)"
                      "  values (:i, 1, %3 + mod(:i * 7, %1) + 1, 1, 0, 0, 1, 'D', :i / 4 + 1, '1',"
                      "   mod(:i, 4) + 1, 4, date '2024-01-01' + mod(:i, 300),"
                      "   date '2024-02-01' + mod(:i, 300), 100 + mod(:i, 50), mod(:i, 3) * 25,"
                      "   0, 0, 0, 0, 0, 'NF' || :i, 'N');"
                      "  i = i + 1; end "
                      "end")
                      .arg(size)
                      .arg(town)
                      .arg(kSuppliersFrom));
        // As the program's daily refresh sets them, on a shop grown from the template.
        IndexStatistics::refresh(c);
        db.writeAsAShop();
        EventWait::showPauseMs = 0;
        Messages::setHandler(&messages);
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
    }
    ~Shop()
    {
        screens.clear();
        delete DMRelClient;
        delete DMRelServer;
        Messages::setHandler(nullptr);
    }
    template <class Screen>
    Screen &screen(const char *action)
    {
        for (const auto &s : screens) {
            if (auto *found = dynamic_cast<Screen *>(s.get()))
                return *found;
        }
        auto made = std::make_unique<Screen>();
        made->setNameMenuAction(QString::fromLatin1(action));
        made->resize(1366, 700);
        made->show();
        QApplication::processEvents();
        Screen &shown = *made;
        screens.push_back(std::move(made));
        return shown;
    }
    BenchDatabase db;
    int size;
    NoMessages messages;
    std::vector<std::unique_ptr<QWidget>> screens;
};

// The shop of this size; the one of another size goes first (the data modules are the
// process's own, one set at a time).
Shop &shop(int size)
{
    static std::unique_ptr<Shop> current;
    static const bool cleanup = [] {
        atBenchmarksEnd([] { current.reset(); });
        return true;
    }();
    (void)cleanup;
    if (!current || current->size != size) {
        current.reset();
        current = std::make_unique<Shop>(size);
    }
    return *current;
}

// The counter's look-up of a barcode, as the sale screen makes it.
bool lookUpBarcode(int product)
{
    return productsData().LocalizaProdutoEmpresa(
        QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
        {1, ProductCatalogue::barcode(product)});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A search: the screen, how it is asked for (field, type and text of the iteration given),
// and the grid it lists in.
struct Search
{
    std::function<TfFormBase &(Shop &)> screen;
    const char *campo;
    const char *tipo;
    std::function<QString(int size, int vez)> texto;
};

void measure(benchmark::State &state, const Search &search, int size)
{
    Shop &s = shop(size);
    TfFormBase &form = search.screen(s);
    form.cbxCampos->setCurrentText(QString::fromUtf8(search.campo));
    form.cboxTipoConsulta->setCurrentText(QString::fromUtf8(search.tipo));
    const auto runOnce = [&](int vez) {
        form.edtPesquisa->setText(search.texto(size, vez));
        form.bbLocalizar->click();
    };
    // The heap a search holds, in a search of its own (the list of the one before let go
    // first); it also warms the statements.
    runOnce(0);
    form.Grid->repaint();
    if (ClientDataSet *lista = form.Grid->dataSet())
        lista->close();
    MemoryMeter::start();
    runOnce(1);
    form.Grid->repaint();
    const MemoryMeter::Figures memoria = MemoryMeter::stop();
    std::vector<double> listados, referencias, razoes, razoesPintado;
    int rows = 0, vez = 2, produto = 0;
    for (auto _ : state) {
        form.edtPesquisa->setText(search.texto(size, vez++));
        QElapsedTimer relogio;
        relogio.start();
        form.bbLocalizar->click();
        const double listado = double(relogio.nsecsElapsed()) / 1e6;
        form.Grid->repaint();
        const double pintado = double(relogio.nsecsElapsed()) / 1e6;
        rows = form.Grid->model() ? form.Grid->model()->rowCount() : 0;
        if (rows == 0)
            state.SkipWithError("the grid shows no rows");
        produto = (produto * 7919 + 12345) % kProducts + 1;
        relogio.restart();
        if (!lookUpBarcode(produto))
            state.SkipWithError("the product was not found");
        const double referencia = double(relogio.nsecsElapsed()) / 1e6;
        state.SetIterationTime(pintado / 1e3);
        listados.push_back(listado);
        referencias.push_back(referencia);
        razoes.push_back(listado / referencia);
        razoesPintado.push_back(pintado / referencia);
    }
    if (!s.messages.shown.isEmpty()) {
        static std::string why;
        why = s.messages.shown.join(QStringLiteral(" | ")).toStdString();
        state.SkipWithError(why.c_str());
        s.messages.shown.clear();
    }
    state.counters["rows"] = rows;
    state.counters["listado_ms"] = median(listados);
    state.counters["ref_ms"] = median(referencias);
    state.counters["razao"] = median(razoes);
    state.counters["razao_pintado"] = median(razoesPintado);
    state.counters["pico_MB"] = double(memoria.peak) / (1024.0 * 1024.0);
}

TfFormBase &clientes(Shop &s)
{
    return s.screen<TfCadClienteDizimista>("ac_cliente");
}

TfFormBase &fornecedores(Shop &s)
{
    return s.screen<TfCadFornecedor>("ac_fornecedor");
}

TfFormBase &contasAReceber(Shop &s)
{
    auto &form = s.screen<TfLancamentosAReceber>("ac_mov_lancamentosareceber");
    form.rgTipoPesquisa->setItemIndex(1); // by a field
    form.rgTipoPesquisaClick();
    return form;
}

// The receivables screen by its due-date period: a month of the shop's year.
TfFormBase &contasAReceberPeriodo(Shop &s)
{
    auto &form = s.screen<TfLancamentosAReceber>("ac_mov_lancamentosareceber");
    form.rgTipoPesquisa->setItemIndex(0);
    form.rgTipoPesquisaClick();
    form.dtpInicio->setDate(QDate(2024, 3, 1));
    form.dtpFinal->setDate(QDate(2024, 3, 31));
    return form;
}

// The receivables screen by the year of due dates.
TfFormBase &contasAReceberAno(Shop &s)
{
    TfFormBase &form = contasAReceberPeriodo(s);
    auto &tela = static_cast<TfLancamentosAReceber &>(form);
    tela.dtpInicio->setDate(QDate(2024, 1, 1));
    tela.dtpFinal->setDate(QDate(2024, 12, 31));
    return form;
}

// The payables screen by its due-date period, as the receivables screen beside it: a month,
// and the year. Its search leaves the list's last row current.
TfFormBase &contasAPagarPeriodo(Shop &s, const QDate &inicio, const QDate &fim)
{
    auto &form = s.screen<TfLancamentosAPagar>("ac_mov_lancamentosapagar");
    form.rgTipoPesquisa->setItemIndex(0);
    form.rgTipoPesquisaClick();
    form.dtpInicio->setDate(inicio);
    form.dtpFinal->setDate(fim);
    return form;
}

TfFormBase &contasAPagarMes(Shop &s)
{
    return contasAPagarPeriodo(s, QDate(2024, 3, 1), QDate(2024, 3, 31));
}

TfFormBase &contasAPagarAno(Shop &s)
{
    return contasAPagarPeriodo(s, QDate(2024, 1, 1), QDate(2024, 12, 31));
}

// A customer of the shop other than the last one searched: spread over the whole table.
int outro(int size, int vez)
{
    return 1 + (vez * 7919 + 4241) % size;
}

QString nomeDe(int i)
{
    static const char *const nomes[] = {"MARIA", "JOSE", "ANA", "JOAO", "ANTONIO", "FRANCISCA",
                                        "CARLOS", "PAULO"};
    static const char *const sobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "LIMA",
                                             "PEREIRA"};
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(nomes[i % 8]), QLatin1String(sobrenomes[(i / 8) % 6]))
        .arg(i);
}

QString cpfDe(int i)
{
    const QString d = QString::number(i).rightJustified(11, QLatin1Char('0'));
    return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9, 2);
}

const std::pair<const char *, Search> kSearches[] = {
    // Every field of the customer registry: the name as a clerk types it (whole, its start, a
    // word anywhere), the documents bare, the town where most of the shop's customers live,
    // a seller (a tenth of them), and nothing typed (every customer).
    {"Cliente/Codigo", {clientes, "Código", "igual",
                        [](int n, int v) { return QString::number(outro(n, v)); }}},
    {"Cliente/NomeIgual", {clientes, "Nome do Cliente", "igual",
                           [](int n, int v) { return nomeDe(outro(n, v)).toLower(); }}},
    {"Cliente/NomeIniciaCom", {clientes, "Nome do Cliente", "que inicie com a(s) palavra(s)",
                               [](int, int v) { return nomeDe(v).section(' ', 0, 1); }}},
    {"Cliente/NomeContem", {clientes, "Nome do Cliente", "que contenha a(s) palavra(s)",
                            [](int, int v) { return nomeDe(v).section(' ', 1, 1); }}},
    {"Cliente/NadaDigitado", {clientes, "Nome do Cliente", "que contenha a(s) palavra(s)",
                              [](int, int) { return QString(); }}},
    {"Cliente/CPFIgual", {clientes, "CPF", "igual",
                          [](int n, int v) {
                              return cpfDe(outro(n, v)).remove('.').remove('-');
                          }}},
    {"Cliente/RGIgual", {clientes, "RG", "igual",
                         [](int n, int v) {
                             return QString::number(outro(n, v)).rightJustified(9, '0');
                         }}},
    {"Cliente/RazaoIniciaCom", {clientes, "Razão Social", "que inicie com a(s) palavra(s)",
                                [](int n, int v) { return nomeDe(outro(n, v)); }}},
    {"Cliente/ConjugeIgual", {clientes, "Conjuge", "igual",
                              [](int n, int v) {
                                  return QStringLiteral("conjuge %1").arg(outro(n, v));
                              }}},
    {"Cliente/MunicipioIgual", {clientes, "Municipio", "igual",
                                [](int, int) { return QStringLiteral("sao paulo"); }}},
    {"Cliente/VendedorIgual", {clientes, "Nome Vendedor(a)", "igual",
                               [](int, int v) {
                                   return QStringLiteral("vendedor %1").arg(1 + v % 10);
                               }}},
    // The supplier registry.
    {"Fornecedor/NomeFantasiaIgual", {fornecedores, "Nome Fantasia", "igual",
                                      [](int n, int v) {
                                          return QStringLiteral("distribuidora %1").arg(outro(n, v));
                                      }}},
    {"Fornecedor/MunicipioIgual", {fornecedores, "Municipio", "igual",
                                   [](int, int) { return QStringLiteral("sao paulo"); }}},
    // The receivables screen by a field: a customer's name, CPF and code, a sale's number
    // (four instalments) and a document.
    {"ContasAReceber/NomeDoClienteIgual", {contasAReceber, "Nome do Cliente", "igual",
                                           [](int n, int v) {
                                               return nomeDe(outro(n, v)).toLower();
                                           }}},
    {"ContasAReceber/CPFDoCliente", {contasAReceber, "CPF do Cliente", "igual",
                                     [](int n, int v) { return cpfDe(outro(n, v)); }}},
    {"ContasAReceber/IDDoCliente", {contasAReceber, "ID do Cliente", "igual",
                                    [](int n, int v) { return QString::number(outro(n, v)); }}},
    {"ContasAReceber/IDDoCupom", {contasAReceber, "ID do Cupom", "igual",
                                  [](int n, int v) {
                                      return QString::number(outro(n, v) / 4 + 1);
                                  }}},
    {"ContasAReceber/NumeroDoDocumento", {contasAReceber, "Número do Documento", "igual",
                                          [](int n, int v) {
                                              return QStringLiteral("doc%1").arg(outro(n, v));
                                          }}},
    {"ContasAReceber/PeriodoDeUmMes", {contasAReceberPeriodo, "Nome do Cliente", "igual",
                                       [](int, int) { return QString(); }}},
    {"ContasAReceber/PeriodoDeUmAno", {contasAReceberAno, "Nome do Cliente", "igual",
                                       [](int, int) { return QString(); }}},
    // The payables screen by its period, beside the receivables screen in the same run.
    {"ContasAPagar/PeriodoDeUmMes", {contasAPagarMes, "Nome Fantasia", "igual",
                                     [](int, int) { return QString(); }}},
    {"ContasAPagar/PeriodoDeUmAno", {contasAPagarAno, "Nome Fantasia", "igual",
                                     [](int, int) { return QString(); }}},
};

// Every search at each size, the sizes one after another (a shop is made once per size).
const bool registered = [] {
    for (const int size : {1000, 10000, 100000}) {
        for (const auto &[name, search] : kSearches) {
            const Search *s = &search;
            const std::string job = (QStringLiteral("Pesquisa") + QLatin1String(name)
                                     + QStringLiteral("/linhas:%1").arg(size))
                                        .toStdString();
            benchmark::RegisterBenchmark(
                job.c_str(), [s, size](benchmark::State &state) { measure(state, *s, size); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(9);
        }
    }
    return true;
}();

} // namespace
