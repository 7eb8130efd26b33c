#include "collection/ReturnDetails.h"

#include "collection/Titulo.h"

namespace Cnab {

void forEachTitleSegment(const ReturnFile &lines,
                         const std::function<TTucaTitulo &(const ReturnLine &)> &segmentT,
                         const std::function<void(TTucaTitulo &, const ReturnLine &)> &other)
{
    TTucaTitulo *titulo = nullptr;
    // Line 1 is the file header and the last line the file trailer: every line up to the
    // one before the last, found as the reading goes (the file is not counted first).
    for (int n = 2; lines.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(lines, n);
        if (line.length() == 0 || line.charAt(8) != QLatin1Char('3'))
            continue;
        if (line.charAt(14) == 'T')
            titulo = &segmentT(line);
        else if (titulo)
            other(*titulo, line);
    }
}

namespace {

// A count as the layouts write it: digits filling its field; -1 for anything else (a count the
// bank leaves blank, or writes its own way, is not one to check).
int contagem(const ReturnLine &line, int start, int width)
{
    if (line.length() < start + width - 1)
        return -1;
    const QString campo = line.at(start, width);
    for (const QChar c : campo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return campo.toInt();
}

} // namespace

void checkReturnFrame(const ReturnFile &lines, bool cnab240)
{
    const int tipo = cnab240 ? 8 : 1;
    const int ultima = lines.size();
    const ReturnLine fim = lineAt(lines, ultima);
    if (ultima < 2 || fim.length() < tipo || fim.charAt(tipo) != QLatin1Char('9'))
        fim.fail(QStringLiteral("o último registro do arquivo não é o trailer (tipo 9 na "
                                "posição %1): o arquivo está incompleto.")
                     .arg(tipo));
    // The records of the file, and of the batch being walked from its header on (-1: no
    // batch header seen since the last batch trailer).
    int registros = 1;
    int lotes = 0;
    int inicioDoLote = -1;
    for (int n = 2; n < ultima; ++n) {
        const ReturnLine line = lineAt(lines, n);
        if (line.length() < tipo)
            continue; // an empty line between records is none
        ++registros;
        const QChar c = line.charAt(tipo);
        if (c == QLatin1Char('9'))
            line.fail(QStringLiteral("um trailer (tipo 9 na posição %1) antes da última linha: "
                                     "o arquivo junta mais de um retorno ou foi emendado. Nada "
                                     "foi lido.")
                          .arg(tipo));
        if (c == QLatin1Char('0'))
            line.fail(QStringLiteral("um header de arquivo (tipo 0 na posição %1) depois da "
                                     "primeira linha: o arquivo junta mais de um retorno. Nada "
                                     "foi lido.")
                          .arg(tipo));
        if (!cnab240)
            continue;
        if (c == QLatin1Char('1')) {
            inicioDoLote = n;
            ++lotes;
        } else if (c == QLatin1Char('5')) {
            const int conta = contagem(line, 18, 6);
            if (inicioDoLote > 0 && conta >= 0 && conta != n - inicioDoLote + 1)
                line.fail(QStringLiteral("o trailer do lote conta %1 registros e o lote tem %2: "
                                         "o arquivo foi alterado ou está incompleto. Nada foi "
                                         "lido.")
                              .arg(conta)
                              .arg(n - inicioDoLote + 1));
            inicioDoLote = -1;
        }
    }
    ++registros; // the trailer
    const auto conferir = [&](int start, int width, int contado, const char *oque) {
        const int lido = contagem(fim, start, width);
        if (lido >= 0 && lido != contado)
            fim.fail(QStringLiteral("o trailer conta %1 %2 e o arquivo tem %3: o arquivo foi "
                                    "alterado ou está incompleto. Nada foi lido.")
                         .arg(lido)
                         .arg(QString::fromUtf8(oque))
                         .arg(contado));
    };
    if (cnab240) {
        // A file without batch headers (one layout puts its titles straight after the file
        // header) gives its batches its own way.
        if (lotes > 0)
            conferir(18, 6, lotes, "lotes");
        conferir(24, 6, registros, "registros");
    } else {
        conferir(395, 6, registros, "registros");
    }
}

} // namespace Cnab
