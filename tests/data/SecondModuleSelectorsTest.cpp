// The second module's remaining selectors, getters and statements: each runs on a new database,
// and the cases their screens rely on come back as the screens expect.
#include "ModuleRowsFixture.h"

#include "customers/CustomersData.h"
#include "data/DMClient2.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "products/warehouse/WarehouseData.h"
#include "sales/SalesData.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

using SecondModuleSelectors = ModuleRowsTest;

// March 2024 is the period handed to the date-bound selectors here and in the quote payment test.
// There, a quote of 10 March falls inside it and one of 10 May outside, so moving these bounds
// changes the expected sums.
const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 31);

} // namespace

// Passing means that a call neither throws nor puts a text in messages. Return values are ignored
// on purpose: a selector that runs well but finds no rows can answer false, as Consulta_Promocao
// does in the next test.
TEST_F(SecondModuleSelectors, EverySelectorRunsOnANewDatabase)
{
    // Each answers the columns its dataset declares, with its fixed conditions and the
    // caller's empty complement.
    TDMClient2 *dm = DMClient2;
    // Each entry pairs the name printed on failure with a call. std::function<void()> drops
    // whatever the call returns. The lambdas capture by reference, so they must run while dm is in
    // scope. They share one database and run in list order, with update statements such as
    // AlterarCidadesRegiaoVendedor among them.
    const std::vector<std::pair<const char *, std::function<void()>>> selectors = {
        {"ConsultaProduto_Acomp", [&] { salesData().ConsultaProduto_Acomp(""); }},
        {"Consulta_Promocao", [&] { salesData().Consulta_Promocao("", " order by prom.id"); }},
        {"Consulta_Promocao_Empresa", [&] { salesData().Consulta_Promocao_Empresa(1); }},
        {"Consulta_Promocao_Item", [&] { salesData().Consulta_Promocao_Item(""); }},
        {"Consulta_Promocao_Item_Count", [&] { salesData().Consulta_Promocao_Item_Count(1); }},
        {"Consulta_Promocao_Item_PrecoFixo", [&] { salesData().Consulta_Promocao_Item_PrecoFixo(1); }},
        {"Consulta_Conflitos_Promocao_Item",
         [&] { salesData().Consulta_Conflitos_Promocao_Item(1, "1,2", "1", ""); }},
        {"Consulta_Conflitos_Promocao_ItemSDS",
         [&] { salesData().Consulta_Conflitos_Promocao_ItemSDS(1, "1", "1", ""); }},
        {"Produtos_Inserir_Promocao_Item", [&] { salesData().Produtos_Inserir_Promocao_Item(""); }},
        {"RelOrcamento", [&] { salesData().RelOrcamento(kInicio, kFim, "", true); }},
        {"RelOrcamentoRelatorio",
         [&] { salesData().RelOrcamentoRelatorio(kInicio, kFim, "", " order by 1"); }},
        {"SelecionaOrcamentoDia", [&] { salesData().SelecionaOrcamentoDia(kInicio, kFim, ""); }},
        {"SelecionaOrcamentoID", [&] { salesData().SelecionaOrcamentoID(1); }},
        {"SelecionaOrcamentoItem", [&] { salesData().SelecionaOrcamentoItem(1); }},
        {"SelecionaOrcamentoItemMax", [&] { salesData().SelecionaOrcamentoItemMax(1); }},
        {"SelecionaOrcamentoPagamentos", [&] { salesData().SelecionaOrcamentoPagamentos(1); }},
        {"SelecionaOrcamentoPagamentosPeriodo",
         [&] { salesData().SelecionaOrcamentoPagamentosPeriodo(kInicio, kFim, "", true); }},
        {"SomatorioPeriodoOrcamento", [&] { salesData().SomatorioPeriodoOrcamento(kInicio, kFim, ""); }},
        {"SelecionarCupom_ResumoPagto", [&] { salesData().SelecionarCupom_ResumoPagto(""); }},
        {"SelecionarCupom_AnaliseClientePagto",
         [&] { salesData().SelecionarCupom_AnaliseClientePagto(""); }},
        {"Seleciona_FormaPagamento_TipoPagamentoID",
         [&] { salesData().Seleciona_FormaPagamento_TipoPagamentoID(1); }},
        {"Seleciona_PromocaoID", [&] { salesData().Seleciona_PromocaoID(1); }},
        {"Seleciona_Promocao_EmpresaID", [&] { salesData().Seleciona_Promocao_EmpresaID(1); }},
        {"Seleciona_Promocao_ItemID", [&] { salesData().Seleciona_Promocao_ItemID(1); }},
        {"Seleciona_Promocao_PrecoID", [&] { salesData().Seleciona_Promocao_PrecoID(1); }},
        {"Verifica_Item_Promocao_Barra", [&] { salesData().Verifica_Item_Promocao_Barra("789", 1); }},
        {"SelecionarCheque_Externo",
         [&] { chequesData().SelecionarCheque_Externo("", " order by CHEX.ID"); }},
        {"SelecionarCheque_Externo_Periodo",
         [&] { chequesData().SelecionarCheque_Externo_Periodo("CHEX.VENCIMENTO", kInicio, kFim, "", ""); }},
        {"SelecionarCheque_Externo_Periodo_Pagto",
         [&] {
             // The date column is passed as SQL text with its alias. This entry uses CHEX.EMISSAO
             // where the period selector above uses CHEX.VENCIMENTO, so the alias CHEX has to
             // exist in both statements.
             chequesData().SelecionarCheque_Externo_Periodo_Pagto("CHEX.EMISSAO", kInicio, kFim, "", "");
         }},
        {"SelecionarCheque_Externo_Depositado",
         [&] { chequesData().SelecionarCheque_Externo_Depositado("", ""); }},
        {"SelecionarCheque_Externo_Antecipado",
         [&] { chequesData().SelecionarCheque_Externo_Antecipado("", ""); }},
        {"SelecionarCheque_Externo_ResumoMes", [&] { chequesData().SelecionarCheque_Externo_ResumoMes(""); }},
        {"SelecionarControle_Cheque_Externo",
         [&] { chequesData().SelecionarControle_Cheque_Externo("", "", ""); }},
        {"SelecionarControle_Cheque_Externo_Periodo",
         [&] { chequesData().SelecionarControle_Cheque_Externo_Periodo(kInicio, kFim, "", "", 1); }},
        {"SelecionarControle_Cheque_Externo_Periodo_SoAntecipado",
         [&] { chequesData().SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(kInicio, kFim, "", 1); }},
        {"SelecionarControle_Cheque_Externo_Periodo_SoDeposito",
         [&] { chequesData().SelecionarControle_Cheque_Externo_Periodo_SoDeposito(kInicio, kFim, "", 1); }},
        {"SelecionarLancamento_Cheque_Devolvido_PG_Agrupar",
         [&] { chequesData().SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(kInicio, kFim, ""); }},
        {"SelecionaChequeInternoDoTalao", [&] { chequesData().SelecionaChequeInternoDoTalao(1); }},
        {"SelecionaChequeInternoDoTalaoPorDescacao",
         [&] { chequesData().SelecionaChequeInternoDoTalaoPorDescacao(1, kInicio, kFim, ""); }},
        {"SelecionaChequeInternoId_Banco_Conta_Extrato",
         [&] { chequesData().SelecionaChequeInternoId_Banco_Conta_Extrato(1); }},
        {"SelecionaChequeInternoId_Banco_NumCheque",
         [&] { chequesData().SelecionaChequeInternoId_Banco_NumCheque(1, 1); }},
        {"ConciliaChequeId_Banco_Conta_Extrato",
         [&] { chequesData().ConciliaChequeId_Banco_Conta_Extrato(1, QDateTime(kInicio, QTime(10, 0))); }},
        {"SelecionaChequeTalao_Crud", [&] { chequesData().SelecionaChequeTalao_Crud("", ""); }},
        {"PegarCodigo_BancoPeloID", [&] { dm->PegarCodigo_BancoPeloID(1); }},
        {"SelecionaFOTO_PRODUTO_ID", [&] { productsData().SelecionaFOTO_PRODUTO_ID(1); }},
        {"SelecionaCidadesRegiao", [&] { customersData().SelecionaCidadesRegiao(1, 1, 1); }},
        {"AlterarCidadesRegiaoVendedor", [&] { customersData().AlterarCidadesRegiaoVendedor(1, 1, 1, 1, 2); }},
        {"SelecionaRegiaoVendedor", [&] { customersData().SelecionaRegiaoVendedor(1, 1); }},
        {"SelecionaRegiaoVendedorGeral", [&] { customersData().SelecionaRegiaoVendedorGeral(); }},
        {"Selecionar_Filhos", [&] { customersData().Selecionar_Filhos(""); }},
        {"Selecionar_Filhos_CRUD", [&] { customersData().Selecionar_Filhos_CRUD(" and ID_CLIENTE = 1"); }},
        {"SelecionarEmpresaSMS", [&] { customersData().SelecionarEmpresaSMS(1); }},
        {"SelecionaSmsClientes", [&] { customersData().SelecionaSmsClientes(); }},
        {"SelecionaNotasFiscaisRefPorID", [&] { invoicingData().SelecionaNotasFiscaisRefPorID(1, 1); }},
        {"SelecionaCupomFiscaisRefPorID", [&] { invoicingData().SelecionaCupomFiscaisRefPorID(1, 1); }},
        {"SelecionaNotasFiscaisRef", [&] { invoicingData().SelecionaNotasFiscaisRef(1, 2, 1); }},
        {"SelecionaCupomFiscaisRef", [&] { invoicingData().SelecionaCupomFiscaisRef(1, 2, 1); }},
        {"SelecionaNotasFiscalTriangulo", [&] { invoicingData().SelecionaNotasFiscalTriangulo(1, 1, 1); }},
        {"SelecionarLotesNFe",
         [&] { invoicingData().SelecionarLotesNFe(kInicio, kFim, "", "", "NOME", "RAZAOSOCIAL"); }},
        {"LocalizaSomenteProdutoEmpresa",
         [&] { productsData().LocalizaSomenteProdutoEmpresa(""); }},
        {"LocalizaDifalOrigemDestino", [&] { invoicingData().LocalizaDifalOrigemDestino(""); }},
        {"LocalizaDifalUFOrigem_Destino", [&] { invoicingData().LocalizaDifalUFOrigem_Destino(1, 2); }},
        {"LocalizaDifalFCP", [&] { invoicingData().LocalizaDifalFCP(""); }},
        {"LocalizaDifalFCPNCM", [&] { invoicingData().LocalizaDifalFCPNCM(1, 1); }},
        {"SelecionaCupomItemDifal", [&] { invoicingData().SelecionaCupomItemDifal(1, 1); }},
        {"SelecionaNotaItemDifal", [&] { invoicingData().SelecionaNotaItemDifal(1); }},
        {"SelecionaUF", [&] { taxData().SelecionaUF("SP"); }},
        {"SelecionaEquipamentosSat", [&] { taxData().SelecionaEquipamentosSat(""); }},
        {"SelecionaConsNotasFiscalTriangulo", [&] { invoicingData().SelecionaConsNotasFiscalTriangulo(1, 1); }},
        {"SelecionaProduto_Acomp", [&] { productsData().SelecionaProduto_Acomp(""); }},
        {"SelecionaProduto_AcompItem", [&] { productsData().SelecionaProduto_AcompItem(1); }},
        {"SelecionaProduto_AcompPorItem",
         [&] { productsData().SelecionaProduto_AcompPorItem(1, 2); }},
        {"SelecionaDescontoVIPID", [&] { salesData().SelecionaDescontoVIPID(1); }},
        {"SelecionaDescontoVIP", [&] { salesData().SelecionaDescontoVIP(""); }},
        {"SelecionarDescontoVIP_ProdutoID", [&] { salesData().SelecionarDescontoVIP_ProdutoID(1); }},
        {"SelecionarDescontoVIPProdDescontoID",
         [&] { salesData().SelecionarDescontoVIPProdDescontoID(1, 1); }},
        {"SelecionaCaixaValoresAdic_Caixa", [&] { bankingData().SelecionaCaixaValoresAdic_Caixa(1, 1); }},
        {"SelecionaCaixaValoresAdic_Periodo",
         [&] { bankingData().SelecionaCaixaValoresAdic_Periodo(1, kInicio, kFim); }},
        {"SelecionaRateioCaixa", [&] { bankingData().SelecionaRateioCaixa(kInicio, 1); }},
        {"SelecionaConfigApp_Empresa", [&] { salesData().SelecionaConfigApp_Empresa(1); }},
        {"SelecionaEmpresaHorarios", [&] { salesData().SelecionaEmpresaHorarios(1); }},
        {"VerificaHorarioExistenteNoDia", [&] { salesData().VerificaHorarioExistenteNoDia(1, 2); }},
        {"SelecionaAPP_Mensagens", [&] { salesData().SelecionaAPP_Mensagens(1); }},
        {"SelecionaFidelidadeEmpresa", [&] { salesData().SelecionaFidelidadeEmpresa(1, "", ""); }},
        {"SelecionaConsFidelidadeEmpresa",
         [&] { salesData().SelecionaConsFidelidadeEmpresa(1, "", " order by f.id"); }},
        {"SelecionaFidelidadeProdutos", [&] { salesData().SelecionaFidelidadeProdutos(1, 1); }},
        {"SelecionaClonarFidelidadeProdutos", [&] { salesData().SelecionaClonarFidelidadeProdutos(1, 1); }},
        {"SelecionaFidelidadeBrindes", [&] { salesData().SelecionaFidelidadeBrindes(1, 1); }},
        {"SelecionaConsFidelidadeCupomEmpresa",
         [&] { salesData().SelecionaConsFidelidadeCupomEmpresa(1, "", ""); }},
        {"SelecionaTipoLanctoEstoqueDia", [&] { stockData().SelecionaTipoLanctoEstoqueDia("", ""); }},
        {"SelecionaProdutoRomaneio", [&] { warehouseData().SelecionaProdutoRomaneio(); }},
        {"SelecionaProdutoRomaneioPorProduto",
         [&] { warehouseData().SelecionaProdutoRomaneioPorProduto(1, 1); }},
        {"SelecionaProdutoRomaneioPorID",
         [&] { warehouseData().SelecionaProdutoRomaneioPorID(1, 1, 1); }},
        {"SelecionaProdutoRomaneioPorItemNF",
         [&] { warehouseData().SelecionaProdutoRomaneioPorItemNF(1, 1, 1); }},
        {"ConsProdutoRomaneioPorNF", [&] { warehouseData().ConsProdutoRomaneioPorNF(1, 1); }},
        {"ConsProdutoRomaneioPorProduto",
         [&] { warehouseData().ConsProdutoRomaneioPorProduto(1, 1); }},
        {"ConsProdutoRomaneioPorProdutoTudo",
         [&] { warehouseData().ConsProdutoRomaneioPorProdutoTudo(1, 1); }},
        {"ConsProdutoRomaneioPorEndereco",
         [&] { warehouseData().ConsProdutoRomaneioPorEndereco(1, 0, 0, 0); }},
        {"SelecionaProdutoRomaneioSomaItem",
         [&] { warehouseData().SelecionaProdutoRomaneioSomaItem(1, 1, 1, 1); }},
        {"RelEtiquetaRomaneio", [&] { warehouseData().RelEtiquetaRomaneio(1, 1); }},
        {"RelEtiquetaRomaneioPorNF", [&] { warehouseData().RelEtiquetaRomaneioPorNF(1, 1); }},
        {"RelEtiquetaRomaneioPorLote", [&] { warehouseData().RelEtiquetaRomaneioPorLote(1, 1); }},
        {"RelEtiquetaRomaneioPorVariosRomaneios",
         [&] { warehouseData().RelEtiquetaRomaneioPorVariosRomaneios(1, " and pr.id in (1, 2)"); }},
        {"SelecionaRequisicaoEmpresa", [&] { warehouseData().SelecionaRequisicaoEmpresa(1, 1); }},
        {"ConsultaRequisicaoEmpresa",
         [&] { warehouseData().ConsultaRequisicaoEmpresa(1, "", " order by r.id"); }},
        {"SelecionaRequisicaoData",
         [&] { warehouseData().SelecionaRequisicaoData(1, "", kInicio, kFim, ""); }},
        {"SelecionaCentroCusto", [&] { warehouseData().SelecionaCentroCusto(""); }},
        {"SelecionaRequisicaoItem", [&] { warehouseData().SelecionaRequisicaoItem(1, 1); }},
        {"SelecionaRequisicaoItemPorItem",
         [&] { warehouseData().SelecionaRequisicaoItemPorItem(1, 1, 1); }},
        {"SelecionaRequisicaoItemPorID",
         [&] { warehouseData().SelecionaRequisicaoItemPorID(1, 1); }},
        {"SelecionaRequisicaoItemMontaSQL",
         [&] { warehouseData().SelecionaRequisicaoItemMontaSQL(1, ""); }},
        {"RelRequisicao", [&] { warehouseData().RelRequisicao(1, 1); }},
        {"RelRequisicaoConsolidado", [&] { warehouseData().RelRequisicaoConsolidado(1, 1); }},
        {"RelRequisicaoNaoConsolidado", [&] { warehouseData().RelRequisicaoNaoConsolidado(1, 1); }},
        {"RelRequisicaoTudoNaoConsolidado",
         [&] { warehouseData().RelRequisicaoTudoNaoConsolidado(1); }},
        {"RelRequisicaoPorPeriodo",
         [&] { warehouseData().RelRequisicaoPorPeriodo(1, "A", kInicio, kFim); }},
        {"RelRequisicaoMontaSQL", [&] { warehouseData().RelRequisicaoMontaSQL(1, ""); }},
        {"SelecionaInventarioEmpresa", [&] { stockData().SelecionaInventarioEmpresa(1); }},
        {"SelecionaInventarioItensID", [&] { stockData().SelecionaInventarioItensID(1, 1); }},
        {"SelecionaInventario_ItensPorID", [&] { stockData().SelecionaInventario_ItensPorID(1, 1, 1); }},
        {"SelecionaInventarioItensID_Produto",
         [&] { stockData().SelecionaInventarioItensID_Produto(1, 1, 1); }},
        {"ConsInventarioItensID", [&] { stockData().ConsInventarioItensID(1, 1); }},
        {"SelecionaPedidoItemRelacPorPedido",
         [&] { warehouseData().SelecionaPedidoItemRelacPorPedido(1); }},
        {"SelecionaPedidoItemRelacPorProdutoPedido",
         [&] { warehouseData().SelecionaPedidoItemRelacPorProdutoPedido(1, 1); }},
        {"SelecionaPedidoItemRelacPorID",
         [&] { warehouseData().SelecionaPedidoItemRelacPorID(1); }},
        {"ConsultaPedidoItemRelacPorPedido",
         [&] { warehouseData().ConsultaPedidoItemRelacPorPedido(1, ""); }},
        {"ConsultaPedidoItemRelac", [&] { warehouseData().ConsultaPedidoItemRelac(""); }},
    };
    for (const auto &[name, run] : selectors) {
        // Texts pile up in messages across calls. Without this clear, one failing selector would
        // make the entries after it fail too, under the wrong names.
        messages->clear();
        try {
            run();
        } catch (const std::exception &e) {
            // ADD_FAILURE records the failure without ending the test, so one run lists all the
            // broken selectors. Only exceptions derived from std::exception are caught here;
            // another type would leave the loop and end the test.
            ADD_FAILURE() << name << " raised: " << e.what();
            // The entry has already failed, so its messages are not checked as well, which would
            // report the same call twice.
            continue;
        }
        // This catches the second way to fail: a selector that handles its SQL error itself
        // returns normally and leaves only a text behind. The texts are joined into the failure
        // output so that the database's complaint can be read there.
        EXPECT_TRUE(messages->texts().isEmpty())
            << name << ": " << messages->texts().join("\n").toStdString();
    }
}

