/*
 * Turns receipt text with inline tags into the byte commands of the chosen printer model and
 * writes them to a port. Imprimir takes its argument or, when that is empty, the queued Buffer,
 * has Traduzir convert it, opens the port if needed and writes the same bytes once per copy.
 * Traduzir needs no open port and creates a Tradutor for each text, so fonts and QR settings
 * changed by tags are not remembered for the next one. The height functions give dots for laying
 * out page-mode regions, and the PosTexto functions fit plain text into columns without using a
 * printer.
 */
#include "platform/devices/TucaPosPrinter.h"

#include "platform/Exceptions.h"
#include "platform/devices/EscPos.h"

#include <QHash>
#include <QRegularExpression>

#include <zint.h>

#include <memory>

namespace {

using EscPos::ESC;
using EscPos::GS;
constexpr char FS = 0x1C;

// Commands are built from integer lists because many contain zero bytes, which would end a C
// string. Only the low eight bits of each value are kept, so larger numbers must be split by the
// caller.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v & 0xFF));
    return b;
}

// Code page 850 for the letters Portuguese and its neighbours use; anything else falls back
// to its letter without accent, or "?".
const QHash<char16_t, uchar> &tabela850()
{
    // The keys are composed letters of one UTF-16 unit; a letter followed by a separate combining
    // accent is not found here.
    static const QHash<char16_t, uchar> t = {
        {u'Ç', 0x80}, {u'ü', 0x81}, {u'é', 0x82}, {u'â', 0x83}, {u'ä', 0x84}, {u'à', 0x85},
        {u'ç', 0x87}, {u'ê', 0x88}, {u'ë', 0x89}, {u'è', 0x8A}, {u'ï', 0x8B}, {u'î', 0x8C},
        {u'ì', 0x8D}, {u'Ä', 0x8E}, {u'É', 0x90}, {u'ô', 0x93}, {u'ö', 0x94}, {u'ò', 0x95},
        {u'û', 0x96}, {u'ù', 0x97}, {u'Ö', 0x99}, {u'Ü', 0x9A}, {u'£', 0x9C}, {u'á', 0xA0},
        {u'í', 0xA1}, {u'ó', 0xA2}, {u'ú', 0xA3}, {u'ñ', 0xA4}, {u'Ñ', 0xA5}, {u'ª', 0xA6},
        {u'º', 0xA7}, {u'Á', 0xB5}, {u'Â', 0xB6}, {u'À', 0xB7}, {u'ã', 0xC6}, {u'Ã', 0xC7},
        {u'Ê', 0xD2}, {u'Ë', 0xD3}, {u'È', 0xD4}, {u'Í', 0xD6}, {u'Î', 0xD7}, {u'Ï', 0xD8},
        {u'Ì', 0xDE}, {u'Ó', 0xE0}, {u'Ô', 0xE2}, {u'Ò', 0xE3}, {u'õ', 0xE4}, {u'Õ', 0xE5},
        {u'Ú', 0xE9}, {u'Û', 0xEA}, {u'Ù', 0xEB}, {u'°', 0xF8},
    };
    return t;
}

QByteArray codificar(const QString &texto, TTucaPosPaginaCodigo pagina)
{
    // Without a code page the text goes out as UTF-8 and no character is replaced.
    if (pagina == pcNone)
        return texto.toUtf8();
    QByteArray out;
    out.reserve(texto.size());
    // Works on one UTF-16 unit at a time, so the text should hold composed letters: a separate
    // combining accent prints as "?", and a character outside the basic plane as two of them.
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // From 0xA0 to 0xFF Windows-1252 has the same values as Unicode, so no table is needed.
        // The euro sign lies above that range and ends as "?".
        if (pagina == pc1252 && u <= 0xFF) {
            out.append(char(u));
            continue;
        }
        if (pagina == pc850) {
            const auto it = tabela850().constFind(u);
            if (it != tabela850().constEnd()) {
                out.append(char(*it));
                continue;
            }
        }
        // No table for the character here: its base letter.
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        // Decomposition puts the base letter first: with pc860 a "ç" splits into "c" and a
        // cedilla, and "c" is printed. A character with no ASCII base becomes "?".
        out.append(!base.isEmpty() && base.at(0).unicode() < 0x80 ? char(base.at(0).unicode())
                                                                  : '?');
    }
    return out;
}

