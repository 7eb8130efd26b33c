/*
 * Checks a product's history tabs, their reports and the turnover chart against one small set of
 * rows that SetUp writes by SQL for a single product of company 1. Apart from the printed-document
 * test, the tests drive the widgets with simulated clicks and typing, then compare labels,
 * datasets, previews or chart bars with amounts worked out from those rows. The datasets are
 * reached through shared accessors such as salesReportsData(), so each check reads what the latest
 * query left there. Changing a quantity, price or status in SetUp therefore shifts the expected
 * figures of several tests at once.
 */
#include "ProductScreens.h"

#include "customers/ConsultaVendedor.h"
#include "sales/consignment/RelConsignadoVendedor.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "products/registry/CadProduto.h"
#include "reports/ProductHistory.h"
#include "products/registry/ProductTurnover.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/DataGrid.h"
#include "products/registry/ProductsData.h"
#include "sales/SalesReportsData.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The history's pages shown as the registry shows them, the window active.
void showPages(QTabWidget &paginas)
{
    paginas.resize(1366, 768);
    paginas.show();
    UserInput::focus(&paginas);
}

// One product's history: entry invoices (one of them a return), an exit, sales and an
// exchange, and goods lent to a seller.
class History : public ProductScreensTest
{
protected:
    // The base set-up runs first, then the product, supplier, seller and customer are written
    // before the invoices, sales and consignment that refer to them. The session's company is 1,
    // matching the ID_EMPRESA of these rows.
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        clientSession().idEmpresa_DM = 1;
        produto = aProduct({"CAMISETA AZUL", "7890001"});
        aSupplier(1, "TECELAGEM");
        // This CFOP is what marks an invoice as a return. Invoice 2 below carries 1.202 and so
        // lands among the exchanges, although its type is "E" like an ordinary entry.
        db().execute("update CONFIGURACOES_GERAIS set CFOPDEVOLUCAO = '1.202'");
        db().execute("update or insert into TRANSPORTADORA (ID, NOMEFANTASIA) values (0, 'X')");
        db().execute("update or insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) "
                     "values (1, 1, 'CARLOS', -1)");
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'GERAL')");
        db().execute("update or insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, "
                     "ID_MUNICIPIO, ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                     "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                     "values (1, 1, 1, 'CONSUMIDOR', -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)");
        db().execute("update or insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, "
                     "TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
                     "values (1, 1, 'A VISTA', current_timestamp, 'S', 1)");
        db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (1, 1, 1, 'CENTRO')");
        // Dates count back from today because several tests use the tabs' starting periods
        // untouched; the first listing has to find an invoice ten days old.
        const QDate hoje = QDate::currentDate();
        anInvoice(1, hoje.addDays(-10), "E", "1.102", "V", 10);
        anInvoice(2, hoje.addDays(-5), "E", "1.202", "V", 2);
        anInvoice(3, hoje.addDays(-3), "S", "5.102", "V", 4);
        anInvoice(4, hoje.addDays(-2), "E", "1.102", "E", 7); // not closed yet
        aSale(1, hoje, "C", "S", 3);
        aSale(2, hoje, "C", "N", 1);
        aSale(3, hoje.addDays(-1), "T", "S", 1);
        db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, "
                     "HORA_SAIDA, FECHADO, ID_EMPRESA) values (1, 1, 7, :pa0, '09:00:00', 'N', 1)",
                     {hoje});
        // 5 lent, 1 returned and 1 settled leave a balance of 3. At price 20 and cost 8 that gives
        // 100 lent, 60 still out and 24 of balance cost, the figures the consignment tests expect.
        db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, "
                     "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, PRECO, PRECOCUSTO, QTD_ACERTADO) "
                     "values (1, 1, :pa0, 'C', 5, 1, 20, 8, 1)",
                     {produto});
    }

    // Writes an invoice with one item, using id for the invoice, its number and the item, so an id
    // must not repeat; SetUp takes 1 to 4. The item goes to whatever produto holds at the time of
    // the call. Its price of 5 less 10 % makes 4,50 a unit.
    void anInvoice(int id, const QDate &dia, const QString &tipo, const QString &cfop,
                   const QString &status, double quantidade)
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, NUMERO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
                     "HORA_ENTRADA_SAIDA, TIPO_OPERACAO, STATUS_NOTA) values (:pa0, 1, 1, :pa1, 0, "
                     "7, :pa0, :pa2, :pa2, '09:00:00', :pa3, :pa4)",
                     {id, cfop, dia, tipo, status});
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, VALOR_UNITARIO, PRECO_CUSTO, TAXA_DESCONTO, TAXA_ACRESCIMO) "
                     "values (:pa0, :pa0, :pa1, :pa2, :pa3, 5, 4, 10, 0)",
                     {id, produto, cfop, quantidade});
    }

    // Writes a sale ("C") or an exchange ("T") with one item. The bound values put validado before
    // tipo, the reverse of the parameters. The header's total stays 30 whatever q is; the totals
    // tested come from the item, at 10 plus 10 %, or 11 a unit.
    void aSale(int id, const QDate &dia, const QString &tipo, const QString &validado, double q)
    {
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, "
                     "TIPO_OPERACAO, TOTALBRUTO, TOTALLIQUIDO, ID_TRANSPORTADORA) values (:pa0, 1, 1, "
                     "1, 1, 1, '5.102', 7, 0, :pa1, '10:00:00', :pa2, :pa3, 30, 30, 0)",
                     {id, dia, validado, tipo});
        db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, PRECOCUSTO, PRECO, TAXADESCONTO, TAXAACRESCIMO, VALORDESCONTO, "
                     "VALORACRESCIMO) values (:pa0, :pa0, 1, :pa1, '5.102', :pa2, 4, 10, 0, 10, 0, 0)",
                     {id, produto, q});
    }

    // Set by SetUp and read through the callbacks given to the screens, as well as by anInvoice
    // and aSale when they write items.
    int produto = 0;
};

} // namespace

