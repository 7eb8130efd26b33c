// Municipalities and states as every area finds them: a municipality by its key, its name (and
// state) or its IBGE code, and a state's code and name.
#include "data/DMClient.h"

#include "data/DMServer.h"

namespace {

// Carries no where clause and ends in a space, so each caller appends its own condition directly.
const char *const kColunasMunicipio =
    " select ID,NOME,NOMEACENTUADO,UF,CD_ESTADUAL,CD_FEDERAL, CD_PREVIDENCIA,CD_ZONAFRANCA "
    " from MUNICIPIO ";

} // namespace

void TDMClient::SelecionaMuncipio(int iID)
{
    openUnguarded(cdsMunicipio,
                  QLatin1String(kColunasMunicipio) + QStringLiteral(" where ID = %1").arg(iID));
}

// The complement lands right after "where 1=1", so it must be empty or start with its own "and";
// the order by NOME follows it.
void TDMClient::SelecionaMuncipioCDS(const QString &pSqlCompl)
{
    // Cleared before the reopen, so a filter left from earlier use cannot hide rows of the new
    // selection.
    cdsMunicipio->setFiltered(false);
    openUnguarded(cdsMunicipio, QLatin1String(kColunasMunicipio) + QStringLiteral(" where 1=1 ")
                              + pSqlCompl + QStringLiteral(" Order By NOME "));
}

// Reads the same row as SelecionaMuncipio, but into the server module's dataset, leaving
// cdsMunicipio as it was.
void TDMClient::SelecionaMuncipio_SDS(int iID)
{
    openUnguarded(DMServer->sdsMunicipio,
            QLatin1String(kColunasMunicipio) + QStringLiteral(" where ID = %1").arg(iID));
}

// A blank state drops the UF condition and the name alone decides; " sp " becomes AND M.UF = 'SP'.
// A null value comes back as 0.
int TDMClient::SelecionaMunicipioLocal(const QString &sNome, const QString &sUF)
{
    const QString uf = sUF.trimmed();
    return selectValue(cdsAuxiliar__,
                       QStringLiteral("  SELECT m.id FROM MUNICIPIO M  WHERE M.NOME = ")
                           + QuotedStr(sNome)
                           + (uf.isEmpty() ? QString()
                                           : QStringLiteral(" AND M.UF = ") + QuotedStr(uf.toUpper())),
                       {}, QStringLiteral("id"), QStringLiteral("Seleciona Municipio Local"))
        .toInt();
}

// The code is matched against CD_PREVIDENCIA, not CD_FEDERAL. This shares cdsAuxiliar__ with
// SelecionaMunicipioLocal and SelecionaEmpresasProdutoEstoque.
int TDMClient::SelecionaMunicipioIBGELocal(int iCodigo)
{
    return selectValue(cdsAuxiliar__,
                       QStringLiteral("  SELECT m.id FROM MUNICIPIO M  WHERE M.CD_PREVIDENCIA = %1")
                           .arg(iCodigo),
                       {}, QStringLiteral("id"), QStringLiteral("Seleciona Municipio IBGE Local"))
        .toInt();
}

// Unlike SelecionaMunicipioLocal, this neither trims nor upper-cases the state before quoting it.
int TDMClient::Retorna_Codigo_da_UF(const QString &sUF)
{
    return selectValue(DMServer->sdsUF,
                       QStringLiteral(" select *  from UF  where uf_estado = ") + QuotedStr(sUF),
                       {}, QStringLiteral("ID"), QStringLiteral("Retorno Código da UF "))
        .toInt();
}

// Returns the ESTADO column; Retorna_UF_do_Codigo reads UF_ESTADO from the same row.
QString TDMClient::Retorna_Estado_do_Codigo(int iCodigo)
{
    return selectValue(DMServer->sdsUF,
                       QStringLiteral(" select *  from UF  where ID = %1").arg(iCodigo), {},
                       QStringLiteral("ESTADO"), QStringLiteral("Retorno do Estado"))
        .toString()
        .trimmed();
}
