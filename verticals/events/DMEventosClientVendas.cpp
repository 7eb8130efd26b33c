// The events module's packages and event sales: their datasets, selections, the sales reports
// and their calculated fields.
#include "verticals/events/DMEventosClient.h"

#include "data/CalcFields.h"
#include "platform/data/ClientDataSet.h"
#include "verticals/events/EventosParams.h"

namespace {

using namespace DeclShorthands;

// The sale's columns after its key, as the table holds them.
#define VENDA_COLUNAS                                                                              \
    "ID_EMPRESA integer req; ID_TEMA integer req; ID_CLIENTE integer req;"                         \
    "ID_LOCAL_SALAO integer req; ID_TIPO_EVENTO integer req; ID_PACOTES integer req;"              \
    "ID_AGENDAMENTO integer req; ID_USUARIO integer req; ID_ICMS integer req;"                     \
    "ID_CFOP string(8) req; ID_VENDEDOR integer req; ID_FORMAPAGAMENTO integer req;"               \
    "ID_TRANSPORTADORA integer; DATA_EVENTO date; DATA date req; HORA time req;"                   \
    "HORARIO_INICIO time; HORARIO_FIM time; DATA_ALT timestamp;"                                   \
    "QTD_CONVIDADO_ADULTO integer req; QTD_CONVIDADO_CRIANCA integer req;"                         \
    "QTD_PESSOAS_ADICIONAL integer req; VALOR_PESSOA_ADICIONAL decimal(15,2);"                     \
    "QTD_GARCAO integer; CUSTO_GARCAO decimal(15,2) req; CUSTO_DO_PACOTE char(1) req;"             \
    "CUSTO_CONVIDADO_ADULTO decimal(15,2); CUSTO_CONVIDADO_CRIANCA decimal(15,2);"                 \
    "STATUS_VENDA char(1) req; VALIDADO char(1); TOTALBRUTO decimal(15,2);"                        \
    "TAXAACRESCIMO decimal(15,2); TAXADESCONTO decimal(15,2); TOTALLIQUIDO decimal(15,2);"         \
    "DESCONTO decimal(15,2); ACRESCIMO decimal(15,2); DESCONTO_NO_ITEM decimal(15,2);"             \
    "ACRESCIMO_NO_ITEM decimal(15,2); VALORFINAL decimal(15,2); VALORRECEBIDO decimal(15,2);"      \
    "TROCO decimal(15,2); TROCA decimal(15,2); TOTALTROCA decimal(15,2);"                          \
    "COMISSAO decimal(15,2); TOTICMS decimal(15,2); TOTISS decimal(15,2);"                         \
    "TOTPIS decimal(15,2); TOTCOFINS decimal(15,2); TAXAPIS decimal(15,2);"                        \
    "TAXACOFINS decimal(15,2); BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6);"      \
    "NUMERO string(9); SERIE string(3); XMLNFEGERADO char(1); XMLNFEENVIADO char(1);"              \
    "TIPO_FRETE integer; PLACAVEICULO string(7); UFVEICULO char(2); ESPECIEVOLUME string(60);"     \
    "MARCAVOLUME string(60); NUMERACAOVOLUME string(60); NUMEROLACRES string(60);"                 \
    "PESOLIQUIDO decimal(15,3); PESOBRUTO decimal(15,3); QTDVOLUME integer;"

// A sale line's columns besides its three keys and the ones that repeat a sale column's name
// (TAXADESCONTO, TAXAACRESCIMO, VALOR_ICMS_ST).
#define ITEM_COLUNAS                                                                               \
    "ID_PRODUTO integer req; QUANTIDADE integer; QUANTIDADE_RETORNO integer;"                      \
    "PRECO decimal(15,2); PRECOCUSTO decimal(15,2); ICMS decimal(15,2); ISS decimal(15,2);"        \
    "IPI decimal(15,2); PIS decimal(15,2); COFINS decimal(15,2); VALORDESCONTO decimal(15,2);"     \
    "VALORACRESCIMO decimal(15,2); VALORTOTAL decimal(15,2); VALOR_ICMS decimal(15,6);"            \
    "BASE_ICMS decimal(15,6); VALOR_ISS decimal(15,6); VALOR_IPI decimal(15,6);"                   \
    "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); TAXA_ICMS_ST decimal(15,6);"             \
    "CST string(3); NCM string(8);"

// The full line of a sale, used by the editable line dataset and by the line report. The last
// three names also exist in the sale, so the joined sales report cannot use this macro: it takes
// ITEM_COLUNAS and declares the repeated names with the suffix _1.
#define ITEM_TODAS                                                                                 \
    "ID integer req key; ID_EVENTOS_VENDAS integer req key; ID_EMPRESA integer req key;"           \
    ITEM_COLUNAS "TAXADESCONTO decimal(15,2); TAXAACRESCIMO decimal(15,2);"                        \
                 "VALOR_ICMS_ST decimal(15,6);"

// Includes the closing semicolon, so it fits only where another field follows; the last field of a
// list spells its mask out.
#define MOEDA " fmt(#,##0.00);"

// What the sales report adds to the sale's columns.
#define VENDA_REL_EXTRA                                                                            \
    "NOMEDIZIMISTA string(50); NOMEUSUARIO string(50); NOMEVENDEDOR string(50);"                   \
    "FORMAPAGAMENTO string(30); TOTALCUSTO float; QUANTIDADEPECAS float;"

// The first four entries stand for tables, with key fields, kCascade and kKeyOnly; the last three
// are reports over joins and use kAll. The payment lookups match ID_TIPOPAGAMENTO to ID in
// DMClient.cdsTipoPagamento, so what they show depends on the rows that dataset holds. In the
// joined report, ID and ID_EMPRESA are the sale's, while ID_1 and ID_EMPRESA_1 are the line's,
// following the order EV.*, EVI.* in its Select.
const DataSetDecl kVendas[] = {
    {"cdsEventos_Pacotes", "EVENTOS_PACOTES", "dspEventos_Pacotes", "sdsEventos_Pacotes",
     kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req; DESCRICAO string(60);"
     "QTD_CONVIDADO_ADULTO integer req; QTD_CONVIDADO_CRIANCA integer req;"
     "QTD_GARCAO integer req; CUSTO_GARCAO decimal(15,2) req; CUSTO_ADULTO decimal(15,2) req;"
     "CUSTO_CRIANCA decimal(15,2) req; CUSTO_TOTAL decimal(15,2) req; DATA_ALT timestamp;"
     "ATIVO char(1); xSubTotalGarcon float calc" MOEDA "xSubTotalAdulto float calc" MOEDA
     "xSubTotalCrianca float calc" MOEDA "xSubTotalCalculado float calc fmt(#,##0.00)",
     " Select * From EVENTOS_PACOTES Order By ID "},
    {"cdsEVENTOS_VENDAS", "EVENTOS_VENDAS", "dspEVENTOS_VENDAS", "sdsEVENTOS_VENDAS",
     kText | kCascade, kKeyOnly, "ID integer req key;" VENDA_COLUNAS,
     " Select * From EVENTOS_VENDAS Where ID = 0 "},
    {"cdsEVENTOS_VENDAS_ITEM", "EVENTOS_VENDAS_ITEM", "dspEVENTOS_VENDAS_ITEM",
     "sdsEVENTOS_VENDAS_ITEM", kText | kCascade, kKeyOnly, ITEM_TODAS,
     " Select * From EVENTOS_VENDAS_ITEM Where ID = 0 "},
    {"cdsEVENTOS_VENDAS_PAGAMENTO", "EVENTOS_VENDAS_PAGAMENTO", "dspEVENTOS_VENDAS_PAGAMENTO",
     "sdsEVENTOS_VENDAS_PAGAMENTO", kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EVENTOS_VENDAS integer req key; ID_EMPRESA integer req key;"
     "ID_TIPOPAGAMENTO integer req; VALOR decimal(15,2); DATA date;"
     "lookupDescricao string(30) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "DESCRICAO);"
     "lookupChamaCheque string(1) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "CHAMA_CAD_CHEQUE_EXTERNO);"
     "lookupgerarareceber string(1) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "GERAR_A_RECEBER);"
     "lookupSomaCaixa string(1) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "SOMAR_CAIXA)",
     " Select * From EVENTOS_VENDAS_PAGAMENTO Where ID = 0 "},
    {"cdsEVENTOS_VENDAS_ITEM_Rel", "", "dspEVENTOS_VENDAS_ITEM_Rel", "sdsEVENTOS_VENDAS_ITEM_Rel",
     kText, kAll,
     ITEM_TODAS "DESCRICAOECF string(30); CODBAR string(20); xQtdSaldo float calc;"
                "xSubTotal float calc fmt(#,##0.00)"},
    {"cdsEVENTOS_VENDAS_Rel", "", "dspEVENTOS_VENDAS_Rel", "sdsEVENTOS_VENDAS_Rel", kText, kAll,
     "ID integer;" VENDA_COLUNAS VENDA_REL_EXTRA "xTotalBruto float calc" MOEDA
     "xDesconto float calc" MOEDA "xAcrescimo float calc" MOEDA "xTotalLiquido float calc" MOEDA
     "xTroco float calc" MOEDA "xCalculoComissao float calc" MOEDA "xTroca float calc" MOEDA
     "xTotalCusto float calc" MOEDA "xQuantidadePecas float calc fmt(0.0);"
     "xMargemVendidaCupom float calc fmt(0.00 %); xFechado string(5) calc"},
    {"cdsRelEventos_Venda_Item", "", "dspRelEventos_Venda_Item", "sqlRelEventos_Venda_Item", kText,
     kAll,
     "CODBAR string(20); DESCRICAOECF string(30); NOMECLIENTE string(50); CPF string(14);"
     "CNPJ string(18); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30);"
     "BAIRRO string(30); CEP string(10); UF char(2); CIDADE string(40); RAZAO string(50);"
     "FONECLIENTE1 string(18); FONECLIENTE2 string(18); CELULARCLIENTE1 string(18);"
     "CELULARCLIENTE2 string(18); FORMADEPAGAMENTO string(30); DESCONTOFP decimal(15,2);"
     "ACRESCIMOFP decimal(15,2); NOMEVENDEDOR string(50); NOMEUSUARIO string(50);"
     "TOTALCUSTO float; QUANTIDADEPECAS float; TIPO_DO_EVENTO string(60);"
     "PACOTE_DO_EVENTO string(60); LOCAL_DO_EVENTO string(60); TEMA_DO_EVENTO string(60);"
     "ID integer;" VENDA_COLUNAS
     "ID_1 integer; ID_EVENTOS_VENDAS integer; ID_EMPRESA_1 integer;" ITEM_COLUNAS
     "TAXADESCONTO_1 decimal(15,2); TAXAACRESCIMO_1 decimal(15,2); VALOR_ICMS_ST_1 decimal(15,6);"
     "xFechado string(5) calc; xQtdSaldo float calc; xSubTotal float calc" MOEDA
     "xSubTotal_CustoAdulto float calc" MOEDA "xSubTotal_CustoCrianca float calc" MOEDA
     "xSubTotal_CustoGarcons float calc" MOEDA "xSubTotal_CustoAdicional float calc" MOEDA
     "xSubTotal_CustoGeral float calc" MOEDA "xQtd_Total_Convidados integer calc"},
};