// The number sent after ESC t; -1 tells selecionarPagina that there is no page to select.
int codigoPagina(TTucaPosPaginaCodigo pagina)
{
    switch (pagina) {
    case pc437:
        return 0;
    case pc850:
        return 2;
    case pc860:
        return 3;
    case pc1252:
        return 16;
    default:
        return -1;
    }
}

// Code 128 subset C data: digit pairs, as the printers take them after "{C".
QByteArray code128C(const QString &digitos)
{
    // "123456" becomes {C and the three bytes 12, 34 and 56. The digits must be even in number,
    // since a single one at the end is not sent. The pair 00 gives a zero byte, so the length has
    // to come from the array's size.
    QByteArray d = "{C";
    for (int i = 0; i + 1 < digitos.size(); i += 2)
        d.append(char(digitos.mid(i, 2).toInt()));
    return d;
}

// What one job looks like while its tags are turned into commands.
class Tradutor
{
public:
    // With pagina false the whole job behaves as pcNone: UTF-8 text and no page selection.
    Tradutor(const TTucaPosPrinter &p, TTucaPosPrinterModelo modelo, bool pagina)
        : m_p(p), m_modelo(modelo), m_pagina(pagina ? p.PaginaDeCodigo : pcNone)
    {}

    QByteArray traduzir(const QString &texto)
    {
        QByteArray out;
        // Sent before any text, so that the first accented letter already prints from the right
        // table.
        out += selecionarPagina();
        // Tag names are lower case only: <CE> does not match and is printed as ordinary text. The
        // optional group after the colon takes digits and commas.
        static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9_]+)(?::([0-9,]*))?>"));
        int pos = 0;
        while (pos < texto.size()) {
            const QRegularExpressionMatch m = tag.match(texto, pos);
            if (!m.hasMatch()) {
                out += codificar(texto.mid(pos), m_pagina);
                break;
            }
            out += codificar(texto.mid(pos, m.capturedStart() - pos), m_pagina);
            pos = m.capturedEnd();
            const bool fecha = !m.captured(1).isEmpty();
            const QString nome = m.captured(2);
            // Tags with content: their text up to the closing tag.
            static const QStringList comConteudo
                = {QStringLiteral("code128"),        QStringLiteral("code128c"),
                   QStringLiteral("qrcode"),         QStringLiteral("qrcode_tipo"),
                   QStringLiteral("qrcode_largura"), QStringLiteral("qrcode_error")};
            // The content is taken as it stands up to the closing tag, so tags inside barcode or
            // QR data are not interpreted. Without a closing tag the rest of the text is the
            // content.
            if (!fecha && comConteudo.contains(nome)) {
                const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
                int f = texto.indexOf(fim, pos);
                if (f < 0)
                    f = texto.size();
                out += conteudo(nome, texto.mid(pos, f - pos));
                // When the closing tag was missing, f is already the end of the text and adding
                // the tag's length would go past it, hence the limit.
                pos = qMin(texto.size(), f + fim.size());
                continue;
            }
            // Handled apart from comando because it is the one tag whose values after the colon
            // are used.
            if (nome == QLatin1String("mp_regiao")) {
                out += regiao(m.captured(3));
                continue;
            }
            // A null array means an unknown name, while an empty one means a known tag with
            // nothing to send on this model. New branches must therefore return QByteArray("") and
            // not QByteArray() when they send nothing.
            const QByteArray cmd = comando(fecha, nome);
            if (cmd.isNull()) // not a tag of ours: printed as written
                out += codificar(m.captured(0), m_pagina);
            else
                out += cmd;
        }
        return out;
    }

