// The quotes, service orders and sales of the sales module: their selections, reports and period
// summaries, the customer analysis by payment type, a customer's exchange credit and the payment
// types of a payment form.
#include "sales/SalesData.h"

#include "sales/RegiaoVendedor.h"
#include "data/SalePayments.h"
#include "data/UserFeedback.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"
#include "data/AuxiliaryQueries.h"

namespace {

// The date condition of the service-order summaries and report: the order's day, or nothing.
QString salesPeriodoOS(bool usarData)
{
    // The markers :pa0 and :pa1 exist only when usarData is true, so callers must choose their
    // parameter list by the same flag. The condition needs the alias OS in the caller's select.
    // Between includes both end dates.
    return usarData ? QStringLiteral(" and OS.DATA Between :pa0 and :pa1 ") : QStringLiteral(" ");
}

} // namespace

// --- quotes --------------------------------------------------------------------------------------

bool SalesData::RelOrcamento(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                             bool bUsarData)
{
    // One flag drives both the date condition and its two values; changing only one of them would
    // leave markers without values or values without markers. "Order By 10 DESC,1" sorts by
    // position in the select list of kOrcamentoRel, so a column inserted there can silently change
    // the order. The dates go in with Period::AsGiven, while the day selections further down use
    // Period::DaysOnly.
    return openSelection(cdsOrcamentoRel,
                         QString::fromLatin1(kOrcamentoRel) +
                             (bUsarData ? QStringLiteral(" and ORC.DATA Between :pa0 and :pa1 ")
                                        : QStringLiteral(" ")) +
                             pSqlCompl + QStringLiteral(" Order By 10 DESC,1"),
                         bUsarData ? periodParams(Period::AsGiven, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório Orçamento 2"));
}

// Uses the select and the dataset of RelOrcamento, so each of the two replaces the other's rows.
// Here the period is mandatory and the order is the caller's: pSqlOrdem must be a whole order
// clause or empty.
bool SalesData::RelOrcamentoRelatorio(const QDate &pDtInicio, const QDate &pDtFim,
                                      const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsOrcamentoRel,
                         QString::fromLatin1(kOrcamentoRel)
                             + QStringLiteral(" and ORC.DATA Between :pa0 and :pa1 ") + pSqlCompl
                             + pSqlOrdem,
                         periodParams(Period::AsGiven, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Orçamento Consulta"));
}

// The table has no alias here, so conditions written with ORC for the report methods do not work
// in pSqlComp. It is placed between the date condition and the order clause and so can only add
// conditions. "order by 1" is the first column of the table.
bool SalesData::SelecionaOrcamentoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                      const QString &pSqlComp)
{
    return openSelection(
        cdsOrcamento,
        QStringLiteral(" Select * From ORCAMENTO  Where DATA Between :pa0 and :pa1 ") + pSqlComp +
            QStringLiteral(" order by 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório Orcamento 1"));
}

// Loads into cdsOrcamento, the dataset SelecionaOrcamentoDia fills, so opening a single quote
// discards a list of quotes loaded before.
bool SalesData::SelecionaOrcamentoID(int pID)
{
    return openSelection(cdsOrcamento,
                         QStringLiteral(" Select * From ORCAMENTO  Where ID = %1").arg(pID), {},
                         QStringLiteral("Relatório Orcamento ID 1"));
}

// pNumero is compared with ID_ORCAMENTO, so it is the quote's id and not an item number. The
// condition begins with "and", which ties it to a WHERE already open in kOrcamentoItemRel.
bool SalesData::SelecionaOrcamentoItem(int pNumero)
{
    return openSelection(cdsOrcamentoItemRel,
                         QString::fromLatin1(kOrcamentoItemRel) +
                             QStringLiteral(" and I.ID_ORCAMENTO = %1 Order by 1").arg(pNumero),
                         {}, QStringLiteral("Item Orçamento 1"));
}

// Gives the highest item id within the quote, although the column is called Qtd: items 1, 2 and 5
// give 5, not 3. With no items MAX is null, which toInt turns into 0, so adding one to the result
// always gives an unused number at the time of the query.
int SalesData::SelecionaOrcamentoItemMax(int pNumero)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select MAX(ID)As Qtd From ORCAMENTO_ITEM "
                                      " Where ID_ORCAMENTO = %1")
                           .arg(pNumero),
                       {}, QStringLiteral("QTD"), QStringLiteral("Auxiliar Max Item Orçamento"))
        .toInt();
}

