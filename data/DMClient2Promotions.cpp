// Sellers' regions and the payment mix of sales: the queries of the region screens and the
// sales summary per payment type.
#include "data/DMClient2.h"

#include "data/UserFeedback.h"

// --- regions -------------------------------------------------------------------------------------

bool TDMClient2::CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa)
{
    // Any region counts, the one being edited too.
    const QVariant regiao =
        selectValue(sds_Con_2Camadas,
                    QStringLiteral(" select vendr.descricao from VENDEDOR_REGIAO vendr, "
                                   " VENDEDOR_REGIAO_MUNICIPIO vendrm "
                                   " where vendr.id = vendrm.id_regiao "
                                   " and vendr.id_empresa = vendrm.id_empresa "
                                   " and vendr.id_vendedor = vendrm.id_vendedor "
                                   " and vendrm.ID_MUNICIPIO = :pa0 and vendr.ID_EMPRESA = :pa1"),
                    {iID_Municipio, iID_Empresa}, QStringLiteral("DESCRICAO"),
                    QStringLiteral("Verifica se Cidade já Cadastrada na Região do Vendedor"));
    if (regiao.isNull())
        return false;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(QStringLiteral("Atenção...\nA Cidade ja existe para outra Região :\n(%1)\n"
                                     "A Cidade não será salva!")
                          .arg(regiao.toString()));
    return true;
}

bool TDMClient2::RegiaoComVendas(int iID_Regiao)
{
    const QVariant regiao =
        selectValue(sds_Con_2Camadas,
                    QStringLiteral(" select first 1 vr.descricao "
                                   " from cupomfiscal cf, vendedor v, vendedor_regiao vr "
                                   " where cf.id_vendedor = v.id and cf.id_empresa = v.id_empresa "
                                   " and vr.id_vendedor = v.id and vr.id_empresa = v.id_empresa "
                                   " and vr.id = :pa0"),
                    {iID_Regiao}, QStringLiteral("DESCRICAO"),
                    QStringLiteral("Verifica se Região ja possui vendas"));
    if (regiao.isNull())
        return false;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(QStringLiteral("Atenção...\nA Região ja possui vendas cadastradas :\n(%1)\n"
                                     "A Regão não será excluida!")
                          .arg(regiao.toString()));
    return true;
}

QString TDMClient2::RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa)
{
    ClientDataSet *cidades = cdsVendedor_Regiao_Municipio;
    if (!openSelection(cidades,
                       QStringLiteral(" select *  from VENDEDOR_REGIAO_MUNICIPIO "
                                      "  where id_regiao = %1 and id_empresa = %2")
                           .arg(iID_Regiao)
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Seleciona Cidades Região Vendedor")))
        return QStringLiteral("0");
    QStringList ids;
    for (cidades->first(); !cidades->eof(); cidades->next())
        ids << cidades->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asString();
    return ids.join(QLatin1Char(','));
}

// --- the payment mix of sales --------------------------------------------------------------------

bool TDMClient2::SelecionarCupom_ResumoPagto(const QString &sSqlCompl)
{
    return openSelection(
        cdsCupom_ResumoPagto,
        QStringLiteral(" Select TP.DESCRICAO, Sum(CP.VALOR)as ValorPagto, "
                       "TP.SOMAR_CAIXA  From CUPOMFISCAL CU "
                       " Inner Join CUPOMPAGAMENTO CP "
                       "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
                       " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
                       " Where 1=1 ") +
            sSqlCompl + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}