TEST_F(History, InvoiceItemsSplitIntoEntriesExchangesAndExits)
{
    QTabWidget paginas;
    // Declared after paginas on purpose: addTab makes paginas its parent, and locals are destroyed
    // in reverse order. The page thus detaches itself before the parent deletes its remaining
    // children; the other order would destroy it twice.
    QWidget historico;
    paginas.addTab(&historico, "Histórico");
    ProductHistory h(&paginas, &historico, [this] { return produto; });
    int zerados = 0;
    // Counts the calls made before a query, so the check after the tab click proves that opening
    // the page triggers one.
    h.antesDeConsultar = [&] { ++zerados; };
    showPages(paginas);

    // On show: closed entries only; the return counts as an exchange.
    clickTab(&paginas, h.tbsUltimasCompras);
    EXPECT_EQ(zerados, 1);
    // Invoices 1 and 2 remain: 3 is an exit and 4 is not closed. The return's 2 units are kept out
    // of the entry quantity and value, which cover the 10 units alone.
    EXPECT_EQ(salesReportsData().cdsNotaEntradaDetalhado->recordCount(), 2);
    EXPECT_EQ(h.LQuantidadeEntrada->text(), "10,0");
    // 10 units at 5 less 10 %.
    EXPECT_EQ(h.LTotalValorEntrada->text(), "R$ 45,00");
    EXPECT_EQ(h.LQuantidadeTrocas->text(), "2,0");
    EXPECT_EQ(h.LQuantidadeSaida->text(), "0,0");

    // Every type and status.
    chooseRow(h.CboxTipoOperacao, h.CboxTipoOperacao->findText("Nenhum"));
    chooseRow(h.CboxStatusNF, h.CboxStatusNF->findText("Nenhum"));
    UserInput::clickOn(h.sbFiltraNF);
    EXPECT_EQ(salesReportsData().cdsNotaEntradaDetalhado->recordCount(), 4);
    EXPECT_EQ(h.LQuantidadeEntrada->text(), "17,0");
    EXPECT_EQ(h.LQuantidadeSaida->text(), "4,0");
    // Only the exchanges.
    chooseRow(h.CboxTipoOperacao, h.CboxTipoOperacao->findText("Trocas"));
    UserInput::clickOn(h.sbFiltraNF);
    EXPECT_EQ(salesReportsData().cdsNotaEntradaDetalhado->recordCount(), 1);
    // The row's type still reads "Entrada": an exchange is told apart by its CFOP, not by the
    // operation type.
    EXPECT_EQ(salesReportsData().cdsNotaEntradaDetalhado->fieldByName("xTipo_Operacao")->asString(), "Entrada");

    UserInput::clickOn(h.sbRelatorioNotaFiscalItem);
    EXPECT_TRUE(lastPreview.contains("Período de :")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("TECELAGEM"));
}

