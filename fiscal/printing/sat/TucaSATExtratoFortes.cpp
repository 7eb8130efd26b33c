/*
 * Turns a stored fiscal receipt or its cancellation into a report and sends it to a preview, a
 * printer, a PDF or an HTML file. Each public print method first hands its documents to the base
 * class and then calls Imprimir, which takes no arguments and works from CFe, CFeCanc and LayOut
 * in the object. Imprimir gives a Montador the empty report definition, and Layout calls it piece
 * by piece; the order of those calls is the order on paper. Rendering comes after the last band,
 * since the roll's length follows from the content. Sizes set in pixels are converted to
 * millimetres on the way.
 */
#include "fiscal/printing/sat/TucaSATExtratoFortes.h"

#include "dfe/model/EventCodeTables.h"
#include "fiscal/printing/Mascaras.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/CFeCanc.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <zint.h>

#include <cmath>
#include <memory>

using ExtratoSAT::Dinheiro;

namespace {

// Pixels at 96 dpi in one millimetre, 96 / 25.4. Dividing by it turns the paper, logo and spacing
// settings into the millimetres the bands use.
constexpr double kPixelsPorMM = 3.7795275590551181;

// Font sizes of the layout, given as pixel heights at 96 dpi.
double pt(int pixels)
{
    // A pixel is 1/96 inch and a point 1/72, so 16 pixels give 12 points and 11 give 8.25.
    return pixels * 72.0 / 96.0;
}

// Wrapping is on by default. Text that must stay on one line has to switch it off in its own copy
// of the style.
Report::TextStyle estilo(int pixels, bool negrito = false,
                         Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop)
{
    Report::TextStyle s;
    s.family = QStringLiteral("Liberation Sans");
    s.pointSize = pt(pixels);
    s.bold = negrito;
    s.align = alinhamento;
    s.wrap = true;
    return s;
}

// The font used for measuring must have the family, size and weight of the printed style, or the
// shrink-to-fit loops would decide on a wrong width.
QFont fonteDe(const Report::TextStyle &s)
{
    QFont f(s.family);
    f.setPointSizeF(s.pointSize);
    f.setBold(s.bold);
    return f;
}

// Width of a text in millimetres in a style.
double larguraMM(const QString &texto, const Report::TextStyle &s)
{
    QFontMetricsF fm(fonteDe(s));
    // Points are 1/72 inch; the metrics here are in pixels of the font's resolution.
    return fm.horizontalAdvance(texto) * 25.4 / fm.fontDpi();
}

// The height includes the leading between lines, so bands stacked at this height keep normal line
// spacing.
double alturaLinhaMM(const Report::TextStyle &s)
{
    QFontMetricsF fm(fonteDe(s));
    return fm.lineSpacing() * 25.4 / fm.fontDpi();
}

// The report receipt drawn as a column of bands, each printed once, in order.
class Montador
{
public:
    // The width is what remains of the paper after the side margins, so x = 0 is the left margin
    // and not the paper's edge.
    Montador(Report::Definition &def, double larguraMM) : m_def(def), m_w(larguraMM) {}

    double largura() const { return m_w; }

