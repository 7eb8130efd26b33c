#pragma once

#include <QList>
#include <QString>

class SqlConnection;

// A product written outside the registry screen (file import, batch entry): what the row
// carries besides the registry's defaults for a new product.
struct NovoProduto
{
    QString descricaoEcf;
    QString descricaoLonga;
    QString codbar; // empty: the product's key with at least six digits, as the registry does
    QString refFabricante;
    QString ncmSh; // "9999.99.99"
    int idNcmSh = 0;
    int idIcms = 0;
    int idUnidadeMedida = 0;
    int idMarca = 1;
    int idSetor = 1;
    int idSubSetor = 1;
    int idTipoProduto = 1;
    int idFornecedor = 1; // 0: no supplier link
    QString idCfop = QStringLiteral("5.102");
    double prCompra = 0;
    double prCusto = 0;
    double prVenda = 0;
    double comissao = 0;
    double markup = 0;
};

// Writes the product (its key from GEN_PRODUTO_ID), its supplier link and a stock row in each
// company given, on the connection, in the caller's transaction. Answers the key; a database
// refusal throws, so the caller can roll the whole batch back.
int gravaNovoProduto(SqlConnection &connection, const NovoProduto &produto,
                     const QList<int> &empresas);
// Every company's key, for the stock rows a new product gets.
QList<int> todasEmpresas(SqlConnection &connection);
