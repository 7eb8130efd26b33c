#include "data/DMClient.h"

// Queries of the access registries and of the audit log viewer.

bool TDMClient::LocalizaEmpresas_Usuario(int iIDUsuario)
{
    return openSelection(cdsUsuario_Empresas,
                         QStringLiteral("select * from usuario_empresas u where u.id_usuario = %1"
                                        " order by u.id_empresa")
                             .arg(iIDUsuario),
                         {}, QStringLiteral("Localiza Empresas do Usuário"));
}

bool TDMClient::LogPeriodo(const QString &pSqlCompl, const QDate &pDtFim, const QDate &pDtInicio)
{
    return openSelection(cdsLog,
                         // A refused login of a name no user has is listed too.
                         QStringLiteral(" select L.* , (U.Nome)As NomeUsuario  From Log L "
                                        " left join Usuario U on L.ID_Usuario = U.PKIDUSUARIO "
                                        " Where L.DATAHORA >= :pa0  and L.DATAHORA <= :pa1 ")
                             + pSqlCompl + QStringLiteral(" Order By 1 DESC "),
                         // Whole days: the first minute of the start day is no less part of it.
                         periodParams(Period::WholeDays, pDtInicio, pDtFim),
                         QStringLiteral("Log"), {.disableControls = true});
}