TEST_F(History, SalesAndExchangesKeepTheirOwnPeriodsStatusesAndTotals)
{
    QTabWidget paginas;
    QWidget historico;
    ProductHistory h(&paginas, &historico, [this] { return produto; });
    showPages(paginas);
    clickTab(&paginas, h.tabUltimasVendas);
    // Sales 1 and 2, validated or not, give 3 + 1 units. The exchange has type "T" and belongs to
    // the other tab.
    EXPECT_EQ(salesReportsData().cdsCupomVendaDetalhado->recordCount(), 2);
    EXPECT_EQ(h.LQuantidadeVendas->text(), "4,0");
    // 4 units at 10 plus 10 %.
    EXPECT_EQ(h.LTotalValorVenda->text(), "R$ 44,00");
    // "Fechada" keeps the validated sale of 3 units and drops the unvalidated one.
    chooseRow(h.cbStatusCupom, h.cbStatusCupom->findText("Fechada"));
    UserInput::clickOn(h.sbFiltroCupomVenda);
    EXPECT_EQ(h.LQuantidadeVendas->text(), "3,0");
    // A seller with no sales.
    UserInput::type(h.edtCodVendCupom, "2");
    UserInput::clickOn(h.sbFiltroCupomVenda);
    EXPECT_EQ(h.LQuantidadeVendas->text(), "0,0");

    clickTab(&paginas, h.tbsCupomTroca);
    chooseRow(h.cbStatusTroca, h.cbStatusTroca->findText("Fechada"));
    UserInput::clickOn(h.sbFiltroCupomtroca);
    EXPECT_EQ(h.LQuantidadeCupomTrocas->text(), "1,0");
    // The sales tab is still filtered by seller 2, so its zero must survive the exchange query,
    // which finds its own unit under separate filters.
    EXPECT_EQ(h.LQuantidadeVendas->text(), "0,0");
    UserInput::clickOn(h.sbRelCupomTrocaLista);
    EXPECT_TRUE(lastPreview.contains("Relatório de Cupom de Troca Detalhado")) << lastPreview.toStdString();
}

