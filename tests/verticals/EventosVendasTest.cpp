// The events module's sales side: the contracts report the registries' tabs show, the sale
// lines with their totals, and the deletes of one line and of the sale's cheques.
#include "EventosFixture.h"

#include <tuple>

namespace {

// Sale 5 of customer 1 ("ANA FESTEIRA") on 10/05/2024 with two lines of product 900, payment
// form 1 "A VISTA", theme 1 and package 1.
class EventosVendas : public EventosTest
{
protected:
    // The base SetUp comes first because it supplies the customer, seller, user, hall and event
    // type that the sale names, and creates the modules the tests use.
    void SetUp() override
    {
        EventosTest::SetUp();
        DMClient->idEmpresa_DM = 1;
        // Deletes are audited only with SALVAR_LOG set to 'S'. Without this row the tests that
        // count entries in LOG would have nothing to find.
        db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                     "values (1, 1, 'S') matching (ID)");
        // The settings may already have been loaded before the row was written. Closing the
        // dataset makes the next use read them again.
        DMClient->cdsConfiguracoesGerais->close();
        db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, "
                     "TIPONOTA, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (1, 1, 'A VISTA', 1, "
                     "'N', current_timestamp, 'N', 0)");
        db().execute("insert into EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) values (1, 1, 'PIRATAS')");
        // The stored total agrees with its parts: 3 × 120 + 50 × 40 + 20 × 25 = 2860. The package
        // test compares the calculated subtotal with the same sum.
        db().execute("insert into EVENTOS_PACOTES (ID, ID_EMPRESA, DESCRICAO, QTD_CONVIDADO_ADULTO, "
                     "QTD_CONVIDADO_CRIANCA, QTD_GARCAO, CUSTO_GARCAO, CUSTO_ADULTO, CUSTO_CRIANCA, "
                     "CUSTO_TOTAL) values (1, 1, 'OURO', 50, 20, 3, 120, 40, 25, 2860)");
        // The product and the rows it refers to.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
        db().execute("update or insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                     "SUBSETOR_MARGEM_PARA_VENDA) values (1, 1, 'GERAL', 0)");
        db().execute("insert into FISCO_IBPT (ID, EX, TABELA, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, "
                     "ESTADUAL, MUNICIPAL, VERSAO) values (1, 0, 0, 13.45, 20, 18, 0, '24.1.A')");
        db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) "
                     "values (1, '9505.90.00', 'ARTIGOS DE FESTA', 1)");
        db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
        db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA')");
        // The product comes last because its row names the sector, subsector, NCM entry, brand and
        // ICMS rate inserted above; the NCM entry in turn needs the IBPT row before it.
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) values "
                     "(900, '7890000000900', 'BALAO', 'BALAO', 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', "
                     "'N', 10, 59)");
        aSale(5, QDate(2024, 5, 10), 1000, 10, 0);
        // Quantity 3, returned 1, price 10: with an increase of 5 and without a discount the
        // line is 25; with a discount of 4 the discount is taken and the increase left out.
        aLine(1, 5, 3, 1, 10, 0, 5, 8);
        aLine(2, 5, 3, 1, 10, 4, 5, 8);
    }

    // Some arguments land where their names do not suggest: liquido fills both the gross and the
    // net total, and custo fills TOTALTROCA. The cost figures in the reports come from the sale's
    // lines and from the fixed guest and waiter values. The discounts, 20 on the sale and 5 on its
    // items, are the same for each sale made here.
    void aSale(int id, const QDate &dia, double liquido, double comissao, double custo,
               int cliente = 1, const char *validado = "S")
    {
        db().execute("insert into EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, "
                     "ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, ID_AGENDAMENTO, ID_USUARIO, "
                     "ID_ICMS, ID_CFOP, ID_VENDEDOR, ID_FORMAPAGAMENTO, DATA_EVENTO, DATA, HORA, "
                     "QTD_CONVIDADO_ADULTO, QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, "
                     "VALOR_PESSOA_ADICIONAL, QTD_GARCAO, CUSTO_GARCAO, CUSTO_DO_PACOTE, "
                     "CUSTO_CONVIDADO_ADULTO, CUSTO_CONVIDADO_CRIANCA, STATUS_VENDA, VALIDADO, "
                     "TOTALBRUTO, TOTALLIQUIDO, DESCONTO, DESCONTO_NO_ITEM, COMISSAO, TOTALTROCA) "
                     "values (:pa0, 1, 1, :pa5, 1, 1, 1, 1, 7, 1, '5.102', 1, 1, :pa1, :pa1, '10:00', "
                     "50, 20, 4, 30, 3, 120, 'S', 40, 25, 'F', :pa6, :pa2, :pa2, 20, 5, :pa3, :pa4)",
                     {id, dia, liquido, comissao, custo, cliente, validado});
    }

    void aLine(int id, int venda, int quantidade, int retorno, double preco, double desconto,
               double acrescimo, double custo)
    {
        db().execute("insert into EVENTOS_VENDAS_ITEM (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, "
                     "ID_PRODUTO, QUANTIDADE, QUANTIDADE_RETORNO, PRECO, PRECOCUSTO, VALORDESCONTO, "
                     "VALORACRESCIMO) values (:pa0, :pa1, 1, 900, :pa2, :pa3, :pa4, :pa7, :pa5, :pa6)",
                     {id, venda, quantidade, retorno, preco, desconto, acrescimo, custo});
    }

    // The document is noted just as a number in numNota, with nothing to say what kind of document
    // it is. The last test turns on this.
    void aCheque(int id, int cliente, int numNota)
    {
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                     "CORRENTISTA, CPF, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, PF_PJ, ID_VENDEDOR, "
                     "NUM_NOTA) values (:pa0, 1, 0, :pa1, 7, 'ANA', '111.111.111-11', 77, "
                     "'2024-05-10', '2024-06-10', 250, 'F', 1, :pa2)",
                     {id, cliente, numNota});
    }

    // Works on the dataset's current row; position it before calling.
    static double num(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
    }
};

