// The fiscal figures a sale screen shows on its taxes page: the approximate tax burden of the
// sale's items and the correction letters recorded for the sale.
#include "data/DMClient.h"

#include "platform/data/ClientDataSet.h"

bool TDMClient::CalculaIBPT_Cupom(int iIDCupom, double &dNacional_Federal,
                                  double &dImportado_Federal, double &dEstadual,
                                  double &dMunicipal, QString &sVersao)
{
    // Per item the base is price times quantity plus its surcharge minus its discount; items
    // without an IBPT row for their NCM are left out.
    const QString base = QStringLiteral("((cui.preco * cui.quantidade) + cui.valoracrescimo - cui.valordesconto)");
    auto soma = [&](const char *taxa, const char *nome) {
        return QStringLiteral("   , cast(Sum((%1 * ibpt.%2)/100)as decimal(18,2))as %3")
            .arg(base, QLatin1String(taxa), QLatin1String(nome));
    };
    const QString sql = QStringLiteral(" Select ibpt.versao    , cast(Sum( %1)as decimal(18,2))as subtotal")
                            .arg(base)
                        + soma("nacional_federal", "IBPT_Nacional_Fed")
                        + soma("importado_federal", "IBPT_Importado_Fed")
                        + soma("estadual", "IBPT_Estadual") + soma("municipal", "IBPT_Municipal")
                        + QStringLiteral("  From cupomitem cui , produto p, produto_ncm_sh ncm, fisco_ibpt ibpt "
                                         " where cui.id_produto = p.id  and p.id_ncm_sh = ncm.id "
                                         " and ncm.id_fisco_ibpt = ibpt.id  and cui.idcupom = :pa0"
                                         " and cui.ID_EMPRESA = :pa1 group by ibpt.versao ");
    if (!openSelection(sds_Con_2Camadas, sql, {iIDCupom, idEmpresa_DM},
                       QStringLiteral("Cupom Item Tributo IBPT"))) {
        // No row: an empty version and zeros; a failed statement leaves them as they were.
        if (sds_Con_2Camadas->active()) {
            sVersao.clear();
            dNacional_Federal = dImportado_Federal = dEstadual = dMunicipal = 0;
        }
        sds_Con_2Camadas->close();
        return false;
    }
    sds_Con_2Camadas->first();
    sVersao = sds_Con_2Camadas->fieldByName(QStringLiteral("VERSAO"))->asString().trimmed();
    dNacional_Federal = sds_Con_2Camadas->fieldByName(QStringLiteral("IBPT_NACIONAL_FED"))->asFloat();
    dImportado_Federal = sds_Con_2Camadas->fieldByName(QStringLiteral("IBPT_IMPORTADO_FED"))->asFloat();
    dEstadual = sds_Con_2Camadas->fieldByName(QStringLiteral("IBPT_ESTADUAL"))->asFloat();
    dMunicipal = sds_Con_2Camadas->fieldByName(QStringLiteral("IBPT_MUNICIPAL"))->asFloat();
    sds_Con_2Camadas->close();
    return true;
}

bool TDMClient::SelecionaCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    return openSelection(cdsCupomFiscalCCE,
                         QStringLiteral(" select * from CUPOMFISCAL_CCE where idcupom = :pa0 and "
                                        " id_empresa = :pa1 "),
                         {nIDCupom, nIDEmpresa}, QStringLiteral("Carta de correção"));
}