// These are the single payment rows of one quote, in a dataset of their own, so they can stay open
// beside the quote and its items. The totals by type come from
// SelecionaOrcamentoPagamentosPeriodo.
bool SalesData::SelecionaOrcamentoPagamentos(int pNumero)
{
    return openSelection(cdsOrcamento_Pagamento,
                         QStringLiteral(" Select * From ORCAMENTO_PAGAMENTO "
                                        " Where ID_ORCAMENTO = %1 Order by 1")
                             .arg(pNumero),
                         {}, QStringLiteral("Orçamentos Pagamentos"));
}

// Adds up payment rows, not quotes: one quote paid with 100 in one type and 50 in another adds to
// two result rows, and a quote without payments adds to none. Grouping is by description, so two
// payment types with the same description become one row. pSqlCompl comes before Group By and can
// only hold conditions, on ORC, OP or TP.
bool SalesData::SelecionaOrcamentoPagamentosPeriodo(const QDate &dInicio, const QDate &dFim,
                                                    const QString &pSqlCompl, bool bUsarData)
{
    return openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" Select TP.DESCRICAO, Sum(OP.VALOR)as ValorPagto  From ORCAMENTO ORC "
                       " inner join ORCAMENTO_PAGAMENTO OP on OP.ID_ORCAMENTO = ORC.ID "
                       " inner join TIPOPAGAMENTO TP on TP.ID = OP.ID_TIPOPAGAMENTO "
                       " Where 1=1 ") +
            (bUsarData ? QStringLiteral(" and ORC.DATA Between :pa0 and :pa1 ") : QString()) +
            pSqlCompl + QStringLiteral(" Group By TP.DESCRICAO"),
        bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
        QStringLiteral("Orcamento Pagamentos Período"));
}

// Without a Group By the sums form a single row, which exists even when no quote matches; its sums
// are then null and not 0. The comma joins work as inner joins, so a quote lacking a matching
// customer, user, payment form or seller is not summed. Customer, form and seller are matched by
// company as well as by id, because an id shared by two companies would count a quote twice. The
// same would happen with an added join that finds several rows per quote.
bool SalesData::SomatorioPeriodoOrcamento(const QDate &pDtInicio, const QDate &pDtFim,
                                          const QString &pSqlCompl)
{
    return openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(ORC.TOTALBRUTO)as TOTALBRUTO, Sum(ORC.DESCONTO)as DESCONTO, "
                       " Sum(ORC.ACRESCIMO)as ACRESCIMO, Sum(ORC.TOTALLIQUIDO)as TOTALLIQUIDO, "
                       " Sum(ORC.VALORFINAL)as VALORFINAL, Sum(ORC.VALORRECEBIDO)as VALORRECEBIDO, "
                       " Sum(ORC.TROCO)as TROCO "
                       " From Orcamento ORC, Cliente C, Usuario U,  FormaPagamento F, Vendedor V "
                       " Where ORC.ID_Cliente = C.ID and C.ID_EMPRESA = ORC.ID_EMPRESA "
                       " and ORC.ID_Usuario = U.PKIDUSUARIO "
                       " and ORC.ID_FORMAPAGAMENTO = F.ID and F.ID_EMPRESA = ORC.ID_EMPRESA "
                       " and ORC.ID_VENDEDOR = V.ID and V.ID_EMPRESA = ORC.ID_EMPRESA "
                       " and ORC.DATA Between :pa0 and :pa1 ") +
            pSqlCompl,
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Orçamento Somatorio"));
}

// --- service orders ------------------------------------------------------------------------------

bool SalesData::SelecionaOrdemServicoID(int pID)
{
    // Fills cdsOrdemServico, which the two day selections below use too, so it replaces a list
    // they loaded.
    return openSelection(cdsOrdemServico,
                         QStringLiteral(" select *  from ORDEMSERVICO  where ID = %1").arg(pID), {},
                         QStringLiteral("Relatório Ordem de Serviço ID 1"));
}