// The names and sums every sales report shows beside the sale. Customer and payment form are
// kept per company, so both are joined with the sale's company: a customer copied into two
// companies would otherwise count the sale twice.
const char *const kVendaNomes =
    " (C.Nome)as NomeDizimista,(U.NOME)as NomeUsuario, (V.Nome)as NomeVendedor,"
    "(F.Descricao)as FormaPagamento, "
    " (Select Sum(i.quantidade * i.precocusto) From Eventos_Vendas_Item i "
    "  Where i.id_eventos_vendas = EV.id and i.id_empresa = EV.id_empresa)as TotalCusto, "
    " (Select Sum(i.quantidade ) From Eventos_Vendas_Item i "
    "  Where i.id_eventos_vendas = EV.id and i.id_empresa = EV.id_empresa)as QuantidadePecas ";

// The aliases EV, C, U, F and V are part of the contract with callers: kVendaNomes uses them, and
// so must the conditions passed in pSqlCompl.
#define VENDA_TABELAS " From EVENTOS_VENDAS EV, Cliente C, Usuario U, FormaPagamento F, Vendedor V "
// Opens the Where clause, so whatever is appended has to begin with "and". The joins are inner
// ones: a sale whose customer, payment form, seller or user is not found is missing from both the
// list and the totals built on this text.
#define VENDA_JUNCAO                                                                               \
    " Where EV.ID_Cliente = C.ID and EV.ID_EMPRESA = C.ID_EMPRESA "                                \
    " and EV.ID_FORMAPAGAMENTO = F.ID and EV.ID_EMPRESA = F.ID_EMPRESA "                           \
    " and EV.ID_VENDEDOR = V.ID and EV.ID_EMPRESA = V.ID_EMPRESA "                                 \
    " and EV.ID_Usuario = U.PKIDUSUARIO "
