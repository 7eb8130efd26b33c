/*
 * Carries what an entry invoice brings into the product catalogue: purchase and cost prices, tax
 * situation and last entry date, and also finds the highest subsector number of a sector. The
 * methods do not depend on one another; each shows the busy state, runs its SQL and turns an Error
 * into a report and a return value, so none of those errors reaches the caller. Lookups go through
 * openValueQuery and are read from sds_Con_2Camadas, a dataset shared with other methods, so the
 * value is taken before it is closed.
 */
#include "data/DMClient.h"

#include "data/UserFeedback.h"
#include "data/Configuracao_NFe_NFCe.h"
#include "fiscal/model/TaxSituation.h"

// Writes the prices twice, on the product and on its stock rows. fRateio, the apportioned value,
// becomes PRCUSTO and fPrCompra becomes PRCOMPRA: a purchase at 10 with fRateio 11.5 stores a cost
// of 11.5. The reduction and the CST go to the product alone.
bool TDMClient::AlteraPrecoProduto(int iCodigo, double fPrCompra, double fRateio,
                                   double fRedBaseCalcICMS, const QString &sCST,
                                   const QString &sCFOP)
{
    Q_UNUSED(sCFOP) // the CFOP of the entry is not carried into the catalogue
    const QString cst = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    UserFeedback::Busy wait;
    try {
        execStatement(QStringLiteral(" UPDATE PRODUTO Set  PRCUSTO = :pa0,  PRCOMPRA = :pa1,"
                                     "  RED_BASE_CALC_ICMS = :pa2,  CST_ENTRADA = :pa3"
                                     "  Where ID = %1")
                          .arg(iCodigo),
                      QVariantList{fRateio, fPrCompra, fRedBaseCalcICMS, cst});
        // With prices per company only the selected company's stock row takes the new prices;
        // otherwise every company's row of the product does.
        QString sql = QStringLiteral(" UPDATE PRODUTOESTOQUE Set  PRCUSTO = :pa0,  PRCOMPRA = :pa1"
                                     "  Where ID_PRODUTO = %1")
                          .arg(iCodigo);
        // The setting narrows only the stock update; the PRODUTO row has already taken the new
        // prices in either case.
        if (generalSetting(QStringLiteral("USAR_PRECO_PROD_EMPRESA")) == QLatin1String("S"))
            sql += QStringLiteral("       and id_empresa = %1").arg(idEmpresa_DM);
        execStatement(sql, QVariantList{fRateio, fPrCompra});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Alterar Preço de Compra"), e.message());
        return false;
    }
}

// Fills in the tax situation of a product that has none. CST_ENTRADA keeps the code as received,
// while the other three columns take its conversion for the issuer's tax regime. When ID_CST_CSOSN
// is already set no column changes, CST_ENTRADA included, and the result is still true.
bool TDMClient::Altera_CST_Produto(int iCodigo, const QString &sCST)
{
    // Trimming only decides whether the code is blank; a code that is not blank goes on exactly as
    // it came.
    const QString recebido = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    UserFeedback::Busy wait;
    try {
        // Kept inside the try so that an Error from the conversion or the settings is reported
        // like one from the update.
        const TaxSituation converted = convertTaxSituation(
            recebido, TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime());
        // A product that already has its situation number keeps it.
        execStatement(QStringLiteral(" UPDATE PRODUTO Set  CST_ENTRADA = :pa0,  CST = :pa1,"
                                     "  ID_CST_A = :pa2,  ID_CST_CSOSN = :pa3"
                                     "  Where ID_CST_CSOSN is NULL and  ID = %1")
                          .arg(iCodigo),
                      QVariantList{recebido, converted.code, converted.origin,
                                   converted.situation});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Alterar CST Produto"), e.message());
        return false;
    }
}

// Overwrites the converted situation across the catalogue, with no filter by company. CST_ENTRADA
// is left alone, so the code each product came in with survives.
bool TDMClient::Altera_CST_DosProdutos(const QString &sCST)
{
    const QString recebido = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    UserFeedback::Busy wait;
    try {
        const TaxSituation converted = convertTaxSituation(
            recebido, TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime());
        // Every product of the catalogue, whatever it had.
        SqlParams params;
        // These parameters are bound by name, colon included, so each key must match its
        // placeholder in the text; the numbering starting at 1 has no effect.
        params.insert(QStringLiteral(":pa1"), converted.code);
        params.insert(QStringLiteral(":pa2"), converted.origin);
        params.insert(QStringLiteral(":pa3"), converted.situation);
        execStatement(QStringLiteral(" UPDATE PRODUTO Set  CST = :pa1,  ID_CST_A = :pa2,"
                                     "  ID_CST_CSOSN = :pa3  Where 1=1 "),
                      params);
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Alterar CST Produto"), e.message());
        return false;
    }
}

// Sets the product's last entry date to the later of dtNota and the newest emission date among the
// company's notas holding the product.
bool TDMClient::Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto,
                                                   const QDate &dtNota)
{
    UserFeedback::Busy wait;
    bool result = false;
    // The date never moves back: the latest emission date found wins over an older one.
    QDate data = dtNota;
    try {
        openValueQuery(QStringLiteral(" select Max(nf.data_emissao)as data from   NOTAFISCAL nf"
                                      " inner join notafiscal_item nfi    on(nf.id ="
                                      " nfi.id_notafiscal) where nf.id_empresa = :pa0  and"
                                      " nfi.id_produto = :pa1  "),
                       QVariantList{iID_Empresa, iID_Produto});
        result = true;
        const QDate maximo = sds_Con_2Camadas->fieldByName(QStringLiteral("DATA"))->asDate();
        sds_Con_2Camadas->close();
        // With a nota of 10 March and a newest emission of 25 March, 25 March is written; if the
        // newest is 2 March, or no nota is found and the date is invalid, dtNota stays.
        if (maximo.isValid() && !(dtNota > maximo))
            data = maximo;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Localiza Última entrada Estoque"), e.message());
    }
    // A separate try, so a failed lookup does not stop the update: data then still holds dtNota.
    try {
        execStatement(QStringLiteral(" UPDATE PRODUTO Set DT_ULTIMA_ENTRADA = :pa0"
                                     "  Where ID = :pa1 "),
                      QVariantList{data, iID_Produto});
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Atualizar Última entrada Estoque"), e.message());
    }
    return result;
}

// Returns the highest IDSUBSETOR of the sector, not how many there are: subsectors 1, 2 and 5 give
// 5. A failed query is reported and gives 1.
int TDMClient::ContarSubSetorProduto(int iSetor)
{
    UserFeedback::Busy wait;
    try {
        openValueQuery(QStringLiteral(" Select Max(IDSUBSETOR)As MAXIMO From PRODUTOSUBSETOR "
                                      " Where IDSETOR = %1")
                           .arg(iSetor));
        const int maximo = sds_Con_2Camadas->fieldByName(QStringLiteral("MAXIMO"))->asInteger();
        sds_Con_2Camadas->close();
        return maximo;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Conta Sub-Setor"), e.message());
        return 1;
    }
}
