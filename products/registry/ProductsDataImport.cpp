// Products created from the data of an imported document or workbook.
#include "products/registry/ProductsData.h"

#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"

#include <QDate>
#include <QDateTime>

// Returns the key of the new product, or 0 after a database error has been reported. A positive
// idProduto is used as the key as it stands; otherwise the generator supplies one.
int ProductsData::InserirNovoProduto(int id_icms, int id_unidademedida, int id_ncm_sh,
                                     const QString &codbar, const QString &cst,
                                     const QString &descricao, const QString &reffabricante,
                                     double preco, int id_produto_marca, const QString &ncm,
                                     const QString &sID_CFOP, int idProduto, int idFornecedor)
{
    UserFeedback::Busy wait;
    try {
        // With a supplier, the product, its link and its stock row go in together or not at all.
        SqlTransaction tx(*clientSession().connection());
        // The key is taken first, so the barcode that falls back on it is the product's own.
        const int id = idProduto > 0
                           ? idProduto
                           : clientSession().connection()->value(QStringLiteral("SELECT GEN_ID(GEN_PRODUTO_ID, 1) FROM RDB$DATABASE")).toInt();
        QString barra = codbar.trimmed();
        // A blank barcode becomes the last six digits of the key, padded with zeros: key 1234567
        // gives 234567 and key 42 gives 000042.
        if (barra.isEmpty())
            barra = QStringLiteral("%1").arg(id % 1000000, 6, 10, QLatin1Char('0'));
        // The code must arrive without its dot, because the first four characters are taken as
        // digits: 5102 becomes 5.102.
        const QString cfop = sID_CFOP.left(1) + QLatin1Char('.') + sID_CFOP.mid(1, 3);
        SqlParams p;
        p[QStringLiteral("ID")] = id;
        p[QStringLiteral("ICMS")] = id_icms;
        p[QStringLiteral("UN")] = id_unidademedida;
        p[QStringLiteral("NCMID")] = id_ncm_sh;
        p[QStringLiteral("CODBAR")] = barra;
        p[QStringLiteral("CST")] = cst;
        // Both descriptions come from the same text, cut to 29 and 99 characters; longer text is
        // shortened without notice, as is the reference below at 49.
        p[QStringLiteral("ECF")] = descricao.left(29);
        p[QStringLiteral("LONGA")] = descricao.left(99);
        p[QStringLiteral("REF")] = reffabricante.left(49);
        p[QStringLiteral("PRECO")] = preco;
        p[QStringLiteral("HOJE")] = QDate::currentDate();
        p[QStringLiteral("NCM")] = ncm;
        p[QStringLiteral("MARCA")] = id_produto_marca;
        p[QStringLiteral("CFOP")] = cfop;
        // The single price is stored as purchase, cost and sale price alike. RETURNING hands back
        // the stored key, which the supplier and stock rows refer to and the method returns.
        const QVariant chave = clientSession().connection()->value(
            QStringLiteral(
                "INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                "ID_PRODUTOSUBSETOR, ID_NCM_SH, CODBAR, COFINS, COMISSAO, CST, DESCRICAOECF, "
                "DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, CONSIGNADO, DTCADASTRO, "
                "DATA_ALT, TAXA_PIS, TAXA_COFINS, TAXA_IPI, TAXA_ISSQN, TAXA_ICMS_ST, NCM_SH, "
                "ID_PRODUTO_MARCA, SERVICO, ATIVO, DESCONTO_VIP, MARK_UP, DESCONTO_COMERCIAL, "
                "VALOR_DESC_COMERCIAL_AVISTA, VALOR_DESC_COMERCIAL_APRAZO, RED_BASE_CALC_ICMS, "
                "ID_TIPOPRODUTO, ID_ESTACAO, ID_CFOP) VALUES (:ID, 0, :ICMS, :UN, 1, :NCMID, :CODBAR, "
                "0, 0, :CST, :ECF, :LONGA, :REF, :PRECO, :PRECO, :PRECO, 'N', :HOJE, :HOJE, 0, 0, 0, "
                "0, 0, :NCM, :MARCA, 'N', 'S', 0, 0, 0, 0, 0, 0, 1, 0, :CFOP) RETURNING ID"),
            p);
        // A supplier id of zero or less means no supplier, and then this method writes neither the
        // link nor a stock row.
        if (idFornecedor > 0) {
            clientSession().connection()->execute(
                QStringLiteral("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (:pa0, :pa1)"),
                {chave, idFornecedor});
            // The stock row belongs to the session's company and starts at zero stock; its sector
            // 0 and sub-sector 1 repeat the values given to the product row.
            clientSession().connection()->execute(
                QStringLiteral(
                    "INSERT INTO PRODUTOESTOQUE (ID_PRODUTO, ID_EMPRESA, ESTOQUE, DATA_ALT, "
                    "ULTIMOBALANCO, DTULTIMOBALANCO, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                    "PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO, MOSTRAR_APP) "
                    "VALUES (:pa0, :pa1, 0, :pa2, 0, :pa2, 0, :pa3, :pa3, :pa3, 0, 0, 1, 'S', 'S')"),
                {chave, clientSession().idEmpresa_DM, QDateTime::currentDateTime(), preco});
        }
        // An exception thrown earlier skips this line, so nothing is committed in part.
        tx.commit();
        return chave.toInt();
    } catch (const DatabaseError &e) {
        // The try block has been left by now and tx destroyed, so the message does not hold the
        // transaction open while it is reported.
        reportSqlError(QStringLiteral("Criar - Produto"), e.message());
        return 0;
    }
}