// A false result has two meanings, and this test pins both. After an SQL error the dataset is
// closed and one text is reported; after a valid query without rows the dataset is open and
// nothing is reported. Code that needs to tell them apart has to look at active(), not just at the
// result.
TEST_F(SecondModuleSelectors, ABrokenComplementIsReportedUnderTheTitleAndTheNextCallWorks)
{
    EXPECT_FALSE(salesData().Consulta_Promocao(" and nao_existe = 1", ""));
    // This is an ASSERT because the next line reads element 0, which must not happen on an empty
    // list.
    ASSERT_EQ(messages->texts().size(), 1);
    // Only the title and the line break are fixed. The text after them is left unchecked, so its
    // wording may vary without breaking the test.
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Consulta Promoções\":\n"));
    EXPECT_FALSE(salesData().cdsConsulta_Promocao->active());
    messages->clear();
    // The same call without the broken condition shows that the earlier error leaves no lasting
    // state: the dataset opens again. The result is still false because no promotion has been
    // inserted.
    EXPECT_FALSE(salesData().Consulta_Promocao("", ""));
    EXPECT_TRUE(salesData().cdsConsulta_Promocao->active());
    EXPECT_TRUE(messages->texts().isEmpty());
    // A list that is not a list of ids never reaches the database.
    EXPECT_FALSE(salesData().Consulta_Conflitos_Promocao_Item(1, "1) or (1=1", "1", ""));
    // The list was empty just before the call, so this one text comes from the refused list. The
    // refusal uses the same "Erro SQL" title form as a real SQL error, and the method answers
    // false in both cases.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(
        messages->texts()[0].startsWith("Erro SQL \"Consulta Conflitos Promoções e Itens\":\n"));
}

