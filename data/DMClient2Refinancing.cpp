// The refinancing control row of a renegotiation, a customer's instalments and the backup rows
// of one refinancing.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/UserFeedback.h"

// Inserts the control row and returns its key, or -1 after reporting a database error. The caller
// must check for -1 before it stores the key in other rows. A new row starts with DESFEITO = 'N',
// and sTipoMovimento goes to CAIXA_OU_BANCO.
int TDMClient2::Grava_Controle_Refinanciamento(
    int iID_Empresa, int iID_CLIENTE, int iNUM_NOTA, double dVALOR_PRESENTE_AMORT,
    int iPARC_INIC_AMORT, int iPARC_FIM_AMORT, double dVALOR_PAGO_AMORT, double dSALDO_DEVEDOR,
    int iQUANT_PARC_REFIN, double dCOEFICIENTE, double dVALOR_PRESTACAO,
    const QDate &dtPRIMEIRO_VENCIMENTO, int iIDUsuario, const QString &sTipoMovimento,
    double dIGPM_Aplicado)
{
    UserFeedback::Busy wait;
    // The sixteen values are bound by position to :pa0 to :pa15. The fixed 'N' stands between
    // :pa13 and :pa14 without taking a value, so a new column needs its place in the column list,
    // the markers and the value list alike.
    try {
        // The new row's own key, as the insert returns it: the highest key of the customer's
        // document could be another workstation's control row of the same moment.
        const QVariant id = DMServer->Conexao->value(
            QStringLiteral(" Insert Into  LANCTO_A_REC_CONTRREFI    (ID_EMPRESA, ID_CLIENTE,"
                           " NUM_NOTA, VALOR_PRESENTE_AMORT,PARC_INIC_AMORT,  PARC_FIM_AMORT,"
                           " VALOR_PAGO_AMORT, SALDO_DEVEDOR,QUANT_PARC_REFIN, COEFICIENTE,"
                           " VALOR_PRESTACAO,PRIMEIRO_VENCIMENTO,DATA_ALT,ID_USUARIO_REFIN,"
                           " DESFEITO,CAIXA_OU_BANCO, IGPM_APLICADO )  Values (:pa0,:pa1,:pa2,"
                           ":pa3,:pa4,:pa5,:pa6,:pa7,:pa8,:pa9, :pa10,:pa11,:pa12,:pa13,'N',"
                           ":pa14,:pa15) returning ID"),
            QVariantList{iID_Empresa, iID_CLIENTE, iNUM_NOTA, dVALOR_PRESENTE_AMORT,
                         iPARC_INIC_AMORT, iPARC_FIM_AMORT, dVALOR_PAGO_AMORT, dSALDO_DEVEDOR,
                         iQUANT_PARC_REFIN, dCOEFICIENTE, dVALOR_PRESTACAO,
                         dtPRIMEIRO_VENCIMENTO, agora().date(), iIDUsuario,
                         sTipoMovimento, dIGPM_Aplicado});
        return id.toInt();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Gravar Controle de Refinanciamento."), e.message());
        // Generated keys are expected to be positive, so -1 cannot be taken for a stored row.
        return -1;
    }
}

bool TDMClient2::SelecionarLancamento_Receber_Cupom_IDCliente(int pID_Cliente,
                                                              const QString &pFiltroSql)
{
    // The filter follows the customer number directly, so it must begin with a space: customer 12
    // with " and ..." reads as "12 and ...". An empty filter brings all the customer's
    // instalments, of every company. The ordering is added here, earliest due date first, so the
    // filter must not bring one. The options also drop a filter left on the set, which could hide
    // rows of the new selection.
    return openSelection(cdsLancamento_A_Receber,
                         QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER   Where "
                                        " ID_CLIENTE = %1")
                                 .arg(pID_Cliente)
                             + pFiltroSql + QStringLiteral(" Order By DT_VENCIMENTO ASC "),
                         {}, QStringLiteral("Lançamento A Receber ID Cliente"),
                         {.disableControls = true,
                          .filterOff = true,
                          .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

bool TDMClient2::SelecionaLanctoRecRefinanciamento(int nID_Refinanciamento)
{
    // With -1 the set comes empty, ready for the backup rows of a new refinancing.
    return openSelection(cdsLANCTO_A_REC_REFINAN,
                         QStringLiteral(" select * from LANCTO_A_REC_REFINAN "
                                        " where ID_REFINANCIAMENTO = %1")
                             .arg(nID_Refinanciamento),
                         {}, QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."));
}
