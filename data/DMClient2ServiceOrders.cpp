// Service orders of the second module (orders, items, payments, period summaries and the order
// report), the chart of accounts (registry, lookup and the fixed account of credit orders), and
// the small lookups of the same screens: collection history, exchange credits, the default
// point of sale and the collaborators.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"

namespace {

// The date condition of the summaries and the report: the order's day, or nothing.
QString periodoOS(bool usarData)
{
    return usarData ? QStringLiteral(" and OS.DATA Between :pa0 and :pa1 ") : QStringLiteral(" ");
}

} // namespace

// --- service orders ----------------------------------------------------------------------------

bool TDMClient2::SelecionaOrdemServicoID(int pID)
{
    return openSelection(cdsOrdemServico,
                         QStringLiteral(" select *  from ORDEMSERVICO  where ID = %1").arg(pID), {},
                         QStringLiteral("Relatório Ordem de Serviço ID 1"));
}

bool TDMClient2::SelecionaOSDia(const QString &pSqlComp, const QDate &pDtInicio,
                                const QDate &pDtFim)
{
    return openSelection(
        cdsOrdemServico,
        QStringLiteral(" select *  from ORDEMSERVICO  where DATA Between :pa0 and :pa1 ") + pSqlComp
            + QStringLiteral(" order by 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Ordem Serviço 1"));
}

bool TDMClient2::SelecionaOrdemServicoDia(const QString &pSqlComp, const QDate &pDtInicio,
                                          const QDate &pDtFim)
{
    return openSelection(
        cdsOrdemServico,
        QStringLiteral(" select *  from ORDEMSERVICO  where DATA Between :pa0 and :pa1 ") + pSqlComp
            + QStringLiteral(" order by 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Ordem de Serviço 1"));
}

bool TDMClient2::SelecionaOrdemServicoItem(int pNumero)
{
    return openSelection(cdsOrdemServicoItemRel,
                         QStringLiteral(" Select O.*,P.descricaoecf,P.CodBar "
                                        " From ORDEMSERVICOITEM O, PRODUTO P  Where IDOS = %1"
                                        " And O.ID_PRODUTO = P.ID  Order by 1")
                             .arg(pNumero),
                         {}, QStringLiteral("Item Ordem Servico 1"));
}

bool TDMClient2::SelecionaOrdemServicoItemID_OS(int iIDOS)
{
    return openSelection(
        cdsOrdemServicoItem,
        QStringLiteral(" select *  from ORDEMSERVICOITEM  where IDOS = %1").arg(iIDOS), {},
        QStringLiteral("Relatório Ordem de Serviço Item ID_OS 1"));
}

int TDMClient2::SelecionaOrdemServicoItemMax(int pNumero)
{
    // The caller numbers the next item from it: 0 for an order without items.
    return selectValue(
               sds_Con_2Camadas,
               QStringLiteral(" Select MAX(ID)As Qtd From ORDEMSERVICOITEM  Where IDOS = %1")
                   .arg(pNumero),
               {}, QStringLiteral("QTD"), QStringLiteral("Auxiliar Max Item OS"))
        .toInt();
}

bool TDMClient2::SelecionaOSPagamentos(int pNumero)
{
    return openSelection(
        cdsOSPagamento,
        QStringLiteral(" Select *  From OSPAGAMENTO  Where IDOS = %1 Order by 1").arg(pNumero), {},
        QStringLiteral("Ordem de Serviço Pagamentos"));
}

bool TDMClient2::SelecionaOSPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                              const QDate &dInicio, const QDate &dFim)
{
    // Left open in the main module's value dataset for the caller.
    return openSelection(DMClient->sds_Con_2Camadas,
                         QStringLiteral("select TP.DESCRICAO,SUM(OSI.VALORTOTAL)As ValorPagto "
                                        " from ORDEMSERVICO OS, ORDEMSERVICOITEM OSI,"
                                        " formapagamento TP  where OS.ID = OSI.IDOS "
                                        "  And OS.ID_FORMAPAGAMENTO = TP.ID"
                                        " and os.id_empresa = tp.id_empresa ")
                             + periodoOS(bUsarData) + pSqlCompl
                             + QStringLiteral(" Group By TP.DESCRICAO "),
                         bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
                         QStringLiteral("OS Pagamentos Período"));
}