TEST_F(EventosVendas, TheContractsTabShowsTheSalesWithTheirFigures)
{
    // A sale of the same number in another period and one of another customer.
    aSale(6, QDate(2024, 7, 1), 500, 0, 0, 1, "N");
    // The report is reached through a replaceable function, not by calling the module directly. An
    // ASSERT is needed because the next statement calls it.
    ASSERT_TRUE(ModulosVerticais::fontes().eventosVendas);
    ClientDataSet *ds = ModulosVerticais::fontes().eventosVendas(
        "EV.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31),
        " and EV.ID_EMPRESA=1 and EV.ID_CLIENTE=1", true);
    // The source returns the module's own dataset and not a copy, so ds also shows the result of
    // the later direct calls to RelEventos_Vendas.
    ASSERT_EQ(ds, DM_Eventos_Client->cdsEVENTOS_VENDAS_Rel);
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(text(ds, "NOMEDIZIMISTA"), "ANA FESTEIRA");
    EXPECT_EQ(text(ds, "FORMAPAGAMENTO"), "A VISTA");
    // The text follows VALIDADO and not STATUS_VENDA: both sales are stored with status 'F', yet
    // sale 6, with VALIDADO "N", reads "Não" below.
    EXPECT_EQ(text(ds, "xFechado"), "Sim");
    // The commission is 10 percent of 1000. The discount beneath adds the sale's own 20 and the 5
    // given on its items.
    EXPECT_DOUBLE_EQ(num(ds, "xCalculoComissao"), 100);
    EXPECT_DOUBLE_EQ(num(ds, "xDesconto"), 25);
    // Cost of the lines: 2 × 3 × 8 = 48; six pieces.
    EXPECT_DOUBLE_EQ(num(ds, "xTotalCusto"), 48);
    // The returned pieces are not taken off here: each line counts its full quantity of 3, as the
    // cost does. Net of returns there would be 4 pieces.
    EXPECT_DOUBLE_EQ(num(ds, "xQuantidadePecas"), 6);
    // The markup over cost in percent: 1000 is about 20.83 times 48, so the margin is about
    // 1983.33.
    EXPECT_DOUBLE_EQ(num(ds, "xMargemVendidaCupom"), 1000.0 / 48 * 100 - 100);
    EXPECT_EQ(ds->fieldByName("xCalculoComissao")->displayLabel(), "Calculo Comissão");

    // Without the period both dates are ignored; a sale without lines has no margin.
    ASSERT_TRUE(DM_Eventos_Client->RelEventos_Vendas("", QDate(2000, 1, 1), QDate(2000, 1, 1),
                                                     " and EV.ID = 6", false));
    EXPECT_EQ(text(ds, "xFechado"), "Não");
    // Without lines the cost is 0 and the margin formula would divide by it; the report gives 0
    // instead.
    EXPECT_DOUBLE_EQ(num(ds, "xMargemVendidaCupom"), 0);

    // A date column outside the fixed list is refused, not run.
    EXPECT_FALSE(DM_Eventos_Client->RelEventos_Vendas("EV.DATA or 1=1", QDate(2024, 5, 1),
                                                      QDate(2024, 5, 31), "", true));
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().startsWith("Erro SQL \"Relatório Eventos Vendas 2\":"));
    // The dataset still held sale 6 from the call before. It must be closed on a refusal, or the
    // caller would go on showing the old rows as if they answered the new request.
    EXPECT_FALSE(ds->active());
}