private:
    bool texto() const { return m_modelo == ppTexto; }

    QByteArray selecionarPagina() const
    {
        const int n = codigoPagina(m_pagina);
        if (texto() || n < 0)
            return QByteArray("");
        // No selection command is sent to this model, though the text is still encoded in the
        // chosen page.
        if (m_modelo == ppEscDaruma)
            return QByteArray("");
        return bytes({ESC, 't', n});
    }

    // Expanded wins when both attributes are on. The result is the length of the dashed line.
    int colunasAtuais() const
    {
        if (m_expandido)
            return m_p.ColunasFonteExpandida();
        return m_condensado ? m_p.ColunasFonteCondensada() : m_p.ColunasFonteNormal;
    }

    QByteArray linhas(int n) const
    {
        if (n <= 0)
            return QByteArray("");
        if (texto())
            return QByteArray(n, '\n');
        if (m_modelo == ppEscDaruma)
            return QByteArray(n, '\n');
        // The count is a single byte, so it stops at 255; the models above get real line feeds and
        // have no such limit.
        return bytes({ESC, 'd', qMin(n, 255)});
    }

    // Sends both attributes from the stored flags each time, so closing <c> inside <e> leaves the
    // text expanded.
    QByteArray fonte()
    {
        switch (m_modelo) {
        case ppTexto:
            return QByteArray("");
        case ppEscPosEpson:
            return bytes({ESC, 'M', m_condensado ? 1 : 0, GS, '!', m_expandido ? 0x10 : 0x00});
        case ppEscBematech:
        case ppEscDaruma:
            return (m_condensado ? bytes({0x0F}) : bytes({0x12}))
                   + bytes({ESC, 'W', m_expandido ? 1 : 0});
        }
        return QByteArray("");
    }

    QByteArray alinhar(int n) const
    {
        if (texto())
            return QByteArray("");
        if (m_modelo == ppEscDaruma)
            return bytes({ESC, 'j', n});
        return bytes({ESC, 'a', n});
    }

    // Epson switches bold with one command and a 0 or 1; the other two models have separate
    // commands for on and off.
    QByteArray negrito(bool on) const
    {
        if (texto())
            return QByteArray("");
        if (m_modelo == ppEscPosEpson)
            return bytes({ESC, 'E', on ? 1 : 0});
        return on ? bytes({ESC, 'E'}) : bytes({ESC, 'F'});
    }

    QByteArray comando(bool fecha, const QString &nome)
    {
        // ESC @ also undoes the code page, so it is selected again, and the flags are cleared to
        // match the printer. QR settings made by tags stay.
        if (nome == QLatin1String("zera")) {
            m_condensado = m_expandido = false;
            if (texto())
                return QByteArray("");
            return bytes({ESC, '@'}) + selecionarPagina();
        }
        // The alignment tags ignore whether they open or close: </ce> centres just as <ce> does,
        // and <ae> is what returns to the left.
        if (nome == QLatin1String("ae"))
            return alinhar(0);
        if (nome == QLatin1String("ce"))
            return alinhar(1);
        if (nome == QLatin1String("ad"))
            return alinhar(2);
        if (nome == QLatin1String("c")) {
            m_condensado = !fecha;
            return fonte();
        }
        // Back to the normal font, which includes switching bold off; opening and closing forms
        // act alike.
        if (nome == QLatin1String("fn")) {
            m_condensado = m_expandido = false;
            return fonte() + negrito(false);
        }
        if (nome == QLatin1String("n"))
            return negrito(!fecha);
        if (nome == QLatin1String("e")) {
            m_expandido = !fecha;
            return fonte();
        }
        // The length follows the font in force at this point of the text, so a font tag must come
        // before the line it should affect.
        if (nome == QLatin1String("linha_simples"))
            return codificar(QString(colunasAtuais(), QLatin1Char('-')), m_pagina);
        if (nome == QLatin1String("logo")) {
            if (texto() || m_p.ConfigLogo.IgnorarLogo)
                return QByteArray("");
            if (m_modelo == ppEscDaruma)
                return bytes({ESC, 'y', 'S', '1'});
            return bytes({FS, 'p', 1, 0});
        }
        // Other models get an empty result, so the page-mode tags disappear instead of being
        // printed as text.
        if (nome == QLatin1String("mp")) {
            if (m_modelo != ppEscPosEpson)
                return QByteArray("");
            // FF prints the page and goes back to standard mode.
            return fecha ? bytes({0x0C}) : bytes({ESC, 'L'});
        }
        // The feed goes before the cut so that the last printed lines move past the blade. Plain
        // text gets only the feed.
        if (nome == QLatin1String("corte")) {
            QByteArray b = linhas(m_p.LinhasEntreCupons);
            if (texto())
                return b;
            if (m_modelo == ppEscPosEpson)
                return b + bytes({GS, 'V', 0});
            if (m_modelo == ppEscBematech)
                return b + bytes({ESC, 'w'});
            return b + bytes({ESC, 'm'});
        }
        if (nome == QLatin1String("pular_linhas"))
            return linhas(m_p.LinhasEntreCupons);
        // Null marks the name as unknown, and traduzir then prints the tag as written.
        return QByteArray();
    }

    QByteArray barras(bool subsetC, const QString &dados) const
    {
        QByteArray b;
        // A height of 0 or less means not configured: the Daruma command then gets 50, and the
        // others keep the printer's own height.
        const int altura = m_p.ConfigBarras.Altura > 0 ? qMin(m_p.ConfigBarras.Altura, 255) : 0;
        const int largura = m_p.ConfigBarras.LarguraLinha;
        if (m_modelo == ppEscDaruma) {
            // ESC b type width height text data NUL; type 5 is Code 128.
            b += bytes({ESC, 'b', 5, largura > 0 ? qMin(largura, 5) : 2, altura > 0 ? altura : 50,
                        m_p.ConfigBarras.MostrarCodigo ? 1 : 0});
            b += dados.toLatin1();
            b += bytes({0});
            return b;
        }
        if (altura > 0)
            b += bytes({GS, 'h', altura});
        if (largura > 0)
            b += bytes({GS, 'w', qBound(2, largura, 6)});
        b += bytes({GS, 'H', m_p.ConfigBarras.MostrarCodigo ? 2 : 0});
        // The size counts the two-character prefix: ABC123 in subset B is sent with length 8. It
        // travels in one byte, so prefix and data together must stay within 255 bytes.
        const QByteArray d = subsetC ? code128C(dados) : QByteArray("{B") + dados.toLatin1();
        b += bytes({GS, 'k', 73, int(d.size())});
        b += d;
        return b;
    }

    QByteArray qrcode(const QString &dados) const
    {
        const QByteArray d = dados.toUtf8();
        // The values may come from tags, and text that is not a number reads as 0, so they are
        // limited here: levels 0 to 3 stand for L, M, Q and H.
        const int nivel = qBound(0, m_qrNivel, 3);
        const int modulo = qBound(1, m_qrLargura, 16);
        if (m_modelo == ppEscBematech) {
            // GS k Q: error level, module size, version (0: automatic), encoding, length.
            QByteArray b = bytes(
                {GS, 'k', 'Q', nivel, modulo, 0, 1, int(d.size() & 0xFF), int(d.size() >> 8)});
            return b + d;
        }
        // The length includes the module and level bytes that follow it, hence the + 2: 100 data
        // bytes are sent as 102, 0.
        if (m_modelo == ppEscDaruma) {
            // ESC 0x81 length (low, high), module width, error level, data.
            QByteArray b = bytes({ESC, 0x81, int((d.size() + 2) & 0xFF), int((d.size() + 2) >> 8),
                                  modulo, QByteArray("LMQH").at(nivel)});
            return b + d;
        }
        QByteArray b;
        // Model, module size and error level must be set before the data is stored, and printing
        // comes last because it draws what was stored. Type 1 selects model 1, and any other value
        // model 2.
        b += bytes({GS, '(', 'k', 4, 0, 49, 65, m_qrTipo == 1 ? 49 : 50, 0});
        b += bytes({GS, '(', 'k', 3, 0, 49, 67, modulo});
        b += bytes({GS, '(', 'k', 3, 0, 49, 69, 48 + nivel});
        // The count covers the three bytes 49, 80, 48 as well as the data: 300 bytes give 303,
        // sent as 47, 1.
        const int n = int(d.size()) + 3;
        b += bytes({GS, '(', 'k', n & 0xFF, n >> 8, 49, 80, 48});
        b += d;
        b += bytes({GS, '(', 'k', 3, 0, 49, 81, 48});
        return b;
    }

    QByteArray regiao(const QString &valores) const
    {
        if (m_modelo != ppEscPosEpson)
            return QByteArray("");
        // Expects left, top, width and height, the order that ConfigurarRegiaoModoPagina writes.
        // Any other number of values sends nothing.
        const QStringList v = valores.split(QLatin1Char(','));
        if (v.size() != 4)
            return QByteArray("");
        QByteArray b = bytes({ESC, 'W'});
        for (const QString &s : v) {
            // Each value takes two bytes, low one first: 576 goes out as 64, 2. Negative or
            // unreadable values become 0.
            const int n = qMax(0, s.toInt());
            b += bytes({n & 0xFF, n >> 8});
        }
        // Print direction left to right from the region's top left corner.
        return b + bytes({ESC, 'T', 0});
    }

    // The three setting tags print nothing and only change later QR codes of the same text, so
    // they must stand before the <qrcode> they are meant for.
    QByteArray conteudo(const QString &nome, const QString &valor)
    {
        if (nome == QLatin1String("qrcode_tipo")) {
            m_qrTipo = valor.toInt();
            return QByteArray("");
        }
        if (nome == QLatin1String("qrcode_largura")) {
            m_qrLargura = valor.toInt();
            return QByteArray("");
        }
        if (nome == QLatin1String("qrcode_error")) {
            m_qrNivel = valor.toInt();
            return QByteArray("");
        }
        // In plain text mode the codes vanish together with their content.
        if (texto())
            return QByteArray("");
        if (nome == QLatin1String("qrcode"))
            return qrcode(valor);
        // The Daruma command takes the digits without a subset prefix, so code128c is sent there
        // as an ordinary Code 128.
        return barras(nome == QLatin1String("code128c") && m_modelo != ppEscDaruma, valor);
    }

    // A reference and not a copy: the translator must not outlive the printer object.
    const TTucaPosPrinter &m_p;
    TTucaPosPrinterModelo m_modelo;
    TTucaPosPaginaCodigo m_pagina;
    bool m_condensado = false;
    bool m_expandido = false;
    // These initial values read m_p, so m_p must stay declared above them, as members are
    // initialised in declaration order.
    int m_qrTipo = m_p.ConfigQRCode.Tipo;
    int m_qrLargura = m_p.ConfigQRCode.LarguraModulo;
    int m_qrNivel = m_p.ConfigQRCode.ErrorLevel;
};

} // namespace

