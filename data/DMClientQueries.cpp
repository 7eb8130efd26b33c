/*
 * Small lookups of companies, state codes and NCM codes. The company list stays open in the shared
 * cdsAuxiliar__ for the caller to read, while the other two fetch one trimmed value straight from
 * the connection with a bound key.
 */
#include "data/DMClient.h"
#include "data/UserFeedback.h"

bool TDMClient::SelecionaEmpresasProdutoEstoque()
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" Select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME "
                                        "  From EMPRESA  order by ID "),
                         {}, QStringLiteral("Empresa Consulta"));
}

QString TDMClient::Retorna_UF_do_Codigo(int iCodigo)
{
    UserFeedback::Busy wait;
    try {
        return connection()
            ->value(QStringLiteral(" select UF_ESTADO  from UF  where ID = :pa0 "), {iCodigo})
            .toString()
            .trimmed();
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Retorno do UF "), e.message());
        return QString();
    }
}

// Has no catch, so a DatabaseError reaches the caller, whereas Retorna_UF_do_Codigo reports it and
// returns an empty string.
QString TDMClient::Pega_NCM_Descricao(int pIDNCM)
{
    UserFeedback::Busy wait;
    return connection()
        ->value(QStringLiteral(" Select NCM_SH From Produto_ncm_sh  where ID = :pa0 "), {pIDNCM})
        .toString()
        .trimmed();
}