// One row per sale. RelEventos_Vendas and SomatorioPeriodoEventos_Vendas both use it, so for the
// same conditions on EV.DATA the summed row agrees with the listed sales.
const char *const kVendaDe = VENDA_TABELAS VENDA_JUNCAO;
// The same with the seller's regions, for conditions on them.
const char *const kVendaRegiaoDe =
    VENDA_TABELAS ", vendedor_regiao vr " VENDA_JUNCAO
    " and v.id_empresa = vr.id_empresa and v.id = vr.id_vendedor ";

#undef VENDA_COLUNAS
#undef ITEM_COLUNAS
#undef ITEM_TODAS
#undef MOEDA
#undef VENDA_REL_EXTRA
#undef VENDA_TABELAS
#undef VENDA_JUNCAO

// The date columns a caller may choose, with and without the alias. In the joined reports the EV.
// form is the one that names the sale's column whatever columns the other tables have. Being a
// namespace-scope object, the list keeps its elements alive for as long as it exists itself, so
// calls can pass it at any time.
const std::initializer_list<const char *> kDatasVenda = {
    "EV.DATA_EVENTO", "EV.DATA", "EV.DATA_ALT", "DATA_EVENTO", "DATA", "DATA_ALT"};

using EventosParams::comParametros;

} // namespace