TTucaPosPrinter::TTucaPosPrinter(QObject *AOwner) : QObject(AOwner) {}

TTucaPosPrinter::~TTucaPosPrinter() = default;

void TTucaPosPrinter::SetModelo(TTucaPosPrinterModelo AValue)
{
    // Setting the same model again leaves an open port alone; a real change closes it, and the
    // next Imprimir opens it again.
    if (AValue == FModelo)
        return;
    Desativar();
    FModelo = AValue;
}

void TTucaPosPrinter::Ativar()
{
    // While the port is open a new value in Porta has no effect; Desativar has to be called first.
    if (FPorta.isOpen())
        return;
    if (Porta.trimmed().isEmpty())
        throw Error(QStringLiteral("Porta da impressora não informada"));
    if (!FPorta.open(Porta))
        throw Error(QStringLiteral("Não foi possível abrir a porta da impressora ") + Porta
                    + QStringLiteral(": ") + FPorta.errorText());
}

void TTucaPosPrinter::Desativar()
{
    FPorta.close();
}

QByteArray TTucaPosPrinter::Traduzir(const QString &AString, bool DecodificarTags,
                                     bool CodificarPagina) const
{
    // Without tag decoding no page selection is sent either, so the printer must already be set to
    // the page the text is encoded in.
    if (!DecodificarTags)
        return codificar(AString, CodificarPagina ? PaginaDeCodigo : pcNone);
    Tradutor t(*this, FModelo, CodificarPagina);
    return t.traduzir(AString);
}

