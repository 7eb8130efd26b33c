// The sales report queries over two companies' sales, the sales report screen and the
// commission report, driven as the office uses them.
#include "MarkupRange.h"
#include "ReportSearches.h"
#include "support/PdfText.h"
#include "forms/ScreenInput.h"
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "core/SaleRecords.h"

#include "core/GradeExportacaoOffice.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "finance/FinanceReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "reports/ParamRelComissoes.h"
#include "reports/ParamRelCupomVenda.h"
#include "data/ClientSession.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Monday 03/03/2025. Company 1: seller 1 (one region) sells 2 x 100,00 of a drink with a 5 %
// commission (sale 900, paid in cash with a 5 % commission type, a 5 % payment form, the
// sale's own rate 5 %) seller 2 (two
// regions) sells one shirt of 50,00 (sale 901, Tuesday 10:00); seller 3 (no region) sells
// one shirt (sale 902). Seller 2 also sells the product without stock row (sale 903). Company 2 holds a sale 900 of its own.
class SalesReports : public SalesTest
{
protected:
    // Writes the data described above the class. The rows that sales refer to (customers, payment
    // forms, sellers, products) come first and the sales last.
    void SetUp() override
    {
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        aCustomer({});
        // Every sale is written for customer 10, so company 2 needs that customer as well for its
        // own sale 900.
        aCustomer({.empresa = 2});
        // Must run before the copy below, which takes COMISSAO along: in this order company 2's
        // payment form also gets the 5 %.
        db().execute("update FORMAPAGAMENTO set COMISSAO = 5 where ID = 1");
        // Payment forms are kept per company. Company 2 gets a copy of form 1 because venda uses
        // form 1 for either company.
        db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, "
                     "TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, "
                     "TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO) "
                     "select ID, 2, DESCRICAO, QTDPARCELAS, FORMACALCULO, TIPONOTA, DESCONTO, ACRESCIMO, "
                     "GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO, "
                     "LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO from FORMAPAGAMENTO "
                     "where ID = 1 and ID_EMPRESA = 1");
        // Company 1's seller 1, CARLOS, is already there from the base fixture. The added sellers
        // have a commission of 0, and PEDRO shares key 1 with CARLOS in the other company.
        for (auto [id, empresa, nome] : {std::tuple{2, 1, "ANA"}, std::tuple{3, 1, "JOSE"},
                                         std::tuple{1, 2, "PEDRO"}})
            db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO) "
                         "values (:pa0, :pa1, :pa2, 0, 'S')",
                         {id, empresa, QString::fromLatin1(nome)});
        // Region 1 goes to seller 1, regions 2 and 3 to seller 2 and region 4 to company 2. Seller
        // 3 gets none, so queries that join the regions lose sale 902.
        for (auto [id, empresa, vendedor] : {std::tuple{1, 1, 1}, std::tuple{2, 1, 2},
                                             std::tuple{3, 1, 2}, std::tuple{4, 2, 1}})
            db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                         "values (:pa0, :pa1, :pa2, :pa3)",
                         {id, empresa, vendedor, QStringLiteral("REGIAO %1").arg(id)});
        // The stock rows written by produto point to this sector and sub-sector, so both must
        // exist for the sector reports to name them.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (2, 'BEBIDAS')");
        db().execute("update or insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                     "SUBSETOR_MARGEM_PARA_VENDA) values (2, 1, 'REFRIGERANTE', 0)");
        // The drink is the one product here with a commission rate, 5 %.
        m_bebida = produto("BEBIDA", 5, 1);
        // Sector 0 means no stock row, so queries that join the stock lose sale 903.
        m_semEstoque = produto("SEM ESTOQUE", 0, 0);
        // With a stock row in company 2, its sale passes the stock join too. The company condition
        // is then what has to keep the 999,00 out.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, "
                     "PRCUSTO, PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (2, :pa0, "
                     "10, 20, 25, 50, 1, 1, 'S')",
                     {m_product});
        // Payment type 1 has its own 5 % commission, used by the commission report that goes by
        // payment type.
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, COMISSAO) values (1, 'DINHEIRO', 'S', 1, 0, 5)");

        // Company 1's four sales add up to 200 + 50 + 50 + 10 = 310, the total that recurs in the
        // cases below. Each item's cost, the last argument, feeds the margins.
        venda(900, 1, 1, kDia, 200, 5);
        item(900, 1, 1, m_bebida, 2, 100, 30);
        venda(901, 1, 2, kDia.addDays(1), 50);
        item(901, 1, 1, m_product, 1, 50, 25);
        venda(902, 1, 3, kDia, 50);
        item(902, 1, 1, m_product, 1, 50, 25);
        venda(903, 1, 2, kDia, 10);
        item(903, 1, 1, m_semEstoque, 1, 10, 5);
        // The same number and date as company 1's first sale. Its total of 999 would stand out in
        // any sum that mixed the companies.
        venda(900, 2, 1, kDia, 999);
        item(900, 2, 1, m_product, 1, 999, 25);
    }
    void TearDown() override
    {
        // Client module first, then the server module, the reverse of their creation, and the base
        // fixture last.
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // A product of the given sector with its stock row in company 1 (none when sector 0).
    int produto(const char *nome, double comissao, int setor)
    {
        // Ids count up from 1001. The counter belongs to the fixture object, so each case starts
        // again with the drink as 1001 and the product without stock as 1002.
        const int id = ++m_ultimoProduto;
        // The remaining columns are copied from the base product, so the new row has valid
        // references. The id goes into the bar code as well, which keeps it different for each
        // product.
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, COMISSAO) "
                     "select :pa0, :pa1, :pa2, :pa2, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_NCM_SH, "
                     "ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, "
                     "100, ID_UNIDADEMEDIDA, :pa3 from PRODUTO where ID = :pa4",
                     {id, QStringLiteral("78900000%1").arg(id), QString::fromLatin1(nome), comissao, m_product});
        // Any sector above 0 writes a stock row for company 1, under sector 2 and sub-sector 1,
        // with cost 30 and price 100.
        if (setor > 0)
            db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, "
                         "PRCUSTO, PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, "
                         ":pa0, 5, 30, 30, 100, 2, 1, 'S')",
                         {id});
        return id;
    }
    // Writes a closed, not cancelled sale: VALIDADO 'S', PDV_CANCELADO 'N' and TIPO_OPERACAO 'C'
    // are what the sales screen asks for by default. The same total is stored as gross and net. It
    // is not worked out from the items, so callers must pass the sum of the lines they add.
    void venda(int id, int empresa, int vendedor, const QDate &data, double total, double comissao = 0)
    {
        // The time is fixed at 10:00, so the report by hour gets one row for all sales. The one
        // date fills both the sale date and the cash date.
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, DT_CAIXA, HORA, "
                     "TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, TROCO, TOTALTROCA, VALIDADO, "
                     "NFE_SITUACAO, TIPO_OPERACAO, PDV_CANCELADO, ID_TRANSPORTADORA, NUM_ORCAMENTO, "
                     "FINALIDADE, COMISSAO) values (:pa0, :pa1, 10, 1, 1, :pa2, '5.102', 7, 0, :pa3, "
                     ":pa3, '10:00:00', :pa4, 0, 0, :pa4, 0, 0, 'S', 'A', 'C', 'N', 0, 0, 1, :pa5)",
                     {id, empresa, vendedor, data, total, comissao});
        // One payment of type 1 covers the whole total. The id combines sale and company, so sale
        // 900 gives 9001 for company 1 and 9002 for company 2 without a clash.
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa1, :pa2, 1, :pa3)",
                     {id * 10 + empresa, id, empresa, total});
    }
    // The line number is unique within one sale, not across sales. The line total is quantity
    // times price: 2 x 100 = 200 for the drink.
    void item(int venda, int empresa, int linha, int produto, double quantidade, double preco, double custo)
    {
        // The PIS rate is fixed at 1.65, which the case on the duplicated column reads back.
        db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "PRECO, PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ICMS, IPI, PIS, "
                     "TAXADESCONTO, TAXAACRESCIMO) values (:pa0, :pa1, :pa2, :pa3, '5.102', :pa4, :pa5, "
                     ":pa6, 0, 0, :pa7, '0102', 18, 0, 1.65, 0, 0)",
                     {linha, venda, empresa, produto, quantidade, preco, custo, quantidade * preco});
    }
    static double num(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asFloat();
    }
    // Returns the text as stored, without trimming.
    static QString text(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asString();
    }
    // The text of the report the action previews (empty when none was).
    QString previewText(const std::function<void()> &acao)
    {
        QString texto;
        // The handler runs while the action is still going on and writes into the local texto, so
        // it must not outlive this call.
        onDialog = [&](QDialog *d) {
            // Any other dialog falls through to -1 and leaves the text empty.
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                // Each preview overwrites the same file, so its text is taken at once.
                const QString arquivo = m_dir.filePath(QStringLiteral("rel.pdf"));
                p->document().toPdf(arquivo);
                texto = pdfTextOf(arquivo);
                // A copy for a person to look at, when pictures are asked for.
                if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
                    QFile::copy(arquivo, QDir(pasta).filePath(QStringLiteral("rel_%1.pdf").arg(++m_relatorios)));
                return int(QDialog::Accepted);
            }
            return -1;
        };
        Handlers::run(acao);
        // Removed because the handler refers to locals of this function. A handler set by the
        // caller before the call is gone as well.
        onDialog = nullptr;
        return texto;
    }

    // A Monday, which the weekday report depends on.
    static inline const QDate kDia{2025, 3, 3};
    // Fits the queries that name the sale CU. Some queries use other aliases, and their cases pass
    // a condition of their own.
    static inline const QString kEmpresa = QStringLiteral(" and CU.ID_EMPRESA = 1");
    int m_bebida = 0;
    int m_semEstoque = 0;
    int m_ultimoProduto = 1000;
    static inline int m_relatorios = 0; // numbers the copies across the cases
};

