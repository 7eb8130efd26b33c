#include "data/DMClient.h"

#include "data/TaxSituation.h"
#include "fiscal/invoicing/Configuracao_NFe_NFCe.h"
#include "platform/ui/WaitCursor.h"

bool TDMClient::AlteraEstoque(int iCodigo, int iEmpresa, double fQuantidade,
                              const QString &sSinal)
{
    const QString title = QStringLiteral("Auxiliar Alterar Estoque sinal ( %1 )").arg(sSinal);
    WaitCursor wait(Qt::BusyCursor);
    try {
        // The increment is computed by the server in one statement, so two workstations moving
        // the same product never lose each other's movement.
        if (sSinal != QLatin1String("+") && sSinal != QLatin1String("-"))
            throw DatabaseError(QStringLiteral("Sinal inválido: \"%1\"").arg(sSinal));
        const int rows = execStatement(
            QStringLiteral(" UPDATE PRODUTOESTOQUE Set  ESTOQUE = ESTOQUE %1 :pa0 "
                           " Where ID_PRODUTO = %2 AND ID_EMPRESA = %3")
                .arg(sSinal)
                .arg(iCodigo)
                .arg(iEmpresa),
            QVariantList{fQuantidade});
        // A product without a stock row in the company moved nothing.
        return rows > 0;
    } catch (const Error &e) {
        reportSqlError(title, e.message());
        return false;
    }
}

bool TDMClient::AjustaEstoque(int iCodigo, int iEmpresa, double fQuantidade)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const int rows = execStatement(
            QStringLiteral(" UPDATE PRODUTOESTOQUE Set ESTOQUE = :pa0,  ULTIMOBALANCO = :pa1,"
                           " DTULTIMOBALANCO = :pa2,  DATA_ALT = :pa3  Where ID_PRODUTO = %1"
                           " AND ID_EMPRESA = %2")
                .arg(iCodigo)
                .arg(iEmpresa),
            QVariantList{fQuantidade, fQuantidade, now, now});
        return rows > 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Ajustar Estoque"), e.message());
        return false;
    }
}

bool TDMClient::CriarEstoqueProduto(int iCodigo, int iEmpresa, double nVlCompra,
                                    double nVLCusto, double nVLVenda, double nVL_Viagem,
                                    int idSetor, int idSubSetor, const QString &sAtivo,
                                    const QString &sMostrar_app)
{
    // A company never gets two stock rows for one product.
    if (ExisteEstoqueProduto(iCodigo, iEmpresa))
        return true;
    WaitCursor wait(Qt::BusyCursor);
    try {
        const QDateTime now = QDateTime::currentDateTime();
        execStatement(
            QStringLiteral(" INSERT INTO PRODUTOESTOQUE   (ID_EMPRESA, ID_PRODUTO, ESTOQUE,"
                           " DATA_ALT,  ULTIMOBALANCO, DTULTIMOBALANCO, ESTOQUEMIN,  PRCOMPRA,"
                           " PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR,"
                           " ATIVO, MOSTRAR_APP)  Values(:pa0,:pa1,:pa2,:pa3,:pa4,:pa5,:pa6,:pa7,:pa8,"
                           ":pa9,:pa10,:pa11,:pa12,:pa13, :pa14) "),
            QVariantList{iEmpresa, iCodigo, 0.0, now, 0.0, now, 0.0, nVlCompra, nVLCusto,
                         nVLVenda, nVL_Viagem, idSetor, idSubSetor, sAtivo, sMostrar_app});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Criar Estoque - Produto/Empresa"), e.message());
        return false;
    }
}

bool TDMClient::CriarEstoqueProdutoTodasEmpresa(int iCodigo, double nVlCompra, double nVLCusto,
                                                double nVLVenda, double nVL_Viagem,
                                                int idSetor, int idSubSetor,
                                                const QString &sAtivo,
                                                const QString &sMostrar_app)
{
    bool result = true;
    if (!SelecionaEmpresasProdutoEstoque())
        return result;
    // An error is shown for its company and the walk goes on; any company left without its
    // row makes the answer false.
    for (cdsAuxiliar__->first(); !cdsAuxiliar__->eof(); cdsAuxiliar__->next()) {
        const int empresa = cdsAuxiliar__->fieldByName(QStringLiteral("ID"))->asInteger();
        if (ExisteEstoqueProduto(iCodigo, empresa))
            continue;
        if (!CriarEstoqueProduto(iCodigo, empresa, nVlCompra, nVLCusto, nVLVenda, nVL_Viagem,
                                 idSetor, idSubSetor, sAtivo, sMostrar_app))
            result = false;
    }
    return result;
}

bool TDMClient::AlteraPrecoProduto(int iCodigo, double fPrCompra, double fRateio,
                                   double fRedBaseCalcICMS, const QString &sCST,
                                   const QString &sCFOP)
{
    Q_UNUSED(sCFOP) // the CFOP of the entry is not carried into the catalogue
    const QString cst = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    WaitCursor wait(Qt::BusyCursor);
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
        if (generalSetting(QStringLiteral("USAR_PRECO_PROD_EMPRESA")) == QLatin1String("S"))
            sql += QStringLiteral("       and id_empresa = %1").arg(idEmpresa_DM);
        execStatement(sql, QVariantList{fRateio, fPrCompra});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Alterar Preço de Compra"), e.message());
        return false;
    }
}

bool TDMClient::Altera_CST_Produto(int iCodigo, const QString &sCST)
{
    const QString recebido = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    WaitCursor wait(Qt::BusyCursor);
    try {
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

bool TDMClient::Altera_CST_DosProdutos(const QString &sCST)
{
    const QString recebido = sCST.trimmed().isEmpty() ? QStringLiteral("000") : sCST;
    WaitCursor wait(Qt::BusyCursor);
    try {
        const TaxSituation converted = convertTaxSituation(
            recebido, TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime());
        // Every product of the catalogue, whatever it had.
        SqlParams params;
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

bool TDMClient::Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto,
                                                   const QDate &dtNota)
{
    WaitCursor wait(Qt::BusyCursor);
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
        if (maximo.isValid() && !(dtNota > maximo))
            data = maximo;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Localiza Última entrada Estoque"), e.message());
    }
    try {
        execStatement(QStringLiteral(" UPDATE PRODUTO Set DT_ULTIMA_ENTRADA = :pa0"
                                     "  Where ID = :pa1 "),
                      QVariantList{data, iID_Produto});
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Atualizar Última entrada Estoque"), e.message());
    }
    return result;
}

int TDMClient::ContarSubSetorProduto(int iSetor)
{
    WaitCursor wait(Qt::BusyCursor);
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