// Runs the same statement on the same dataset as SelecionaOrdemServicoDia; only the title given to
// openSelection differs. A change to the selection belongs in both.
bool SalesData::SelecionaOSDia(const QString &pSqlComp, const QDate &pDtInicio,
                               const QDate &pDtFim)
{
    return openSelection(
        cdsOrdemServico,
        QStringLiteral(" select *  from ORDEMSERVICO  where DATA Between :pa0 and :pa1 ") + pSqlComp
            + QStringLiteral(" order by 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Ordem Serviço 1"));
}

// Note the parameter order: the condition comes before the dates here, while the quote methods
// take the dates first. Since the condition lands before "order by 1", it cannot hold an order of
// its own.
bool SalesData::SelecionaOrdemServicoDia(const QString &pSqlComp, const QDate &pDtInicio,
                                         const QDate &pDtFim)
{
    return openSelection(
        cdsOrdemServico,
        QStringLiteral(" select *  from ORDEMSERVICO  where DATA Between :pa0 and :pa1 ") + pSqlComp
            + QStringLiteral(" order by 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Ordem de Serviço 1"));
}

// Adds the product's description and barcode to each line for display. The comma join is an inner
// one, so a line whose product row is missing does not appear.
bool SalesData::SelecionaOrdemServicoItem(int pNumero)
{
    return openSelection(cdsOrdemServicoItemRel,
                         QStringLiteral(" Select O.*,P.descricaoecf,P.CodBar "
                                        " From ORDEMSERVICOITEM O, PRODUTO P  Where IDOS = %1"
                                        " And O.ID_PRODUTO = P.ID  Order by 1")
                             .arg(pNumero),
                         {}, QStringLiteral("Item Ordem Servico 1"));
}

// Reads the bare lines into a different dataset from the method above. There is no product join,
// so lines without a product row are included, and no order is requested.
bool SalesData::SelecionaOrdemServicoItemID_OS(int iIDOS)
{
    return openSelection(
        cdsOrdemServicoItem,
        QStringLiteral(" select *  from ORDEMSERVICOITEM  where IDOS = %1").arg(iIDOS), {},
        QStringLiteral("Relatório Ordem de Serviço Item ID_OS 1"));
}

// Counts within one order only, so item ids start again in each order and identify a line only
// together with IDOS. The highest id is what matters: with items 1 and 4 left, the result is 4 and
// the next item becomes 5.
int SalesData::SelecionaOrdemServicoItemMax(int pNumero)
{
    // The caller numbers the next item from it: 0 for an order without items.
    return selectValue(
               auxiliaryQueries().sds_Con_2Camadas,
               QStringLiteral(" Select MAX(ID)As Qtd From ORDEMSERVICOITEM  Where IDOS = %1")
                   .arg(pNumero),
               {}, QStringLiteral("QTD"), QStringLiteral("Auxiliar Max Item OS"))
        .toInt();
}

// One row per payment of the order, which is the detail behind the totals of
// SelecionaOSTipoPagamentosPeriodo.
bool SalesData::SelecionaOSPagamentos(int pNumero)
{
    return openSelection(
        cdsOSPagamento,
        QStringLiteral(" Select *  From OSPAGAMENTO  Where IDOS = %1 Order by 1").arg(pNumero), {},
        QStringLiteral("Ordem de Serviço Pagamentos"));
}

// Values come from the order's items and are booked under the one payment form of the order: items
// of 30 and 20 add 50 to that form, whatever was actually paid. Payment forms are matched by
// company too, so an id used by another company does not double the sum.
bool SalesData::SelecionaOSPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                             const QDate &dInicio, const QDate &dFim)
{
    // Left open in the main module's value dataset for the caller.
    return openSelection(clientSession().sds_Con_2Camadas,
                         QStringLiteral("select TP.DESCRICAO,SUM(OSI.VALORTOTAL)As ValorPagto "
                                        " from ORDEMSERVICO OS, ORDEMSERVICOITEM OSI,"
                                        " formapagamento TP  where OS.ID = OSI.IDOS "
                                        "  And OS.ID_FORMAPAGAMENTO = TP.ID"
                                        " and os.id_empresa = tp.id_empresa ")
                             + salesPeriodoOS(bUsarData) + pSqlCompl
                             + QStringLiteral(" Group By TP.DESCRICAO "),
                         bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
                         QStringLiteral("OS Pagamentos Período"));
}