bool TDMClient2::SelecionaOSTipoPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                                  const QDate &dInicio, const QDate &dFim)
{
    return openSelection(DMClient->sds_Con_2Camadas,
                         QStringLiteral(" select TP.DESCRICAO,SUM(OSp.valor)As ValorPagto "
                                        " from ORDEMSERVICO OS, ospagamento OSp, tipopagamento TP "
                                        " where OS.ID = OSp.idos And OSp.id_tipopagamento = TP.ID ")
                             + periodoOS(bUsarData) + pSqlCompl
                             + QStringLiteral(" group by TP.DESCRICAO "),
                         bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
                         QStringLiteral("OS Pagamentos Período"));
}

bool TDMClient2::RelOrdemServico(const QString &pSqlCompl, bool bUsarData, const QDate &pDtInicio,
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
            + periodoOS(bUsarData) + pSqlCompl + QStringLiteral(" Order By 10 DESC,1"),
        bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim) : QVariantList(),
        QStringLiteral("Relatório Ordem de Serviço"));
}

// --- chart of accounts -------------------------------------------------------------------------

bool TDMClient2::SelecionaPlano_de_Contas_Crud(const QString &sWhere, const QString &sOrdem)
{
    return openSelection(cdsPlano_Conta,
                         QStringLiteral(" select * from PLANO_CONTA  Where 1=1 ") + sWhere + sOrdem,
                         {}, QStringLiteral("Seleciona Plano de Contas CRUD"));
}

int TDMClient2::SelecionaPlano_de_Contas_Contar(const QString &sWhere)
{
    return selectValue(
               sds_Exec_2Camadas,
               QStringLiteral(" Select count(id)as qtd From PLANO_CONTA   Where 1=1 ") + sWhere, {},
               QStringLiteral("QTD"), QStringLiteral("Verifica se Contas Existem por quantidade."))
        .toInt();
}

bool TDMClient2::LocalizaPlanoContas(const QString &pSqlCompl)
{
    // The complement carries its own where clause.
    return openSelection(cdsConsPlanoContas,
                         QStringLiteral(" select *  from PLANO_CONTA ") + pSqlCompl, {},
                         QStringLiteral("Localiza Plano de Contas"), {.filterOff = true});
}

int TDMClient2::RetornaIDFixoPlanoConta_OS_A_Prazo()
{
    const int id = configuracaoGeral("OS_ID_PLANO_CONTA_A_PRAZO").toInt();
    if (id > 0)
        return id;
    // The order would be posted to no account: the whole action stops here.
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(QStringLiteral("Atenção... \nÉ necessário fixar um Plano de Contas.\n"
                                         "\"Ordem de Serviços À Prazo / Configurações Gerais.\".\n"
                                         "Contate o Administrador do Sistema."));
    abortSilently();
}

// --- small lookups -----------------------------------------------------------------------------

bool TDMClient2::SelecionaHistoricoCobrancaIDLanctoRec(int pID)
{
    return openSelection(cdsHistorico_Cobranca,
                         QStringLiteral(" select *  from HISTORICO_COBRANCA "
                                        " where ID_LANCTO_A_RECEBER = %1 order by data ")
                             .arg(pID),
                         {}, QStringLiteral("Sql Historico Lancto Rec"));
}

bool TDMClient2::SelectTrocaCliente(const QString &pSqlCompl)
{
    // Its message has a marker of its own before the database's text.
    ClientDataSet *ds = cdsCliente_Troca_Haver;
    UserFeedback::Busy espera;
    try {
        ds->close();
        ds->clearParams();
        ds->setCommandText(QStringLiteral("Select *  From CLIENTE_TROCA_HAVER  Where 1=1 ")
                           + pSqlCompl);
        ds->open();
        return !ds->isEmpty();
    } catch (const Error &e) {
        ds->close();
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Erro SQL \"Seleciona Troca Cliente\": >>> \n")
                            + e.message());
        return false;
    }
}

bool TDMClient2::SelecinaPDVPadrao()
{
    // The accounts lookup loses its filter here too (screens may rely on it).
    cdsConsPlanoContas->setFiltered(false);
    return openSelection(cdsPDV,
                         QStringLiteral(" select * from pdv where id = 1 AND ID_EMPRESA = :pa0 "),
                         {DMClient->idEmpresa_DM}, QStringLiteral("Seleciona PDV Padrão"));
}

bool TDMClient2::LocalizaColaboradores(const QString &sWhere)
{
    cdsConsPlanoContas->setFiltered(false);
    return openSelection(cdsColaboradores,
                         QStringLiteral(" select * from COLABORADORES where 1=1 ") + sWhere, {},
                         QStringLiteral("Localiza Colaboradores"));
}