// Runs each query for the same two days and compares the row count and the sum of one column. The
// count shows lines lost or repeated by a join, and the sum shows which ones.
TEST_F(SalesReports, EachSalesQueryKeepsToItsJoinsAndTheCallersCompany)
{
    // Both ends belong to the period: the sales are on these two days exactly.
    const QDate a = kDia, b = kDia.addDays(1);
    // Rows per query: seller 3's sale has no region row and the product of sale 903 no stock
    // row, so the region and stock joins drop them; seller 2's two regions count once.
    const struct
    {
        const char *nome;
        // Kept as a function so that it runs inside the loop. Several entries fill the same data
        // set, and each result has to be checked before the next query replaces it.
        std::function<bool()> consulta;
        std::function<ClientDataSet *()> dados;
        // For example, "itens" joins neither region nor stock and gives 4 lines. "detalhado" joins
        // both and keeps the lines of sales 900 and 901. Its version without the region gets the
        // line of sale 902 back and gives 3.
        int linhas;
        const char *campo;
        // The sum over all rows of campo: 310 with every sale, 300 without the product that has no
        // stock row, 250 when seller 3's sale is missing too.
        double soma;
    } casos[] = {
        {"itens", [&] { return salesReportsData().SelecionaRelCupomItem(a, b, " and C.ID_EMPRESA = 1"); },
         [] { return salesReportsData().cdsRelCupomItem; }, 4, "xSubTotal", 310},
        {"detalhado", [&] { return salesReportsData().SelecionaRelCupomItemDetalhado(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsCupomVendaDetalhado; }, 2, "xSubTotal", 250},
        {"detalhado sem região",
         [&] { return salesReportsData().SelecionaRelCupomItemDetalhado2(a, b, kEmpresa); },
         [] { return salesReportsData().cdsCupomVendaDetalhado; }, 3, "xSubTotal", 300},
        {"setor", [&] { return salesReportsData().SelecionaRelCupomResumoSetorProduto(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsCupomVendaSetorResumo; }, 2, "xSomarPrVendido", 250},
        {"setor detalhe",
         [&] { return salesReportsData().SelecionaRelCupomDetalheSetorProduto(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsCupomVendaSetorDetalhe; }, 2, "xSomaPrVendido", 250},
        {"sub-setor",
         [&] { return salesReportsData().SelecionaRelCupomResumoSubSetorProduto(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsCupomVendaSubSetorResumo; }, 2, "xSomaPrVendido", 250},
        {"sub-setor detalhe",
         [&] { return salesReportsData().SelecionaRelCupomDetalheSubSetorProduto(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsCupomVendaSubSetorDetalhe; }, 2, "xSomaPrVendido", 250},
        {"vendedor tipo", [&] { return salesReportsData().SelecionaRelCupomResumoVendedor(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsResumoCupomVendedor; }, 3, "xValorTipoPagamento", 310},
        {"vendedor forma",
         [&] { return salesReportsData().SelecionaRelCupomResumoVendedorFPagto(a, b, kEmpresa, false); },
         [] { return salesReportsData().cdsResumoCupomVendedorFPagto; }, 3, "xValorNota", 310},
        {"vendedor produto",
         [&] { return salesReportsData().SelecionaRelCupomResumoVendedorProduto(a, b, kEmpresa); },
         [] { return salesReportsData().cdsRelComissaoVendedorItens; }, 3, "xSubTotalLiquido", 300},
        {"hora", [&] { return salesReportsData().SelecionaRelCupomResumoHora(a, b, kEmpresa, false, " Order By 4 desc "); },
         [] { return salesReportsData().cdsRelCupomHora; }, 1, "xTotalLiquido", 310},
        {"dia", [&] { return salesReportsData().SelecionaRelCupomResumoDia(a, b, kEmpresa, false, " Order By 3 desc "); },
         [] { return salesReportsData().cdsRelCupomHora; }, 2, "xTotalLiquido", 310},
        {"dia da semana",
         [&] { return salesReportsData().SelecionaRelCupomResumoDiaSemana(a, b, kEmpresa, false, " Order By 3 desc "); },
         [] { return salesReportsData().cdsRelCupomHora; }, 2, "xTotalLiquido", 310},
        {"mais vendidos",
         [&] { return salesReportsData().SelecionaRelCupomItemMaisVendidos(a, b, kEmpresa, " Order By 11 DESC"); },
         [] { return salesReportsData().cdsItensMaisVendido; }, 2, "xSomaPrVendido", 300},
        {"curva ABC", [&] { return salesReportsData().SelecionarRelCupomCurvaABC(a, b, " and cu.id_empresa = 1"); },
         [] { return salesReportsData().cdsCupomVendaCurvaABC; }, 2, "xValor_Ttoal", 300},
        {"lucro", [&] { return salesReportsData().SelecionarRelLucroProduto(a, b, " and pe.id_empresa = 1"); },
         [] { return salesReportsData().cdsLucroProduto; }, 2, "xqtde_vendido", 4},
        {"pagamentos do caixa",
         [&] { return financeReportsData().SelecionaCupomPagamentosCaixa(a, b, kEmpresa, true); },
         [] { return financeReportsData().cdsRelCupomPagtoAgrupado; }, 1, "VALORPAGTO", 310},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Stops at the first query that fails and prints the messages, which hold the database's
        // error text.
        ASSERT_TRUE(c.consulta()) << messages->texts().join('|').toStdString();
        ClientDataSet *ds = c.dados();
        EXPECT_EQ(ds->recordCount(), c.linhas);
        double soma = 0;
        // Adds up every row and not just the first. A line repeated for seller 2's second region
        // would turn 250 into 300.
        for (ds->first(); !ds->eof(); ds->next())
            soma += num(ds, c.campo);
        EXPECT_NEAR(soma, c.soma, 1e-6);
    }
    // None of the queries may have reported a problem on the way.
    EXPECT_TRUE(messages->texts().isEmpty());
    // One sale by its company: company 1's sale 900, not company 2's of the same number.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemPorCupom(900, 1));
    EXPECT_EQ(salesReportsData().cdsRelCupomItem->recordCount(), 1);
    // 200 is company 1's sale; company 2's sale of the same number would give 999.
    EXPECT_NEAR(num(salesReportsData().cdsRelCupomItem, "xSubTotal"), 200, 1e-9);
    // Sale 901 exists in company 1 alone, so asking for it in company 2 finds nothing.
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomItemPorCupom(901, 2));
    // The ABC curve's total, into the client module's scratch set.
    ASSERT_TRUE(salesReportsData().SelecionarTotalRelCupomCurvaABC(a, b, " and cu.id_empresa = 1"));
    // 200 for the drink and 2 x 50 for the shirts. Sale 903 is missing because its product has no
    // stock row.
    EXPECT_NEAR(num(clientSession().cdsAuxiliar__, "TOTALGERAL"), 300, 1e-9);

    // A region filter joins the region rows: seller 2's lines under either of its regions
    // still count once.
    const QString regiao = kEmpresa + " and vr.ID = 3";
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemDetalhado(a, b, regiao, false));
    // Region 3 belongs to seller 2. Of that seller's two sales, 903 falls to the stock join, so
    // the line of sale 901 remains.
    EXPECT_EQ(salesReportsData().cdsCupomVendaDetalhado->recordCount(), 1);
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoSetorProduto(a, b, regiao, false));
    EXPECT_NEAR(num(salesReportsData().cdsCupomVendaSetorResumo, "xSomarPrVendido"), 50, 1e-9);
    ASSERT_TRUE(saleRecords().RelCupomRelatorio(a, b, regiao, " Order By CU.DATA, CU.IDCUPOM ", false));
    // This list shows sales and not product lines, and it needs no stock row: seller 2's sales 901
    // and 903 both count.
    EXPECT_EQ(saleRecords().cdsCupomRel->recordCount(), 2);
    ASSERT_TRUE(saleRecords().RelCupomRelatorio(a, b, kEmpresa, " Order By CU.DATA, CU.IDCUPOM ", false));
    EXPECT_EQ(saleRecords().cdsCupomRel->recordCount(), 3); // seller 3 has no region
}

// Looks at what the first rows say, where the case above checks counts and sums.
TEST_F(SalesReports, OrdersNamesAndTheDuplicatedColumn)
{
    // The detailed lines in date and sale order, the PIS rate's second copy as ITEMPIS_1.
    ClientDataSet *d = salesReportsData().cdsCupomVendaDetalhado;
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemDetalhado(kDia, kDia.addDays(1), kEmpresa, false));
    // The cursor stands on the first row after the query, so the order can be read without calling
    // first.
    EXPECT_EQ(d->fieldByName("IDCUPOM")->asInteger(), 900);
    EXPECT_NEAR(num(d, "ITEMPIS_1"), 1.65, 1e-9);
    d->next();
    EXPECT_EQ(d->fieldByName("IDCUPOM")->asInteger(), 901);
    // Sale 901 belongs to seller 2, whose name comes from the seller's row of the same company.
    EXPECT_EQ(text(d, "NOMEVENDEDOR"), "ANA");

    // The ABC curve, largest value first; its average is value over quantity.
    ClientDataSet *abc = salesReportsData().cdsCupomVendaCurvaABC;
    ASSERT_TRUE(salesReportsData().SelecionarRelCupomCurvaABC(kDia, kDia.addDays(1), " and cu.id_empresa = 1"));
    // The drink sold for 200 and the shirts for 50 + 50 = 100, so the drink leads the curve.
    EXPECT_EQ(abc->fieldByName("ID")->asInteger(), m_bebida);
    // 200 over a quantity of 2.
    EXPECT_NEAR(num(abc, "xMedia"), 100, 1e-9);

    // Weekday names by the chosen order: Monday sold 260,00, Tuesday 50,00.
    ClientDataSet *h = salesReportsData().cdsRelCupomHora;
    // The order is the caller's text, here the third column from the largest down. Monday's 200 +
    // 50 + 10 = 260 therefore comes before Tuesday's 50.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoDiaSemana(kDia, kDia.addDays(1), kEmpresa, false,
                                                              " Order By 3 desc "));
    EXPECT_EQ(text(h, "DIASEMANA"), "SEGUNDA");
    h->next();
    // The day name carries an accent, so the literal is converted as UTF-8.
    EXPECT_EQ(text(h, "DIASEMANA"), QString::fromUtf8("TERÇA"));

    // An alias the query lacks: the database's refusal with the method's title, and false.
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomItem(kDia, kDia, " and XX.ID = 1"));
    // Guards the call to last below, which needs a list that is not empty.
    ASSERT_FALSE(messages->texts().isEmpty());
    // Just the beginning is compared, since the rest is the database's own wording.
    EXPECT_TRUE(messages->texts().last().startsWith("Erro SQL \"Relatório Cupom Itens\":"))
        << messages->texts().last().toStdString();
}