// Has to run before the selections and reports below, which use the pointers assigned here. The
// steps depend on one another: declare the datasets, look them up, attach the handlers, then label
// the fields.
void TDM_Eventos_Client::declararVendas()
{
    for (const DataSetDecl &decl : kVendas)
        declare(decl);
    // Looks a dataset up by the name given in kVendas; the strings below have to match those
    // entries exactly.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    cdsEventos_Pacotes = ds("cdsEventos_Pacotes");
    cdsEVENTOS_VENDAS = ds("cdsEVENTOS_VENDAS");
    cdsEVENTOS_VENDAS_ITEM = ds("cdsEVENTOS_VENDAS_ITEM");
    cdsEVENTOS_VENDAS_PAGAMENTO = ds("cdsEVENTOS_VENDAS_PAGAMENTO");
    cdsEVENTOS_VENDAS_ITEM_Rel = ds("cdsEVENTOS_VENDAS_ITEM_Rel");
    cdsEVENTOS_VENDAS_Rel = ds("cdsEVENTOS_VENDAS_Rel");
    cdsRelEventos_Venda_Item = ds("cdsRelEventos_Venda_Item");
    // The four datasets with calculated fields in kVendas get a handler. The sale, its lines and
    // its payments have none, because they hold only stored columns and, for the payments,
    // lookups.
    cdsEventos_Pacotes->onCalcFields = [this](ClientDataSet &d) { cdsEventos_PacotesCalcFields(d); };
    cdsEVENTOS_VENDAS_ITEM_Rel->onCalcFields = [this](ClientDataSet &d) {
        cdsEVENTOS_VENDAS_ITEM_RelCalcFields(d);
    };
    cdsEVENTOS_VENDAS_Rel->onCalcFields = [this](ClientDataSet &d) {
        cdsEVENTOS_VENDAS_RelCalcFields(d);
    };
    cdsRelEventos_Venda_Item->onCalcFields = [this](ClientDataSet &d) {
        cdsRelEventos_Venda_ItemCalcFields(d);
    };

    using Rotulo = std::pair<const char *, const char16_t *>;
    // Labels are UTF-16 literals so that their accents do not depend on the encoding of narrow
    // strings, while field names are plain ASCII and go through fromLatin1. The fields are fetched
    // by name, so this can only follow the declarations.
    auto rotular = [](ClientDataSet *d, std::initializer_list<Rotulo> rotulos) {
        for (const auto &[campo, rotulo] : rotulos)
            d->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf16(rotulo));
    };
    rotular(cdsEventos_Pacotes, {{"xSubTotalGarcon", u"Sub-Total Garçon"},
                                 {"xSubTotalAdulto", u"Sub-Total Adulto"},
                                 {"xSubTotalCrianca", u"Sub-Total Criança"},
                                 {"xSubTotalCalculado", u"Sub-Total"}});
    rotular(cdsEVENTOS_VENDAS_PAGAMENTO, {{"lookupDescricao", u"Tipo de Pagamento"}});
    rotular(cdsEVENTOS_VENDAS_ITEM_Rel, {{"xQtdSaldo", u"Quant. Saldo"}, {"xSubTotal", u"Sub-Total"}});
    // A stored column and its calculated twin get the same label, for example TOTALBRUTO and
    // xTotalBruto, so a grid can show either one under the same heading. A field not listed here
    // gets no label from this method.
    rotular(cdsEVENTOS_VENDAS_Rel,
            {{"DATA_EVENTO", u"Data Evento"},
             {"DATA", u"Dt. Emissão"},
             {"HORA", u"Hora"},
             {"HORARIO_INICIO", u"Horario Inicio"},
             {"HORARIO_FIM", u"Horário Fim"},
             {"QTD_CONVIDADO_ADULTO", u"Qtd.Convidado Adulto"},
             {"VALOR_PESSOA_ADICIONAL", u"Valor Adicional"},
             {"TOTALBRUTO", u"Total Bruto"},
             {"xTotalBruto", u"Total Bruto"},
             {"TAXAACRESCIMO", u"Taxa Acresc."},
             {"TAXADESCONTO", u"Taxa Desc."},
             {"TOTALLIQUIDO", u"Total Liquido"},
             {"xTotalLiquido", u"Total Liquido"},
             {"COMISSAO", u"Comissão"},
             {"DESCONTO", u"Desconto"},
             {"xDesconto", u"Desconto"},
             {"ACRESCIMO", u"Acréscimo"},
             {"VALORFINAL", u"Valor Final"},
             {"VALORRECEBIDO", u"Valor Recebido"},
             {"xTotalCusto", u"Total Custo"},
             {"xTroca", u"Troca"},
             {"xCalculoComissao", u"Calculo Comissão"},
             {"xTroco", u"Troco"},
             {"xFechado", u"Fechado"}});
}

// --- selections ----------------------------------------------------------------------------------

