/*
 * Turns a status code into its text. lerTabela parses a semicolon-separated resource into a hash
 * on the first call of TextoStatusSEFAZ, and later calls look the code up there.
 */
#include "fiscal/invoicing/emission/StatusSEFAZ.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

// A text field as the file quotes it: a text with quotes of its own is written between quotes,
// each of its own doubled.
QString semAspas(const QString &campo)
{
    if (campo.size() < 2 || !campo.startsWith(QLatin1Char('"')) || !campo.endsWith(QLatin1Char('"')))
        return campo;
    return campo.mid(1, campo.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QHash<int, QString> lerTabela()
{
    QHash<int, QString> tabela;
    QFile arquivo(QStringLiteral(":/emission/nfe-cstat.csv"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return tabela;
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        const qsizetype sep = linha.indexOf(QLatin1Char(';'));
        if (sep <= 0)
            continue;
        bool ok = false;
        const int codigo = linha.left(sep).toInt(&ok);
        if (ok)
            tabela.insert(codigo, semAspas(linha.mid(sep + 1)));
    }
    return tabela;
}

} // namespace

QString TextoStatusSEFAZ(int cStat, const QString &motivo)
{
    // Read once per run: if the resource fails to open, the table stays empty and the trimmed
    // motivo is returned.
    static const QHash<int, QString> tabela = lerTabela();
    return tabela.value(cStat, motivo.trimmed());
}
