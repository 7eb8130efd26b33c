/*
 * Builds thermal-label jobs as bytes in ZPL II, EPL2/PPLB or PPLA and hands them to the port in a
 * single write. Ativar has to come first, since it opens the port, records the language and starts
 * with an empty command list. Text and barcode calls open a label themselves when none is open and
 * append to m_comandos; FinalizarEtiqueta ends the label with its copy count. Imprimir ends a
 * label still open, sends the list and empties it once the write has succeeded. Desativar drops
 * whatever was not sent.
 */
#include "platform/devices/TucaETQ.h"

#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <algorithm>

namespace {

// 203 is also the answer for a value outside the enum, so the millimetre conversion has a usable
// scale in every case.
int dpiValor(TTucaETQ::TDPI dpi)
{
    switch (dpi) {
    case TTucaETQ::dpi300: return 300;
    case TTucaETQ::dpi600: return 600;
    default: return 203;
    }
}

// One element's text as one command's data: line breaks would end the command early.
QString umaLinha(QString texto)
{
    // CR and LF each become one space, so a CR LF pair leaves two spaces and the length stays the
    // same.
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// ZPL field data with ^FH: the command prefixes and the escape character go as hex.
QByteArray dadosZpl(const QString &texto)
{
    QByteArray out;
    for (char c : Cp1252::encode(umaLinha(texto))) {
        // A caret goes out as _5E, a tilde as _7E and an underscore as _5F; the fields are opened
        // with ^FH_, which makes the printer turn them back into characters.
        if (c == '^' || c == '~' || c == '_')
            out += '_' + QByteArray::number(uchar(c), 16).toUpper();
        else
            out += c;
    }
    return out;
}

// EPL/PPLB quoted data: quote and backslash are escaped with a backslash.
QByteArray dadosEpl(const QString &texto)
{
    QByteArray out;
    for (char c : Cp1252::encode(umaLinha(texto))) {
        // The text a"b leaves as "a\"b". The outer quotes are added after the loop, so they are
        // not escaped themselves.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return '"' + out + '"';
}

QByteArray caractereFonte(int n)
{
    // Negative numbers count as 0; 10 gives 'A' and 12 gives 'C'.
    return QByteArray(1, n <= 9 ? char('0' + std::max(0, n)) : char('A' + (n - 10)));
}

// A multiplier as one character: 1..9, then A.. for the PPLA's larger ones.
char multiplicadorPpla(int m)
{
    // The limit of 24 comes out as 'O' ('A' + 14); zero and negative factors become 1.
    m = std::clamp(m, 1, 24);
    return m <= 9 ? char('0' + m) : char('A' + (m - 10));
}

} // namespace

TTucaETQ::TModelo TTucaETQ::modeloDoNumero(int numero)
{
    switch (numero) {
    case etqPpla:
    case etqPplb:
    case etqZPLII:
    case etqEpl2:
        return TModelo(numero);
    default:
        return etqNenhum;
    }
}

void TTucaETQ::Ativar()
{
    // Tested before the port is touched, so a refused language leaves an earlier activation as it
    // was.
    if (Modelo != etqPpla && Modelo != etqPplb && Modelo != etqZPLII && Modelo != etqEpl2)
        throw Error(QStringLiteral("Modelo da impressora de etiquetas não definido."));
    m_porta.close();
    if (!m_porta.open(Porta))
        throw Error(QStringLiteral("Não foi possível abrir a porta da impressora de etiquetas "
                                   "\"%1\": %2")
                        .arg(Porta, m_porta.errorText()));
    m_modeloAtivo = Modelo;
    // Commands gathered before this point may be in another language, so they are dropped and not
    // mixed with the new ones.
    m_comandos.clear();
    m_etiquetaAberta = false;
    m_ativo = true;
}

void TTucaETQ::Desativar()
{
    m_porta.close();
    m_comandos.clear();
    m_etiquetaAberta = false;
    m_ativo = false;
}

void TTucaETQ::exigirAtivo() const
{
    // Tests the flag set by Ativar and cleared by Desativar; the state of the port itself is not
    // asked.
    if (!m_ativo)
        throw Error(QStringLiteral("A impressora de etiquetas não está ativa."));
}

int TTucaETQ::pontos(double mm) const
{
    // 10 mm at 203 dpi is 10 * 203 / 25.4 = 79.9, rounded to 80 dots; at 300 dpi it is 118.
    return qRound(mm * dpiValor(DPI) / 25.4);
}

QByteArray TTucaETQ::cabecalho() const
{
    QByteArray c;
    switch (m_modeloAtivo) {
    case etqZPLII:
        // ^CI27 selects Windows-1252, the encoding in which dadosZpl writes the text; the two must
        // change together.
        c = "^XA\r\n^CI27\r\n";
        // A negative speed sends no command and leaves the printer's own setting; 0 is raised to
        // 1.
        if (Velocidade >= 0)
            c += "^PR" + QByteArray::number(std::clamp(Velocidade, 1, 14)) + "\r\n";
        c += "~SD" + QByteArray::number(std::clamp(Temperatura, 0, 30)).rightJustified(2, '0')
             + "\r\n";
        // bfNone matches neither test, so nothing is sent and the printer keeps its back-feed
        // setting.
        if (BackFeed == bfOn)
            c += "~JSA\r\n";
        else if (BackFeed == bfOff)
            c += "~JSO\r\n";
        break;
    case etqPplb:
    case etqEpl2:
        // The leading line feed ends any partial command line the printer may still hold, so that
        // N is read as a command of its own.
        c = "\nN\n";
        c += "D" + QByteArray::number(std::clamp(Temperatura, 0, 15)) + "\n";
        if (Velocidade >= 0)
            c += "S" + QByteArray::number(std::clamp(Velocidade, 1, 6)) + "\n";
        if (BackFeed == bfOn)
            c += "JF\n";
        else if (BackFeed == bfOff)
            c += "JB\n";
        break;
    case etqPpla:
        c = "\x02L\r\nD11\r\nm\r\n";
        c += "H" + QByteArray::number(std::clamp(Temperatura, 0, 20)).rightJustified(2, '0')
             + "\r\n";
        // Speed is sent as a letter here: 0 gives PA and 2 gives PC.
        if (Velocidade >= 0)
            c += "P" + QByteArray(1, char('A' + std::clamp(Velocidade, 0, 25))) + "\r\n";
        break;
    default:
        break;
    }
    return c;
}

void TTucaETQ::IniciarEtiqueta()
{
    exigirAtivo();
    // A label left open is ended with one copy and no feed, so two labels never share one header.
    if (m_etiquetaAberta)
        FinalizarEtiqueta();
    // Keeps where this label begins, for the PPLA feed setting that goes in front of it. The
    // offset stays valid because the list only grows at its end until the label is finished.
    m_inicioEtiqueta = m_comandos.size();
    m_comandos += cabecalho();
    m_etiquetaAberta = true;
}

void TTucaETQ::abrirSeFechada()
{
    exigirAtivo();
    if (!m_etiquetaAberta)
        IniciarEtiqueta();
}

void TTucaETQ::ImprimirTexto(TOrientacao orientacao, const QVariant &fonte, int multiplicadorH,
                             int multiplicadorV, double vertical, double horizontal,
                             const QString &texto, int subFonte, bool imprimirReverso)
{
    abrirSeFechada();
    // Only a QString counts as a font name; other values pass through toInt, which gives font 0
    // when they cannot be converted.
    const bool nomeada = fonte.typeId() == QMetaType::QString;
    const QByteArray nome = nomeada ? fonte.toString().toLatin1() : caractereFonte(fonte.toInt());

    if (m_modeloAtivo == etqZPLII) {
        // Indexed by the orientation, so the letters must stay in the order of TOrientacao: 0, 90,
        // 180 and 270 degrees.
        static const char rot[] = "NRIB";
        // ^A takes the height before the width, hence the vertical value first; in this language
        // both are sizes in dots and not factors.
        m_comandos += "^FO" + QByteArray::number(pontos(horizontal)) + ","
                      + QByteArray::number(pontos(vertical)) + "^A" + nome + rot[orientacao]
                      + "," + QByteArray::number(multiplicadorV) + ","
                      + QByteArray::number(multiplicadorH) + (imprimirReverso ? "^FR" : "")
                      + "^FH_^FD" + dadosZpl(texto) + "^FS\r\n";
        return;
    }

    // The other languages have numbered fonts with small multipliers: a named font with
    // sizes in dots becomes an internal font with the multipliers nearest to those sizes.
    QByteArray f = nome;
    int h = multiplicadorH, v = multiplicadorV;
    if (nomeada) {
        // The divisors are the character cells at 203 dpi, scaled to the resolution in use. Font
        // "0" with 24 by 40 dots at 203 dpi gives font 3 with factors 24 / 12 = 2 and 40 / 20 = 2.
        const double escala = dpiValor(DPI) / 203.0;
        const bool grande = nome != "0";
        f = grande ? "5" : "3";
        h = std::clamp(qRound(multiplicadorH / ((grande ? 32 : 12) * escala)), 1, 6);
        v = std::clamp(qRound(multiplicadorV / ((grande ? 48 : 20) * escala)), 1, 9);
    }

    if (familiaEpl()) {
        // The factors are limited again here because those of a numbered font arrive unchecked.
        m_comandos += "A" + QByteArray::number(pontos(horizontal)) + ","
                      + QByteArray::number(pontos(vertical)) + ","
                      + QByteArray::number(int(orientacao)) + "," + f + ","
                      + QByteArray::number(std::clamp(h, 1, 6)) + ","
                      + QByteArray::number(std::clamp(v, 1, 9)) + ","
                      + (imprimirReverso ? "R" : "N") + "," + dadosEpl(texto) + "\n";
        return;
    }

    // PPLA: reverse is the inverse attribute around the record.
    if (imprimirReverso)
        m_comandos += "A5\r\n";
    // The fields have fixed widths and no separators, which is why the zero padding matters. Font
    // 2, normal, factors 1 and 1, at 12.5 mm vertical and 3 mm horizontal with the text ABC gives
    // 1211000, 0125, 0030, ABC.
    m_comandos += QByteArray::number(int(orientacao) + 1) + f + multiplicadorPpla(h)
                  + multiplicadorPpla(v) + "000"
                  + QByteArray::number(decimosMm(vertical)).rightJustified(4, '0')
                  + QByteArray::number(decimosMm(horizontal)).rightJustified(4, '0')
                  + Cp1252::encode(umaLinha(texto)) + "\r\n";
    if (imprimirReverso)
        m_comandos += "A2\r\n";
    Q_UNUSED(subFonte);
}

void TTucaETQ::ImprimirBarras(TOrientacao orientacao, TBarras tipoBarras, int larguraBarraLarga,
                              int larguraBarraFina, double vertical, double horizontal,
                              const QString &texto, double alturaCodBarras,
                              TExibeCodigo exibeCodigo)
{
    abrirSeFechada();
    // The lower limit of 1 also keeps the ratio below from dividing by zero.
    const int fina = std::clamp(larguraBarraFina, 1, 10);
    const int larga = std::clamp(larguraBarraLarga, 1, 24);

    if (m_modeloAtivo == etqZPLII) {
        static const char rot[] = "NRIB";
        const QByteArray o(1, rot[orientacao]);
        const QByteArray h = QByteArray::number(pontos(alturaCodBarras));
        // becPadrao leaves the parameter out, so the printer's default decides whether the code is
        // shown.
        const QByteArray ver = exibeCodigo == becSIM ? ",Y" : exibeCodigo == becNAO ? ",N" : "";
        // Wide 5 and narrow 2 give 2.5; equal widths are raised to 2.0.
        const double razao = std::clamp(double(larga) / fina, 2.0, 3.0);
        QByteArray cmd;
        switch (tipoBarras) {
        case barEAN13: cmd = "^BE" + o + "," + h + ver; break;
        case barEAN8: cmd = "^B8" + o + "," + h + ver; break;
        case barCODE128: cmd = "^BC" + o + "," + h + ver; break;
        // Code 39 and Codabar take a check-digit parameter before the height, hence the extra N.
        case barCODE39: cmd = "^B3" + o + ",N," + h + ver; break;
        case barCODABAR: cmd = "^BK" + o + ",N," + h + ver; break;
        }
        m_comandos += "^FO" + QByteArray::number(pontos(horizontal)) + ","
                      + QByteArray::number(pontos(vertical)) + "^BY" + QByteArray::number(fina)
                      + "," + QByteArray::number(razao, 'f', 1) + "," + h + cmd
                      + "^FH_^FD" + dadosZpl(texto) + "^FS\r\n";
        return;
    }

    if (familiaEpl()) {
        QByteArray tipo;
        switch (tipoBarras) {
        case barEAN13: tipo = "E30"; break;
        case barEAN8: tipo = "E80"; break;
        case barCODE128: tipo = "1"; break;
        case barCODE39: tipo = "3"; break;
        case barCODABAR: tipo = "K"; break;
        }
        // The narrow width goes before the wide one, the reverse of the PPLA record. becPadrao
        // shows the code here, as becSIM does.
        m_comandos += "B" + QByteArray::number(pontos(horizontal)) + ","
                      + QByteArray::number(pontos(vertical)) + ","
                      + QByteArray::number(int(orientacao)) + "," + tipo + ","
                      + QByteArray::number(fina) + "," + QByteArray::number(larga) + ","
                      + QByteArray::number(pontos(alturaCodBarras)) + ","
                      + (exibeCodigo == becNAO ? "N" : "B") + "," + dadosEpl(texto) + "\n";
        return;
    }

    // PPLA: the symbology letter, upper case with the code under the bars.
    char tipo = 'F';
    switch (tipoBarras) {
    case barEAN13: tipo = 'F'; break;
    case barEAN8: tipo = 'G'; break;
    case barCODE128: tipo = 'E'; break;
    case barCODE39: tipo = 'A'; break;
    case barCODABAR: tipo = 'I'; break;
    }
    if (exibeCodigo == becNAO)
        tipo = char(tipo - 'A' + 'a');
    // The height field has three digits of tenths of a millimetre: 15 mm gives 150, and anything
    // above 99.9 mm is held at 999.
    m_comandos += QByteArray::number(int(orientacao) + 1) + QByteArray(1, tipo)
                  + multiplicadorPpla(larga) + multiplicadorPpla(fina)
                  + QByteArray::number(std::clamp(decimosMm(alturaCodBarras), 0, 999))
                        .rightJustified(3, '0')
                  + QByteArray::number(decimosMm(vertical)).rightJustified(4, '0')
                  + QByteArray::number(decimosMm(horizontal)).rightJustified(4, '0')
                  + Cp1252::encode(umaLinha(texto)) + "\r\n";
}

void TTucaETQ::FinalizarEtiqueta(int copias, int avancoEtq)
{
    exigirAtivo();
    // With no open label there is nothing to end, so a repeated call adds no second copy command.
    if (!m_etiquetaAberta)
        return;
    const QByteArray n = QByteArray::number(std::max(1, copias));
    switch (m_modeloAtivo) {
    case etqZPLII:
        if (avancoEtq != 0)
            m_comandos += "~TA" + QByteArray::number(std::clamp(pontos(avancoEtq), 0, 120))
                                      .rightJustified(3, '0') + "\r\n";
        m_comandos += "^PQ" + n + "\r\n^XZ\r\n";
        break;
    case etqPplb:
    // The feed is an offset around 100: 3 mm at 203 dpi is 24 dots and gives f124.
    case etqEpl2:
        if (avancoEtq != 0)
            m_comandos += "f" + QByteArray::number(std::clamp(100 + pontos(avancoEtq), 0, 255))
                          + "\n";
        m_comandos += "P" + n + "\n";
        break;
    // 5 mm is 5 / 0.254 = 19.7, sent as f020. STX and f are separate literals because f is a hex
    // digit and would be read as part of the \x02 escape.
    case etqPpla:
        // The stop position is a printer setting, sent ahead of the label it applies to.
        if (avancoEtq != 0)
            m_comandos.insert(m_inicioEtiqueta,
                              "\x02" "f" + QByteArray::number(
                                            std::clamp(qRound(avancoEtq / 0.254), 0, 999))
                                            .rightJustified(3, '0') + "\r\n");
        m_comandos += "Q" + n.rightJustified(4, '0') + "\r\nE\r\n";
        break;
    default:
        break;
    }
    m_etiquetaAberta = false;
}

void TTucaETQ::Imprimir(int copias, int avancoEtq)
{
    exigirAtivo();
    // The copies and the feed apply to the label still open; labels already finished keep the
    // values they were ended with.
    if (m_etiquetaAberta)
        FinalizarEtiqueta(copias, avancoEtq);
    // Nothing gathered means nothing is sent, not even the memory clearing.
    if (m_comandos.isEmpty())
        return;
    if (LimparMemoria) {
        switch (m_modeloAtivo) {
        case etqZPLII: m_comandos += "^XA^IDR:*.*^FS^XZ\r\n"; break;
        case etqPplb:
        case etqEpl2: m_comandos += "FK\"*\"\n"; break;
        case etqPpla: m_comandos += "\x02Q\r\n"; break;
        default: break;
        }
    }
    // On failure the exception leaves the gathered commands in the list.
    if (!m_porta.write(m_comandos))
        throw Error(QStringLiteral("Não foi possível enviar as etiquetas para a impressora "
                                   "\"%1\": %2")
                        .arg(Porta, m_porta.errorText()));
    m_comandos.clear();
}
