#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

class SqlConnection;

// A promotion as the promotion registry saves it: its row, the companies of its list, the
// rate of each payment-condition group (an empty rate is not stored) and, for a fixed-price
// promotion, the products of its barcode list.
struct PromocaoGravacao
{
    int id = 0; // 0: a new promotion, whose key comes from GEN_PROMOCAO_ID
    QString nome;
    int idProduto = -1, idMarca = -1, idSetor = -1, idSubSetor = -1, idEstacao = -1;
    QDate entradaInicio, entradaFim; // the window of the products' last stock entry
    QDateTime inicio, fim;
    QString tipoAplicacao = QStringLiteral("P"); // "V" value, "P" percentage
    QString comoTratar = QStringLiteral("D");    // "D" direct discount, "B" bonus
    bool delConflitos = true;
    bool precoFixo = false;
    QList<int> empresas;
    QMap<int, QVariant> taxas; // payment-condition group -> rate (null: empty)
    QList<int> produtosPrecoFixo;
};

// What a save tells while it links its products: once, the products' count and how many
// products it walks (the gauge's end); then, for each product, its barcode before it is linked
// and how many are linked after.
struct PromocaoProgresso
{
    std::function<void(int quantidade, int produtos)> inicio;
    std::function<void(const QString &codigoBarra)> vinculando;
    std::function<void(int vinculados)> vinculado;
};

// Saves a promotion: the row, its rates, its companies and its items rebuilt from the filter
// (or the barcode list), removing the promoted products from conflicting promotions. All of
// it runs in one transaction: a refused step leaves the promotion, its old items and the
// other promotions' items as they were, and throws Error with the message to show.
// Answers the number of products of the promotion (those with a stock row in the company for
// a filter promotion, the list's for a fixed price).
int GravaPromocao(SqlConnection &connection, PromocaoGravacao &promocao, int idEmpresaAtual,
                  const PromocaoProgresso &progresso = {});

// Forces a product into a saved promotion (nothing when it is already an item) and, when the
// promotion removes conflicts, takes it out of the one conflicting promotion for the
// promotion's own payment groups and companies. One transaction; throws Error.
void IncluiProdutoPromocao(SqlConnection &connection, int idPromocao, int idProduto);

// Removes the marked items (promotion, product) of other promotions, all or none.
void ExcluiItensPromocao(SqlConnection &connection, const QList<QPair<int, int>> &itens);

// Deletes a promotion: the row marked deleted, its companies, items and rates removed; all or
// none.
void ExcluiPromocao(SqlConnection &connection, int idPromocao);