bool SalesData::SelecionaOSTipoPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                                 const QDate &dInicio, const QDate &dFim)
{
    // Here the values come from the payments themselves, by payment type: an order of 50 paid as
    // 20 and 30 in two types is split between them, and an unpaid order adds nothing. Column names
    // and dataset are those of SelecionaOSPagamentosPeriodo, so a caller can read either result
    // the same way but must finish with one before asking for the other.
    return openSelection(clientSession().sds_Con_2Camadas,
                         QStringLiteral(" select TP.DESCRICAO,SUM(OSp.valor)As ValorPagto "
                                        " from ORDEMSERVICO OS, ospagamento OSp, tipopagamento TP "
                                        " where OS.ID = OSp.idos And OSp.id_tipopagamento = TP.ID ")
                             + salesPeriodoOS(bUsarData) + pSqlCompl
                             + QStringLiteral(" group by TP.DESCRICAO "),
                         bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
                         QStringLiteral("OS Pagamentos Período"));
}

// OS.* opens the select list, so sort positions 10 and 1 are counted through the columns of the
// ORDEMSERVICO table; a change in its column order changes the report's order. All joins are inner
// ones, and an order without a seller or payment form is therefore not listed. pSqlCompl can use
// the aliases OS, C, U, F and V.
bool SalesData::RelOrdemServico(const QString &pSqlCompl, bool bUsarData, const QDate &pDtInicio,
                                const QDate &pDtFim)
{
    return openSelection(
        cdsOrdemServicoRel,
        QStringLiteral(" select OS.*,  (C.Nome)as NomeDizimista,(U.NOME)as NomeUsuario, "
                       " (V.Nome)as NomeVendedor,(F.Descricao)as FormaPagamento "
                       " From OrdemServico OS, Cliente C, Usuario U, "
                       " FormaPagamento F, Vendedor V "
                       " Where OS.ID_Cliente = C.ID and os.Id_empresa = c.id_empresa "
                       " and OS.ID_FORMAPAGAMENTO = F.ID and os.Id_empresa = f.id_empresa "
                       " and OS.ID_VENDEDOR = V.ID and os.id_empresa = v.id_empresa"
                       " and OS.ID_Usuario = U.PKIDUSUARIO ")
            + salesPeriodoOS(bUsarData) + pSqlCompl + QStringLiteral(" Order By 10 DESC,1"),
        bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim) : QVariantList(),
        QStringLiteral("Relatório Ordem de Serviço"));
}

int SalesData::RetornaIDFixoPlanoConta_OS_A_Prazo()
{
    // A setting that is missing or not a number converts to 0, so the single test for a positive
    // id covers those cases as well as a stored 0.
    const int id = auxiliaryQueries().configuracaoGeral("OS_ID_PLANO_CONTA_A_PRAZO").toInt();
    if (id > 0)
        return id;
    // The order would be posted to no account: the whole action stops here.
    UserFeedback::bringApplicationToFront();
    // The message has to come before the abort, which gives the user no reason of its own.
    UserFeedback::warning(QStringLiteral("Atenção... \nÉ necessário fixar um Plano de Contas.\n"
                                         "\"Ordem de Serviços À Prazo / Configurações Gerais.\".\n"
                                         "Contate o Administrador do Sistema."));
    // There is no return value on this path, so the function depends on abortSilently never coming
    // back. Callers need no check for 0: if they get a result at all, it is a positive id.
    abortSilently();
}

// --- the point of sale ---------------------------------------------------------------------------

bool SalesData::SelecinaPDVPadrao()
{
    // The accounts lookup loses its filter here too (screens may rely on it).
    financeLookups().cdsConsPlanoContas->setFiltered(false);
    // The default point of sale is the row with id 1 of the login company. The company condition
    // is needed because each company can have its own row with that id.
    return openSelection(cdsPDV,
                         QStringLiteral(" select * from pdv where id = 1 AND ID_EMPRESA = :pa0 "),
                         {clientSession().idEmpresa_DM}, QStringLiteral("Seleciona PDV Padrão"));
}

