/*
 * Checks a document's stored gross total against the sum of its item rows, both read with the same
 * key, and returns an empty text when they agree or the refusal message when they do not.
 */
#include "core/TotaisGravados.h"

#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>

#include <cmath>

namespace TotaisGravados {

QString divergencia(SqlConnection &conexao, const Documento &d, const QVariantList &chave)
{
    return divergencia(conexao, d, chave, conexao.value(d.total, chave).toDouble());
}

QString divergencia(SqlConnection &conexao, const Documento &d, const QVariantList &chave,
                    double total)
{
    QSqlQuery q = conexao.query(d.itens, chave);
    double itens = 0;
    int linhas = 0;
    while (q.next()) {
        itens += Format::roundHalfAway(q.value(0).toDouble(), 2);
        ++linhas;
    }
    itens = Format::roundHalfAway(itens, 2);
    // Each row may be off by a cent, plus half a cent for binary fractions: with 3 rows the limit
    // is 0.035, so a difference of 0.03 passes and 0.04 is refused.
    if (std::fabs(total - itens) <= 0.01 * linhas + 0.005)
        return QString();
    const QString moeda = QStringLiteral("R$ #,##0.00");
    return QStringLiteral("Atenção...\rOs totais %1 não foram gravados: o Total Bruto gravado é %2 "
                          "e os itens somam %3.\r%4")
        .arg(d.nome, Format::formatFloat(moeda, total), Format::formatFloat(moeda, itens), d.recusa);
}

} // namespace TotaisGravados