// Number order, entry order and name order all disagree with the expected order, so a missing sort
// key would show.
TEST_F(SalesReports, TheDetailedLinesComeByDateSaleAndDescription)
{
    // Two later days: the second day's sale is the older number, and each sale's lines are
    // written against the order of their descriptions.
    const int uva = produto("UVA", 0, 2), abacate = produto("ABACATE", 0, 2), melao = produto("MELAO", 0, 2);
    // Both days lie after the fixture's own sales, so the lines written here are the whole result.
    const QDate dia1 = kDia.addDays(5), dia2 = kDia.addDays(6);
    // The total of 30 matches the three lines of 10 added below.
    venda(905, 1, 1, dia1, 30);
    item(905, 1, 1, uva, 1, 10, 5);
    item(905, 1, 2, melao, 1, 10, 5);
    item(905, 1, 3, abacate, 1, 10, 5);
    // The lower number on the later day: sorting by sale number before date would put this sale
    // first.
    venda(904, 1, 1, dia2, 20);
    item(904, 1, 1, melao, 1, 10, 5);
    item(904, 1, 2, abacate, 1, 10, 5);
    // Shares its day with sale 905, so the sale number has to decide between the two.
    venda(906, 1, 1, dia1, 10);
    item(906, 1, 1, abacate, 1, 10, 5);
    ClientDataSet *d = salesReportsData().cdsCupomVendaDetalhado;
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemDetalhado(dia1, dia2, kEmpresa, false));
    QStringList lines;
    // Each line becomes "sale description", so one comparison checks all three sort levels at
    // once.
    for (d->first(); !d->eof(); d->next())
        lines << QStringLiteral("%1 %2").arg(d->fieldByName("IDCUPOM")->asInteger()).arg(text(d, "DESCRICAOECF"));
    // The first day has 905 before 906, then comes 904 of the second day. Within a sale the
    // descriptions run from A to Z.
    EXPECT_EQ(lines, (QStringList{"905 ABACATE", "905 MELAO", "905 UVA", "906 ABACATE", "904 ABACATE",
                                  "904 MELAO"}));
}