TEST_F(History, ConsignmentTotalsDateCheckAndReport)
{
    // The registry's own page comes first, as on the product screen.
    QTabWidget paginas;
    // With cadastro as the first and current page, clicking the history tab is a real page change,
    // and that is what loads the consignments.
    QWidget cadastro, historico;
    paginas.addTab(&cadastro, "Cadastro");
    paginas.addTab(&historico, "Histórico");
    ProductHistory h(&paginas, &historico, [this] { return produto; });
    showPages(paginas);
    clickTab(&paginas, &historico);
    // Stops the test here if no row came back, since the field checks further down need one.
    ASSERT_EQ(salesReportsData().cdsVendedorConsigRel->recordCount(), 1);
    EXPECT_EQ(h.lblTotalPecas->text(), "5,0");
    EXPECT_EQ(h.lblTotal->text(), "R$ 100,00");
    EXPECT_EQ(h.lblTotalPecasSaldo->text(), "3,0");
    EXPECT_EQ(h.lblTotalSaldo->text(), "R$ 60,00");
    EXPECT_EQ(h.lblTotalSaldoCusto->text(), "R$ 24,00");
    EXPECT_EQ(salesReportsData().cdsVendedorConsigRel->fieldByName("xStatus")->asString(), "Consignado");
    {
        // The product's reference and its price less the VIP discount: 80,00 less 12,5 % is 70,00.
        db().execute("update PRODUTO set REFFABRICANTE = 'CA-22', PRVENDA = 80, DESCONTO_VIP = 12.5 "
                     "where ID = :pa0", {produto});
        // The listing still holds the rows of the earlier query, so it must be run again to pick
        // up the updated product.
        UserInput::clickOn(h.sbConsultarConsignado);
        ClientDataSet *c = salesReportsData().cdsVendedorConsigRel;
        ASSERT_EQ(c->recordCount(), 1);
        EXPECT_EQ(c->fieldByName("REFFABRICANTE")->asString(), "CA-22");
        EXPECT_DOUBLE_EQ(c->fieldByName("xTotalVip")->asFloat(), 70);
    }

    // The end before the start: the grid stays as it was.
    typeDate(h.dtpInicio, QDate::currentDate().addDays(1));
    UserInput::clickOn(h.sbConsultarConsignado);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nA data inicial deve ser menor ou igual a data final.");
    EXPECT_EQ(salesReportsData().cdsVendedorConsigRel->recordCount(), 1);

    // The goods left today, so this start date still includes them. It is the status that empties
    // the next listing: the item is "C", not sold.
    typeDate(h.dtpInicio, QDate::currentDate());
    chooseRow(h.cboxFiltroStatusConsig, h.cboxFiltroStatusConsig->findText("Vendido"));
    UserInput::clickOn(h.sbConsultarConsignado);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nNenhum registro a ser visualizado.");
    EXPECT_EQ(h.lblTotalPecas->text(), "0,0");

    // Brings the row back, so that the report has something to print.
    chooseRow(h.cboxFiltroStatusConsig, h.cboxFiltroStatusConsig->findText("Consignado"));
    UserInput::clickOn(h.sbConsultarConsignado);
    // Set before the click because the dialog opens while the click is being handled. It presses
    // bbOK if the dialog has one and answers as accepted.
    onDialog = [](QDialog *d) {
        d->show();
        if (auto *ok = d->findChild<QPushButton *>("bbOK"))
            UserInput::clickOn(ok);
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(h.sbRelResumoPeriodo);
    EXPECT_TRUE(lastPreview.contains("Relatório de Consignado Vendedor")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("CARLOS"));
}

// The consignment's own document: the seller's copy to sign, the office's with the costs.
TEST_F(History, AConsignmentPrintsAsTheSellersDocumentOrTheOfficesReport)
{
    // Loads consignment 1 into the shared dataset that the documents print from, so it has to come
    // before they are built.
    ASSERT_TRUE(salesReportsData().SelecionaVendedorConsignadoIDItens(1));
    const struct
    {
        TfRelConsignadoVendedor::Documento documento;
        // Texts that must and must not appear: costs stay off the seller's copy, and the signature
        // line off the office's. 40,00 is 5 units at cost 8, and 24,00 the balance of 3.
        QStringList contem, naoContem;
    } cases[] = {
        {TfRelConsignadoVendedor::Documento::Vendedor,
         {"Pré Venda / Consignado Vendedor -- ( Não é um Documento Fiscal )", "CARLOS", "60,00",
          "Assinatura Vendedor :__________________________", "R$ 100,00"},
         {"Total Custo :"}},
        {TfRelConsignadoVendedor::Documento::Administrativo,
         {"Pré Venda / Consignado Vendedor -- (Relatório Administrativo )", "Total Custo :", "40,00",
          "Total Custo Saldo :", "24,00"},
         {"Assinatura Vendedor"}},
    };
    for (const auto &c : cases) {
        TfRelConsignadoVendedor documento(c.documento);
        // The total is handed in as a caption here, so finding "R$ 100,00" shows that it is
        // printed, not that it is computed.
        documento.rlTotal->Caption = "R$ 100,00";
        documento.PreviewModal();
        for (const QString &t : c.contem)
            EXPECT_TRUE(lastPreview.contains(t)) << t.toStdString() << "\n" << lastPreview.toStdString();
        for (const QString &t : c.naoContem)
            EXPECT_FALSE(lastPreview.contains(t)) << t.toStdString();
    }
}

TEST_F(History, TheTabsShareOnePageControlWithTheTurnoverChart)
{
    QTabWidget paginas;
    QWidget historico;
    paginas.addTab(&historico, "Consignado Vendedor");
    ProductTurnover giro(&paginas, [this] {
        return ProductTurnover::Produto{produto, "7890001", "CAMISETA AZUL"};
    });
    ProductHistory h(&paginas, &historico, [this] { return produto; });
    showPages(paginas);
    clickTab(&paginas, h.tbsUltimasCompras);
    screenshot(&paginas, "historico-notas");
    clickTab(&paginas, &historico);
    screenshot(&paginas, "historico-consignado");
    EventWait::resultPauseMs = 0;
    clickTab(&paginas, giro.tbsAnaliseGiroProduto);
    // The turnover is calculated on its own tab before the chart tab is opened and its bars are
    // read.
    UserInput::clickOn(giro.tbsAnaliseGiroProduto->findChild<QPushButton *>("sbCalcularGiro"));
    clickTab(&paginas, giro.tbsGiroGrafico);
    ASSERT_EQ(giro.Chart1->bars().size(), 5);
    // 12 entered in closed entry invoices (the open one does not count), 4 in validated sales
    // and exchanges.
    EXPECT_NEAR(giro.Chart1->bars()[0].value, 33.33, 0.001);
    screenshot(&paginas, "giro-grafico");
}

TEST_F(History, TheSellerLookupFindsTheCompanysSellersAndFillsTheFilter)
{
    // Also matches the search "CAR" but belongs to company 2, so only the company filter can keep
    // it out of the result.
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values (2, 2, 'CARLA', -1)");
    QTabWidget paginas;
    QWidget historico;
    paginas.addTab(&historico, "Consignado Vendedor");
    ProductHistory h(&paginas, &historico, [this] { return produto; });
    showPages(paginas);
    QStringList achados;
    onDialog = [&](QDialog *d) {
        auto *consulta = qobject_cast<TfConsultaVendedor *>(d);
        EXPECT_NE(consulta, nullptr);
        consulta->show();
        UserInput::type(consulta->edtPesquisa, "CAR");
        UserInput::clickOn(consulta->bbLocalizar);
        // The names are copied while the dialog is open, because the lookup's dataset is no longer
        // active once it has closed.
        achados = column(partyLookups().cdsConsVendedor, "NOME");
        UserInput::press(consulta->Grid, Qt::Key_Return);
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(h.bbLocalizaVendedor);
    // CARLA belongs to the other company.
    EXPECT_EQ(achados, QStringList{"CARLOS"});
    EXPECT_EQ(h.edtCodigoVendedor->text(), "1");
    EXPECT_EQ(h.LVendedorDescricao->text(), "CARLOS");
    EXPECT_FALSE(partyLookups().cdsConsVendedor->active());
}

// On the registry's invoice tab, moving to the next product of the search lists that
// product's invoices.
TEST_F(History, MovingToAnotherProductReloadsTheInvoiceTab)
{
    const int primeiro = produto;
    const int segundo = aProduct({"CAMISETA VERDE", "7890002"});
    // Points anInvoice at the second product, so invoice 5 is written for it and not for the
    // first.
    produto = segundo;
    anInvoice(5, QDate::currentDate().addDays(-4), "E", "1.102", "V", 6);
    TfCadProduto form;
    open(form, "ac_cad_produto");
    // Ordering by id puts the first product on the current row, which F4 then opens; the
    // next-product button moves on to the second.
    productsData().LocalizaProdutoEmpresa_SemFornecedor(
        QStringLiteral(" and P.ID in (%1, %2) Order by P.ID").arg(primeiro).arg(segundo));
    ASSERT_EQ(productsData().cdsProdutoConsResumo->recordCount(), 2);
    UserInput::press(form.Grid, Qt::Key_F4);
    ASSERT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    clickTab(form.PaginaExtra, form.historico->tbsUltimasCompras);
    ASSERT_EQ(form.PaginaExtra->currentWidget(), form.historico->tbsUltimasCompras);
    ClientDataSet *itens = salesReportsData().cdsNotaEntradaDetalhado;
    // Reads the dataset anew at each call, so the same check serves before and after the move.
    auto quantidades = [itens] { return column(itens, "QUANTIDADE"); };
    EXPECT_EQ(quantidades(), (QStringList{"10", "2"})) << "the first product's closed entries";

    ASSERT_TRUE(form.tbtnProximo->isVisible());
    UserInput::clickOn(form.tbtnProximo);
    // Only invoice 5 is listed now. The tab was not clicked again, so the move itself must have
    // reloaded the rows and the total.
    EXPECT_EQ(quantidades(), QStringList{"6"});
    EXPECT_EQ(form.historico->LQuantidadeEntrada->text(), "6,0");
}