TEST_F(EventosVendas, PeriodSumsPaymentsByTypeAndTheListBySellerRegion)
{
    // Sale 6 falls within May. Sale 7, dated 1 June, is one day past the end, and its 999 would
    // stand out in the sums.
    aSale(6, QDate(2024, 5, 20), 300, 0, 0);
    aSale(7, QDate(2024, 6, 1), 999, 0, 0);
    db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 1, 1, 'S')");
    // The tuple holds the payment id, the sale and the value. Payment ids restart with each sale,
    // so id 1 occurs for sale 5 and again for sale 6. The values add up to each sale's net total:
    // 600 + 400 = 1000, and 300.
    for (auto [id, venda, valor] : {std::tuple{1, 5, 600.0}, {2, 5, 400.0}, {1, 6, 300.0}})
        db().execute("insert into EVENTOS_VENDAS_PAGAMENTO (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, "
                     "ID_TIPOPAGAMENTO, VALOR, DATA) values (:pa0, :pa1, 1, 1, :pa2, '2024-05-10')",
                     {id, venda, valor});
    // Both sums below arrive in this one scratch dataset, so each result has to be checked before
    // the next call replaces it.
    ClientDataSet *somas = DM_Eventos_Client->sds_Con_2Camadas;

    ASSERT_TRUE(DM_Eventos_Client->SomatorioPeriodoEventos_Vendas(
        QDate(2024, 5, 1), QDate(2024, 5, 31), " and EV.ID_EMPRESA = :pa2", {1}));
    EXPECT_DOUBLE_EQ(somas->fieldByName("TOTALLIQUIDO")->asFloat(), 1300);

    ASSERT_TRUE(DM_Eventos_Client->SelecionaEventos_VendasPagamentosPeriodo(
        QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    // Three payments from two sales become one row because they share payment type 1.
    EXPECT_EQ(somas->recordCount(), 1);
    EXPECT_DOUBLE_EQ(somas->fieldByName("VALORPAGTO")->asFloat(), 1300);

    // A seller of two regions lists each sale once.
    for (int regiao : {1, 2})
        db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (:pa0, 1, 1, 'REGIAO')",
                     {regiao});
    ASSERT_TRUE(DM_Eventos_Client->RelEventos_VendasRelatorio(
        "EV.DATA", QDate(2024, 5, 1), QDate(2024, 5, 31), "", " Order By EV.ID"));
    // Joining the seller's regions directly would repeat both sales for each region and give 4
    // rows.
    EXPECT_EQ(DM_Eventos_Client->cdsEVENTOS_VENDAS_Rel->recordCount(), 2);
}

TEST_F(EventosVendas, SaleLinesKeepWhatWasNotReturned)
{
    ASSERT_TRUE(DM_Eventos_Client->SelecionaEventos_VendasItem(5));
    ClientDataSet *itens = DM_Eventos_Client->cdsEVENTOS_VENDAS_ITEM_Rel;
    ASSERT_EQ(itens->recordCount(), 2);
    const double esperado[] = {25, 16};
    for (int linha = 0; linha < 2; ++linha) {
        SCOPED_TRACE(linha);
        ASSERT_TRUE(itens->locate("ID", linha + 1));
        EXPECT_DOUBLE_EQ(num(itens, "xQtdSaldo"), 2);
        EXPECT_DOUBLE_EQ(num(itens, "xSubTotal"), esperado[linha]);
        EXPECT_EQ(text(itens, "DESCRICAOECF"), "BALAO");
    }
    EXPECT_EQ(DM_Eventos_Client->SelecionaEventos_VendasItemMax(5), 2);
    // A sale without lines yields 0, not an error.
    EXPECT_EQ(DM_Eventos_Client->SelecionaEventos_VendasItemMax(99), 0);

    // The lines report: one row per line, the sale's cost subtotals beside it.
    ASSERT_TRUE(DM_Eventos_Client->RelEventos_Vendas_Itens("EV.DATA", QDate(2024, 5, 10),
                                                           QDate(2024, 5, 10), "", true));
    ClientDataSet *rel = DM_Eventos_Client->cdsRelEventos_Venda_Item;
    ASSERT_EQ(rel->recordCount(), 2);
    // The query returns two columns called ID: the sale's keeps the name and the line's becomes
    // ID_1. Swapping them in the query would swap what callers read.
    EXPECT_EQ(rel->fieldByName("ID")->asInteger(), 5);
    EXPECT_EQ(rel->fieldByName("ID_1")->asInteger(), 1);
    EXPECT_EQ(text(rel, "TEMA_DO_EVENTO"), "PIRATAS");
    EXPECT_EQ(text(rel, "PACOTE_DO_EVENTO"), "OURO");
    EXPECT_DOUBLE_EQ(num(rel, "xSubTotal"), 25);
    // 50 × 40 + 20 × 25 + 3 × 120 + 4 × 30.
    EXPECT_DOUBLE_EQ(num(rel, "xSubTotal_CustoGeral"), 2000 + 500 + 360 + 120);
    // The adults, the children and the additional persons: 50 + 20 + 4. The 3 waiters add to the
    // cost but are not guests.
    EXPECT_EQ(rel->fieldByName("xQtd_Total_Convidados")->asInteger(), 74);

    // The package registry's subtotals.
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Eventos_Pacotes_CRUD(" and ID_EMPRESA = :pa0", "", {1}));
    EXPECT_DOUBLE_EQ(num(DM_Eventos_Client->cdsEventos_Pacotes, "xSubTotalCalculado"),
                     360 + 2000 + 500);
}