// --- regions, promotions and quotes
// ----------------------------------------------------------------

TEST_F(SecondModuleSelectors, ARegionsCitiesComeAsAListAndACityBelongsToOneRegion)
{
    // Company 2 is given no regions, so lookups made for it must find nothing even when the region
    // or city id exists in company 1.
    aCompany(2);
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (1, 1, 1, 'NORTE')");
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (2, 1, 1, 'SUL')");
    // All three cities go to region 1 (NORTE), while region 2 (SUL) stays empty. That gives the
    // list lookup one filled and one empty region of the same seller.
    for (int cidade : {7, 12, 31})
        db().execute("insert into VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, "
                     "ID_MUNICIPIO) values (1, 1, 1, :pa0)",
                     {cidade});
    // The ids come back as one comma-separated text without spaces. When nothing matches, the
    // result is "0" and not an empty string: region 2 has no cities, and region 1 does not exist
    // for company 2. Callers must not take "0" for a real city.
    EXPECT_EQ(customersData().RetornaIDCidadesRegiao(1, 1), "7,12,31");
    EXPECT_EQ(customersData().RetornaIDCidadesRegiao(2, 1), "0");
    EXPECT_EQ(customersData().RetornaIDCidadesRegiao(1, 2), "0");

    // Any region of the company counts, the one being edited too; another company's does not.
    EXPECT_FALSE(customersData().CidadeJaCadastradaOutraRegiao(12, 2));
    // City 13 is in no region, so the answer is false. Like the call before it, it must stay
    // silent, which the next line checks.
    EXPECT_FALSE(customersData().CidadeJaCadastradaOutraRegiao(13, 1));
    EXPECT_TRUE(messages->texts().isEmpty());
    // True means that the city is taken and that the user has been told. The method shows the
    // message itself, naming the region found, so a caller has only to stop saving.
    EXPECT_TRUE(customersData().CidadeJaCadastradaOutraRegiao(12, 1));
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nA Cidade ja existe para outra Região :\n(NORTE)\n"
                          "A Cidade não será salva!"});

    // The later comparison covers the whole list, so the city message has to go first. It also
    // proves that the RegiaoComVendas call made before the sale adds no text.
    messages->clear();
    EXPECT_FALSE(customersData().RegiaoComVendas(1));
    // The region is tied to sales through its seller. Both regions belong to seller 1, so this
    // single sale is enough to turn the answer for region 1 from false to true.
    aSale(5, QDate(2024, 3, 1), 10, 0, 10); // sold by seller 1
    EXPECT_TRUE(customersData().RegiaoComVendas(1));
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nA Região ja possui vendas cadastradas :\n(NORTE)\n"
                          "A Regão não será excluida!"});

    // City 31 of the region passes from seller 1 to seller 2. The count of exactly 1 shows that
    // the update is narrowed to that city: cities 7 and 12, in the same region, keep seller 1.
    ASSERT_TRUE(customersData().AlterarCidadesRegiaoVendedor(1, 1, 1, 31, 2));
    EXPECT_EQ(count("VENDEDOR_REGIAO_MUNICIPIO", "ID_VENDEDOR = 2"), 1);
}