bool TDM_Eventos_Client::Selecionar_Eventos_Pacotes_CRUD(const QString &sWhere,
                                                         const QString &sOrdem,
                                                         const QVariantList &params)
{
    // The condition 1=1 lets sWhere be empty or start with "and". sOrdem is attached directly
    // behind it, so it has to bring its own leading space and the words Order By; when it is
    // empty, the database is free to return the packages in any order.
    return selecionar(cdsEventos_Pacotes,
                      QStringLiteral(" Select *  from EVENTOS_PACOTES  where 1=1 ") + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Eventos Pacotes CRUD"));
}

// Loads a single sale for work on its record. ID is the only key declared for this dataset, and an
// unknown number leaves no row.
bool TDM_Eventos_Client::SelecionaEventos_VendasID(int pID)
{
    return selecionar(cdsEVENTOS_VENDAS, QStringLiteral(" select *  from EVENTOS_VENDAS  where ID = :pa0"),
                      {pID}, QStringLiteral("Relatório Eventos Vendas ID 1"));
}

// Loads the sales of a period into the same dataset that SelecionaEventos_VendasID fills, so each
// call replaces the other's rows. No other table is joined, so conditions in pSqlComp can name
// only columns of EV unless they use a subquery.
bool TDM_Eventos_Client::SelecionaEventos_VendasDia(const QString &sCampoData,
                                                    const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlComp,
                                                    const QVariantList &params)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas 1");
    // The column is written into the text, where a bound value cannot stand, so it is checked
    // first. On refusal the dataset is closed, which keeps the sales of an earlier search from
    // passing as this result.
    if (!colunaPermitida(sCampoData, kDatasVenda, titulo)) {
        cdsEVENTOS_VENDAS->close();
        return false;
    }
    // The period is :pa0 and :pa1, and placeholders in pSqlComp count from :pa2. "order by 1"
    // sorts by the table's first column.
    return selecionar(cdsEVENTOS_VENDAS,
                      QStringLiteral(" select *  from EVENTOS_VENDAS EV  where ") + sCampoData
                          + QStringLiteral(" Between :pa0 and :pa1 ") + pSqlComp
                          + QStringLiteral(" order by 1"),
                      comParametros({pDtInicio, pDtFim}, params), titulo);
}

// Fills the report dataset, which has the product's description and bar code and the calculated
// balance and subtotal. The join with PRODUTO is an inner one, so a line whose product no longer
// exists is not listed. For editing lines, the two methods below load the table's own dataset
// instead.
bool TDM_Eventos_Client::SelecionaEventos_VendasItem(int pNumero)
{
    return selecionar(cdsEVENTOS_VENDAS_ITEM_Rel,
                      QStringLiteral(" Select I.*,P.DESCRICAOECF,P.CODBAR  From EVENTOS_VENDAS_ITEM "
                                     "I, PRODUTO P  Where I.ID_PRODUTO = P.ID  and "
                                     "I.ID_EVENTOS_VENDAS = :pa0 Order by 1"),
                      {pNumero}, QStringLiteral("Eventos Vendas Item 1"));
}

bool TDM_Eventos_Client::SelecionaEventos_VendasItemID(int iID, int iID_Eventos_Vendas)
{
    return selecionar(cdsEVENTOS_VENDAS_ITEM,
                      QStringLiteral(" select *  from EVENTOS_VENDAS_ITEM  where ID_EVENTOS_VENDAS "
                                     "= :pa0 And ID = :pa1"),
                      {iID_Eventos_Vendas, iID}, QStringLiteral("Eventos Vendas Item - ID"));
}

// Loads the stored lines of a sale without product data. There is no Order By, so code that needs
// the lines in a fixed order has to sort them itself.
bool TDM_Eventos_Client::SelecionaEventos_VendasItemID_Vendas(int iID_Eventos_Vendas)
{
    return selecionar(cdsEVENTOS_VENDAS_ITEM,
                      QStringLiteral(" select *  from EVENTOS_VENDAS_ITEM  where ID_EVENTOS_VENDAS "
                                     "= :pa0"),
                      {iID_Eventos_Vendas},
                      QStringLiteral("Relatório Eventos Vendas Item ID_VENDAS 1"));
}

int TDM_Eventos_Client::SelecionaEventos_VendasItemMax(int pNumero)
{
    return pegarValor(sds_Con_2Camadas,
                      QStringLiteral(" Select MAX(ID)As Qtd From EVENTOS_VENDAS_ITEM  Where "
                                     "ID_EVENTOS_VENDAS = :pa0"),
                      {pNumero}, QStringLiteral("QTD"),
                      QStringLiteral("Auxiliar Max Item Eventos Vendas"))
        .toInt();
}

// Lists each payment of one sale. The lookup fields add the payment type's description and flags,
// so the SQL needs no join with TIPOPAGAMENTO.
bool TDM_Eventos_Client::SelecionaEventos_VendasPagamentos(int pNumero)
{
    return selecionar(cdsEVENTOS_VENDAS_PAGAMENTO,
                      QStringLiteral(" Select *  From EVENTOS_VENDAS_PAGAMENTO  Where "
                                     "ID_EVENTOS_VENDAS = :pa0 Order by 1"),
                      {pNumero}, QStringLiteral("Eventos Vendas Pagamentos"));
}

