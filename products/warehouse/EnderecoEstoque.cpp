/*
 * Numbers the heights and positions of a stock address and moves romaneio rows to a place, writing
 * SQL straight to the shared connection. Generation turns the two height bounds into positions,
 * walks them and takes a new key for each row it inserts. Allocation walks the caller's dataset
 * and uses its current row as input. Both loops commit one unit at a time and run the event loop
 * between units, so a failure costs only the unit in progress and the screen keeps repainting.
 */
#include "products/warehouse/EnderecoEstoque.h"

#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "data/ServerConnections.h"

#include <QCoreApplication>
#include <QDateTime>

namespace EnderecoEstoque {

namespace {

const QString kAlfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// gen_id steps the generator by 1 and returns the new value. Generators stand outside
// transactions, so a rollback leaves a gap in the keys and no number is handed out twice. The name
// goes into the SQL text because an identifier can't be bound as a parameter; pass literals only.
int proximoId(SqlConnection &db, const char *gerador)
{
    return db.value(QStringLiteral("select gen_id(%1, 1) from rdb$database")
                        .arg(QLatin1String(gerador)))
        .toInt();
}

} // namespace

QString textoLocal(const QString &endereco, const QString &altura, const QString &numero)
{
    return endereco + QStringLiteral(": ") + altura + QLatin1Char('-') + numero;
}

int posicaoAltura(const QString &limite)
{
    const QString t = limite.trimmed().toUpper();
    if (t.size() != 1)
        return 0;
    const QChar c = t.at(0);
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        return c.digitValue();
    // indexOf is zero-based and gives -1 for a character outside the alphabet, so adding 1 makes
    // "c" (index 2) 3 and "#" 0, the value callers reject.
    return int(kAlfabeto.indexOf(c)) + 1;
}

// Bounds may be letters or digits: "2" to "4" creates B, C and D. A first bound after the last
// creates nothing and raises nothing.
void gerarAlturasNumeros(int idEndereco, int idEmpresa, const QString &alturaIni,
                         const QString &alturaFim, int nIni, int nFim,
                         const std::function<void(int)> &progresso)
{
    const int ini = posicaoAltura(alturaIni), fim = posicaoAltura(alturaFim);
    if (ini == 0 || fim == 0)
        throw Error(QStringLiteral("A altura deve ser uma letra de A a Z."));
    SqlConnection &db = *serverConnections().Conexao;
    int feitas = 0;
    for (int pos = ini; pos <= fim; ++pos) {
        SqlTransaction tx(db);
        const int idAltura = proximoId(db, "GEN_END_ESTOQUE_ALTURA_ID");
        // pos counts from 1, the alphabet from 0: position 3 reads index 2, "C".
        db.execute(QStringLiteral("insert into END_ESTOQUE_ALTURA (ID, ID_END_ESTOQUE, "
                                  "ID_EMPRESA, ALTURA, ATIVO) values (:pa0, :pa1, :pa2, :pa3, 'S')"),
                   {idAltura, idEndereco, idEmpresa, QString(kAlfabeto.at(pos - 1))});
        for (int n = nIni; n <= nFim; ++n) {
            db.execute(QStringLiteral("insert into END_ESTOQUE_NUMERO (ID, ID_END_EST_ALT, "
                                      "ID_END_ESTOQUE, ID_EMPRESA, NUMERO, ATIVO) "
                                      "values (:pa0, :pa1, :pa2, :pa3, :pa4, 'S')"),
                       {proximoId(db, "GEN_END_ESTOQUE_NUMERO_ID"), idAltura, idEndereco,
                        idEmpresa, n});
        }
        tx.commit();
        ++feitas;
        if (progresso)
            progresso(feitas);
        // Runs after the commit, so handlers started here don't work inside this height's open
        // transaction.
        QCoreApplication::processEvents();
    }
}

int alocar(ClientDataSet *romaneios, const Local &local, int idEmpresa, int idUsuario,
           const std::function<void(const QString &)> &onErro)
{
    SqlConnection &db = *serverConnections().Conexao;
    int movidos = 0;
    const auto marca = romaneios->fieldByName(QStringLiteral("xMarcar"));
    const auto saldo = romaneios->fieldByName(QStringLiteral("SALDO"));
    const auto id = romaneios->fieldByName(QStringLiteral("ID"));
    const auto produto = romaneios->fieldByName(QStringLiteral("ID_PRODUTO"));
    for (romaneios->first(); !romaneios->eof(); romaneios->next()) {
        if (marca->asString() != QLatin1String("S") || saldo->asFloat() <= 0)
            continue;
        try {
            // The row's place and the history of the move commit together.
            SqlTransaction tx(db);
            const int n = db.execute(
                QStringLiteral("update PRODUTO_ROMANEIO set ENDERECO = :pa0, ID_END_ESTOQUE = :pa1, "
                               "ID_END_EST_ALTURA = :pa2, ID_END_EST_NUM = :pa3 "
                               "where ID = :pa4 and ID_EMPRESA = :pa5"),
                {local.texto, local.idEndereco, local.idAltura, local.idNumero, id->asInteger(),
                 idEmpresa});
            // Zero rows means no such ID in this company. Raising here comes before the history
            // insert and the commit, so no history is kept for a move that did not happen.
            if (n != 1)
                throw Error(QStringLiteral("O romaneio %1 não foi encontrado.")
                                .arg(id->asInteger()));
            // One reading of the clock serves both columns; two readings could straddle midnight
            // and pair the old date with the new time.
            const QDateTime agora = QDateTime::currentDateTime();
            db.execute(QStringLiteral("insert into PRODUTO_ROMANEIO_HIST (ID_ROMANEIO, "
                                      "ID_EMPRESA, ID_PRODUTO, ID_USUARIO, ID_ENDERECO, "
                                      "ID_END_ALTURA, ID_END_NUMERO, DATA, HORA) "
                                      "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8)"),
                       {id->asInteger(), idEmpresa, produto->asInteger(), idUsuario,
                        local.idEndereco, local.idAltura, local.idNumero, agora.date(),
                        agora.time()});
            tx.commit();
            ++movidos;
        } catch (const Error &e) {
            if (onErro)
                onErro(QStringLiteral("Erro: ") + e.message());
        }
        QCoreApplication::processEvents();
    }
    return movidos;
}

} // namespace EnderecoEstoque