namespace {

// Fixture for the promotion tests: two companies, two products with a known last stock entry, and
// a helper that writes a complete promotion. A promotion is spread over four tables, and the
// helper puts one row in each, so every promotion made here has one product, one company and one
// payment-form group.
class Promotions : public ModuleRowsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already write rows through
        // the fixture's database.
        ModuleRowsTest::SetUp();
        aCompany(2);
        // Payment-form groups 1 and 2 come with a new database.
        camisa = aProduct("1001");
        calca = aProduct("1002");
        // There is no where clause, so both products get the same last entry, 10 February 2024.
        // The conflict test depends on this date: the default entry window, 1 January to 31
        // December, holds it, and a window of 1 to 31 March does not.
        db().execute("update PRODUTO set DT_ULTIMA_ENTRADA = '2024-02-10'");
    }
    // A promotion of the product in the company, for the payment-form group, between two
    // moments, with a stock-entry window.
    void aPromotion(int id, int produto, int empresa, int grupo, const QDateTime &inicio,
                    const QDateTime &fim, double taxa,
                    const QDate &entradaInicio = QDate(2024, 1, 1),
                    const QDate &entradaFim = QDate(2024, 12, 31))
    {
        // The 'V' and 'D' stored here are what Verificar_Promocao_Venda must hand back in tipo and
        // tratar, so changing them means changing those expectations. Brand, sector, subsector and
        // season are 0, which leaves the product as the one thing selected.
        db().execute("insert into PROMOCAO (ID, NOME_PROMOCAO, PRECO_FIXO, ID_PRODUTO, "
                     "ID_PRODUTO_MARCA, ID_PRODUTO_SETOR, ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, "
                     "DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, DT_FIM_PROMO, "
                     "TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, DATA_ALT) values (:pa0, :pa1, 'N', "
                     ":pa2, 0, 0, 0, 0, :pa3, :pa4, :pa5, :pa6, 'V', 'D', current_timestamp)",
                     {id, QStringLiteral("PROMO %1").arg(id), produto, entradaInicio, entradaFim,
                      inicio, fim});
        db().execute("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) values (:pa0, :pa1)",
                     {id, produto});
        db().execute("insert into PROMOCAO_EMPRESA (ID_PROMOCAO, ID_EMPRESA) values (:pa0, :pa1)",
                     {id, empresa});
        // The rate is stored per payment-form group and not on the promotion itself. A sale paid
        // through a group without a row here therefore gets no promotion, as the case with group 2
        // shows.
        db().execute("insert into PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, "
                     "VALOR_TAXA_PROMO, DATA_ALT) values (:pa0, :pa1, :pa2, current_timestamp)",
                     {id, grupo, taxa});
    }
    // The ids are given out by aProduct during SetUp, so tests must use these members and not
    // assume fixed numbers.
    int camisa = 0, calca = 0;
};

} // namespace