void TTucaPosPrinter::Imprimir(const QString &AString, bool PulaLinha, bool DecodificarTags,
                               bool CodificarPagina, int Copias)
{
    // An empty argument means the queued lines, joined with line feeds. If the queue is empty too,
    // PulaLinha still sends one line feed.
    const bool doBuffer = AString.isEmpty();
    QString texto = doBuffer ? Buffer.join(QLatin1Char('\n')) : AString;
    if (PulaLinha)
        texto += QLatin1Char('\n');
    const QByteArray dados = Traduzir(texto, DecodificarTags, CodificarPagina);
    // The queue is emptied before the port is opened, so a caller who wants to repeat the job
    // after an error must keep the lines.
    if (doBuffer)
        Buffer.clear();
    Ativar();
    // Zero or negative copies still print one. The port stays open afterwards for the next job.
    for (int i = 0; i < qMax(1, Copias); ++i) {
        if (!FPorta.write(dados))
            throw Error(QStringLiteral("Erro ao enviar dados para a impressora ") + Porta
                        + QStringLiteral(": ") + FPorta.errorText());
    }
}

// Tradutor does not read this list, so a change to what a model can do there has to be repeated
// here by hand.
QStringList TTucaPosPrinter::TagsNaoSuportadas() const
{
    switch (FModelo) {
    case ppTexto:
        return {
            QStringLiteral("<mp>"),       QStringLiteral("</logo>"),  QStringLiteral("<code128>"),
            QStringLiteral("<code128c>"), QStringLiteral("<qrcode>"), QStringLiteral("<n>"),
            QStringLiteral("<e>"),        QStringLiteral("<c>"),      QStringLiteral("</corte>")};
    case ppEscBematech:
        return {QStringLiteral("<mp>")};
    case ppEscDaruma:
        return {QStringLiteral("<mp>"), QStringLiteral("<code128c>")};
    case ppEscPosEpson:
        break;
    }
    return {};
}