// Totals the payments per payment type and leaves them in the shared sds_Con_2Camadas, to be read
// before the next query on it. Types that share both description and SOMAR_CAIXA are merged: 100
// and 50 under the same pair give one row of 150. The period refers to the date of the sale,
// EV.DATA, not to the payment's own DATA. The seller is joined so that pSqlCompl can set
// conditions on V.
bool TDM_Eventos_Client::SelecionaEventos_VendasPagamentosPeriodo(const QDate &dInicio,
                                                                  const QDate &dFim,
                                                                  const QString &pSqlCompl,
                                                                  bool bUsarData,
                                                                  const QVariantList &params)
{
    // Without the period the dates are still bound, so that the caller's :pa2... keep their
    // numbers; the text just does not name them.
    return selecionar(
        sds_Con_2Camadas,
        QStringLiteral(" Select TP.DESCRICAO, SUM(EVP.VALOR)As ValorPagto, TP.SOMAR_CAIXA "
                       " From EVENTOS_VENDAS EV, EVENTOS_VENDAS_PAGAMENTO EVP, TIPOPAGAMENTO TP, "
                       "Vendedor V "
                       " Where EV.ID = EVP.ID_EVENTOS_VENDAS and EV.ID_EMPRESA = EVP.ID_EMPRESA "
                       " and EVP.ID_TIPOPAGAMENTO = TP.ID and EV.ID_VENDEDOR = V.ID "
                       " and EV.ID_EMPRESA = V.ID_EMPRESA ")
            + (bUsarData ? QStringLiteral(" and EV.DATA Between :pa0 and :pa1 ")
                         : QStringLiteral(" "))
            + pSqlCompl + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA"),
        comParametros({dInicio, dFim}, params),
        QStringLiteral("Eventos Vendas Pagamentos Período"));
}

// Returns one row for the whole period in sds_Con_2Camadas. Without Group By that row exists even
// when no sale matches, and its sums are then null, so the presence of a row does not show that
// there were sales. The period is fixed on EV.DATA, unlike the reports below, which let the caller
// choose the column.
bool TDM_Eventos_Client::SomatorioPeriodoEventos_Vendas(const QDate &pDtInicio,
                                                        const QDate &pDtFim,
                                                        const QString &pSqlCompl,
                                                        const QVariantList &params)
{
    return selecionar(
        sds_Con_2Camadas,
        QStringLiteral(" Select Sum(EV.TOTALBRUTO)as TOTALBRUTO, Sum(EV.DESCONTO)as DESCONTO, "
                       "Sum(EV.ACRESCIMO)as ACRESCIMO, Sum(EV.TOTALLIQUIDO)as TOTALLIQUIDO, "
                       "Sum(EV.VALORFINAL)as VALORFINAL, Sum(EV.VALORRECEBIDO)as VALORRECEBIDO, "
                       "Sum(EV.TROCO)as TROCO ")
            + QLatin1String(kVendaDe) + QStringLiteral(" and EV.DATA Between :pa0 and :pa1 ")
            + pSqlCompl,
        comParametros({pDtInicio, pDtFim}, params),
        QStringLiteral("Relatório Eventos Vendas Somatório"));
}

// Lists the sales with their names and cost sums, one row per sale. With bUsarData false,
// sCampoData is neither checked nor used and the period is left out, so pSqlCompl alone narrows
// the result.
bool TDM_Eventos_Client::RelEventos_Vendas(const QString &sCampoData, const QDate &pDtInicio,
                                           const QDate &pDtFim, const QString &pSqlCompl,
                                           bool bUsarData, const QVariantList &params)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas 2");
    if (bUsarData && !colunaPermitida(sCampoData, kDatasVenda, titulo)) {
        cdsEVENTOS_VENDAS_Rel->close();
        return false;
    }
    // The dates are bound even when the text leaves them out, so placeholders in pSqlCompl start
    // at :pa2 in both cases. The sort goes by day ascending, then within a day from the latest
    // hour to the earliest, and last by the first selected column.
    return selecionar(cdsEVENTOS_VENDAS_Rel,
                      QStringLiteral(" select EV.*, ") + QLatin1String(kVendaNomes)
                          + QLatin1String(kVendaDe)
                          + (bUsarData ? QStringLiteral(" and ") + sCampoData
                                             + QStringLiteral(" Between :pa0 and :pa1 ")
                                       : QStringLiteral(" "))
                          + pSqlCompl + QStringLiteral(" Order By EV.DATA,EV.HORA DESC,1"),
                      comParametros({pDtInicio, pDtFim}, params), titulo);
}

