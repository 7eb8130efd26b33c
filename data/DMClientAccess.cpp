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
                         QStringLiteral(" select L.* , (U.Nome)As NomeUsuario  From Log L, Usuario U "
                                        " Where L.ID_Usuario = U.PKIDUSUARIO "
                                        " and L.DATAHORA >= :pa0  and L.DATAHORA <= :pa1 ")
                             + pSqlCompl + QStringLiteral(" Order By 1 DESC "),
                         {QDateTime(pDtInicio, QTime(0, 1, 1)), QDateTime(pDtFim, QTime(23, 59, 59))},
                         QStringLiteral("Log"), {.disableControls = true});
}