int TTucaPosPrinter::CalcularAlturaTexto(int ALinhas) const
{
    // A line of the normal font is 24 dots high; the default spacing is 30 dots per line.
    const int linha = EspacoEntreLinhas > 0 ? 24 + EspacoEntreLinhas : 30;
    // With a spacing of 4, ten lines take 10 * 28 = 280 dots; with no spacing set they take 300. A
    // negative count gives 0.
    return qMax(0, ALinhas) * linha;
}

int TTucaPosPrinter::CalcularAlturaQRCodeAlfaNumM(const QString &QRCodeData) const
{
    // The deleter frees the Zint symbol on every way out of the function.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = BARCODE_QRCODE;
    s->option_1 = 2; // level M
    const QByteArray d = QRCodeData.toUtf8();
    // 21 modules is the side of the smallest QR code and remains the answer when the encoding
    // fails.
    int modulos = 21;
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(d.constData()),
                        int(d.size()))
        < ZINT_ERROR)
        modulos = s->rows;
    // The code is square, so its rows give its height: 25 modules of width 4 make 100 dots. The
    // width comes from ConfigQRCode, so a qrcode_largura tag in the text is not taken into
    // account.
    return modulos * qBound(1, ConfigQRCode.LarguraModulo, 16);
}

QString TTucaPosPrinter::ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura,
                                                    int ALargura) const
{
    // The parameters have height before width, but the tag carries width before height, so the
    // last two are swapped on purpose.
    return QStringLiteral("<mp_regiao:%1,%2,%3,%4>")
        .arg(AEsquerda)
        .arg(ATopo)
        .arg(ALargura)
        .arg(AAltura);
}

// --- text helpers ------------------------------------------------------------------------------

