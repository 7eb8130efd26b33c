// The catalogue primitives the entry of invoices and the product registry call: a product's
// purchase and cost prices and tax situation, the next sub-sector number, and the reference rows
// an imported invoice adds on the fly (units, NCM codes, barcodes) or its apportionment drops.
#include "products/stock/StockData.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "data/DMClient.h"
#include "dfe/model/TaxSituation.h"
#include "data/UserFeedback.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"
#include "data/ServerConnections.h"

namespace {

// Runs a statement on the main module's statement connection; the number of rows it touched.
int catalogueExec(const QString &sql, const QVariantList &params = {})
{
    return DMClient->sds_Exec_2Camadas->connection()->execute(sql, params);
}

int catalogueExec(const QString &sql, const SqlParams &params)
{
    return DMClient->sds_Exec_2Camadas->connection()->execute(sql, params);
}

// Reopens the main module's value-query dataset with a text.
void stockValueQuery(const QString &sql, const QVariantList &params = {})
{
    ClientDataSet *valores = DMClient->sds_Con_2Camadas;
    valores->close();
    valores->clearParams();
    valores->setCommandText(sql);
    for (int i = 0; i < params.size(); ++i)
        valores->setParam(QStringLiteral("pa%1").arg(i), params[i]);
    valores->open();
}

} // namespace

bool StockData::AlteraPrecoProduto(int iCodigo, double fPrCompra, double fRateio,
                                   double fRedBaseCalcICMS, const QString &sCST,
                                   const QString &sCFOP)
{
    Q_UNUSED(sCFOP) // the CFOP of the entry is not carried into the catalogue
    const QString cst = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    UserFeedback::Busy wait;
    try {
        catalogueExec(QStringLiteral(" UPDATE PRODUTO Set  PRCUSTO = :pa0,  PRCOMPRA = :pa1,"
                                     "  RED_BASE_CALC_ICMS = :pa2,  CST_ENTRADA = :pa3"
                                     "  Where ID = %1")
                          .arg(iCodigo),
                      QVariantList{fRateio, fPrCompra, fRedBaseCalcICMS, cst});
        // With prices per company only the selected company's stock row takes the new prices;
        // otherwise every company's row of the product does.
        QString sql = QStringLiteral(" UPDATE PRODUTOESTOQUE Set  PRCUSTO = :pa0,  PRCOMPRA = :pa1"
                                     "  Where ID_PRODUTO = %1")
                          .arg(iCodigo);
        if (DMClient->generalSetting(QStringLiteral("USAR_PRECO_PROD_EMPRESA"))
            == QLatin1String("S"))
            sql += QStringLiteral("       and id_empresa = %1").arg(DMClient->idEmpresa_DM);
        catalogueExec(sql, QVariantList{fRateio, fPrCompra});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Alterar Preço de Compra"), e.message());
        return false;
    }
}

