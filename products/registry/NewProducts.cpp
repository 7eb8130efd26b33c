/*
 * Writes a new product as a group of rows: the product itself, its supplier link and one stock row
 * per company. The key is drawn first because the default barcode and the later inserts depend on
 * it. Nothing here commits, so the rows stand or fall with the caller's transaction. The company
 * list is a parameter, so a batch can read it once and pass it for each product.
 */
#include "products/registry/NewProducts.h"

#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

int gravaNovoProduto(SqlConnection &connection, const NovoProduto &p, const QList<int> &empresas)
{
    // Firebird generators step outside transaction control, so a rolled back batch leaves a gap in
    // the keys and never hands the same one out twice.
    QSqlQuery gen = connection.query(QStringLiteral("select gen_id(GEN_PRODUTO_ID, 1) from "
                                                    "RDB$DATABASE"));
    gen.next();
    const int id = gen.value(0).toInt();
    // Key 123 gives "000123"; the width is a minimum, so a key of seven digits is kept whole.
    const QString codbar = p.codbar.trimmed().isEmpty()
                               ? QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'))
                               : p.codbar.trimmed();
    // Taken once so that the product, supplier and stock rows carry the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    // The product's NCM column holds the eight digits; the fiscal class the formatted code.
    const QString digitos = Format::onlyDigits(p.ncmSh);
    // The value list follows the :paN numbers, not the column order: :pa21, the NCM digits, comes
    // last in it. :pa4 fills both unit columns. A new column needs its value at the matching
    // position.
    connection.execute(
        QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, "
                       "ID_UNIDADEMEDIDA, ID_UNIDADE_MEDIDA_ENTRADA, ID_NCM_SH, NCM_SH, CLAFISC, "
                       "CODBAR, CST, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, "
                       "PRCUSTO, PRVENDA, PRVIAGEM, COMISSAO, MARK_UP, ID_PRODUTO_MARCA, SERVICO, "
                       "ATIVO, CONSIGNADO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, DTCADASTRO, "
                       "DATA_ALT, TAXA_PIS, TAXA_COFINS, TAXA_IPI, TAXA_ISSQN, TAXA_ICMS_ST, "
                       "DESCONTO_COMERCIAL, DESCONTO_VIP) values (:pa0, :pa1, :pa2, :pa3, :pa4, "
                       ":pa4, :pa5, :pa21, :pa6, :pa7, '', :pa8, :pa9, :pa10, :pa11, :pa12, :pa13, "
                       "0, :pa14, :pa15, :pa16, 'N', 'S', 'N', :pa17, :pa18, 0, :pa19, :pa20, 0, 0, "
                       "0, 0, 0, 0, 0)"),
        {id, p.idSetor, p.idSubSetor, p.idIcms, p.idUnidadeMedida, p.idNcmSh, p.ncmSh, codbar,
         p.descricaoEcf.left(30), p.descricaoLonga.left(100), p.refFabricante, p.prCompra,
         p.prCusto, p.prVenda, p.comissao, p.markup, p.idMarca, p.idCfop, p.idTipoProduto,
         agora.date(), agora, digitos.left(8)});
    // Follows the product insert because the link carries its key.
    if (p.idFornecedor > 0)
        connection.execute(QStringLiteral("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, "
                                          "ID_FORNECEDOR, DATA_ALT) values (:pa0, :pa1, :pa2)"),
                           {id, p.idFornecedor, agora});
    // An empty list writes no stock rows. Prices and sectors are copied from the product, and the
    // stock starts at zero.
    for (int empresa : empresas)
        connection.execute(
            QStringLiteral("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, DATA_ALT, "
                           "ULTIMOBALANCO, DTULTIMOBALANCO, ESTOQUEMIN, PRCOMPRA, PRCUSTO, "
                           "PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO, "
                           "MOSTRAR_APP) values (:pa0, :pa1, 0, :pa2, 0, :pa2, 0, :pa3, :pa4, "
                           ":pa5, 0, :pa6, :pa7, 'S', 'S')"),
            {empresa, id, agora, p.prCompra, p.prCusto, p.prVenda, p.idSetor, p.idSubSetor});
    return id;
}

QList<int> todasEmpresas(SqlConnection &connection)
{
    QList<int> out;
    QSqlQuery q = connection.query(QStringLiteral("select ID from EMPRESA order by ID"));
    while (q.next())
        out << q.value(0).toInt();
    return out;
}
