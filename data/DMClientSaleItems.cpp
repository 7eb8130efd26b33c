// One tax column of one sale line rewritten from its product or its sale's header.
#include "data/DMClient.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/WaitCursor.h"

namespace {

// The database's message when the statement failed, empty when it ran.
QString reajustarCupomItem(const char *coluna, int iID, int IdEmpresa, int iIDCupom,
                           int iIDProduto, const QString &valor)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        DMClient->connection()->execute(
            QStringLiteral(" update cupomitem set %1 = :pa0 where id = :pa1 and idcupom = :pa2"
                           " and id_empresa = :pa3 and id_produto = :pa4")
                .arg(QString::fromLatin1(coluna)),
            {valor, iID, iIDCupom, IdEmpresa, iIDProduto});
        return {};
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

} // namespace

bool TDMClient::ReajustarCSTCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                         const QString &sCST)
{
    const QString erro = reajustarCupomItem("CST", iID, IdEmpresa, iIDCupom, iIDProduto, sCST);
    if (!erro.isEmpty())
        reportSqlError(QStringLiteral("Auxiliar Reajustar CST"), erro);
    return erro.isEmpty();
}

bool TDMClient::ReajustarNCMCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                         const QString &sNCM)
{
    const QString erro = reajustarCupomItem("ncm", iID, IdEmpresa, iIDCupom, iIDProduto, sNCM);
    if (!erro.isEmpty())
        reportSqlError(QStringLiteral("Auxiliar Reajustar NCM"), erro);
    return erro.isEmpty();
}

bool TDMClient::ReajustarCFOPCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto,
                                          const QString &sCFOP)
{
    const QString erro = reajustarCupomItem("ID_CFOP", iID, IdEmpresa, iIDCupom, iIDProduto, sCFOP);
    if (!erro.isEmpty())
        reportSqlError(QStringLiteral("Auxiliar Reajustar CFOP"), erro);
    return erro.isEmpty();
}