    // A block of text across the width (or a part of it), stretching to its lines.
    void texto(const QString &t, const Report::TextStyle &s, double x = 0, double w = -1)
    {
        // The band starts one line high. A negative w means from x to the right edge.
        Report::Band &b = banda(alturaLinhaMM(s));
        b.text(QRectF(x, 0, w < 0 ? m_w - x : w, alturaLinhaMM(s)), t, s);
    }
    void centro(const QString &t, const Report::TextStyle &s)
    {
        // Works on a copy: the caller's style keeps its alignment, and just the horizontal
        // placement changes here.
        Report::TextStyle c = s;
        c.align = Qt::AlignHCenter | Qt::AlignTop;
        texto(t, c);
    }
    // A title flush left and a value flush right on one line; on a narrow roll the font
    // shrinks (not below 6) until both fit side by side.
    void valor(const QString &titulo, const QString &v, const Report::TextStyle &s)
    {
        // Wrapping is off because title and value share one line, and a folded title would run
        // into the next band.
        Report::TextStyle esq = s;
        esq.wrap = false;
        esq.align = Qt::AlignLeft | Qt::AlignVCenter;
        // The two spaces keep a gap between title and value while measuring. A style of 8.25
        // points tries 7.25, then 6.25, then 6, where the loop ends whether or not the text fits.
        // A style that starts below 6 is left as it is.
        while (esq.pointSize > 6 && larguraMM(titulo + QStringLiteral("  ") + v, esq) > m_w)
            esq.pointSize = std::max(6.0, esq.pointSize - 1);
        // Taken after the shrinking, so the band is as high as the font finally used.
        const double h = alturaLinhaMM(esq);
        Report::Band &b = banda(h);
        Report::TextStyle dir = esq;
        dir.align = Qt::AlignRight | Qt::AlignVCenter;
        // Both labels cover the full width, and their opposite alignments keep them apart.
        b.label(QRectF(0, 0, m_w, h), titulo, esq);
        b.label(QRectF(0, 0, m_w, h), v, dir);
    }
    // One centred line in a font made smaller until it fits (not below 6).
    void titulo(const QString &t, Report::TextStyle s)
    {
        // The style is a copy passed by value, so shrinking it here doesn't alter the caller's.
        s.wrap = false;
        s.align = Qt::AlignHCenter | Qt::AlignTop;
        while (s.pointSize > 6 && larguraMM(t, s) > m_w)
            s.pointSize = std::max(6.0, s.pointSize - 1);
        texto(t, s);
    }
    void espaco(double mm)
    {
        // Zero or a negative amount adds no band, so a caller can pass a setting straight through.
        if (mm > 0)
            banda(mm);
    }
    void linha()
    {
        // The rule runs through the middle of a 1.5 mm band, which leaves equal space above and
        // below it.
        Report::Band &b = banda(1.5);
        b.line(QLineF(0, 0.75, m_w, 0.75), 0.2, Qt::DashLine);
    }
    // Each call appends a band under the previous one. Callers finish filling the returned band
    // before they ask for the next.
    Report::Band &banda(double h)
    {
        Report::Band &b = m_def.addBand(Report::BandType::Title, h);
        return b;
    }

private:
    // Borrowed from Imprimir, which declares the definition first so that it outlives this object.
    Report::Definition &m_def;
    double m_w;
};

// A blank document stays an empty string and skips the formatter, because textoLateralVenda tests
// for empty to see whether there is a number to show.
QString consumidorFormatado(const QString &doc)
{
    const QString d = doc.trimmed();
    return d.isEmpty() ? QString() : DANFeFormats::cnpjCpf(d);
}

// The QR image as the report shows it: the module bitmap enlarged without blending, so the
// modules stay sharp on paper and in PDF.
QImage qrParaImpressao(const QString &conteudo)
{
    // Each module becomes 8 by 8 pixels, so a code 59 pixels wide, border included, grows to 472.
    // A failed encoding arrives as a null image and stays null after scaling.
    const QImage qr = QRCodeBitmapSAT(conteudo);
    return qr.scaled(qr.width() * 8, qr.height() * 8, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace

// Builds the code at one pixel per module and leaves enlarging to the caller. The result is a null
// image if the text can't be encoded.
QImage QRCodeBitmapSAT(const QString &conteudo)
{
    // The smart pointer frees the symbol with the library's own function on every way out,
    // including the early return on failure.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = BARCODE_QRCODE;
    s->option_1 = 1; // level L
    // The bytes go in as they are, so the library does no character conversion on text that is
    // already UTF-8.
    s->input_mode = DATA_MODE;
    // The text alone, in UTF-8: a byte-order mark before it is read by the consumer's phone
    // as part of the text, and the consultation address no longer matches.
    const QByteArray dados = conteudo.toUtf8();
    // The length is in bytes, not characters, since an accented letter takes two bytes in UTF-8.
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                        int(dados.size()))
        >= ZINT_ERROR)
        return QImage();
    // One white module on each side; the same value shifts every pixel drawn below.
    const int quiet = 1;
    // One bit per pixel, with index 0 as white and 1 as black. The fill is needed because a new
    // QImage holds undefined pixels and the loop sets just the black ones.
    QImage img(s->width + 2 * quiet, s->rows + 2 * quiet, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    img.fill(0);
    // The encoder packs eight modules into a byte, lowest bit first: for x = 10 the byte is 10 >>
    // 3 = 1 and the mask 1 << 2.
    for (int y = 0; y < s->rows; ++y)
        for (int x = 0; x < s->width; ++x)
            if (s->encoded_data[y][x >> 3] & (1 << (x & 7)))
                img.setPixel(x + quiet, y + quiet, 1);
    return img;
}

TTucaSATExtratoReportClass::TTucaSATExtratoReportClass(QObject *AOwner)
    : TTucaSATExtratoClass(AOwner)
{
    // Default margins in millimetres. On 80 mm paper the left and right ones leave 76 mm to print
    // on.
    MargemInferior = 4;
    MargemSuperior = 2;
    MargemEsquerda = 2;
    MargemDireita = 2;
}

TTucaSATExtratoFortes::TTucaSATExtratoFortes(QObject *AOwner) : TTucaSATExtratoReportClass(AOwner)
{}

// Converts a roll width in 96 dpi pixels to whole millimetres: 302 / 3.78 is about 79.9, which
// rounds to 80. Plain truncation would give 79.
int TTucaSATExtratoFortes::LarguraPapelMM(int larguraBobina)
{
    return int(std::lround(larguraBobina / kPixelsPorMM));
}

void TTucaSATExtratoFortes::ImprimirExtrato(TCFe *ACFe)
{
    // Has to come before Imprimir, which sees the document only through the object's fields.
    TTucaSATExtratoClass::ImprimirExtrato(ACFe);
    Imprimir();
}

void TTucaSATExtratoFortes::ImprimirExtratoResumido(TCFe *ACFe)
{
    TTucaSATExtratoClass::ImprimirExtratoResumido(ACFe);
    Imprimir();
}

void TTucaSATExtratoFortes::ImprimirExtratoCancelamento(TCFe *ACFe, TCFeCanc *ACFeCanc)
{
    // The cancellation layout needs both documents: the sale gives the heading and the first
    // block, the cancellation the second.
    TTucaSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    Imprimir();
}

namespace {

// Everything one extrato draws, for the sale and the cancellation.
class Layout
{
public:
    Layout(TTucaSATExtratoFortes &x, Montador &m) : x(x), m(m) {}

    // A null image means no logo, and the heading then reserves no space for one. A readable file
    // at the Logo path wins over the picture held in memory.
    QImage logo() const
    {
        if (!x.LogoVisible)
            return QImage();
        QImage img;
        if (!x.Logo.trimmed().isEmpty() && QFileInfo::exists(x.Logo.trimmed()))
            img.load(x.Logo.trimmed());
        // Reached when the path is blank, the file is missing or it couldn't be loaded.
        if (img.isNull() && x.PictureLogo.width() + x.PictureLogo.height() > 0)
            img = x.PictureLogo;
        return img;
    }

    // Heading shared by sale and cancellation. The number arrives as finished text because the two
    // callers derive it differently.
    void cliche(const CFeSat::TEmit &emitente, const QString &numero, bool cancelamento)
    {
        const QImage img = logo();
        const double logoW = x.LogoWidth / kPixelsPorMM;
        const double logoH = x.LogoHeigth / kPixelsPorMM;
        const CFeSat::TenderEmit &e = emitente.EnderEmit;
        // Empty parts are dropped together with their separators, and the district starts the
        // second line: "Rua A, 10" over "Centro - Recife". A CEP of 0 counts as not given.
        QString endereco = e.xLgr;
        if (!e.nro.isEmpty())
            endereco += QStringLiteral(", ") + e.nro;
        if (!e.xCpl.isEmpty())
            endereco += QStringLiteral(" - ") + e.xCpl;
        endereco += QLatin1Char('\n') + e.xBairro;
        if (!e.xMun.isEmpty())
            endereco += QStringLiteral(" - ") + e.xMun;
        if (e.CEP != 0)
            endereco += QStringLiteral(" - ") + DANFeFormats::cep(e.CEP);
        const QString cliche = emitente.xNome + QLatin1Char('\n') + endereco;

        if (!img.isNull() && x.ImprimeLogoLateral) {
            // Logo and text share one band, which starts at the logo's height. The text column
            // begins 1 mm to the right of the picture, and the address sits one line below the
            // trade name.
            Report::Band &b = m.banda(logoH);
            b.image(QRectF(0, 0, logoW, logoH), img);
            Report::TextStyle f = estilo(16, true, Qt::AlignHCenter | Qt::AlignTop);
            b.text(QRectF(logoW + 1, 0, m.largura() - logoW - 1, alturaLinhaMM(f)), emitente.xFant,
                   f);
            Report::TextStyle c = estilo(11, false, Qt::AlignHCenter | Qt::AlignTop);
            b.text(QRectF(logoW + 1, alturaLinhaMM(f), m.largura() - logoW - 1, alturaLinhaMM(c)),
                   cliche, c);
        } else {
            if (!img.isNull()) {
                Report::Band &b = m.banda(logoH);
                b.image(QRectF((m.largura() - logoW) / 2, 0, logoW, logoH), img);
            }
            m.centro(emitente.xFant, estilo(16, true));
            m.centro(cliche, estilo(11));
        }
        QString cnpj = QStringLiteral("CNPJ:") + emitente.CNPJ;
        if (!emitente.IE.isEmpty())
            cnpj += QStringLiteral(" IE:") + emitente.IE;
        if (!emitente.IM.isEmpty())
            cnpj += QStringLiteral(" IM:") + emitente.IM;
        m.titulo(cnpj, estilo(11));
        m.linha();
        const QString numeroTxt
            = QStringLiteral("EXTRATO N° <NUMERO> do CUPOM FISCAL ELETRÔNICO - SAT")
                  .replace(QStringLiteral("<NUMERO>"), numero);
        m.titulo(numeroTxt, estilo(11, true));
        if (cancelamento)
            m.centro(QStringLiteral("CANCELAMENTO"), estilo(11, true));
        if (x.CFe->ide.tpAmb == taHomologacao) {
            m.centro(QStringLiteral("= T E S T E ="), estilo(11, true));
            const QString setas(60, QLatin1Char('>'));
            // Three rows of arrows mark a receipt from the test environment. Wrapping is off so
            // that 60 characters remain one row each on a narrow roll.
            for (int i = 0; i < 3; ++i) {
                Report::TextStyle s = estilo(11);
                s.wrap = false;
                m.texto(setas, s);
            }
        }
    }

    void consumidor(const QString &doc, const QString &nome, bool comNome)
    {
        // With the QR code at the side, the consumer is part of the text beside it, built by
        // textoLateralVenda.
        if (x.ImprimeQRCodeLateral)
            return;
        // A missing document number is announced as unidentified only when that option is on;
        // otherwise the block and its rule are left out.
        if (doc.trimmed().isEmpty() && !x.ImprimeCPFNaoInformado)
            return;
        m.linha();
        const QString texto
            = QStringLiteral("CPF/CNPJ Consumidor: <CPF_CNPJ>")
                  .replace(QStringLiteral("<CPF_CNPJ>"),
                           doc.trimmed().isEmpty() ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")
                                                   : consumidorFormatado(doc));
        m.texto(texto, estilo(11));
        if (comNome && !nome.trimmed().isEmpty())
            m.texto(QStringLiteral("Razão Social/Nome: <xNome>")
                        .replace(QStringLiteral("<xNome>"), nome),
                    estilo(11));
    }

    // Serial and date, key, the two bar codes and the QR code of one document.
    void rodapeDocumento(int serie, const QDateTime &dh, const QString &chave, const QString &qr,
                         const QString &textoLateral, bool mensagemApp)
    {
        const QString serieTxt = ExtratoSAT::SerieSAT(serie);
        const QString dataHora = ExtratoSAT::DataHora(dh);
        // In the side layout the serial number and date come in textoLateral, so printing them
        // here would repeat them.
        if (!x.ImprimeQRCodeLateral) {
            const double h = alturaLinhaMM(estilo(11));
            Report::Band &b = m.banda(h);
            Report::TextStyle s = estilo(11);
            s.wrap = false;
            Report::TextStyle titulo = s;
            titulo.align = Qt::AlignRight | Qt::AlignVCenter;
            // The label ends, and the bold number starts, 16 pixels (about 4.2 mm) left of the
            // centre, so the pair looks centred as a whole.
            b.label(QRectF(0, 0, m.largura() / 2 - 16 / kPixelsPorMM, h),
                    QStringLiteral("SAT N°: "), titulo);
            Report::TextStyle n = s;
            n.bold = true;
            b.label(QRectF(m.largura() / 2 - 16 / kPixelsPorMM, 0, m.largura() / 2, h), serieTxt,
                    n);
            m.centro(dataHora, estilo(11));
        }
        m.centro(ExtratoSAT::ChaveEmGrupos(chave), estilo(9, true));
        // Letters and separators are removed before the split, so that each bar code holds up to
        // 22 digits. An even count suits Code 128, which can pack digits in pairs.
        const QString digitos = Format::onlyDigits(chave);
        for (const QString &parte : {digitos.left(22), digitos.mid(22, 22)}) {
            Report::Band &b = m.banda(9);
            // The half is captured by value, so the function still has its own text when it is
            // called after the loop has moved on.
            b.barcode(QRectF(2, 0.5, m.largura() - 4, 8), Barcode::Kind::Code128,
                      [parte](const Report::Context &) { return parte; });
        }
        if (x.ImprimeQRCode) {
            // 135 pixels are about 35.7 mm. The extra millimetre in the band leaves half a
            // millimetre above and below the code.
            const double h = 135 / kPixelsPorMM;
            Report::Band &b = m.banda(h + 1);
            if (x.ImprimeQRCodeLateral) {
                // The code may take at most half the width. With 76 mm to print on, it keeps 35.7
                // mm within a 38 mm half; with 54 mm it shrinks to 27.
                const double lado = std::min(h, m.largura() / 2);
                b.image(QRectF((m.largura() / 2 - lado) / 2, 0.5, lado, lado), qrParaImpressao(qr));
                // The consumer's title in bold over the texts beside the QR code.
                QString texto = textoLateral;
                double y = 0.5;
                const QString titulo = QStringLiteral("Consumidor\n");
                // This must match the opening that textoLateralVenda writes, line break included,
                // or the title is printed in plain type with the rest. The cancellation's own text
                // has no such title and goes straight to the plain block.
                if (texto.startsWith(titulo)) {
                    const Report::TextStyle negrito = estilo(7, true);
                    b.text(QRectF(m.largura() / 2, y, m.largura() / 2, alturaLinhaMM(negrito)),
                           titulo.trimmed(), negrito);
                    y += alturaLinhaMM(negrito);
                    texto.remove(0, titulo.size());
                }
                // The box gets the height left under the bold title, so it ends level with the
                // code.
                b.text(QRectF(m.largura() / 2, y, m.largura() / 2, h - y), texto, estilo(7));
            } else {
                b.image(QRectF((m.largura() - h) / 2, 0.5, h, h), qrParaImpressao(qr));
            }
        }
        if (!x.ImprimeQRCodeLateral) {
            // On a cancellation the flag is off for the first document, so the message appears
            // once, under the second.
            if (mensagemApp && !x.MsgAppQRCode.isEmpty())
                m.centro(x.MsgAppQRCode, estilo(9));
        }
    }

    // Text for the side of the QR code, standing in for the blocks that the side layout skips
    // elsewhere. The consumer shows as number and name joined by a dash, or whichever of the two
    // exists.
    QString textoLateralVenda(const TCFe &cfe, bool notaTributos) const
    {
        QString nome = cfe.Dest.xNome.trimmed();
        const QString doc = consumidorFormatado(cfe.Dest.CNPJCPF);
        // The placeholder goes into the name, so the joining below needs no case of its own. With
        // the option off and both empty, the consumer part is left out.
        if (nome.isEmpty() && doc.isEmpty() && x.ImprimeCPFNaoInformado)
            nome = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
        QString consumidor = doc;
        if (!nome.isEmpty())
            consumidor = doc.isEmpty() ? nome : doc + QStringLiteral(" - ") + nome;
        QString t;
        if (!consumidor.isEmpty())
            t += QStringLiteral("Consumidor\n") + consumidor + QLatin1Char('\n');
        t += QStringLiteral("N° Série SAT ") + ExtratoSAT::SerieSAT(cfe.ide.nserieSAT)
             + QLatin1Char('\n') + ExtratoSAT::DataHora(cfe.ide.dhEmi());
        if (!x.MsgAppQRCode.isEmpty())
            t += QLatin1Char('\n') + x.MsgAppQRCode;
        // The legend for the item taxes moves here in the side layout; obsContribuinte leaves it
        // out then.
        if (notaTributos)
            t += QStringLiteral("\n* Valor Aproximado dos Tributos dos Itens");
        return t;
    }

    void sistema()
    {
        QStringList l;
        if (!x.Sistema.isEmpty())
            l << x.Sistema;
        if (!x.Site.isEmpty())
            l << x.Site;
        if (!l.isEmpty())
            m.centro(l.join(QLatin1Char('\n')), estilo(8));
        // Blank paper after the last line, set in pixels and converted here. A setting of 0 adds
        // nothing.
        m.espaco(x.EspacoFinal / kPixelsPorMM);
    }

    // The summary differs from the full receipt by leaving out the item table and the legend for
    // item taxes. Totals, payments, notes and footer are common to both.
    void venda(bool resumido)
    {
        const TCFe &cfe = *x.CFe;
        const bool homologacao = cfe.ide.tpAmb == taHomologacao;
        cliche(cfe.Emit, ExtratoSAT::NumeroExtrato(cfe.ide.nCFe, homologacao), false);
        consumidor(cfe.Dest.CNPJCPF, cfe.Dest.xNome, true);
        if (!resumido) {
            m.linha();
            m.titulo(QStringLiteral("#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$"),
                     estilo(9));
            m.linha();
            itens();
        }
        totais(resumido);
        pagamentos();
        obsFisco(cfe);
        entrega(cfe);
        obsContribuinte(cfe, resumido);
        m.linha();
        const QString qr = TTucaSATExtratoClass::CalcularConteudoQRCode(
            cfe.infCFe.ID, cfe.ide.dhEmi(), cfe.Total.vCFe.toDouble(), cfe.Dest.CNPJCPF,
            cfe.ide.assinaturaQRCODE);
        // The legend is requested only for the full receipt, as the summary prints no item taxes
        // to explain.
        rodapeDocumento(cfe.ide.nserieSAT, cfe.ide.dhEmi(), cfe.infCFe.ID, qr,
                        textoLateralVenda(cfe, !resumido), true);
        sistema();
    }

    // Each item is one band with three columns: number, description and total. On 76 mm the
    // description gets 76 - 7 - 14 = 55 mm.
    void itens()
    {
        const TCFe &cfe = *x.CFe;
        const Report::TextStyle s = estilo(9);
        const double wSeq = 7;
        const double wTotal = 14;
        const double wMemo = m.largura() - wSeq - wTotal;
        // How many characters the memo holds in its font.
        int C = 0;
        // Counts asterisks until one more would pass the column's edge, then keeps two characters
        // in reserve. The font is proportional, so this is an estimate used to size the product
        // name.
        while (larguraMM(QString(C + 1, QLatin1Char('*')), s) <= wMemo)
            ++C;
        C -= 2;
        for (int i = 0; i < cfe.Det.Count(); ++i) {
            const CFeSat::TDetCollectionItem &item = cfe.Det[i];
            const CFeSat::TProd &p = item.Prod;
            // The EAN replaces the internal code only if the option is on and the item has one.
            const QString codigo
                = (x.ImprimeCodigoEan && !p.cEAN.trimmed().isEmpty() ? p.cEAN : p.cProd).trimmed();
            // Fuel is priced to three decimals whatever the configured mask.
            const QString unitario
                = Dinheiro(p.vUnCom, p.EhCombustivel ? QStringLiteral(",0.000")
                                                     : x.CasasDecimais().MaskvUnCom);
            const QString quantidade = x.FormatarQuantidade(p.qCom.toDouble(), false);
            const QString tributo = item.Imposto.vItem12741 > Currency()
                                        ? QStringLiteral(" (")
                                              + Dinheiro(item.Imposto.vItem12741.toDouble())
                                              + QStringLiteral(") ")
                                        : QString();
            QString linha;
            if (x.ImprimeEmUmaLinha) {
                linha = codigo + QStringLiteral(" [DesProd] ") + quantidade + QLatin1Char(' ')
                        + p.uCom.trimmed() + QStringLiteral(" X ") + unitario + tributo;
                // Measured with the nine characters of the placeholder still in the line. With C =
                // 40 and a line of 32, n is 8, and the name is cut or padded to eight characters.
                // At zero or below, the name is dropped.
                const int n = C - int(linha.size());
                linha.replace(QStringLiteral("[DesProd]"),
                              n > 0 ? p.xProd.trimmed().left(n).leftJustified(n) : QString());
            } else {
                // In this form the name is printed whole and the quantity goes on a line of its
                // own. Semicolons in the additional information become line breaks.
                linha = codigo + QLatin1Char(' ') + p.xProd.trimmed();
                if (!item.infAdProd.trimmed().isEmpty())
                    linha += QLatin1Char('-')
                             + QString(item.infAdProd).replace(QLatin1Char(';'), QLatin1Char('\n'));
                linha += QLatin1Char('\n') + quantidade + QLatin1Char(' ') + p.uCom.trimmed()
                         + QStringLiteral(" X ") + unitario + tributo;
            }
            const double h = alturaLinhaMM(s);
            Report::Band &b = m.banda(h);
            Report::TextStyle l = s;
            l.wrap = false;
            // The number is padded to three digits, so item 7 shows as 007. Only the description
            // may wrap; number and total stay on the first line.
            b.label(QRectF(0, 0, wSeq, h),
                    QString::number(item.nItem).rightJustified(3, QLatin1Char('0')), l);
            b.text(QRectF(wSeq, 0, wMemo, h), linha, s);
            Report::TextStyle r = l;
            r.align = Qt::AlignRight | Qt::AlignTop;
            b.label(QRectF(m.largura() - wTotal, 0, wTotal, h), Dinheiro(p.vProd.toDouble()), r);

            bool extra = false;
            // Prints an extra line under the item and remembers that it did, which decides the gap
            // after the item.
            auto valor = [&](const QString &t, const QString &v) {
                m.valor(t, v, s);
                extra = true;
            };
            if (x.ImprimeDescAcrescItem) {
                // The amounts are positive in the document, so the sign shown comes from the mask.
                // Zero amounts print no line.
                if (p.vDesc > Currency())
                    valor(QStringLiteral("desconto sobre item"),
                          Dinheiro(p.vDesc.toDouble(), QStringLiteral("-,0.00")));
                if (p.vOutro > Currency())
                    valor(QStringLiteral("acréscimo sobre item"),
                          Dinheiro(p.vOutro.toDouble(), QStringLiteral("+,0.00")));
                if (p.vRatDesc > Currency())
                    valor(QStringLiteral("rateio de desconto sobre subtotal"),
                          Dinheiro(p.vRatDesc.toDouble(), QStringLiteral("-,0.00")));
                if (p.vRatAcr > Currency())
                    valor(QStringLiteral("rateio de acréscimo sobre subtotal"),
                          Dinheiro(p.vRatAcr.toDouble(), QStringLiteral("+,0.00")));
            }
            // The ISSQN deduction is shown even when the lines for discounts and surcharges are
            // switched off.
            if (item.Imposto.ISSQN.vDeducISSQN > Currency()) {
                valor(
                    QStringLiteral("Dedução para ISSQN"),
                    Dinheiro(item.Imposto.ISSQN.vDeducISSQN.toDouble(), QStringLiteral("-,0.00")));
                valor(QStringLiteral("Base de cálculo ISSQN"),
                      Dinheiro(item.Imposto.ISSQN.vBC.toDouble()));
            }
            // The gap keeps an item's extra lines apart from the next item. The last item needs
            // none, since totais opens with its own space.
            if (extra && i < cfe.Det.Count() - 1)
                m.espaco(1);
        }
    }

    void totais(bool resumido)
    {
        const CFeSat::TTotal &t = x.CFe->Total;
        if (!resumido)
            m.espaco(1.5);
        // Net effect of surcharges and discounts on the items: 2.00 of surcharge and 5.00 of
        // discount give -3.00.
        const Currency D = t.ICMSTot.vOutro - t.ICMSTot.vDesc;
        const Report::TextStyle s = estilo(11);
        // The gross total is shown only if some adjustment makes it worth comparing with the final
        // one. Testing for inequality also catches a negative net.
        if (D != Currency() || t.DescAcrEntr.vDescSubtot != Currency()
            || t.DescAcrEntr.vAcresSubtot != Currency())
            m.valor(QStringLiteral("Total Bruto de Itens"), Dinheiro(t.ICMSTot.vProd.toDouble()),
                    s);
        // The sign is written separately and the absolute value formatted after it, so -3.00
        // doesn't get two signs.
        if (D != Currency())
            m.valor(QStringLiteral("Total de descontos / acréscimos sobre item"),
                    (D >= Currency() ? QStringLiteral("+") : QStringLiteral("-"))
                        + Dinheiro(std::fabs(D.toDouble())),
                    s);
        if (t.DescAcrEntr.vDescSubtot > Currency())
            m.valor(QStringLiteral("Desconto sobre subtotal"),
                    Dinheiro(t.DescAcrEntr.vDescSubtot.toDouble(), QStringLiteral("-,0.00")), s);
        if (t.DescAcrEntr.vAcresSubtot > Currency())
            m.valor(QStringLiteral("Acréscimo sobre subtotal"),
                    Dinheiro(t.DescAcrEntr.vAcresSubtot.toDouble(), QStringLiteral("+,0.00")), s);
        // Taken from the document and not added up from the lines above, so the receipt shows the
        // amount that was recorded.
        m.valor(QStringLiteral("TOTAL R$"), Dinheiro(t.vCFe.toDouble()), estilo(13, true));
    }

    // One line for each payment, in the document's order; change is printed only when it is above
    // zero.
    void pagamentos()
    {
        m.espaco(1.5);
        const Report::TextStyle s = estilo(11);
        for (int i = 0; i < x.CFe->Pagto.Count(); ++i)
            m.valor(CodigoMPToDescricao(x.CFe->Pagto[i].cMP),
                    Dinheiro(x.CFe->Pagto[i].vMP.toDouble()), s);
        if (x.CFe->Pagto.vTroco > Currency())
            m.valor(QStringLiteral("Troco R$"), Dinheiro(x.CFe->Pagto.vTroco.toDouble()),
                    estilo(13));
    }

    // Notes are gathered first so that the tax regime's sentence and the document's own notes get
    // the same gap and font.
    void obsFisco(const TCFe &cfe)
    {
        QStringList l;
        if (cfe.Emit.cRegTrib == RTSimplesNacional)
            l << QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
        for (int i = 0; i < cfe.obsFisco.Count(); ++i)
            l << cfe.obsFisco[i].xCampo + QLatin1Char('-') + cfe.obsFisco[i].xTexto;
        for (const QString &t : l) {
            m.espaco(1);
            m.texto(t, estilo(9));
        }
    }

    void entrega(const TCFe &cfe)
    {
        const CFeSat::TEntrega &e = cfe.Entrega;
        // The state isn't part of the test, so an address holding nothing else prints no block. It
        // appears only after a municipality.
        if ((e.xLgr + e.nro + e.xCpl + e.xBairro + e.xMun).trimmed().isEmpty())
            return;
        QString t = QStringLiteral("ENDEREÇO DE ENTREGA: ") + e.xLgr;
        if (!e.nro.isEmpty())
            t += QStringLiteral(", ") + e.nro;
        if (!e.xCpl.isEmpty())
            t += QLatin1Char(' ') + e.xCpl;
        if (!e.xBairro.isEmpty())
            t += QLatin1Char(' ') + e.xBairro;
        if (!e.xMun.isEmpty())
            t += QLatin1Char(' ') + e.xMun + QLatin1Char('-') + e.UF;
        m.espaco(1);
        m.texto(t, estilo(9));
    }

    void obsContribuinte(const TCFe &cfe, bool resumido)
    {
        const QString infCpl = cfe.InfAdic.infCpl;
        const double lei = cfe.Total.vCFeLei12741.toDouble();
        // Without a note from the taxpayer, the block opens only if the tax message is on and the
        // tax total is above zero.
        if (infCpl.isEmpty() && !(x.ImprimeMsgOlhoNoImposto && lei > 0))
            return;
        m.espaco(1.5);
        m.texto(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"), estilo(11, true));
        if (!infCpl.isEmpty())
            m.texto(QString(infCpl).replace(QLatin1Char(';'), QLatin1Char('\n')), estilo(9));
        if (lei > 0) {
            m.valor(QStringLiteral("Valor aproximado dos Tributos deste Cupom"), Dinheiro(lei),
                    estilo(9, true));
            m.texto(QStringLiteral("(Conforme Lei Fed. 12.741/2012)"), estilo(9));
        }
        // The legend explains the amounts in brackets on the item lines, so the summary omits it.
        // In the side layout it is already beside the QR code.
        if (!resumido && !x.ImprimeQRCodeLateral)
            m.texto(QStringLiteral("* Valor Aproximado dos Tributos dos Itens"), estilo(9));
    }

    // Prints two documents on one receipt: the cancelled sale with its key and codes, then the
    // cancellation with its own.
    void cancelamento()
    {
        const TCFe &cfe = *x.CFe;
        const TCFeCanc &canc = *x.CFeCanc;
        const bool homologacao = cfe.ide.tpAmb == taHomologacao;
        // The heading takes the issuer from the sale but the number from the cancellation. In the
        // test environment the number is replaced by zeros.
        cliche(cfe.Emit, homologacao ? QStringLiteral("000000") : QString::number(canc.ide.nCFe),
               true);
        m.linha();
        m.titulo(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"), estilo(11, true));
        consumidor(cfe.Dest.CNPJCPF, QString(), false);
        m.valor(QStringLiteral("TOTAL R$   "), Dinheiro(cfe.Total.vCFe.toDouble()),
                estilo(13, true));
        m.linha();
        const QString qrVenda = TTucaSATExtratoClass::CalcularConteudoQRCode(
            cfe.infCFe.ID, cfe.ide.dhEmi(), cfe.Total.vCFe.toDouble(), cfe.Dest.CNPJCPF,
            cfe.ide.assinaturaQRCODE);
        // Both flags are off: this receipt has no item lines to explain, and the app message waits
        // for the second footer.
        rodapeDocumento(cfe.ide.nserieSAT, cfe.ide.dhEmi(), cfe.infCFe.ID, qrVenda,
                        textoLateralVenda(cfe, false), false);
        m.linha();
        m.titulo(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"),
                 estilo(11, true));
        const QString qrCanc = TTucaSATExtratoClass::CalcularConteudoQRCode(
            canc.infCFe.ID, canc.ide.dhEmi(), canc.Total.vCFe.toDouble(), canc.Dest.CNPJCPF,
            canc.ide.assinaturaQRCODE);
        rodapeDocumento(canc.ide.nserieSAT, canc.ide.dhEmi(), canc.infCFe.ID, qrCanc,
                        QStringLiteral("N° Série SAT ") + ExtratoSAT::SerieSAT(canc.ide.nserieSAT)
                            + QLatin1Char('\n') + ExtratoSAT::DataHora(canc.ide.dhEmi()),
                        true);
        sistema();
    }

private:
    // Both references are borrowed for the length of one Imprimir call.
    TTucaSATExtratoFortes &x;
    Montador &m;
};

} // namespace

void TTucaSATExtratoFortes::Imprimir()
{
    // Checked for a cancellation as well, because its heading and first block are drawn from the
    // sale.
    if (!CFe)
        throw Error(QStringLiteral("Nenhum CFe carregado na memória"));
    const double larguraPapel = LarguraPapelMM(LarguraBobina);
    const QMarginsF margens(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior);
    Report::Definition def;
    // The side margins come off here: a roll of 80 mm with margins of 2 mm leaves 76 mm for the
    // bands.
    Montador m(def, larguraPapel - margens.left() - margens.right());
    Layout layout(*this, m);
    if (LayOut == lCancelamento) {
        // Checked before anything is drawn, since cancelamento dereferences the pointer at once.
        if (!CFeCanc)
            throw Error(QStringLiteral("Nenhum CFe de cancelamento carregado na memória"));
        def.title = QStringLiteral("CFeCan: ") + ExtratoSAT::ChaveEmGrupos(CFeCanc->infCFe.ID);
        layout.cancelamento();
    } else {
        def.title = QStringLiteral("CFe: ") + ExtratoSAT::ChaveEmGrupos(CFe->infCFe.ID);
        layout.venda(LayOut == lResumido);
    }
    def.margins = margens;
    // Roll paper: as long as the receipt, so nothing breaks into pages.
    def.rollWidthMm = larguraPapel;
    // Must follow the layout calls, as bands added to the definition afterwards wouldn't be in the
    // rendered document.
    Report::Document doc = Report::render(def);
    doc.setTitle(def.title);

    if (Filtro == fiNenhum) {
        if (MostraPreview) {
            // The document is moved into the preview and must not be used afterwards, hence the
            // return once the dialog closes.
            ReportPreview preview(std::move(doc), def.title);
            preview.setPrintSettings(Report::PrintSettings{NumCopias(), Impressora, MostraSetup});
            ModalRunner::exec(&preview);
            return;
        }
        QString erro;
        // A failure raises an exception only when it comes with a message; one without text ends
        // quietly.
        if (!Report::printDocument(doc, Report::PrintSettings{NumCopias(), Impressora, MostraSetup},
                                   &erro)
            && !erro.isEmpty())
            throw Error(erro);
        return;
    }
    if (NomeDocumento.trimmed().isEmpty())
        throw Error(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    QString erro;
    // Any filter other than none or PDF produces HTML.
    const bool ok
        = Filtro == fiPDF ? doc.toPdf(NomeDocumento, &erro) : doc.toHtml(NomeDocumento, &erro);
    if (!ok)
        throw Error(erro);
    // Recorded only after a successful export, and for HTML as well as PDF.
    FArquivoPDF = NomeDocumento;
}