// Gives one row per sale line, with the sale's data repeated on each. A sale of 900 with three
// lines shows TOTALLIQUIDO 900 three times, so adding that column over the rows would give 2700;
// totals per sale must count each ID once. A sale without lines does not appear.
bool TDM_Eventos_Client::RelEventos_Vendas_Itens(const QString &sCampoData,
                                                 const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlCompl, bool bUsarData,
                                                 const QVariantList &params)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas 2");
    // The check is needed only when the column goes into the text. With bUsarData false, even an
    // unknown name is accepted, because it is never used.
    if (bUsarData && !colunaPermitida(sCampoData, kDatasVenda, titulo)) {
        cdsRelEventos_Venda_Item->close();
        return false;
    }
    // The subqueries total cost and quantity over the whole sale, so these two also repeat on each
    // line. EV.* has to stay before EVI.*, because the dataset expects the sale's columns under
    // their plain names and the line's repeated ones with the suffix _1. Sorting by event date and
    // then EV.ID keeps the lines of one sale together, which a report grouped by sale relies on.
    return selecionar(
        cdsRelEventos_Venda_Item,
        QStringLiteral(
            " select P.CODBAR, P.DESCRICAOECF, (C.NOME)as NomeCliente, C.CPF, C.CNPJ, "
            "C.ENDERECO, C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.CEP, C.UF, "
            "(MU.NOMEACENTUADO)as Cidade, C.RAZAO, (C.FONE1)as FoneCliente1, "
            "(C.FONE2)as FoneCliente2, (C.CELULAR1)as CelularCliente1, "
            "(C.CELULAR2)as CelularCliente2, (FP.DESCRICAO)as FormaDePagamento, "
            "(FP.DESCONTO)as DescontoFP, (FP.ACRESCIMO)as AcrescimoFP, (V.NOME)as NomeVendedor, "
            "(U.NOME)as NomeUsuario, "
            " (Select Sum(i.quantidade * i.precocusto) From Eventos_Vendas_Item i "
            "  Where i.id_eventos_vendas = EV.id and i.id_empresa = EV.id_empresa)as TotalCusto, "
            " (Select Sum(i.quantidade ) From Eventos_Vendas_Item i "
            "  Where i.id_eventos_vendas = EV.id and i.id_empresa = EV.id_empresa)as "
            "QuantidadePecas, "
            "(ete.descricao)as Tipo_do_Evento, (ep.descricao)as Pacote_do_Evento, "
            "(els.descricao_local)as Local_do_Evento, (et.descricao)as Tema_do_Evento, "
            "EV.*, EVI.* "
            " From eventos_vendas EV, Eventos_Vendas_Item EVI, Produto P, Cliente C, MUNICIPIO MU, "
            "Usuario U, FormaPagamento FP, Vendedor V, Eventos_tipo_evento ETE, eventos_pacotes ep, "
            "eventos_local_salao els, eventos_tema et "
            " Where EVI.id_empresa = EV.id_empresa and EVI.id_eventos_vendas = EV.id "
            " and EVI.id_produto = P.id and EV.id_cliente = C.id and EV.id_empresa = C.id_empresa "
            " and C.id_municipio = MU.id "
            " and EV.id_formapagamento = FP.id and EV.id_empresa = FP.id_empresa "
            " and EV.id_vendedor = V.id and EV.id_empresa = V.id_empresa "
            " and EV.id_usuario = U.pkidusuario "
            " and EV.id_tipo_evento = ETE.id and EV.id_empresa = ETE.id_empresa "
            " and EV.id_pacotes = ep.id and EV.id_local_salao = els.id "
            " and EV.id_tema = et.id and EV.id_empresa = et.id_empresa ")
            + (bUsarData ? QStringLiteral(" and ") + sCampoData
                               + QStringLiteral(" Between :pa0 and :pa1 ")
                         : QStringLiteral(" "))
            + pSqlCompl + QStringLiteral(" Order By EV.DATA_EVENTO,EV.ID, P.DESCRICAOECF"),
        comParametros({pDtInicio, pDtFim}, params), titulo);
}

// Fills the same dataset as RelEventos_Vendas but adds the seller's regions as vr, so pSqlCompl
// can filter by them. The join is an inner one: sales of a seller without any region are left out,
// even when no region condition is given. The period is applied in each call, and the sort order
// is entirely the caller's.
bool TDM_Eventos_Client::RelEventos_VendasRelatorio(const QString &sCampoData,
                                                    const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlCompl,
                                                    const QString &pSqlOrdem,
                                                    const QVariantList &params)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas Consulta");
    // Checked without a switch, since this report has no way to leave the period out.
    if (!colunaPermitida(sCampoData, kDatasVenda, titulo)) {
        cdsEVENTOS_VENDAS_Rel->close();
        return false;
    }
    // Each sale once: a seller of several regions would otherwise repeat it.
    return selecionar(cdsEVENTOS_VENDAS_Rel,
                      QStringLiteral(" select distinct EV.*, ") + QLatin1String(kVendaNomes)
                          + QLatin1String(kVendaRegiaoDe) + QStringLiteral(" and ") + sCampoData
                          + QStringLiteral(" Between :pa0 and :pa1 ") + pSqlCompl + pSqlOrdem,
                      comParametros({pDtInicio, pDtFim}, params), titulo);
}

// --- calculated fields -------------------------------------------------------------------------

void TDM_Eventos_Client::cdsEventos_PacotesCalcFields(ClientDataSet &DataSet)
{
    // Multiplies each count by its unit cost. With 2 waiters at 150, 50 adults at 40 and 20
    // children at 25, the parts are 300, 2000 and 500 and the sum is 2800.
    const CalcRow r(DataSet);
    const double garcon = r.num("QTD_GARCAO") * r.num("CUSTO_GARCAO");
    const double adulto = r.num("QTD_CONVIDADO_ADULTO") * r.num("CUSTO_ADULTO");
    const double crianca = r.num("QTD_CONVIDADO_CRIANCA") * r.num("CUSTO_CRIANCA");
    r.set("xSubTotalGarcon", garcon);
    r.set("xSubTotalAdulto", adulto);
    r.set("xSubTotalCrianca", crianca);
    // Shown beside the stored CUSTO_TOTAL, which is not changed here. The two can differ when a
    // count or a cost was edited without updating the stored total.
    r.set("xSubTotalCalculado", garcon + adulto + crianca);
}

