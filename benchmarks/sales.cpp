// The counter over a catalogue of 100,000 products: an open sale of 20 lines, and a barcode
// read into it up to the new subtotal (the product row of the current company by its barcode,
// the header check and the subtotal written back to the sale); and the whole line: the barcode
// and Enter filling the entry, "Gravar Item" writing the row with its taxes, the item list
// read again, the tax calculator and the totals written to the sale.
#include "products/registry/ProductsData.h"
#include "core/SaleRecords.h"
#include "data/ClientSession.h"
#include "finance/banking/BankingData.h"
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"
#include "support/ProductCatalogue.h"

#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "sales/NFCupom.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProducts = 100000;
constexpr int kLines = 20;

// Message boxes would stop the measure: any one shown fails it.
NoMessages *messages()
{
    static NoMessages *handler = nullptr;
    if (!handler) {
        handler = new NoMessages;
        Messages::setHandler(handler);
    }
    return handler;
}

// The screen with an open sale of customer 1 holding 20 lines.
TfNFCupom &openSale()
{
    static BenchDatabase *db = nullptr;
    static TfNFCupom *form = nullptr;
    if (form)
        return *form;
    messages();
    db = new BenchDatabase();
    ProductCatalogue::fill(*db, kProducts);
    EventWait::showPauseMs = 0;
    SqlConnection &c = db->db();
    c.execute(QStringLiteral("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, "
                             "USARANALISECLIENTECUPOM, INCLUIR_NF_JA_COM_NUMERO) values (1, 1, 'N', 'N') "
                             "matching (ID)"));
    // The company as its registry saves it: regime, municipality and fiscal library choices
    // (the issuer configuration and the item taxes need them).
    c.execute(QStringLiteral("update EMPRESA set UF = 'SP', TIPO_REGIME = 'S', ALIQUOTA_ICMS = 18, "
                             "ID_MUNICIPIO = 3550308 where ID = 1"));
    c.execute(QStringLiteral("update NFE_CONFIGURACAO set SSLLIB = 1, CRYPTLIB = 1, HTTPLIB = 1, "
                             "XMLSIGNLIB = 1, SSLTYPE = 0 where ID_EMPRESA = 1"));
    c.execute(QStringLiteral("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, "
                             "FORMACALCULO, TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, "
                             "COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, "
                             "ID_FORMAPAGAMENTO_GRUPO) values (1, 1, 'A VISTA', 1, '000/', 'N', 0, 0, "
                             "'N', current_date, 0, 'S', 'S', 'N', 'S', 0)"));
    c.execute(QStringLiteral("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                             "values (1, 1, 'VENDEDOR', 5, 'S', 3550308)"));
    c.execute(QStringLiteral("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')"));
    c.execute(QStringLiteral("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                             "ID_VENDEDOR, PF_PJ, UF, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                             "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values "
                             "(1, 1, 1, 'CONSUMIDOR', 3550308, 1, 'F', 'SP', 'S', -1, -1, 0, 0, 0, 0, 1)"));
    IniFile ini(ProgramFolder::withTrailingSlash(ProgramFolder::path()) + QStringLiteral("ConfigCaminhos.ini"));
    ini.writeString(QStringLiteral("CupomVenda"), QStringLiteral("ID_CFOP"), QStringLiteral("5.102"));
    ini.writeString(QStringLiteral("CupomVenda"), QStringLiteral("ID_ICMS"), QStringLiteral("1"));
    ini.save();
    // The clerk opens the day's cash book before the first sale, as the counter asks.
    bankingData().IncluirCaixaAutomatico(QDate::currentDate(), 1, clientSession().IDUsuario);
    form = new TfNFCupom(nullptr, QStringLiteral("C"));
    form->setNameMenuAction(QStringLiteral("ac_mov_cupom"));
    form->resize(1366, 768);
    form->show();
    QApplication::processEvents();
    form->ac_incluirExecute();
    form->DBEditIDCliente->setText(QStringLiteral("1"));
    form->DBEditIDClienteKeyPress();
    form->GravarTotaisCupom();
    const int sale = saleRecords().cdsCupomFiscal->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    for (int line = 1; line <= kLines; ++line)
        c.execute(QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, "
                                 "QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, "
                                 "VALORTOTAL, CST, ICMS) values (:pa0, :pa1, 1, :pa2, '5.102', 1, 10, "
                                 "5, 0, 0, 10, '0102', 18)"),
                  {line, sale, line * 37});
    saleRecords().SelecionaCupomItem(sale);
    form->SubTotalizaCupomAtual();
    atBenchmarksEnd([] {
        delete form;
        form = nullptr;
        delete db;
        db = nullptr;
    });
    return *form;
}

void CodigoBarraNaVendaAberta(benchmark::State &state)
{
    TfNFCupom &form = openSale();
    if (saleRecords().cdsCupomItemRel->recordCount() != kLines || !messages()->shown.isEmpty()) {
        static std::string why;
        why = ("the sale was not opened: " + messages()->shown.join(" | ")).toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        i = (i * 7919 + 12345) % kProducts + 1;
        const QString sql = QStringLiteral(" and P.CODBAR = '%1' and PE.id_empresa = 1")
                                .arg(ProductCatalogue::barcode(i));
        if (!productsData().LocalizaProdutoEmpresa(sql) || !form.ValidarCabecalhoCupom())
            state.SkipWithError("the product was not found or the header was refused");
        form.SubTotalizaCupomAtual();
    }
    state.counters["lines"] = saleRecords().cdsCupomItemRel->recordCount();
    if (!messages()->shown.isEmpty()) {
        static std::string why;
        why = messages()->shown.join(" | ").toStdString();
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(CodigoBarraNaVendaAberta)->Unit(benchmark::kMillisecond)->Iterations(200);

// A product that can be sold: active and with stock to spare.
int vendavel(int i)
{
    while (i % 25 == 0 || i % 300 <= 1)
        i = i % kProducts + 1;
    return i;
}

void LinhaCompletaNaVendaAberta(benchmark::State &state)
{
    TfNFCupom &form = openSale();
    // Modal windows (the stock warning) close at once.
    ModalRunner::setRunner([](QDialog *) { return int(QDialog::Rejected); });
    messages()->shown.clear();
    const int antes = saleRecords().cdsCupomItemRel->recordCount();
    int i = 777;
    qint64 leitura = 0, gravacao = 0;
    QElapsedTimer relogio;
    for (auto _ : state) {
        i = vendavel((i * 7919 + 12345) % kProducts + 1);
        relogio.start();
        form.EdtCodigoBarra->setText(ProductCatalogue::barcode(i));
        form.EdtCodigoBarraKeyPress();
        leitura += relogio.nsecsElapsed();
        relogio.start();
        form.btGravarItemClick();
        gravacao += relogio.nsecsElapsed();
    }
    // Where the time goes: the read up to the filled entry, and "Gravar Item" to the totals.
    state.counters["leitura_ms"] = leitura / 1e6 / state.iterations();
    state.counters["gravacao_ms"] = gravacao / 1e6 / state.iterations();
    const int linhas = saleRecords().cdsCupomItemRel->recordCount() - antes;
    state.counters["lines"] = linhas;
    if (linhas != static_cast<int>(state.iterations()) || !messages()->shown.isEmpty()) {
        static std::string why;
        why = ("lines written: " + QString::number(linhas) + " " + messages()->shown.join(" | ")).toStdString();
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(LinhaCompletaNaVendaAberta)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