// --- sales: customer analysis, exchange credit and payment forms ---------------------------------

bool SalesData::SelecionarCupom_AnaliseClientePagto(const QString &sSqlCompl)
{
    // The customer's purchases by payment type, for customers whose seller has a region; a
    // condition on the region (vr) keeps that region's customers, each sum once.
    const bool regiao = nomeiaRegiaoVendedor(sSqlCompl);
    // Gives one row per customer and payment type. The region table is joined only when sSqlCompl
    // refers to it: with a seller in two regions, a payment of 100 would otherwise sum to 200.
    // valorSemTroco receives the aliases CP and CU, so these must keep their names in the joins,
    // and its text must bring the brackets that Sum needs. Each plain column added to the select
    // has to be added to Group By too. Having c.id there keeps customers of the same name apart.
    return openSelection(
        cdsCupomAnaliseCliente,
        QStringLiteral(" Select TP.DESCRICAO, Sum")
            + SalePayments::valorSemTroco(QStringLiteral("CP"), QStringLiteral("CU"))
            + QStringLiteral(
            "as ValorPagto, TP.SOMAR_CAIXA, "
            " c.nome as nomecli, (c.endereco ||','|| c.endereconum) as endereco, "
            " c.bairro, c.cep, m.nome as nomemunic, m.uf, c.fone1, c.celular1, "
            " c.limite_credito, c.razao, c.cpf, c.cnpj, c.renda_faturamento, "
            " sum(0) as itens, c.id "
            " From CUPOMFISCAL CU "
            " Inner Join CUPOMPAGAMENTO CP "
            "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
            " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
            " Inner Join CLIENTE c on(c.id = CU.ID_CLIENTE and c.id_empresa = CU.ID_EMPRESA) "
            " Inner Join MUNICIPIO m on(m.id = c.id_municipio) "
            " Inner Join VENDEDOR v on(v.id = c.id_vendedor and v.id_empresa = c.id_empresa) ")
            + (regiao ? QStringLiteral(" Inner Join VENDEDOR_REGIAO vr "
                                       "  on(vr.id_vendedor = v.id and vr.id_empresa = v.id_empresa) "
                                       " Where 1=1 ")
                      : QStringLiteral(" Where 1=1 ") + exigeRegiaoVendedor(QStringLiteral("v")))
            + sSqlCompl +
            QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA, c.nome, c.endereco, "
                           " c.endereconum, c.bairro, c.cep, m.nome, m.uf, c.fone1, c.celular1, "
                           " c.limite_credito, c.razao, c.cpf, c.cnpj, c.renda_faturamento, c.id "
                           " order by c.nome "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

double SalesData::TotalTrocaCliente(int idCli, int idEmp)
{
    // Both amounts can be null, and one null would make the whole difference null, hence a
    // coalesce around each. A customer without a row for this company has no value to read, and
    // the conversion gives 0.
    const double saldo =
        selectValue(
            auxiliaryQueries().sds_Exec_2Camadas,
            QStringLiteral("select (coalesce(valor_haver,0) - coalesce(valor_haver_usado,0) )"
                           " as saldohaver   from cliente_troca_haver "
                           " where id_cliente = :pa0 and id_empresa = :pa1 "),
            {idCli, idEmp}, QStringLiteral("SALDOHAVER"), QStringLiteral("Total Troca Cliente."))
            .toDouble();
    // A credit of 100 with 30 used gives 70. With 120 used the difference is -20 and the caller
    // gets 0, so an overdrawn credit never appears as a negative amount to be added to a sale.
    return saldo > 0 ? saldo : 0;
}

// iID is the payment form, and the result is the link rows to its payment types. They hold the
// links only; descriptions of the types are not joined in.
bool SalesData::Seleciona_FormaPagamento_TipoPagamentoID(int iID)
{
    return openSelection(cdsFormaPagamento_TipoPagamento,
                         QStringLiteral(" select * from FORMAPAGAMENTO_TIPOPAGAMENTO "
                                        " where ID_FORMAPAGAMENTO = %1")
                             .arg(iID),
                         {}, QStringLiteral("Seleciona ID FORMAPAGAMENTO/TIPOPAGAMENTO"));
}