// The query can work in two ways depending on the condition's text. This case holds both to one
// result, so a change to either must keep them equal.
TEST_F(SalesReports, TheAbcCurveIsTheSameWhetherTheConditionNamesTheProductOrNot)
{
    // A condition on the sale alone sums the lines per product before the product and stock
    // rows are looked up; one that names them joins each line. Both drop the line whose
    // product has no stock row and give the same rows, in the same order, and the same total.
    const QDate a = kDia, b = kDia.addDays(1);
    // Turns the curve into a list of strings, one per product, with the grand total as the last
    // entry. Comparing two lists then compares rows, order and total together.
    auto linhas = [&](const QString &condicao) {
        QStringList out;
        ClientDataSet *abc = salesReportsData().cdsCupomVendaCurvaABC;
        EXPECT_TRUE(salesReportsData().SelecionarRelCupomCurvaABC(a, b, condicao));
        for (abc->first(); !abc->eof(); abc->next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(abc->fieldByName("ID")->asInteger())
                       .arg(text(abc, "DESCRICAOLONGA"))
                       .arg(num(abc, "QUANTIDADE"))
                       .arg(num(abc, "MEDIA_VENDA"))
                       .arg(num(abc, "VALORTOTAL"));
        // The total comes from a query of its own, so it is run with the same condition as the
        // rows.
        EXPECT_TRUE(salesReportsData().SelecionarTotalRelCupomCurvaABC(a, b, condicao));
        out << QString::number(num(clientSession().cdsAuxiliar__, "TOTALGERAL"));
        return out;
    };
    const QStringList soVenda = linhas(" and cu.id_empresa = 1");
    // Two products and the total. The product without a stock row must not appear.
    ASSERT_EQ(soVenda.size(), 3) << soVenda.join('|').toStdString();
    // 200 + 50 + 50, without the 10 of sale 903.
    EXPECT_EQ(soVenda.last(), "300");
    // The first condition names the product's alias and the second the stock's, so each of the two
    // is tried.
    for (const char *condicao : {" and cu.id_empresa = 1 and P.ID > 0", " and cu.id_empresa = 1 and pe.id_empresa = 1"}) {
        SCOPED_TRACE(condicao);
        EXPECT_EQ(linhas(condicao), soVenda);
    }
    // No sale in the period: no row, and a total without a value.
    EXPECT_FALSE(salesReportsData().SelecionarRelCupomCurvaABC(kDia.addYears(-1), kDia.addYears(-1), " and cu.id_empresa = 1"));
    // Unlike the row query, the total succeeds for an empty period: it still returns one row,
    // whose value is null.
    ASSERT_TRUE(salesReportsData().SelecionarTotalRelCupomCurvaABC(kDia.addYears(-1), kDia.addYears(-1), " and cu.id_empresa = 1"));
    EXPECT_TRUE(clientSession().cdsAuxiliar__->fieldByName("TOTALGERAL")->isNull());
    EXPECT_TRUE(messages->texts().isEmpty());
}

// Sets every filter once and then changes nothing but the model, so any difference in the
// condition comes from the model.
TEST_F(SalesReports, TheScreenBuildsItsConditionFromNumbersAndOnlyWhereTheModelCanApplyIt)
{
    TfParamRelCupomVenda tela;
    tela.show();
    screenshotIfAsked(&tela, "param_rel_cupom_venda");
    EXPECT_EQ(tela.cboxFiltro->currentText(), "Cupom Fechado");
    // Region 4 belongs to company 2 and must not be offered.
    EXPECT_EQ(tela.comboRegiao->count(), 4); // "Nenhum" and company 1's three regions
    // The default: closed, not cancelled sales of the current company.
    EXPECT_EQ(tela.CondicaoPrincipal(),
              "  and CU.ID_EMPRESA = 1 and CU.PDV_CANCELADO = 'N' and cu.TIPO_OPERACAO = 'C'  "
              "and Upper(CU.VALIDADO) = 'S' ");

    UserInput::clickOn(tela.cboxMarkup);
    ASSERT_TRUE(tela.cboxMarkup->isChecked());
    // Typed with a thousands dot and a decimal comma. It must reach the SQL as 1000.5000, with the
    // lower bound 0 as 0.0000.
    typeMarkupRange(tela.edtMarkupInicio, tela.edtMarkupFim, *messages, "1.000,5");
    // The product, from its search: the models that list products offer it.
    UserInput::clickOn(tela.rgModeloRelatorio->button(1));
    // The box takes its code from the search, so the handler answers the search dialog with the
    // drink.
    pickInSearch(onDialog, tela.seletores->produto.localizar, "BEBIDA");
    const QString produto = QString(" and P.ID = %1").arg(m_bebida);
    // Index 0 is "Nenhum", so 1 is the first real region.
    UserInput::choose(tela.comboRegiao, 1);
    UserInput::choose(tela.cboxMunicipios, QStringLiteral("SÃO PAULO-SP"));
    const struct
    {
        int modelo;
        // Which of the four chosen filters the model's condition must contain. Model 2 takes none
        // of them, although all stay chosen on the screen.
        bool produto, markup, regiao, municipio;
    } casos[] = {{0, false, false, true, true}, {1, true, true, true, true},
                 {2, false, false, false, false}, {4, false, false, true, true},
                 {5, true, true, true, true}, {12, false, false, false, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        // The model is read when the condition is built, so the click has to come before the call
        // below.
        UserInput::clickOn(tela.rgModeloRelatorio->button(c.modelo));
        const QString w = tela.CondicaoPrincipal();
        EXPECT_EQ(w.contains(produto), c.produto) << w.toStdString();
        // Bounds are written with four decimals and a point, whatever separators the user typed.
        EXPECT_EQ(w.contains("P.MARK_UP BETWEEN 0.0000 and 1000.5000) "), c.markup) << w.toStdString();
        EXPECT_EQ(w.contains(" and vr.ID = "), c.regiao);
        // The municipality chosen by name reaches the condition as its numeric code.
        EXPECT_EQ(w.contains(" and C.ID_MUNICIPIO = 3550308"), c.municipio);
        EXPECT_FALSE(w.contains("'10'"));
    }
    // The hidden region of model 2 stays out of the payments too.
    UserInput::clickOn(tela.rgModeloRelatorio->button(2));
    // Payments have a condition of their own, built apart from the main one, so it is checked
    // separately.
    EXPECT_FALSE(tela.CondicaoPagamentos().contains("vr.ID"));
    EXPECT_TRUE(tela.LegendaPeriodo().contains(" -- Filtro por Municipio = \"SÃO PAULO-SP\""));

    // The default customer type (key 0, as "Nenhum") filters like any other.
    UserInput::clickOn(tela.rgModeloRelatorio->button(0));
    // With "Nenhum" chosen the condition does not mention the customer type at all.
    EXPECT_FALSE(tela.CondicaoPrincipal().contains("ID_CLIENTETIPO"));
    UserInput::choose(tela.comboTipoCliente, QStringLiteral("Normal"));
    // "Normal" has key 0 but not position 0. The screen has to tell the two apart, or this type
    // would be taken for no filter.
    ASSERT_GT(tela.comboTipoCliente->currentIndex(), 0);
    EXPECT_TRUE(tela.CondicaoPrincipal().contains(" and c.ID_CLIENTETIPO = 0"));
    // The payments filter the type under another alias than the main condition does.
    EXPECT_TRUE(tela.CondicaoPagamentos().contains("CT.ID_CLIENTETIPO = 0)"));
}

// Goes from the typed dates to the text of the finished report, so it covers screen, queries,
// totals and layout together.
TEST_F(SalesReports, TheModelsPreviewWithTheirTotalsAndTheGridShowsModelThree)
{
    TfParamRelCupomVenda tela;
    tela.show();
    // The typed period covers both days on which the fixture sold something.
    typeDate(tela.dtpInicio, kDia);
    typeDate(tela.dtpFim, kDia.addDays(1));
    const struct
    {
        int modelo;
        // Model 0 lists sales 900, 901 and 903, 200 + 50 + 10 = 260. Their cost is 60 + 25 + 5 =
        // 90, so the margin is 170 / 90 = 188,89 % and the average ticket 260 / 3 = 86,67. The
        // cash line shows 310,00 because the payments also count sale 902, whose seller has no
        // region.
        std::vector<const char *> textos;
    } casos[] = {
        {0, {"Relatório de Cupom de Venda Resumido", "Período de : 03/03/2025 à 04/03/2025",
             "Status Cupom = Fechado", "260,00", "Margem Média", "188,89 %", "Ticket Médio",
             "86,67", "DINHEIRO.....", "R$ 310,00"}},
        {1, {"Relatório de Cupom de Venda Detalhado", "BEBIDA", "R$ 260,00", "Ticket Médio", "130,00",
             "Margem Média", "205,88 %", "DINHEIRO....."}},
        {2, {"Relatório de Vendedor(a) resumido por Tipos de Pagamentos.", "CARLOS", "ANA",
             "JOSE", "R$ 260,00", "188,89 %", "DINHEIRO....."}},
        {5, {"Relatório de Cupom de Venda agrupado por Setor dos Produtos", "BEBIDAS", "GERAL",
             "250,00"}},
        {12, {"Relatório de Vendas Agrupado por Hora de Emissão", "Ordenado por Quantidade", "310,00"}},
        {15, {"Agrupados por Data", "03/03/2025", "04/03/2025", "210,00", "50,00"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        UserInput::clickOn(tela.rgModeloRelatorio->button(c.modelo));
        // The click runs inside previewText, whose handler has to be in place before the preview
        // opens.
        const QString texto = previewText([&] { UserInput::clickOn(tela.bbVisualizar); });
        for (const char *t : c.textos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString()
                                                             << messages->texts().join('|').toStdString();
    }
    // A report that came out but also complained would fail here.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();

    // By day with a region: each day's payments are those of the region's sellers.
    UserInput::choose(tela.comboRegiao, QStringLiteral("REGIAO 1"));
    // Still the model by day, the last one of the loop. Region 1 belongs to seller 1, whose one
    // sale was paid with 200,00.
    const QString porRegiao = previewText([&] { UserInput::clickOn(tela.bbVisualizar); });
    EXPECT_TRUE(porRegiao.contains("R$ 200,00")) << porRegiao.toStdString();
    EXPECT_FALSE(porRegiao.contains("ANA")); // seller 2 has other regions
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    // Back to "Nenhum", so that the region does not narrow the steps that follow.
    UserInput::choose(tela.comboRegiao, 0);

    UserInput::clickOn(tela.rgModeloRelatorio->button(3));
    // Stays null if the grid does not open, and the comparison below then fails.
    ClientDataSet *exportado = nullptr;
    // Keeps the data set the grid was given. The handler refers to the local variable above, and
    // the next previewText call replaces it.
    onDialog = [&](QDialog *d) {
        if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
            exportado = g->dsPrinc();
        return -1;
    };
    UserInput::clickOn(tela.bbGradeExportacao);
    // Compares the pointers: the grid must work on the very set that the query by payment form
    // fills.
    EXPECT_EQ(exportado, salesReportsData().cdsResumoCupomVendedorFPagto);

    // A period without sales: the message and no report.
    typeDate(tela.dtpInicio, kDia.addDays(10));
    typeDate(tela.dtpFim, kDia.addDays(10));
    UserInput::clickOn(tela.rgModeloRelatorio->button(0));
    // An empty text means that no preview opened, which is what an empty period must lead to.
    EXPECT_TRUE(previewText([&] { UserInput::clickOn(tela.bbVisualizar); }).isEmpty());
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visualizado."));
}

// The NF-e control models print the payment summary's amounts whole: the period's cash is
// 310,00 + 12.345,67 = 12.655,67, twelve characters with "R$ ".
TEST_F(SalesReports, TheNotaControlModelsPrintThePaymentAmountsWhole)
{
    // Paid with type 1 like the other sales, so it adds to the period's cash line. Its amount is
    // large enough to need the thousands dot and the full width of the column.
    venda(904, 1, 1, kDia, 12345.67);
    item(904, 1, 1, m_bebida, 1, 12345.67, 30);
    // Marks the note as generated but not sent, so the sale counts as an NF-e in the control
    // models. No company is needed in the condition, since number 904 is used once.
    db().execute("update CUPOMFISCAL set XMLNFEGERADO = 'S', XMLNFEENVIADO = 'N' where IDCUPOM = 904");
    TfParamRelCupomVenda tela;
    tela.show();
    typeDate(tela.dtpInicio, kDia);
    typeDate(tela.dtpFim, kDia.addDays(1));
    // All three models print the same payment summary, so the same amount is expected from each.
    for (const int modelo : {9, 10, 11}) {
        SCOPED_TRACE(modelo);
        UserInput::clickOn(tela.rgModeloRelatorio->button(modelo));
        const QString texto = previewText([&] { UserInput::clickOn(tela.bbVisualizar); });
        // The search includes "R$ " and the cents, so an amount cut off at either end would not
        // match.
        EXPECT_TRUE(texto.contains("R$ 12.655,67")) << texto.toStdString()
                                                    << messages->texts().join('|').toStdString();
    }
}

// The four models use four different rates (payment type, payment form, sale, product). The
// fixture sets each of them to 5 % for the drink sale, so every report must arrive at the same
// commission.
TEST_F(SalesReports, CommissionModelsPayTheirRates)
{
    TfParamRelComissoes tela;
    tela.show();
    screenshotIfAsked(&tela, "param_rel_comissoes");
    // Start and end are the same day, the Monday of sale 900.
    typeDate(tela.dtpInicio, kDia);
    typeDate(tela.dtpFim, kDia);
    pickInSearch(onDialog, tela.bbLocalizaVendedor, "CARLOS");
    // The code arrives from the picked row. The reports below are limited to this seller, so a
    // wrong pick would spoil all of them.
    ASSERT_EQ(tela.edtCodigoVendedor->text(), "1");
    // 5 % of the 200,00 that seller 1 sold of the drink, whichever way it is counted; the
    // product without a rate earns nothing.
    const struct
    {
        // Models 0 to 3 take the rate from the payment type, the payment form, the sale and the
        // product, in that order. Each pays 200,00 x 5 % = 10,00.
        int modelo;
        const char *titulo;
    } casos[] = {{0, "Relatório de Comissão Vendedor(a) resumido  por Tipos de  Pagamentos"},
                 {1, "Relatório de Comissão Vendedor(a) resumido  por Formas de  Pagamento"},
                 {2, "Relatório de Comissão Vendedor(a) resumo por Cupom de Venda."},
                 {3, "Relatório de Comissão Vendedor(a) resumo por Produtos Vendidos."}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        UserInput::clickOn(tela.rgModeloRelatorio->button(c.modelo));
        // The product box is shown for the model by product and hidden for the other three.
        EXPECT_EQ(tela.edtCodigoProduto->isVisible(), c.modelo == 3);
        const QString texto = previewText([&] { UserInput::clickOn(tela.bbVisualizar); });
        // pdftotext reads a run of blanks as one.
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(c.titulo).simplified()))
            << texto.toStdString();
        // The commission itself, 5 % of 200,00.
        EXPECT_TRUE(texto.contains("10,00")) << texto.toStdString();
        // The caption has to name the seller filter, so a reader can see whose commission it is.
        EXPECT_TRUE(texto.contains("Vendedor(a) = 1"));
    }
    // Every seller's products: the shirts, without a rate, earn nothing.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoVendedorProduto(kDia, kDia.addDays(1), kEmpresa));
    ClientDataSet *itens = salesReportsData().cdsRelComissaoVendedorItens;
    // Starts at -1, a value no commission here can have. If the result held no product other than
    // the drink, it would stay -1 and the check for 0 would fail.
    double semTaxa = -1;
    for (itens->first(); !itens->eof(); itens->next())
        if (itens->fieldByName("ID_PRODUTO")->asInteger() != m_bebida)
            semTaxa = num(itens, "xCalculaComissao");
    // The shirts were sold for 50,00 each but have no rate, so their commission must be exactly 0.
    EXPECT_DOUBLE_EQ(semTaxa, 0);

    // The product filter applies with model 3 only, the one that offers its search.
    pickInSearch(onDialog, tela.bbLocalizaProduto, "BEBIDA");
    // Model 3 is still selected from the loop, so the product search is available.
    ASSERT_EQ(tela.edtCodigoProduto->text(), QString::number(m_bebida));
    EXPECT_TRUE(tela.Condicao().contains(" and P.ID = "));
    // The choice of product is not cleared here. Changing the model is enough to take it out of
    // the condition.
    UserInput::clickOn(tela.rgModeloRelatorio->button(0));
    EXPECT_FALSE(tela.Condicao().contains(" and P.ID = "));
    // Open sales only: none of seller 1 is open.
    UserInput::choose(tela.cboxFiltro, 1);
    // The period and the seller stay as they were, so the status is what empties the report.
    UserInput::clickOn(tela.rgModeloRelatorio->button(2));
    EXPECT_TRUE(tela.LegendaPeriodo().contains(" - Status Cupom = Aberto "));
    // The one sale of this seller in the period is closed, so no preview may open and the message
    // below takes its place.
    EXPECT_TRUE(previewText([&] { UserInput::clickOn(tela.bbVisualizar); }).isEmpty());
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visualizado."));
}

} // namespace