bool StockData::Altera_CST_Produto(int iCodigo, const QString &sCST)
{
    const QString recebido = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    UserFeedback::Busy wait;
    try {
        const TaxSituation converted = convertTaxSituation(
            recebido, TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime());
        // A product that already has its situation number keeps it.
        catalogueExec(QStringLiteral(" UPDATE PRODUTO Set  CST_ENTRADA = :pa0,  CST = :pa1,"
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

bool StockData::Altera_CST_DosProdutos(const QString &sCST)
{
    const QString recebido = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    UserFeedback::Busy wait;
    try {
        const TaxSituation converted = convertTaxSituation(
            recebido, TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime());
        // Every product of the catalogue, whatever it had.
        SqlParams params;
        params.insert(QStringLiteral(":pa1"), converted.code);
        params.insert(QStringLiteral(":pa2"), converted.origin);
        params.insert(QStringLiteral(":pa3"), converted.situation);
        catalogueExec(QStringLiteral(" UPDATE PRODUTO Set  CST = :pa1,  ID_CST_A = :pa2,"
                                     "  ID_CST_CSOSN = :pa3  Where 1=1 "),
                      params);
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Alterar CST Produto"), e.message());
        return false;
    }
}

int StockData::ContarSubSetorProduto(int iSetor)
{
    UserFeedback::Busy wait;
    try {
        stockValueQuery(QStringLiteral(" Select Max(IDSUBSETOR)As MAXIMO From PRODUTOSUBSETOR "
                                       " Where IDSETOR = %1")
                            .arg(iSetor));
        ClientDataSet *valores = DMClient->sds_Con_2Camadas;
        const int maximo = valores->fieldByName(QStringLiteral("MAXIMO"))->asInteger();
        valores->close();
        return maximo;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Conta Sub-Setor"), e.message());
        return 1;
    }
}

QString AbreviaturaUnidadeMedida(const QString &sUnidade)
{
    if (sUnidade.size() >= 3)
        return sUnidade.left(3);
    // Short names become a three-letter code: upper case without accents, Z on the left.
    QString out = FormataCampoFixo(sUnidade, 3, QLatin1Char('Z'), false);
    for (QChar &c : out) {
        if (!c.isLetterOrNumber() && c != QLatin1Char(' '))
            c = QLatin1Char(' ');
    }
    return out;
}

int StockData::InserirNovaUnidadeMedida(const QString &sUnidade)
{
    const QString title = QStringLiteral("Inserir Nova Unidade de Medida!");
    UserFeedback::Busy wait;
    ClientDataSet *ds = DMClient->cdsUnidadeMedida;
    try {
        if (!ds->active()) {
            ds->setCommandText(QStringLiteral(" select * from UNIDADEMEDIDA  order by ID "));
            ds->open();
        }
        ds->append(); // the key from the table's generator
        ds->fieldByName(QStringLiteral("DESCRICAO"))->setValue(sUnidade);
        ds->fieldByName(QStringLiteral("MULTIPLICADOR"))->setValue(1);
        ds->fieldByName(QStringLiteral("UN_MED_ABREVIATURA"))
            ->setValue(AbreviaturaUnidadeMedida(sUnidade));
        ds->fieldByName(QStringLiteral("ATIVO"))->setValue(QStringLiteral("S"));
        ds->fieldByName(QStringLiteral("MOSTRAR_ROMANEIO"))->setValue(QStringLiteral("S"));
        ds->fieldByName(QStringLiteral("MOSTRAR_ATRIBUTOS_ENTRADA"))->setValue(QStringLiteral("N"));
        ds->post();
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        // A row the database refused was reported by the save-error handler; it is not kept
        // as if it were saved and gives no key to the caller.
        if (ds->applyUpdates(0) > 0) {
            ds->cancelUpdates();
            return 0;
        }
        return id;
    } catch (const Error &e) {
        if (ds->active()) {
            if (ds->isEditing())
                ds->cancel();
            ds->cancelUpdates();
        }
        reportSqlError(title, e.message());
        return 0;
    }
}

void StockData::InserirNovoNCM(const QString &pNCM)
{
    SqlParams p;
    p.insert(QStringLiteral(":ncm_sh"), pNCM);
    p.insert(QStringLiteral(":descricao"),
             QStringLiteral("NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!"));
    p.insert(QStringLiteral(":data_alt"), QDate::currentDate());
    serverConnections().Conexao->execute(
        QStringLiteral("  insert into produto_ncm_sh (ncm_sh, descricao,"
                       " data_alt) values (:ncm_sh, :descricao,"
                       " :data_alt) "),
        p);
}

bool StockData::AtualizarEANKorvaProduto_RefFabricante(const QString &sEAN, int iID)
{
    // A product without a barcode in the supplier's XML gets its own id as one: at least six
    // digits, zeros on the left (only the last six of a longer id).
    const QString barra = sEAN.trimmed().isEmpty()
                              ? QStringLiteral("%1").arg(iID, 6, 10, QLatin1Char('0')).right(6)
                              : sEAN;
    UserFeedback::Busy wait;
    try {
        // The supplier's barcode is a value of the file, bound as it came.
        catalogueExec(QStringLiteral(" UPDATE PRODUTO SET  CODBAR=:pa0 Where ID=%1").arg(iID),
                      QVariantList{barra});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool StockData::RemoverRateioProduto(int iIDNotaFiscal)
{
    return runStatement(QStringLiteral(" delete from produto_rateio_custo "
                                       " where id_notafiscal = :pa0  "),
                        {iIDNotaFiscal}, QStringLiteral("Remover - Produto Rateio"));
}