// The promotion runs from 08:00 to 18:00 on one day. At 18:00 it still applies and at 18:01 it
// does not, so the end is compared as included; 07:59 is too early. The last three cases stay at
// noon and change one key at a time, so that a failure points to that key.
TEST_F(Promotions, APromotionAppliesFromItsStartToItsEndIncluded)
{
    const QDate hoje(2024, 3, 15);
    aPromotion(1, camisa, 1, 1, QDateTime(hoje, QTime(8, 0)), QDateTime(hoje, QTime(18, 0)), 9.9);
    struct Case
    {
        QTime hora;
        int empresa;
        // This is a switch and not an id: 0 stands for camisa, the product in the promotion, and 1
        // for calca, which has none.
        int produto;
        int grupo;
        bool aplica;
    };
    const Case cases[] = {
        {QTime(17, 59), 1, 0, 1, true}, {QTime(18, 0), 1, 0, 1, true},
        {QTime(18, 1), 1, 0, 1, false}, {QTime(7, 59), 1, 0, 1, false},
        {QTime(12, 0), 2, 0, 1, false}, // another company
        {QTime(12, 0), 1, 0, 2, false}, // another payment-form group
        {QTime(12, 0), 1, 1, 1, false}, // another product
    };
    for (const Case &c : cases) {
        // Verificar_Promocao_Venda takes no time argument; the moment comes from the data module's
        // clock. It has to be set before each call, or the case would be judged at the previous
        // case's hour.
        DMClient2->setClock(QDateTime(hoje, c.hora));
        // The outputs start with values that no case expects. A refused promotion must therefore
        // overwrite them with 0 and empty texts; if the method left them alone, -1 and "x" would
        // show up below.
        double taxa = -1;
        QString tipo = "x", tratar = "x";
        const bool aplica = salesData().Verificar_Promocao_Venda(
            c.empresa, c.produto ? calca : camisa, c.grupo, taxa, tipo, tratar);
        EXPECT_EQ(aplica, c.aplica) << c.hora.toString().toStdString() << " " << c.empresa;
        // At 18:00 the outputs are 9.9, "V" and "D"; at 18:01 they are 0, "" and "". The caller
        // can thus read them without keeping values from an earlier sale item.
        EXPECT_DOUBLE_EQ(taxa, c.aplica ? 9.9 : 0);
        EXPECT_EQ(tipo, c.aplica ? "V" : "");
        EXPECT_EQ(tratar, c.aplica ? "D" : "");
    }
    // The barcode lookup answers with the long description, so it is given a known value first.
    // Product 1002 exists but is in no promotion, and its answer is an empty text with no message.
    db().execute("update PRODUTO set DESCRICAOLONGA = 'CAMISA LISA' where ID = :pa0", {camisa});
    EXPECT_EQ(salesData().Verifica_Item_Promocao_Barra("1001", 1), "CAMISA LISA");
    EXPECT_EQ(salesData().Verifica_Item_Promocao_Barra("1002", 1), "");
    EXPECT_EQ(salesData().Consulta_Promocao_Item_Count(1), 1);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(Promotions, AConflictNeedsTheProductsLastEntryInsideTheOtherWindow)
{
    // All three promotions share this period, product, company and group. Only the stock-entry
    // window differs between them, so it alone decides which ones collide.
    const QDateTime inicio(QDate(2024, 3, 1), QTime(0, 0));
    const QDateTime fim(QDate(2024, 3, 31), QTime(23, 59));
    aPromotion(1, camisa, 1, 1, inicio, fim, 5);
    // The other promotion's stock-entry window misses the last entry (10/02).
    aPromotion(2, camisa, 1, 1, inicio, fim, 7, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Promotion 1 has a window that holds 10 February and would match its own search. A false
    // result therefore also shows that the promotion being checked is left out.
    EXPECT_FALSE(salesData().Consulta_Conflitos_Promocao_Item(1, "1", "1", ""));
    EXPECT_FALSE(salesData().Consulta_Conflitos_Promocao_ItemSDS(1, "1", "1", ""));
    // One whose window holds it collides, in the same group and company only.
    aPromotion(3, camisa, 1, 1, inicio, fim, 8);
    ASSERT_TRUE(salesData().Consulta_Conflitos_Promocao_Item(1, "1", "1", ""));
    // Of the three promotions only number 3 is listed: 1 is the one being checked, and 2 has an
    // entry window starting on 1 March, after the last entry of 10 February.
    EXPECT_EQ(salesData().cdsConsulta_Conflitos_Promocao->recordCount(), 1);
    EXPECT_EQ(salesData().cdsConsulta_Conflitos_Promocao->fieldByName("ID")->asInteger(), 3);
    EXPECT_TRUE(salesData().Consulta_Conflitos_Promocao_ItemSDS(1, "1", "1", ""));
    // Here and on the next line one of the two id lists is changed to 2, which none of the
    // promotions use. Both lists have to match for a conflict, so either change alone removes it.
    EXPECT_FALSE(salesData().Consulta_Conflitos_Promocao_Item(1, "1", "2", ""));
    EXPECT_FALSE(salesData().Consulta_Conflitos_Promocao_Item(1, "2", "1", ""));
    EXPECT_TRUE(messages->texts().isEmpty());

    // The products a promotion may take: those stocked in the login company.
    aStockRow(camisa, 1, 3);
    // The return value and the dataset count different things. The result is 1, for camisa with
    // its stock row, while the shared dataset holds both products. Code that wants the number of
    // stocked products must use the result and not recordCount().
    EXPECT_EQ(salesData().Produtos_Inserir_Promocao_Item(""), 1);
    EXPECT_EQ(DMClient2->sds_Exec_2Camadas->recordCount(), 2); // the list of every product
}

TEST_F(SecondModuleSelectors, QuotePaymentsSumOverThePeriodOrOverEveryDate)
{
    aPaymentType(1, "DINHEIRO");
    aPaymentType(2, "CARTAO");
    aCustomerRow(1);
    auto aQuote = [this](int id, const QDate &data) {
        db().execute(
            "insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
            "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA) values (:pa0, 1, 1, 1, 1, "
            "1, '5.102', 0, 0, :pa1, '10:00:00')",
            {id, data});
    };
    aQuote(1, QDate(2024, 3, 10));
    aQuote(2, QDate(2024, 5, 10));
    // The arguments are payment id, quote, payment type and value. Quote 1, in March, gets 10 in
    // DINHEIRO and 20 in CARTAO; quote 2, in May, gets 40 in DINHEIRO.
    aQuotePayment(1, 1, 1, 10);
    aQuotePayment(2, 1, 2, 20);
    aQuotePayment(3, 2, 1, 40);
    // Reads the result from the dataset shared through DMClient2, so it must be called straight
    // after the selector, before another call refills that dataset. The map makes the comparison
    // independent of row order, but a repeated description would overwrite the earlier sum and not
    // add to it.
    auto somas = [this]() {
        QMap<QString, double> out;
        ClientDataSet *ds = DMClient2->sds_Exec_2Camadas;
        for (ds->first(); !ds->eof(); ds->next())
            out[ds->fieldByName("DESCRICAO")->asString()] =
                ds->fieldByName("VALORPAGTO")->asFloat();
        return out;
    };
    ASSERT_TRUE(salesData().SelecionaOrcamentoPagamentosPeriodo(kInicio, kFim, "", true));
    EXPECT_EQ(somas(), (QMap<QString, double>{{"CARTAO", 20}, {"DINHEIRO", 10}}));
    // With the last argument false the dates are still passed but no longer filter. The May
    // payment joins in, so DINHEIRO becomes 10 + 40 = 50 while CARTAO stays at 20.
    ASSERT_TRUE(salesData().SelecionaOrcamentoPagamentosPeriodo(kInicio, kFim, "", false));
    EXPECT_EQ(somas(), (QMap<QString, double>{{"CARTAO", 20}, {"DINHEIRO", 50}}));
    // The complement still applies when the dates are off. Quote 2 lies outside March, so its 40
    // can appear only if the period is really ignored.
    ASSERT_TRUE(
        salesData().SelecionaOrcamentoPagamentosPeriodo(kInicio, kFim, " and ORC.ID = 2", false));
    EXPECT_EQ(somas(), (QMap<QString, double>{{"DINHEIRO", 40}}));
    // Quote 1 has payments but no items, and the highest item number of an empty quote is 0.
    EXPECT_EQ(salesData().SelecionaOrcamentoItemMax(1), 0);
}

TEST_F(SecondModuleSelectors, ACustomersPaymentsCountOnceWhateverTheRegionsOfTheSeller)
{
    aPaymentType(1, "DINHEIRO");
    aSale(5, QDate(2024, 3, 1), 30, 0, 30); // customer 1, seller 1
    aSalePayment(1, 5, 1, 30);
    // Only customers whose seller has a region are analysed.
    EXPECT_FALSE(salesData().SelecionarCupom_AnaliseClientePagto(""));
    // The open dataset shows that the false above means no rows and not a failed query: the
    // payment exists, but seller 1 has no region yet.
    EXPECT_TRUE(salesData().cdsCupomAnaliseCliente->active());
    EXPECT_EQ(salesData().cdsCupomAnaliseCliente->recordCount(), 0);
    // Two regions for the same seller are the hard case. Simply joining sales to regions would
    // give the one payment two rows and raise its total from 30 to 60.
    for (int regiao : {1, 2})
        db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (:pa0, 1, 1, :pa1)",
                     {regiao, QStringLiteral("REGIAO %1").arg(regiao)});
    ASSERT_TRUE(salesData().SelecionarCupom_AnaliseClientePagto(""));
    EXPECT_EQ(salesData().cdsCupomAnaliseCliente->recordCount(), 1);
    EXPECT_DOUBLE_EQ(salesData().cdsCupomAnaliseCliente->fieldByName("VALORPAGTO")->asFloat(), 30);
    // The complement can filter on the region through the alias vr. Narrowing to region 2 keeps
    // the full 30, since the payment is not divided between the seller's regions.
    ASSERT_TRUE(salesData().SelecionarCupom_AnaliseClientePagto(" and vr.id = 2"));
    EXPECT_DOUBLE_EQ(salesData().cdsCupomAnaliseCliente->fieldByName("VALORPAGTO")->asFloat(), 30);
    // The summary by payment goes to a dataset of its own, cdsCupom_ResumoPagto, and must also
    // give 30 while both regions exist.
    ASSERT_TRUE(salesData().SelecionarCupom_ResumoPagto(""));
    EXPECT_DOUBLE_EQ(salesData().cdsCupom_ResumoPagto->fieldByName("VALORPAGTO")->asFloat(), 30);
}