namespace PosTexto {

// Each "|" marks a gap that is stretched until the text fills the columns; without one the text is
// only padded on the right.
QString Espalhar(const QString &Texto, int Colunas)
{
    const QString t = Texto.left(qMax(0, Colunas));
    const QStringList partes = t.split(QLatin1Char('|'));
    if (partes.size() == 1)
        return PadDireita(t, Colunas);
    const int separadores = int(partes.size()) - 1;
    int letras = 0;
    for (const QString &p : partes)
        letras += int(p.size());
    const int brancos = qMax(0, Colunas - letras);
    const int cada = brancos / separadores;
    const int sobra = brancos % separadores;
    QString r = partes.first();
    for (int i = 1; i <= separadores; ++i) {
        // The blanks that do not divide evenly go to the last gaps. "A|B|C" in 10 columns has 7
        // blanks for 2 gaps: 3 after A and 4 after B.
        const int n = cada + (i > separadores - sobra ? 1 : 0);
        r += QString(n, QLatin1Char(' ')) + partes.at(i);
    }
    return r;
}

QStringList Quebrar(const QString &Texto, int Colunas)
{
    QStringList linhas;
    // A width of at least 1 is needed for the loop that cuts long words to end.
    const int w = qMax(1, Colunas);
    const QStringList paragrafos = QString(Texto)
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .split(QLatin1Char('\n'));
    for (const QString &paragrafo : paragrafos) {
        QString linha;
        // Tells "no word yet" from a line that holds an empty word, which leading or double spaces
        // produce; this is how those spaces survive inside a line.
        bool temLinha = false;
        for (QString palavra : paragrafo.split(QLatin1Char(' '))) {
            if (temLinha && linha.size() + 1 + palavra.size() <= w) {
                linha += QLatin1Char(' ') + palavra;
                continue;
            }
            if (temLinha)
                linhas << linha;
            // A word longer than the width is cut into full lines, and its rest starts the next
            // one: "ab abcdefg" at width 5 gives "ab", "abcde" and "fg".
            while (palavra.size() > w) {
                linhas << palavra.left(w);
                palavra = palavra.mid(w);
            }
            linha = palavra;
            temLinha = true;
        }
        // Added even when empty, so blank lines are kept and an empty text gives one empty line.
        linhas << linha;
    }
    return linhas;
}

QString QuebrarTexto(const QString &Texto, int Colunas)
{
    return Quebrar(Texto, Colunas).join(QLatin1Char('\n'));
}

QString PadDireita(const QString &Texto, int Tamanho, QChar Com)
{
    // Cuts before padding, so the result has exactly Tamanho characters; a negative size gives an
    // empty string.
    return Texto.left(qMax(0, Tamanho)).leftJustified(qMax(0, Tamanho), Com);
}

QString PadEsquerda(const QString &Texto, int Tamanho, QChar Com)
{
    return Texto.left(qMax(0, Tamanho)).rightJustified(qMax(0, Tamanho), Com);
}

QString PadCentro(const QString &Texto, int Tamanho, QChar Com)
{
    const QString t = Texto.left(qMax(0, Tamanho));
    const int falta = qMax(0, Tamanho) - int(t.size());
    // An odd blank goes to the right: "abc" in 6 columns gets one before and two after.
    return QString(falta / 2, Com) + t + QString(falta - falta / 2, Com);
}

QString Zeros(qint64 Valor, int Digitos)
{
    // 7 with three digits gives 007; a longer number loses its leading digits, so 12345 gives 345.
    return QString::number(Valor).rightJustified(Digitos, QLatin1Char('0')).right(Digitos);
}

QString RemoverTags(const QString &Texto)
{
    // Wider than the translator's pattern: anything between angle brackets goes, including names
    // that would be printed as written. The content between an opening and a closing tag stays.
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    return QString(Texto).remove(tag);
}

int TamanhoSemTags(const QString &Texto)
{
    // Barcode and QR data between tags is counted too, so the result is a printed width only for
    // text without such codes.
    return int(RemoverTags(Texto).size());
}

} // namespace PosTexto