TEST_F(EventosVendas, DeletingALineTouchesOnlyThatSalesLine)
{
    // Line 1 of another sale.
    aSale(6, QDate(2024, 5, 11), 100, 0, 0);
    // It has the same line number as one in sale 5. A delete that looked at the line number alone
    // would remove this one too.
    aLine(1, 6, 1, 0, 10, 0, 0, 5);
    EXPECT_FALSE(DM_Eventos_Client->ExcluirRegEventos_VendasItem(3, 5, 7));
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 0);

    EXPECT_TRUE(DM_Eventos_Client->ExcluirRegEventos_VendasItem(1, 5, 7));
    EXPECT_EQ(count("EVENTOS_VENDAS_ITEM", "ID_EVENTOS_VENDAS = 5"), 1);
    EXPECT_EQ(count("EVENTOS_VENDAS_ITEM", "ID_EVENTOS_VENDAS = 6 and ID = 1"), 1);
    // The entry keeps the values the line had, so they must be read before the row is deleted. The
    // line of sale 6 would show ID_EVENTOS_VENDAS=6 and QUANTIDADE=1.
    EXPECT_EQ(scalar("select CAMPOS from LOG where ACAO = 'D' and TABELA = 'Eventos Vendas Item'")
                  .toString(),
              "ID=1 | ID_EVENTOS_VENDAS=5 | ID_PRODUTO=900 | QUANTIDADE=3 | PRECO=10");
}

TEST_F(EventosVendas, OnlyTheSalesOwnChequesGo)
{
    // A second customer is needed to tell the cheques apart: cheques 31 and 32 both carry number 5
    // and differ in their customer.
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                 "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                 "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                 "values (2, 1, 1, 'OUTRO', -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)");
    aCheque(31, 1, 5);
    aCheque(32, 2, 5); // another document's cheque with the same number
    // The cheque's number must match the sale and its customer must be the sale's customer, 1;
    // that is why cheque 32 stays.
    EXPECT_TRUE(DM_Eventos_Client->ExcluirRegEventos_VendasCheques(5, 7));
    EXPECT_EQ(count("CHEQUE_EXTERNO", "ID = 31"), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO", "ID = 32"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Cheques Externos'"), 1);
    // The blank before some of the equals signs is part of the stored text, so the comparison has
    // to keep it.
    EXPECT_TRUE(scalar("select CAMPOS from LOG where ACAO = 'D'")
                    .toString()
                    .startsWith("ID=31 | NUM_NOTA =5 | ID_EMPRESA =1 | ID_BANCO =0"));

    // The same customer's counter sale 5 and its cheque: a cheque says nothing of its
    // document, so one that sale may own stays, and nothing is deleted or audited.
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA) values (5, 1, 1, "
                 "1, 1, 1, '5.102', 0, 0, '2024-05-10', '10:00:00')");
    aCheque(33, 1, 5);
    // The call that succeeded before is now refused, because a counter sale with the same number
    // and customer exists. The count of 1 below is still the entry for cheque 31.
    EXPECT_FALSE(DM_Eventos_Client->ExcluirRegEventos_VendasCheques(5, 7));
    EXPECT_EQ(count("CHEQUE_EXTERNO", "ID = 33"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 1);
}

} // namespace
