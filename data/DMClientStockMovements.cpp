#include "data/DMClient.h"

#include "data/DMServer.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/WaitCursor.h"

#include <QDateTime>
#include <QSqlQuery>
#include <cmath>

TDMClient::MovimentoManual TDMClient::MovimentaEstoqueManual(int iCodigo, int iEmpresa,
                                                             double fQuantidade,
                                                             bool bPermiteNegativo,
                                                             int pIDUsuario,
                                                             double *pNovoEstoque)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        SqlConnection &conn = *connection();
        SqlTransaction tx(conn);
        // The increment is written first: it locks the row until the commit, so a sale waits
        // for this move, and the stock read back is the one the rule is checked against.
        const QDateTime agora = QDateTime::currentDateTime();
        const int linhas = conn.execute(
            QStringLiteral("UPDATE PRODUTOESTOQUE Set ESTOQUE = ESTOQUE + :pa0, "
                           " DATA_ALT = :pa1, DTULTIMABAIXA = :pa1 "
                           " Where ID_PRODUTO = :pa2 AND ID_EMPRESA = :pa3"),
            QVariantList{fQuantidade, agora, iCodigo, iEmpresa});
        if (linhas == 0)
            return MovimentoManual::SemEstoque;
        const double novo = conn.value(QStringLiteral("select ESTOQUE from PRODUTOESTOQUE where "
                                                      "ID_PRODUTO = :pa0 and ID_EMPRESA = :pa1"),
                                       QVariantList{iCodigo, iEmpresa})
                                .toDouble();
        // Leaving without the commit rolls the increment back.
        if (!bPermiteNegativo && novo < 0)
            return MovimentoManual::EstoqueNegativo;
        ExecutaSQLLog(pIDUsuario, QStringLiteral("U"),
                      QStringLiteral("Campo Alterados: | ID_PRODUTO:\"%1\" | ESTOQUE:\"%2\"")
                          .arg(iCodigo)
                          .arg(Format::formatFloat(QStringLiteral("0.00"), novo)),
                      agora, QStringLiteral("ProdutoEstoque"));
        tx.commit();
        if (pNovoEstoque)
            *pNovoEstoque = novo;
        return MovimentoManual::Gravado;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Movimentar Estoque Manual"), e.message());
        return MovimentoManual::Falhou;
    }
}

void TDMClient::TravaEstoqueEmpresa(int iEmpresa)
{
    SqlConnection &conn = *connection();
    if (!conn.inTransaction())
        throw DatabaseError(QStringLiteral("O estoque só pode ser travado dentro de uma transação."));
    // The rows are locked by the server as the block reads them, all in the caller's
    // transaction; nothing is written.
    conn.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE P INTEGER; BEGIN "
                                "FOR SELECT ID_PRODUTO FROM PRODUTOESTOQUE WHERE ID_EMPRESA = %1 "
                                "WITH LOCK INTO :P DO BEGIN END END")
                     .arg(iEmpresa));
}