namespace {

// A line's quantity kept (sold less returned) and its total: the discount taken when there is
// one, else the increase added.
void saldoDoItem(const CalcRow &r)
{
    // Works on both line datasets because the fields it reads occur once in the joined report and
    // so have no _1 suffix there.
    const double saldo = r.num("QUANTIDADE") - r.num("QUANTIDADE_RETORNO");
    r.set("xQtdSaldo", saldo);
    // Discount and increase are alternatives: if a line has both, only the discount counts. For 10
    // sold, 2 returned and a price of 5, the base is 40; a discount of 4 gives 36, and without one
    // an increase of 3 gives 43. The discount is an amount for the whole line and is not reduced
    // in proportion to the returned pieces.
    r.set("xSubTotal", r.num("VALORDESCONTO") > 0
                           ? saldo * r.num("PRECO") - r.num("VALORDESCONTO")
                           : saldo * r.num("PRECO") + r.num("VALORACRESCIMO"));
}

} // namespace

void TDM_Eventos_Client::cdsEVENTOS_VENDAS_ITEM_RelCalcFields(ClientDataSet &DataSet)
{
    // The same rule as in the joined report, kept in one helper so that a line shows the same
    // subtotal in both.
    saldoDoItem(CalcRow(DataSet));
}

void TDM_Eventos_Client::cdsEVENTOS_VENDAS_RelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xTotalBruto", r.num("TOTALBRUTO"));
    // Discounts exist at two levels, on the sale as a whole and on its lines, and the report shows
    // their sum: 20 on the sale and 5 on the lines give 25. The increases below follow the same
    // pattern.
    r.set("xDesconto", r.num("DESCONTO") + r.num("DESCONTO_NO_ITEM"));
    r.set("xAcrescimo", r.num("ACRESCIMO") + r.num("ACRESCIMO_NO_ITEM"));
    // Copied as stored. It is not worked out again from the gross total, discount and increase
    // shown beside it.
    r.set("xTotalLiquido", r.num("TOTALLIQUIDO"));
    r.set("xTroco", r.num("TROCO"));
    r.set("xTroca", r.num("TOTALTROCA"));
    // The closed mark comes from VALIDADO; STATUS_VENDA plays no part in it.
    r.set("xFechado", simNao(r.text("VALIDADO")));
    // COMISSAO is used as a percent rate on the net total: 5 on a net total of 2000 gives 100.
    r.set("xCalculoComissao", r.num("TOTALLIQUIDO") * r.num("COMISSAO") / 100);
    r.set("xTotalCusto", r.num("TOTALCUSTO"));
    r.set("xQuantidadePecas", r.num("QUANTIDADEPECAS"));
    // The goods taken in exchange are added back to the net total before the margin is formed
    // against the cost. With a net total of 80, exchanges of 20 and a cost of 60, margin receives
    // 100 and 60.
    r.set("xMargemVendidaCupom",
          margin(r.num("TOTALLIQUIDO") + r.num("TOTALTROCA"), r.num("TOTALCUSTO")));
}

// Combines values of the line with values of the sale. The balance and subtotal differ from line
// to line, while the guest and waiter costs and the head count are the sale's and repeat on each
// of its lines, so they must not be added over the rows.
void TDM_Eventos_Client::cdsRelEventos_Venda_ItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", simNao(r.text("VALIDADO")));
    // Sets xQtdSaldo and xSubTotal, which this dataset declares under the same names as the line
    // report.
    saldoDoItem(r);
    // Unlike the package, the costs per guest used here are those recorded on the sale itself, so
    // a later change to the package's prices does not alter the report.
    const double adulto = r.num("QTD_CONVIDADO_ADULTO") * r.num("CUSTO_CONVIDADO_ADULTO");
    const double crianca = r.num("QTD_CONVIDADO_CRIANCA") * r.num("CUSTO_CONVIDADO_CRIANCA");
    const double garcons = r.num("QTD_GARCAO") * r.num("CUSTO_GARCAO");
    const double adicional = r.num("QTD_PESSOAS_ADICIONAL") * r.num("VALOR_PESSOA_ADICIONAL");
    r.set("xSubTotal_CustoAdulto", adulto);
    r.set("xSubTotal_CustoCrianca", crianca);
    r.set("xSubTotal_CustoGarcons", garcons);
    r.set("xSubTotal_CustoAdicional", adicional);
    // With 50 adults at 40, 20 children at 25, 3 waiters at 150 and 5 additional persons at 30,
    // the parts are 2000, 500, 450 and 150 and the total is 3100. The products sold on the lines
    // are not part of it.
    r.set("xSubTotal_CustoGeral", adulto + crianca + garcons + adicional);
    // Additional persons count as guests and waiters do not: 50 adults, 20 children and 5
    // additional persons make 75. The counts are read as integers to suit the integer field.
    r.set("xQtd_Total_Convidados", r.integer("QTD_CONVIDADO_ADULTO")
                                       + r.integer("QTD_CONVIDADO_CRIANCA")
                                       + r.integer("QTD_PESSOAS_ADICIONAL"));
}
