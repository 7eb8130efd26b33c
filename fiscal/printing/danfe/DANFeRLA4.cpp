/*
 * Draws the A4 invoice form, upright or on its side, and fills it from the document and the
 * settings. The design step creates the bands and keeps pointers to their controls; the fill steps
 * then write captions, hide or move boxes and set heights through those pointers, so the design
 * has to run first. Item texts are stored as strings before rendering. While the report renders,
 * callbacks pick those strings by row, colour the rows and adapt the form from the second page on.
 */
#include "fiscal/printing/danfe/DANFeRLA4.h"

#include "dfe/model/NFe.h"
#include "dfe/model/NFeCodeTables.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Format.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>

using namespace DANFeFormats;
using Report::BandType;

namespace {

constexpr double kCabecalho = 3.5; // height of a box heading
constexpr double kTituloVertical = 5; // width of a landscape box's heading, read upwards
const QString kPortal = QStringLiteral("www.nfe.fazenda.gov.br/portal");

// Used on lines that are about to be printed. The splitter leaves the ";" at the end of a line as
// the sign of a wanted break, and that sign is needed until the overflow has been joined and split
// again, so it can't be removed earlier.
QString semPontoVirgula(QString texto)
{
    return texto.remove(QLatin1Char(';'));
}

QString quebras(QString texto)
{
    // Leaves "\n" as the line break of an item text that may take several rows in its column; a
    // lone "\r" is kept as it is.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return texto;
}

double vezes(const Currency &valor)
{
    return valor.toDouble();
}

} // namespace

TfrlDANFeRLA4::TfrlDANFeRLA4(bool APaisagem) : FPaisagem(APaisagem)
{
    // In portrait the limits stay at 0 until RLNFeBeforePrint sets them, so text must not be split
    // before the form prepares.
    if (FPaisagem)
        DefinirLimitesLinhas(2);
}

Report::Label &TfrlDANFeRLA4::rotulo(Report::Band &ABand, const QRectF &AArea, const QString &ATexto,
                                     int ATag, double ATamanho, bool ANegrito,
                                     Qt::Alignment AAlinhamento)
{
    // The family comes from the settings, so fpDANFe must be set before the design starts. The
    // style given here is provisional: aplicarFontes goes over the labels later and decides from
    // ATag which of them take the configured size, weight and family. The band owns the label and
    // callers keep its address for the fill steps.
    Report::TextStyle estilo;
    estilo.family = fpDANFe->Fonte().Familia();
    estilo.pointSize = ATamanho;
    estilo.bold = ANegrito;
    estilo.align = AAlinhamento;
    Report::Label &l = ABand.label(AArea, ATexto, estilo);
    marcar(l, ATag);
    return l;
}

TfrlDANFeRLA4::Caixa TfrlDANFeRLA4::caixa(Report::Band &ABand, const QRectF &AArea,
                                          const QString &ATitulo, Qt::Alignment AAlinhamento)
{
    // The frame has to be added directly before the title. PreencherImpostos finds a box's frame
    // as the element in front of its title, so another element between the two would be moved or
    // hidden instead.
    ABand.frame(AArea, 0.2);
    Caixa c;
    c.titulo = &rotulo(ABand, QRectF(AArea.x() + 0.6, AArea.y() + 0.3, AArea.width() - 1.2, 2.6),
                       ATitulo, 10, 5, false, Qt::AlignLeft | Qt::AlignTop);
    // The value starts at 38% of the height and sits on the bottom of its area. In a box 8 mm high
    // the title ends at 2.9 mm and the value runs from 3.04 to 7.84 mm, so they don't overlap. The
    // tag differs by orientation because aplicarFontes takes 70 as data in landscape and 703 in
    // portrait.
    c.valor = &rotulo(ABand,
                      QRectF(AArea.x() + 0.6, AArea.y() + AArea.height() * 0.38,
                             AArea.width() - 1.2, AArea.height() * 0.6),
                      QString(), FPaisagem ? 70 : 703, 8, false, AAlinhamento | Qt::AlignBottom);
    return c;
}

Report::Band &TfrlDANFeRLA4::titulo(BandType ATipo, const QString &ACabecalho,
                                     const QString &AVertical, int ALinhas)
{
    // Landscape needs no heading strip, as the heading stands beside the boxes. With three rows of
    // 8 mm the band is 24.8 mm high here and 28.3 mm in portrait. Callers must start their boxes
    // at 0 or at kCabecalho to match, which is what y0 in desenhar does.
    if (FPaisagem) {
        Report::Band &b = RLNFe.addBand(ATipo, ALinhas * FLinha + 0.8);
        b.fixedHeight = true;
        tituloVertical(b, AVertical, ALinhas * FLinha);
        return b;
    }
    Report::Band &b = RLNFe.addBand(ATipo, kCabecalho + ALinhas * FLinha + 0.8);
    b.fixedHeight = true;
    rotulo(b, QRectF(FCorpoX, 0.2, FLargura - FCorpoX, kCabecalho - 0.3), ACabecalho, 30, 6, true,
           Qt::AlignLeft | Qt::AlignBottom);
    return b;
}

// The landscape layout heads its boxes at their left, read upwards, in a narrow framed column:
// the page's height goes to the boxes and the items.
Report::Label &TfrlDANFeRLA4::tituloVertical(Report::Band &ABand, const QString &ATexto, double AAltura)
{
    const QRectF area(FCorpoX, 0, kTituloVertical, AAltura);
    ABand.frame(area, 0.2);
    Report::Label &l = rotulo(ABand, area, ATexto, 30, 5, true, Qt::AlignCenter);
    l.style.rotation = 90;
    return l;
}

void TfrlDANFeRLA4::RLNFeBeforePrint()
{
    if (!FPaisagem)
        DefinirLimitesLinhas(1);
    PreencherDadosIniciais();
}

// The design of the form for the page's size; the fill steps then set its controls.
void TfrlDANFeRLA4::desenhar()
{
    const TTucaNFeDANFeRL &d = *fpDANFe;
    RLNFe.orientation = FPaisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The page layout swaps the sides for landscape and paintRect takes off the margins, so
    // FLargura is the width between the margins. Bands count x from the left margin, which is why
    // their coordinates start at 0.
    const QPageLayout pagina(RLNFe.pageSize, RLNFe.orientation, RLNFe.margins, QPageLayout::Millimeter);
    FLargura = pagina.paintRect(QPageLayout::Millimeter).width();
    FLinha = pontos(d.AltLinhaComun);
    const double W = FLargura;
    const double canhotoLargura = 16;
    // FCorpoX and direita bound the body beside the landscape stub. With 287 mm between the
    // margins, a stub on the left gives a body from 16 to 287, and prRodape, which puts the stub
    // on the right, gives one from 0 to 271. C is 271 in both cases. In portrait the body takes
    // the full width.
    FCorpoX = FPaisagem && d.PosCanhoto != prRodape ? canhotoLargura : 0;
    const double X = FCorpoX;
    // The boxes of a band start after its heading in landscape, below it in portrait.
    FCaixaX = FPaisagem ? X + kTituloVertical : X;
    const double C = FPaisagem ? W - canhotoLargura : W; // body width
    const double direita = FPaisagem && d.PosCanhoto == prRodape ? W - canhotoLargura : W;

    // The watermark lies behind the bands.
    rliMarcaDagua = &RLNFe.pageUnderlay().picture(QRectF(), true);

    // Receipt stub: a strip above the form, or a panel along the landscape page's edge.
    if (!FPaisagem) {
        // In portrait the stub and its dashed divider are bands of their own, limited to the first
        // page. They start as page headers and become footers when the settings ask for the stub
        // at the foot; their places in the band list are settled at the end of this method.
        rlbCanhoto = &RLNFe.addBand(BandType::PageHeader, 17);
        rlbCanhoto->fixedHeight = true;
        rlbCanhoto->firstPageOnly = true;
        Report::Band &b = *rlbCanhoto;
        b.frame(QRectF(0, 0, W, 17));
        b.line(QLineF(W - 36, 0, W - 36, 17));
        rlmRecebemos = &b.memo(QRectF(0.6, 0.4, W - 38, 3.4), Report::plain(5.5));
        marcar(*rlmRecebemos, 10);
        rllResumo = &rotulo(b, QRectF(0.6, 3.4, W - 38, 3), QString(), 10, 5.5);
        b.line(QLineF(0, 6.6, W - 36, 6.6));
        b.line(QLineF(42, 6.6, 42, 17));
        rotulo(b, QRectF(0.6, 6.9, 40, 2.6), QStringLiteral("DATA DE RECEBIMENTO"), 10, 5);
        rotulo(b, QRectF(42.6, 6.9, W - 80, 2.6),
               QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 10, 5);
        rotulo(b, QRectF(W - 36, 0.8, 36, 5), QStringLiteral("NF-e"), 30, 12, true, Qt::AlignCenter);
        rllNumNF0 = &rotulo(b, QRectF(W - 36, 6.5, 36, 4.5), QString(), 703, 9, true, Qt::AlignCenter);
        rllSERIE0 = &rotulo(b, QRectF(W - 36, 11, 36, 4.5), QString(), 703, 9, true, Qt::AlignCenter);
        rlbDivisaoRecibo = &RLNFe.addBand(BandType::PageHeader, 4);
        rlbDivisaoRecibo->fixedHeight = true;
        rlbDivisaoRecibo->firstPageOnly = true;
        rlbDivisaoRecibo->line(QLineF(0, 2, W, 2), 0.2, Qt::DashLine);
        if (d.PosCanhoto == prRodape) {
            // At the foot of the first page, after the additional data.
            rlbCanhoto->type = BandType::PageFooter;
            rlbDivisaoRecibo->type = BandType::PageFooter;
            std::swap(RLNFe.bands[0], RLNFe.bands[1]);
        }
    } else {
        const double alto = pagina.paintRect(QPageLayout::Millimeter).height();
        Report::Band &o = RLNFe.pageOverlay();
        const QMarginsF m = RLNFe.margins;
        // The overlay is measured from the paper's edge, so the margins are added here, unlike in
        // the bands. With a left margin of 5 mm and W 287, a stub on the right runs from 278 to
        // 292, where the printable area ends. On the left it runs from 5 to 19, two millimetres
        // short of the body at 21.
        const double x0 = m.left() + (d.PosCanhoto == prRodape ? W - canhotoLargura + 2 : 0);
        auto vertical = [&](const QRectF &r, const QString &t, double tam, bool negrito) {
            // Tag 10 is no data tag, so aplicarFontes leaves the stub's sizes as given here, for
            // the number and series too.
            Report::Label &l = rotulo(o, r, t, 10, tam, negrito, Qt::AlignCenter);
            l.style.rotation = 90;
            return &l;
        };
        o.frame(QRectF(x0, m.top(), canhotoLargura - 2, alto));
        vertical(QRectF(x0, m.top() + alto - 30, 7, 30), QStringLiteral("NF-e"), 11, true);
        rllNumNF0 = vertical(QRectF(x0 + 7, m.top() + alto - 30, 4, 30), QString(), 7, true);
        rllSERIE0 = vertical(QRectF(x0 + 10.5, m.top() + alto - 30, 3.5, 30), QString(), 7, true);
        o.line(QLineF(x0, m.top() + alto - 30, x0 + canhotoLargura - 2, m.top() + alto - 30));
        vertical(QRectF(x0, m.top() + 60, 3, alto - 92),
                 QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 5, false);
        vertical(QRectF(x0, m.top(), 3, 58), QStringLiteral("DATA DE RECEBIMENTO"), 5, false);
        o.line(QLineF(x0, m.top() + 59, x0 + 7, m.top() + 59));
        o.line(QLineF(x0 + 7, m.top(), x0 + 7, m.top() + alto - 30));
        rllResumo = vertical(QRectF(x0 + 7, m.top(), 3.5, alto - 32), QString(), 5, false);
        Report::Label *recebemos = vertical(QRectF(x0 + 10.5, m.top(), 3.5, alto - 32), QString(), 5, false);
        FRecebemoDe = QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA "
                                     "FISCAL INDICADO AO LADO");
        // Exactly one of the two controls is set: the memo in portrait, this label in landscape.
        // PreencherEmitente looks at which pointer is not null to know where the receipt sentence
        // goes.
        rlmRecebemos = nullptr;
        recebemos->Caption = FRecebemoDe;
        rllRecebemos = recebemos; // filled with the issuer's name below
    }

    // Issuer, DANFE box and key box.
    const double alturaTopo = 36;
    // Holds the 36 mm top part and two rows of boxes below it. This header is not limited to the
    // first page, so issuer, access key and page count appear again on later pages.
    rlbEmitente = &RLNFe.addBand(BandType::PageHeader, alturaTopo + 2 * FLinha + 0.8);
    rlbEmitente->fixedHeight = true;
    {
        Report::Band &b = *rlbEmitente;
        // The key box gets what the issuer and DANFE boxes leave. In portrait those take 77 + 33 =
        // 110 mm, so 200 mm of width leave 90 mm for the bars and the key.
        const double le = FPaisagem ? 0.34 * C : 77; // issuer box width
        const double ld = FPaisagem ? 38 : 33;       // DANFE box width
        const double xk = X + le + ld;
        const double lk = direita - xk;
        b.frame(QRectF(X, 0, le, alturaTopo));
        rotulo(b, QRectF(X + 0.6, 0.3, le - 1.2, 2.6), QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), 10, 5);
        rliLogo = &b.picture(QRectF(X + 1, 4, 24, 24));
        Report::TextStyle nome;
        nome.family = d.Fonte().Familia();
        nome.bold = true;
        nome.pointSize = d.Fonte().TamanhoFonteRazaoSocial;
        nome.align = Qt::AlignCenter;
        nome.wrap = true;
        rlmEmitente = &b.label(QRectF(X + 26, 3.5, le - 27, 8), QString(), nome);
        marcar(*rlmEmitente, 4);
        rlmEndereco = &b.memo(QRectF(X + 26, 12, le - 27, alturaTopo - 12.5), Report::plain(7, Qt::AlignHCenter | Qt::AlignTop));
        rlmEndereco->style.family = d.Fonte().Familia();
        b.frame(QRectF(X + le, 0, ld, alturaTopo));
        const double xd = X + le;
        rotulo(b, QRectF(xd, 1, ld, 5.5), QStringLiteral("DANFE"), 0, 13, true, Qt::AlignCenter);
        rotulo(b, QRectF(xd, 6.5, ld, 2.6), QStringLiteral("DOCUMENTO AUXILIAR DA"), 0, 6, false, Qt::AlignCenter);
        rotulo(b, QRectF(xd, 9, ld, 2.6), QStringLiteral("NOTA FISCAL ELETRÔNICA"), 0, 6, false, Qt::AlignCenter);
        rotulo(b, QRectF(xd + 2, 13, 18, 2.6), QStringLiteral("0 - ENTRADA"), 0, 6);
        rotulo(b, QRectF(xd + 2, 16, 18, 2.6), QStringLiteral("1 - SAÍDA"), 0, 6);
        b.frame(QRectF(xd + ld - 9, 13, 5.5, 5.5));
        rllEntradaSaida = &rotulo(b, QRectF(xd + ld - 9, 13, 5.5, 5.5), QString(), 703, 11, true, Qt::AlignCenter);
        rllNumNF1 = &rotulo(b, QRectF(xd, 20.5, ld, 4), QString(), 703, 9, true, Qt::AlignCenter);
        rllSERIE1 = &rotulo(b, QRectF(xd, 24.5, ld, 4), QString(), 703, 9, true, Qt::AlignCenter);
        Report::TextStyle folha = Report::bold(8, Qt::AlignCenter);
        folha.family = d.Fonte().Familia();
        b.text(QRectF(xd, 29, ld, 4), QStringLiteral("FL. %PAGE%/%PAGES%"), folha);
        // Key box: the mark lies in the lower part, the bars at the top.
        b.frame(QRectF(xk, 0, lk, alturaTopo));
        rllMarca = &rotulo(b, QRectF(xk + 1, 28.5, lk - 2, 7), QString(), 0, 11, true, Qt::AlignCenter);
        rlbCodigoBarras = &b.barcodeBox(QRectF(xk + 2, 1, lk - 4, 10), Barcode::Kind::Code128C, 2);
        b.line(QLineF(xk, 12, direita, 12));
        rotulo(b, QRectF(xk + 0.6, 12.3, lk - 1.2, 2.6), QStringLiteral("CHAVE DE ACESSO"), 10, 5);
        rllChave = &rotulo(b, QRectF(xk + 1, 14.6, lk - 2, 4), QString(), 703, 9, true, Qt::AlignCenter);
        rllChave->shrinkToFit = true;
        rllChave->spareMm = pontos(10);
        b.line(QLineF(xk, 19, direita, 19));
        rllConsulta = &rotulo(b, QRectF(xk + 1, 19.5, lk - 2, 3), QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"), 704, 7, false, Qt::AlignCenter);
        rllEndereco = &rotulo(b, QRectF(xk + 1, 22.5, lk - 2, 3), FPaisagem ? kPortal + QStringLiteral(" ou no site da Sefaz autorizadora") : kPortal, 704, 7, true, Qt::AlignCenter);
        rllSefaz = &rotulo(b, QRectF(xk + 1, 25.5, lk - 2, 3), QStringLiteral("ou no site da Sefaz Autorizadora"), 704, 7, false, Qt::AlignCenter);
        if (FPaisagem)
            rllSefaz->Caption.clear();
        // Shares its place with the three consultation lines above, which lie between 19.5 and
        // 28.5 mm. PreencherCabecalho hides those lines when it shows these bars, so a change
        // there must keep the two from being visible together.
        rlbCodigoBarrasFS = &b.barcodeBox(QRectF(xk + 2, 19.8, lk - 4, 8.5), Barcode::Kind::Code128C, 2);
        rlbCodigoBarrasFS->visible = false;
        const double y1 = alturaTopo;
        cxNatureza = caixa(b, QRectF(X, y1, xk - X, FLinha), QStringLiteral("NATUREZA DE OPERAÇÃO"));
        cxProtocolo = caixa(b, QRectF(xk, y1, lk, FLinha), QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), Qt::AlignHCenter);
        const double y2 = y1 + FLinha;
        const double t = (direita - X) / 3;
        cxIE = caixa(b, QRectF(X, y2, t, FLinha), QStringLiteral("INSCRIÇÃO ESTADUAL"));
        cxIEST = caixa(b, QRectF(X + t, y2, t, FLinha), QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."));
        cxCNPJ = caixa(b, QRectF(X + 2 * t, y2, direita - X - 2 * t, FLinha),
                       FPaisagem ? QStringLiteral("CNPJ") : QStringLiteral("CNPJ / CPF"));
    }

    auto linhaDeCaixas = [&](Report::Band &b, double y, std::initializer_list<std::pair<double, QString>> celulas,
                             std::vector<Caixa *> destinos, Qt::Alignment alin = Qt::AlignLeft) {
        // Places one row of boxes by fractions of the width. The last box ignores its fraction and
        // runs to the right edge, so rounding leaves no gap: on 200 mm, fractions 0.6 and 0.22
        // give 120 and 44 mm, and the last box takes the remaining 36. destinos needs one entry
        // per cell, in the same order, because one index walks both lists.
        double x = FCaixaX;
        size_t i = 0;
        const double largura = direita - FCaixaX;
        for (const auto &[fracao, tituloCelula] : celulas) {
            const double w = i + 1 == celulas.size() ? direita - x : fracao * largura;
            *destinos[i] = caixa(b, QRectF(x, y, w, FLinha), tituloCelula, alin);
            x += w;
            ++i;
        }
    };
    const double y0 = FPaisagem ? 0 : kCabecalho;

    rlbDestinatario = &titulo(BandType::Title, QStringLiteral("DESTINATÁRIO / REMETENTE"),
                              QStringLiteral("DESTINATÁRIO\n/ REMETENTE"), 3);
    linhaDeCaixas(*rlbDestinatario, y0, {{0.6, QStringLiteral("NOME / RAZÃO SOCIAL")}, {0.22, QStringLiteral("CNPJ / CPF")}, {0.18, QStringLiteral("DATA DA EMISSÃO")}},
                  {&cxDestNome, &cxDestCNPJ, &cxDestEmissao});
    linhaDeCaixas(*rlbDestinatario, y0 + FLinha, {{0.46, QStringLiteral("ENDEREÇO")}, {0.22, QStringLiteral("BAIRRO / DISTRITO")}, {0.14, QStringLiteral("CEP")}, {0.18, QStringLiteral("DATA DA SAÍDA / ENTRADA")}},
                  {&cxDestEndereco, &cxDestBairro, &cxDestCEP, &cxDestSaida});
    linhaDeCaixas(*rlbDestinatario, y0 + 2 * FLinha, {{0.36, QStringLiteral("MUNICÍPIO")}, {0.2, QStringLiteral("FONE / FAX")}, {0.06, QStringLiteral("UF")}, {0.2, QStringLiteral("INSCRIÇÃO ESTADUAL")}, {0.18, QStringLiteral("HORA DA SAÍDA")}},
                  {&cxDestMunicipio, &cxDestFone, &cxDestUF, &cxDestIE, &cxDestHora});

    auto local = [&](const QString &cabecalho, const QString &vertical, std::array<Caixa, 9> &cx) {
        // Builds the pickup and the delivery band alike. The order of the nine boxes is a contract
        // with preencherLocal, which fills them by index: name, tax number and registration, then
        // street, district and postal code, then town, state and phone.
        Report::Band &b = titulo(BandType::Title, cabecalho, vertical, 3);
        linhaDeCaixas(b, y0, {{0.6, QStringLiteral("NOME / RAZÃO SOCIAL")}, {0.22, QStringLiteral("CNPJ / CPF")}, {0.18, QStringLiteral("INSCRIÇÃO ESTADUAL")}},
                      {&cx[0], &cx[1], &cx[2]});
        linhaDeCaixas(b, y0 + FLinha, {{0.6, QStringLiteral("ENDEREÇO")}, {0.22, QStringLiteral("BAIRRO / DISTRITO")}, {0.18, QStringLiteral("CEP")}},
                      {&cx[3], &cx[4], &cx[5]});
        linhaDeCaixas(b, y0 + 2 * FLinha, {{0.6, QStringLiteral("MUNICÍPIO")}, {0.1, QStringLiteral("UF")}, {0.3, QStringLiteral("TELEFONE / FAX")}},
                      {&cx[6], &cx[7], &cx[8]});
        return &b;
    };
    rlbRetirada = local(QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"),
                        QStringLiteral("INFORMAÇÕES\nDE RETIRADA"), cxRetirada);
    rlbEntrega = local(QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"),
                       QStringLiteral("INFORMAÇÕES\nDE ENTREGA"), cxEntrega);

    rlbFatura = &titulo(BandType::Title, QStringLiteral("FATURA"), QStringLiteral("FATURA"), 1);
    linhaDeCaixas(*rlbFatura, y0, {{0.2, QStringLiteral("PAGAMENTO")}, {0.2, QStringLiteral("NÚMERO")}, {0.2, QStringLiteral("VALOR ORIGINAL")}, {0.2, QStringLiteral("VALOR DESCONTO")}, {0.2, QStringLiteral("VALOR LÍQUIDO")}},
                  {&cxFatura[0], &cxFatura[1], &cxFatura[2], &cxFatura[3], &cxFatura[4]});

    // Duplicates: four per row in portrait, five in landscape.
    {
        const int porLinha = FPaisagem ? 5 : 4;
        // Fifteen rows in portrait and three in landscape. The labels are made for the full grid
        // up front; PreencherDuplicatas hides the cells it doesn't need and cuts the frame and the
        // band to the rows in use.
        const int celulas = FPaisagem ? 15 : 60;
        const double alturaCelula = pontos(FPaisagem ? 12 : 13);
        // The height stays 0 until PreencherDuplicatas works it out from the number of duplicates.
        rlbDuplicatas = &RLNFe.addBand(BandType::Title, 0);
        rlbDuplicatas->fixedHeight = true;
        const double topo = FPaisagem ? 0 : kCabecalho;
        if (FPaisagem)
            rllTituloDuplicatas = &tituloVertical(*rlbDuplicatas, QStringLiteral("DUPLICATA"), 10);
        else
            rllTituloDuplicatas = &rotulo(*rlbDuplicatas, QRectF(X, 0.2, C, kCabecalho - 0.3), QStringLiteral("DUPLICATAS"), 30, 6, true, Qt::AlignLeft | Qt::AlignBottom);
        rlbDuplicatas->frame(QRectF(FCaixaX, topo, direita - FCaixaX, 10));
        // Must follow the frame call directly, since it takes the newest element of the band. The
        // pointer is needed later to resize the frame.
        rlsDuplicatas = rlbDuplicatas->elements.back().get();
        const double lc = (direita - FCaixaX) / porLinha;
        for (int c = 0; c < porLinha; ++c) {
            const double x = FCaixaX + c * lc;
            std::array<Report::Label *, 3> t{};
            t[0] = &rotulo(*rlbDuplicatas, QRectF(x + 0.8, topo + 0.3, lc * 0.34, 2.6), QStringLiteral("Nº DUPLICATA"), 10, 5);
            t[1] = &rotulo(*rlbDuplicatas, QRectF(x + lc * 0.34, topo + 0.3, lc * 0.3, 2.6), QStringLiteral("VENC."), 10, 5);
            t[2] = &rotulo(*rlbDuplicatas, QRectF(x + lc * 0.64, topo + 0.3, lc * 0.34, 2.6), QStringLiteral("VALOR"), 10, 5, false, Qt::AlignRight | Qt::AlignVCenter);
            FTitulosDuplicatas.push_back(t);
        }
        for (int i = 0; i < celulas; ++i) {
            // The remainder gives the column and the quotient the row. In portrait, i = 6 falls in
            // column 2 of row 1, so y is 3.5 + 3 + 3.44 = 9.94 mm. The column widths of 34%, 30%
            // and 34% match the titles above, which use the same offsets.
            const double x = FCaixaX + (i % porLinha) * lc;
            const double y = topo + 3 + (i / porLinha) * alturaCelula;
            std::array<Report::Label *, 3> cel{};
            // Tag 3 counts as data in landscape and, with fonts other than Courier New, loses one
            // point again in aplicarFontes. With a base size of 8 the landscape boxes print at 9
            // and these cells at 8.
            cel[0] = &rotulo(*rlbDuplicatas, QRectF(x + 0.8, y, lc * 0.34, alturaCelula), QString(), FPaisagem ? 3 : 703, 7);
            cel[1] = &rotulo(*rlbDuplicatas, QRectF(x + lc * 0.34, y, lc * 0.3, alturaCelula), QString(), FPaisagem ? 3 : 703, 7);
            cel[2] = &rotulo(*rlbDuplicatas, QRectF(x + lc * 0.64, y, lc * 0.34, alturaCelula), QString(), FPaisagem ? 3 : 703, 7, false, Qt::AlignRight | Qt::AlignVCenter);
            FDuplicatas.push_back(cel);
        }
    }

    rlbImposto = &titulo(BandType::Title, QStringLiteral("CÁLCULO DO IMPOSTO"),
                         QStringLiteral("CÁLCULO\nDO IMPOSTO"), 2);
    {
        // The order has to match the valores array in PreencherImpostos, which fills the boxes by
        // index. Index 4, the approximate taxes, is singled out there: its box disappears when the
        // amount is zero.
        const QString titulos[12] = {
            QStringLiteral("BASE DE CÁLCULO DO ICMS"), QStringLiteral("VALOR DO ICMS"),
            FPaisagem ? QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO") : QStringLiteral("BASE CÁLC. ICMS SUBST."),
            FPaisagem ? QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO") : QStringLiteral("VALOR DO ICMS SUBST."),
            FPaisagem ? QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS") : QStringLiteral("VALOR APROX. DOS TRIBUTOS"),
            QStringLiteral("VALOR TOTAL DOS PRODUTOS"), QStringLiteral("VALOR DO FRETE"),
            QStringLiteral("VALOR DO SEGURO"), QStringLiteral("DESCONTO"),
            FPaisagem ? QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS") : QStringLiteral("OUTRAS DESP. ACESS."),
            QStringLiteral("VALOR DO IPI"), QStringLiteral("VALOR TOTAL DA NOTA")};
        // Placed by PreencherImpostos (five or six boxes in the first row).
        for (int i = 0; i < 12; ++i)
            cxImposto[size_t(i)] = caixa(*rlbImposto, QRectF(FCaixaX, y0 + (i < 6 ? 0 : FLinha), 20, FLinha), titulos[i], Qt::AlignRight);
    }

    rlbTransportadora = &titulo(BandType::Title, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"),
                                QStringLiteral("TRANSPORTADOR\nVOL. TRANSP."), 3);
    {
        // The indexes are used directly by PreencherTransporte: 0 to 5 are the carrier's first
        // row, 6 to 9 the second. A cell added here shifts the ones after it, and the fill code
        // must follow.
        std::vector<Caixa *> l1{&cxTransp[0], &cxTransp[1], &cxTransp[2], &cxTransp[3], &cxTransp[4], &cxTransp[5]};
        linhaDeCaixas(*rlbTransportadora, y0, {{0.32, QStringLiteral("RAZÃO SOCIAL")}, {0.17, QStringLiteral("FRETE POR CONTA")}, {0.12, QStringLiteral("CÓDIGO ANTT")}, {0.12, QStringLiteral("PLACA DO VEÍCULO")}, {0.05, QStringLiteral("UF")}, {0.22, QStringLiteral("CNPJ / CPF")}}, l1);
        std::vector<Caixa *> l2{&cxTransp[6], &cxTransp[7], &cxTransp[8], &cxTransp[9]};
        linhaDeCaixas(*rlbTransportadora, y0 + FLinha, {{0.44, QStringLiteral("ENDEREÇO")}, {0.29, QStringLiteral("MUNICÍPIO")}, {0.05, QStringLiteral("UF")}, {0.22, QStringLiteral("INSCRIÇÃO ESTADUAL")}}, l2);
        const QString vol[6] = {QStringLiteral("QUANTIDADE"), QStringLiteral("ESPÉCIE"), QStringLiteral("MARCA"), QStringLiteral("NUMERAÇÃO"), QStringLiteral("PESO BRUTO"), QStringLiteral("PESO LÍQUIDO")};
        const double fr[6] = {0.1, 0.2, 0.2, 0.18, 0.16, 0.16};
        double x = FCaixaX;
        std::array<Report::Label *, 6> primeira{};
        for (int i = 0; i < 6; ++i) {
            const double w = i == 5 ? direita - x : fr[i] * (direita - FCaixaX);
            Caixa c = caixa(*rlbTransportadora, QRectF(x, y0 + 2 * FLinha, w, FLinha), vol[i], i >= 4 || i == 0 ? Qt::AlignRight : Qt::AlignLeft);
            // Of the volume boxes, just the value labels are kept. They form row 0 of FVolumes and
            // are the pattern from which PreencherTransporte copies place, style and tag for
            // further volumes.
            primeira[size_t(i)] = c.valor;
            x += w;
        }
        FVolumes.push_back(primeira);
    }

    rlbCancelada = &RLNFe.addBand(BandType::ColumnHeader, 7);
    rlbCancelada->fixedHeight = true;
    rllCancelada = &rotulo(*rlbCancelada, QRectF(X, 0.8, direita - X, 5.5), QStringLiteral("NF-e CANCELADA"), 0, 12, true, Qt::AlignCenter);
    rllCancelada->background = QColor(0xC0, 0xC0, 0xC0);
    rlbCancelada->visible = false;

    rlbAvisoContingencia = &RLNFe.addBand(BandType::ColumnHeader, 8);
    rlbAvisoContingencia->fixedHeight = true;
    rllContingencia = &rotulo(*rlbAvisoContingencia, QRectF(X, 0.6, direita - X, 4), QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos"), 0, 9, true, Qt::AlignCenter);
    rllContingencia->background = QColor(0xC0, 0xC0, 0xC0);
    // The text is a placeholder. PreencherCabecalho replaces it when the document has both a valid
    // contingency date and a justification; otherwise the zeros are printed if the strip is shown.
    rllDadosContingencia = &rotulo(*rlbAvisoContingencia, QRectF(X, 4.6, direita - X, 3.2), QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: "), 0, 7, false, Qt::AlignCenter);
    rlbAvisoContingencia->visible = false;

    montarItens();

    rlbContinuacaoInfAdic = &RLNFe.addBand(BandType::Summary, 10);
    rlbContinuacaoInfAdic->fixedHeight = true;
    rotulo(*rlbContinuacaoInfAdic, QRectF(X, 0.5, C, kCabecalho - 0.3), QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), 30, 6, true, Qt::AlignLeft | Qt::AlignBottom);
    // This frame must stay the second element of the band: DividirDadosAdicionais reaches it as
    // elements[1] to stretch it with the text. An element added before it would be stretched in
    // its place.
    rlbContinuacaoInfAdic->frame(QRectF(X, kCabecalho + 0.5, direita - X, 5));
    rlmContinuacao = &rlbContinuacaoInfAdic->memo(QRectF(X + 0.8, kCabecalho + 0.8, direita - X - 1.6, 5), Report::plain(FPaisagem ? 6 : 6.8, Qt::AlignLeft | Qt::AlignTop));
    // The line limits count characters, which fits the box's width just with a fixed-pitch font.
    // Tag 20 therefore keeps aplicarFontes from replacing this family with the configured one.
    rlmContinuacao->style.family = QStringLiteral("Courier New");
    marcar(*rlmContinuacao, 20);
    rlbContinuacaoInfAdic->visible = false;

    rlbISSQN = &titulo(BandType::PageFooter, QStringLiteral("CÁLCULO DO ISSQN"), QStringLiteral("ISSQN"), 1);
    rlbISSQN->firstPageOnly = true;
    linhaDeCaixas(*rlbISSQN, y0, {{0.25, QStringLiteral("INSCRIÇÃO MUNICIPAL")}, {0.25, QStringLiteral("VALOR TOTAL DOS SERVIÇOS")}, {0.25, QStringLiteral("BASE DE CÁLCULO DO ISSQN")}, {0.25, QStringLiteral("VALOR DO ISSQN")}},
                  {&cxISSQN[0], &cxISSQN[1], &cxISSQN[2], &cxISSQN[3]}, Qt::AlignRight);

    const double alturaInf = FPaisagem ? 34 : 33;
    const double topoInf = FPaisagem ? 0 : kCabecalho;
    // The extra 4 mm below the box hold the line with the print time and the system name. The band
    // is 40.5 mm high in portrait, heading included, and 38 mm in landscape.
    rlbDadosAdicionais = &RLNFe.addBand(BandType::PageFooter, topoInf + alturaInf + 4);
    rlbDadosAdicionais->fixedHeight = true;
    rlbDadosAdicionais->firstPageOnly = true;
    {
        Report::Band &b = *rlbDadosAdicionais;
        if (FPaisagem)
            tituloVertical(b, QStringLiteral("DADOS ADICIONAIS"), alturaInf);
        else
            rotulo(b, QRectF(X, 0.2, C, kCabecalho - 0.3), QStringLiteral("DADOS ADICIONAIS"), 30, 6, true, Qt::AlignLeft | Qt::AlignBottom);
        const double xi = FCaixaX;
        const double li = (direita - xi) * 0.7;
        b.frame(QRectF(xi, topoInf, li, alturaInf));
        rotulo(b, QRectF(xi + 0.6, topoInf + 0.3, li - 1.2, 2.6), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), 10, 5);
        rlmDadosAdicionais = &b.memo(QRectF(xi + 0.8, topoInf + 3, li - 1.6, alturaInf - 3.2), Report::plain(FPaisagem ? 6.5 : 7, Qt::AlignLeft | Qt::AlignTop));
        rlmDadosAdicionais->style.family = QStringLiteral("Courier New");
        marcar(*rlmDadosAdicionais, 20);
        b.frame(QRectF(xi + li, topoInf, direita - xi - li, alturaInf));
        rotulo(b, QRectF(xi + li + 0.6, topoInf + 0.3, 40, 2.6), QStringLiteral("RESERVADO AO FISCO"), 10, 5);
        Report::TextStyle marca = Report::bold(10, Qt::AlignCenter);
        marca.wrap = true;
        rllHomologacao = &b.label(QRectF(xi + li + 1, topoInf + 6, direita - xi - li - 2, 20), QString(), marca);
        // Hidden by default; PreencherDadosIniciais shows it for documents of the homologation
        // environment.
        rllHomologacao->visible = false;
        rllDataHoraImpressao = &rotulo(b, QRectF(X, topoInf + alturaInf + 0.3, C / 2, 3), QString(), 0, 6);
        rllSistema = &rotulo(b, QRectF(X + C / 2, topoInf + alturaInf + 0.3, direita - X - C / 2, 3), QString(), 0, 6, false, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!FPaisagem && d.PosCanhoto == prRodape) {
        // The stub and its divider follow the additional data at the page's foot.
        auto tira = [&](Report::Band *b) {
            auto it = std::find_if(RLNFe.bands.begin(), RLNFe.bands.end(), [b](const auto &p) { return p.get() == b; });
            // The band is moved out before its empty slot is erased, so the object survives and
            // the member pointers to it stay valid.
            auto banda = std::move(*it);
            RLNFe.bands.erase(it);
            RLNFe.bands.push_back(std::move(banda));
        };
        // The order of the two calls sets the order at the foot: additional data, then the dashed
        // line, then the stub.
        tira(rlbDivisaoRecibo);
        tira(rlbCanhoto);
    }
}

void TfrlDANFeRLA4::montarItens()
{
    const TTucaNFeDANFeRL &d = *fpDANFe;
    const double X = FCorpoX;
    // The 16 is canhotoLargura of desenhar written out again, as in PreencherImpostos and
    // rlbEmitenteBeforePrint. A change of the stub's width has to reach all four places, or the
    // items and boxes no longer line up.
    const double direita = FPaisagem && d.PosCanhoto == prRodape ? FLargura - 16 : FLargura;
    // Column widths in millimetres; the description takes what is left.
    std::array<double, cColunas> w{};
    w[cCodigo] = pontos(d.LarguraCodProd);
    // A width of 0 switches a column off: it gets no title, no rule and no cell. The EAN column
    // needs both landscape and the setting; the two substitution-tax columns further down exist in
    // landscape alone.
    w[cEAN] = FPaisagem && d.ExibeEAN() ? 22 : 0;
    w[cNCM] = 11;
    w[cCST] = 7;
    w[cCFOP] = 7;
    w[cUnid] = 7;
    w[cQuant] = FPaisagem ? 15 : 12;
    w[cVUnit] = 13;
    w[cVTotal] = 13;
    w[cVDesc] = 11;
    w[cBCICMS] = 12;
    w[cVICMS] = 11;
    w[cBCST] = FPaisagem ? 12 : 0;
    w[cVST] = FPaisagem ? 12 : 0;
    w[cVIPI] = 10;
    w[cAICMS] = 7;
    w[cAIPI] = 7;
    double fixo = 0;
    for (int c = 0; c < cColunas; ++c)
        fixo += c == cDescricao ? 0 : w[size_t(c)];
    // In portrait the columns other than code and description add up to 128 mm. A code column of
    // 15 mm on a 200 mm body leaves 200 - 143 - 0.5 = 56.5 mm for the description. The lower bound
    // of 20 mm keeps it readable when a wide code column eats up the rest.
    w[cDescricao] = std::max(20.0, direita - X - fixo - 0.5);
    double x = X;
    for (int c = 0; c < cColunas; ++c) {
        // Stores the left edge of a column. A hidden column has the same edge as the one after it,
        // so code may subtract neighbouring edges without checking visibility.
        FColunaX[size_t(c)] = x;
        FColunaVisivel[size_t(c)] = w[size_t(c)] > 0;
        x += w[size_t(c)];
        if (c == cCodigo)
            x += 0.5; // the description follows two points after the code
    }
    // The extra entry is the right edge of the table. It lets the last column get its width like
    // the others, as the next edge minus its own, and gives the row highlight its end.
    FColunaX[cColunas] = x;

    rlbCabecalhoItens = &RLNFe.addBand(BandType::ColumnHeader, kCabecalho + 7);
    rlbCabecalhoItens->fixedHeight = true;
    Report::Band &h = *rlbCabecalhoItens;
    rllCabecalhoItens = &rotulo(h, QRectF(X, 0.2, direita - X, kCabecalho - 0.3), QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"), 30, 6, true, Qt::AlignLeft | Qt::AlignBottom);
    h.frame(QRectF(X, kCabecalho, direita - X, 7));
    const double largCodPt = d.LarguraCodProd;
    // Undoes pontos, because the title limits below are in design points. A description of 56.5 mm
    // is about 213 points, above 129, so its title fits on one line; narrower columns take a
    // broken or shortened title.
    const double largDescPt = w[cDescricao] * 96 / 25.4;
    // Picked by column index, so the order must follow the column constants. The two rate titles
    // start with a line break to leave their upper line free for the common heading drawn after
    // the loop.
    const QString titulos[cColunas] = {
        largCodPt < 114 ? (largCodPt < 91 ? QStringLiteral("CÓDIGO DO\nPROD. / SERV.") : QStringLiteral("CÓDIGO DO PROD. / SERV."))
                        : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"),
        QStringLiteral("EAN"),
        largDescPt < 73 ? QStringLiteral("DESCR. PROD. / SERV.")
                        : (largDescPt < 129 ? QStringLiteral("DESCRIÇÃO DO PRODUTO /\nSERVIÇO") : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")),
        QStringLiteral("NCM / SH"), QStringLiteral("CST"), QStringLiteral("CFOP"), QStringLiteral("UNID."),
        FPaisagem ? QStringLiteral("QUANTIDADE") : QStringLiteral("QUANT."),
        QStringLiteral("VALOR\nUNITÁRIO"), QStringLiteral("VALOR\nTOTAL"), QStringLiteral("VALOR\nDESCONTO"),
        QStringLiteral("BASE\nCÁLC. ICMS"), QStringLiteral("VALOR\nI.C.M.S."),
        QStringLiteral("BASE CALC\nICMS S.T."), QStringLiteral("VALOR\nICMS S.T."),
        QStringLiteral("VALOR\nI.P.I."), QStringLiteral("\nICMS"), QStringLiteral("\nIPI")};
    for (int c = 0; c < cColunas; ++c) {
        // No title label is made for a hidden column. Code that reaches into FTitulosColunas may
        // therefore use just columns with a fixed width, as AjustarTitulosItens does with CST,
        // total and discount.
        if (!FColunaVisivel[size_t(c)])
            continue;
        const double cx = FColunaX[size_t(c)];
        const double cw = w[size_t(c)];
        if (c > 0)
            h.line(QLineF(cx, kCabecalho, cx, kCabecalho + 7));
        FTitulosColunas[size_t(c)] = &rotulo(h, QRectF(cx, kCabecalho + 0.3, cw, 6.4), titulos[c], 10, 5, false, Qt::AlignCenter);
    }
    // One heading spans both rate columns, which must stay next to each other for its width to be
    // right.
    rotulo(h, QRectF(FColunaX[cAICMS], kCabecalho + 0.3, w[cAICMS] + w[cAIPI], 3), QStringLiteral("ALÍQUOTAS"), 10, 5, false, Qt::AlignHCenter | Qt::AlignTop);

    rlbItens = &RLNFe.addBand(BandType::Detail, 3.6);
    // The band is designed before the items exist, so the count is asked for through a callback
    // while rendering. selectSubRow notes the current item in FNumItem, which both detail bands
    // read in their beforePrint. The callbacks hold this form's address, so the form has to live
    // until rendering is done.
    rlbItens->subRows = [this] { return int(FItens.size()); };
    rlbItens->selectSubRow = [this](int item) { FNumItem = item; };
    rlbItens->beforePrint = [this](bool &print) { rlbItensBeforePrint(FNumItem, print); };
    const bool courier = d.Fonte().Nome == nfCourierNew;
    for (int c = 0; c < cColunas; ++c) {
        if (!FColunaVisivel[size_t(c)])
            continue;
        Report::TextStyle s;
        s.family = d.Fonte().Familia();
        s.pointSize = courier ? 5.5 : 6;
        s.wrap = true;
        // Code, description and EAN are read as text and stand left; from the quantity on, the
        // columns hold numbers and stand right so that their decimals line up. The short codes
        // between them are centred.
        s.align = (c == cCodigo || c == cDescricao || c == cEAN) ? Qt::AlignLeft | Qt::AlignTop
                  : (c >= cQuant)                                 ? Qt::AlignRight | Qt::AlignTop
                                                                  : Qt::AlignHCenter | Qt::AlignTop;
        const double top = courier ? 0.05 : 0.3;
        // The text is fetched by row at render time. The cell leaves 0.4 mm free on either side of
        // the column rule, and wrapping lets a long description or a two-unit quantity take more
        // rows.
        rlbItens->expression(QRectF(FColunaX[size_t(c)] + 0.4, top, FColunaX[size_t(c) + 1] - FColunaX[size_t(c)] - 0.8, 3),
                             [this, c](const Report::Context &ctx) { return celula(c, ctx.row); }, s);
    }
    rlbItens->line(QLineF(X, 3.5, direita, 3.5), 0.1, Qt::DotLine);

    rlbInfAdItem = &RLNFe.addBand(BandType::Detail, 3.4);
    // Prints along with the item rows, so an item's additional text comes right below the item it
    // belongs to.
    rlbInfAdItem->withSubRows = true;
    Report::TextStyle s;
    s.family = d.Fonte().Familia();
    s.pointSize = 6;
    s.wrap = true;
    s.align = Qt::AlignLeft | Qt::AlignTop;
    // Starts under the description and uses the width up to the right edge of the table. An index
    // outside the list gives an empty text.
    rlbInfAdItem->expression(QRectF(FColunaX[cDescricao] + 0.4, 0.2, FColunaX[cColunas] - FColunaX[cDescricao] - 0.8, 3),
                             [this](const Report::Context &ctx) {
                                 return ctx.row >= 0 && ctx.row < int(FInfAdItens.size()) ? FInfAdItens[size_t(ctx.row)] : QString();
                             },
                             s);
    rlbInfAdItem->beforePrint = [this](bool &print) {
        // An item without additional text prints no second band, so it leaves no blank strip.
        print = FNumItem < int(FInfAdItens.size()) && !FInfAdItens[size_t(FNumItem)].isEmpty();
    };
}

QString TfrlDANFeRLA4::celula(int AColuna, int AItem) const
{
    // The renderer supplies the row, so an index outside the stored items gives an empty cell
    // instead of a read past the vector.
    if (AItem < 0 || AItem >= int(FItens.size()))
        return QString();
    return FItens[size_t(AItem)][size_t(AColuna)];
}

// One band object serves all items, so the colour has to be cleared again on the lines between.
// AItem counts from 0: items 1 and 3 are the second and fourth lines. The print flag is left
// alone, so items are not suppressed here.
void TfrlDANFeRLA4::rlbItensBeforePrint(int AItem, bool &)
{
    // The highlight colour falls on the second, fourth and further lines.
    rlbItens->background = fpDANFe->AlternaCoresProdutos && AItem % 2 == 1 ? fpCorDestaqueProdutos : QColor();
    // The additional text belongs to the item above it and must share its colour.
    rlbInfAdItem->background = rlbItens->background;
    // Beside the landscape stub the highlight covers the body only.
    const double esquerda = FColunaX[0];
    // Read from FColunaX for each item, so the highlight follows the wider columns of the later
    // landscape pages.
    const double largura = FColunaX[cColunas] - FColunaX[0];
    for (Report::Band *b : {rlbItens, rlbInfAdItem}) {
        b->backgroundLeft = esquerda;
        b->backgroundWidth = largura;
    }
}

void TfrlDANFeRLA4::rlbEmitenteBeforePrint(int APagina)
{
    // Called at the start of each page through pageStarted. The first page keeps the design as it
    // was drawn and filled; the changes below are for the pages after it.
    if (APagina < 2)
        return;
    rllCabecalhoItens->Caption = fpNFe->Det.Count() > 0 ? QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS") : QString();
    // A document without items has no use for the item heading on later pages, so the band goes
    // along with its caption.
    rlbCabecalhoItens->visible = fpNFe->Det.Count() > 0;
    if (!rliMarcaDagua->Image.isNull())
        rliMarcaDagua->rect.moveTop(RLNFe.margins.top() + pontos(300));
    // The stretch must happen once. The new coordinates are written back to the elements and hold
    // for the following pages too; scaling again on page 3 would push the form off the paper.
    if (FPaisagem && APagina == 2) {
        // Later pages have no stub: the body takes the whole width.
        for (auto &e : RLNFe.pageOverlay().elements)
            e->visible = false;
        const double corpo = FLargura - 16;
        // With 287 mm between the margins k is 287 / 271, about 1.059. A stub on the left has
        // inicio 16, so x = 16 goes to 0 and x = 287 stays at 287. With the stub on the right
        // inicio is 0 and x = 271 goes to 287.
        const double k = FLargura / corpo;
        const double inicio = FCorpoX;
        for (double &x : FColunaX)
            x = (x - inicio) * k;
        for (Report::Band *b : {rlbItens, rlbInfAdItem}) {
            b->backgroundLeft = FColunaX[0];
            b->backgroundWidth = FColunaX[cColunas] - FColunaX[0];
        }
        for (auto &b : RLNFe.bands) {
            // The footer bands of the landscape form are limited to the first page, where the stub
            // still stands, so they keep their design width.
            if (b->type == Report::BandType::PageFooter)
                continue;
            for (auto &e : b->elements) {
                QRectF &r = e->rect;
                // Just the horizontal values are scaled. Heights and font sizes stay, so the rows
                // keep their place and the text gains room.
                r = QRectF((r.left() - inicio) * k, r.top(), r.width() * k, r.height());
            }
        }
    }
}

void TfrlDANFeRLA4::PreencherDadosIniciais()
{
    const TTucaNFeDANFeRL &d = *fpDANFe;
    const TNFe &nfe = *fpNFe;
    // The margins come before desenhar, which measures the printable width inside them. The design
    // in turn comes before everything below, as it creates the controls that the fill steps reach
    // through member pointers.
    TDFeReportFortes::AjustarMargem(RLNFe, d);
    RLNFe.title = Format::onlyDigits(nfe.infNFe.ID);
    desenhar();
    RLNFe.pageStarted = [this](int pagina) { rlbEmitenteBeforePrint(pagina); };

    const bool temLogo = TDFeReportFortes::CarregarLogo(rliLogo->Image, d.Logo);
    rliLogo->visible = temLogo;
    if (!temLogo) {
        // setLeft moves the left edge and leaves the right one, so the name takes over the logo's
        // place: in portrait its width grows from 50 to 75 mm. The address then gets the same
        // edges.
        rlmEmitente->rect.setLeft(FCorpoX + 1);
        rlmEndereco->rect.setLeft(rlmEmitente->rect.left());
        rlmEndereco->rect.setWidth(rlmEmitente->rect.width());
    } else if (d.LogoemCima && !FPaisagem) {
        // Stacks logo, name and address over the box's width. The logo ends at about 7.9 mm, the
        // name at 13.9, and the address takes the rest down to 35.5, half a millimetre inside the
        // 36 mm box. In landscape the setting has no effect.
        rliLogo->rect = QRectF(FCorpoX + pontos(8), pontos(16) - 3, pontos(258) * 0.98, pontos(42) * 0.6);
        rlmEmitente->rect = QRectF(FCorpoX + 1, rliLogo->rect.bottom(), 75, 6);
        rlmEndereco->rect = QRectF(FCorpoX + 1, rlmEmitente->rect.bottom(), 75, 35.5 - rlmEmitente->rect.bottom());
    }
    // Without such a file the image stays null, which rlbEmitenteBeforePrint checks before it
    // moves the watermark.
    if (QFileInfo(d.MarcadAgua).isFile()) {
        rliMarcaDagua->Image.load(d.MarcadAgua);
        const double alto = 90;
        rliMarcaDagua->rect = QRectF(RLNFe.margins.left() + FCorpoX, RLNFe.margins.top() + 140, FLargura - FCorpoX, alto);
    }
    if (d.ExibeResumoCanhoto) {
        // A text from the settings replaces the summary as a whole; without one, the date,
        // recipient and total are taken from the document.
        rllResumo->Caption = !d.TextoResumoCanhoto.isEmpty()
            ? d.TextoResumoCanhoto
            : QStringLiteral("EMISSÃO: ") + data(nfe.Ide.dEmi) + QStringLiteral("  -  ")
                + QStringLiteral("DEST. / REM.: ") + nfe.Dest.xNome + QStringLiteral("  -  ")
                + QStringLiteral("VALOR TOTAL: R$ ") + dinheiro(vezes(nfe.Total.ICMSTot.vNF));
    } else {
        rllResumo->visible = false;
    }
    rllSistema->Caption = d.Sistema;
    rllSistema->visible = !d.Sistema.isEmpty();
    rllDataHoraImpressao->Caption = QStringLiteral("DATA / HORA DA IMPRESSÃO: ")
        + dataHora(QDateTime::currentDateTime()) + QStringLiteral(" - ") + d.Usuario;
    // The print time appears together with the user's name or not at all: an empty name hides the
    // whole line.
    rllDataHoraImpressao->visible = !d.Usuario.isEmpty();
    if (nfe.Ide.tpAmb == taHomologacao) {
        rllHomologacao->Caption = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
        rllHomologacao->visible = true;
    }

    // Status mark and protocol title.
    const int cStat = nfe.procNFe.cStat;
    // The setting comes first and marks the form as cancelled whatever status the document holds.
    // It is also the one branch that shows the grey strip above the items; a cancelled status of
    // the document itself gives the mark and the protocol title without the strip.
    if (d.Cancelada) {
        rlbCancelada->visible = true;
        rllMarca->Caption = QStringLiteral("NF-e CANCELADA");
        cxProtocolo.titulo->Caption = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    } else if (cStat < 1 && (nfe.Ide.tpEmis == teNormal || nfe.Ide.tpEmis == teSCAN)) {
        rllMarca->Caption = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
        cxProtocolo.titulo->visible = false;
        cxProtocolo.valor->visible = false;
    } else if (cStat == 100) {
        cxProtocolo.titulo->Caption = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        rllMarca->Caption = QStringLiteral("NF-e CANCELADA");
        cxProtocolo.titulo->Caption = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        rllMarca->Caption = QStringLiteral("NF-e DENEGADA");
        cxProtocolo.titulo->Caption = QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO");
    } else if (cStat >= 1) {
        // Reached by status codes that no earlier branch names, so it must stay last. It prints
        // the reason in words and hides the protocol. For the two security-form types
        // PreencherCabecalho makes the protocol box visible again, which works because it runs
        // later.
        rllMarca->Caption = nfe.procNFe.xMotivo;
        cxProtocolo.titulo->visible = false;
        cxProtocolo.valor->visible = false;
    }

    if (d.FormularioContinuo) {
        // Pre-printed paper: the frame texts, boxes and logo are on it already.
        for (Report::Band *b : {rlbCanhoto, rlbDivisaoRecibo}) {
            // In landscape there are no stub bands, as the stub is drawn on the page overlay.
            if (!b)
                continue;
            for (auto &e : b->elements) {
                // The number and the series carry tag 703 and are the stub texts that still have
                // to be printed.
                if (tagDe(*e) != 703)
                    e->visible = false;
            }
        }
        for (auto &e : rlbEmitente->elements) {
            const int tag = tagDe(*e);
            // Frames and the page count were not marked and read as tag 0, so they go together
            // with the plain texts of that tag. Both bar codes and the status mark share the tag
            // and are spared by the extra tests. The limit of 36 mm is the height of the top part:
            // the rows of boxes below it start there and stay.
            if (e.get() == rliLogo || e.get() == rlmEmitente || e.get() == rlmEndereco
                || (tag == 0 && !dynamic_cast<Report::BarcodeBox *>(e.get()) && e.get() != rllMarca && e->rect.top() < 36)
                || (tag == 10 && e->rect.top() < 36))
                e->visible = false;
        }
    }
    if (d.ExpandeLogoMarca) {
        rlmEmitente->visible = false;
        rlmEndereco->visible = false;
        // The logo takes the place of name and address, in portrait about 71 by 27 mm. This must
        // come after the logo was placed above, since it overrides that rectangle.
        rliLogo->rect = FPaisagem ? QRectF(FCorpoX + 0.5, 3.7, pontos(450) * 0.6, 32) : QRectF(FCorpoX + pontos(2), pontos(14), pontos(268), pontos(101));
        rliLogo->center = false;
    }
    // Runs when the design is complete and before the fill steps. PreencherTransporte copies the
    // style of the first volume row for further volumes, so that style must already have its final
    // font.
    aplicarFontes();

    AjustarAlturaLinhas();
    // Collects the text lines; DividirDadosAdicionais further down shares them between the box and
    // the continuation band.
    PreencherDadosAdicionais();
    PreencherCabecalho();
    PreencherEmitente();
    PreencherDestinatario();
    PreencherImpostos();
    PreencherISSQN();
    PreencherTransporte();
    PreencherEntrega();
    PreencherRetirada();
    PreencherFaturaReal();
    PreencherDuplicatas();
    // Must run before the items are filled: it may switch ImprimeTotalLiquido off, and
    // PreencherInfAdItem reads that setting to decide which amounts go into the total and discount
    // columns. In the other order the titles and the figures could disagree.
    AjustarTitulosItens();
    DividirDadosAdicionais();

    fpQuantItens = nfe.Det.Count();
    // Both lists are indexed by item number. Each PreencherInfAdItem call appends one entry to
    // either list, so they must start empty and the loop must go through the items in order.
    FItens.clear();
    FInfAdItens.clear();
    FItens.reserve(size_t(fpQuantItens));
    for (int i = 0; i < fpQuantItens; ++i)
        PreencherInfAdItem(i);
}

void TfrlDANFeRLA4::aplicarFontes()
{
    const TFonte &f = fpDANFe->Fonte();
    const QString familia = f.Familia();
    // With a configured size of 8, data fields print at 9 in landscape and at 8 in portrait.
    const int dados = FPaisagem ? f.TamanhoFonteDemaisCampos + 1 : f.TamanhoFonteDemaisCampos;
    std::vector<Report::Band *> bandas;
    for (auto &b : RLNFe.bands)
        bandas.push_back(b.get());
    // The landscape stub's texts live on the overlay and not in a band, so they are added here to
    // get the same family as the rest.
    if (RLNFe.overlay)
        bandas.push_back(RLNFe.overlay.get());
    for (Report::Band *b : bandas) {
        for (auto &e : b->elements) {
            auto *l = dynamic_cast<Report::Label *>(e.get());
            auto *m = dynamic_cast<Report::Memo *>(e.get());
            Report::TextStyle *s = l ? &l->style : m ? &m->style : nullptr;
            if (!s)
                continue;
            const int tag = tagDe(*e);
            // Data fields take the configured size and weight; titles and fixed texts keep the
            // size of the design. In landscape the number, series and key carry 703 and so are not
            // treated as data. The width correction is 0 for printing and about 0.26 mm for a PDF.
            const bool dado = FPaisagem ? (tag == 70 || tag == 3) : tag == 703;
            if (dado) {
                // Key, number, series and the entry or exit digit are bold whatever the setting
                // says, and the size test below leaves them at their design size.
                s->bold = f.Negrito || l == rllChave || l == rllNumNF1 || l == rllSERIE1
                    || l == rllEntradaSaida || l == rllNumNF0 || l == rllSERIE0;
                if (l != rllChave && l != rllNumNF1 && l != rllSERIE1 && l != rllEntradaSaida
                    && l != rllNumNF0 && l != rllSERIE0)
                    s->pointSize = dados;
                // Data fields lose the PDF's width correction.
                e->rect.setWidth(std::max(1.0, e->rect.width() - pontos(fpAuxDiferencaPDF) * 0.1));
            }
            // Courier New runs wide, so data, consultation and plain texts lose a point, down to 4
            // at the least. This follows the assignment above: a portrait field set to 8 prints at
            // 7. Here the family replaces that of tag 20 as well, which is already Courier New.
            if (f.Nome == nfCourierNew) {
                s->family = QStringLiteral("Courier New");
                if (tag == 0 || (tag >= 703 && tag <= 705))
                    s->pointSize = std::max(4.0, s->pointSize - 1);
            } else if (tag != 20) {
                s->family = familia;
                if (tag == 3)
                    s->pointSize = std::max(4.0, s->pointSize - 1);
            }
        }
    }
    // Comes on top of the point taken in the loop: the number beside the issuer goes from 9 to 8
    // and then to 6, the key from 9 to 8 and then to 7.
    if (f.Nome == nfCourierNew) {
        rllNumNF1->style.pointSize -= 2;
        rllChave->style.pointSize -= 1;
    }
    // Set last, so the issuer's name and address follow their own settings and not the adjustments
    // above. An address size below 1 counts as not set and becomes 7.
    rlmEmitente->style.pointSize = f.TamanhoFonteRazaoSocial;
    rlmEndereco->style.pointSize = f.TamanhoFonteEndereco < 1 ? 7 : f.TamanhoFonteEndereco;
}

void TfrlDANFeRLA4::AjustarAlturaLinhas()
{
    // The rows were designed on AltLinhaComun; the transport box grows per further volume.
    const int volumes = fpNFe->Transp.Vol.Count();
    // The band has a fixed height and doesn't grow by itself. Three volumes add 2 * 3.2 = 6.4 mm.
    // The 3.2 must equal the row offset in PreencherTransporte, or the last volumes would leave
    // the band.
    if (volumes > 1)
        rlbTransportadora->height += (volumes - 1) * 3.2;
}

void TfrlDANFeRLA4::PreencherDadosAdicionais()
{
    const TNFe &nfe = *fpNFe;
    TTucaNFeDANFeRL &d = *fpDANFe;
    FDadosAdicionais.clear();
    // For these emission types PreencherCabecalho puts the contingency data into the protocol box,
    // so the authorisation protocol of an accepted document is printed here, ahead of the other
    // texts.
    if ((nfe.Ide.tpEmis == teContingencia || nfe.Ide.tpEmis == teFSDA) && nfe.procNFe.cStat == 100)
        QuebrarTextoEmLinhas(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + nfe.procNFe.nProt
                                 + QLatin1Char(' ') + dataHora(nfe.procNFe.dhRecbto),
                             fpLimiteCaracteresLinha, FDadosAdicionais);
    if (!nfe.Dest.ISUF.isEmpty())
        QuebrarTextoEmLinhas(QStringLiteral("INSCRIÇÃO SUFRAMA: ") + nfe.Dest.ISUF, fpLimiteCaracteresLinha,
                             FDadosAdicionais);
    // The parts are joined with nothing between them. A part begins on a new line just when the
    // one before it ends in ";" or a line break, which the splitter turns into the end of a line.
    const QString texto = d.ManterDocreferenciados(nfe) + d.ManterInfAdFisco(nfe) + d.ManterObsFisco(nfe)
        + d.ManterProcreferenciado(nfe) + d.ManterInfContr(nfe) + d.ManterInfCompl(nfe)
        + d.ManterContingencia(nfe);
    QuebrarTextoEmLinhas(texto, fpLimiteCaracteresLinha, FDadosAdicionais);
}

void TfrlDANFeRLA4::DividirDadosAdicionais()
{
    // Takes a copy of the first 10 lines in portrait or 12 in landscape. FDadosAdicionais keeps
    // its ";" marks, which the overflow below still needs.
    QStringList caixa = FDadosAdicionais.mid(0, fpLimiteLinhas);
    for (QString &l : caixa)
        l = semPontoVirgula(l);
    rlmDadosAdicionais->Lines = caixa;
    if (FDadosAdicionais.size() <= fpLimiteLinhas)
        return;
    // Joining needs no separator: lines cut at a blank still end with that blank, and wanted
    // breaks still end with ";". So the splitter can lay the rest out anew on the wider lines, in
    // portrait 129 characters instead of 81, and keeps the breaks of the text.
    const QString resto = FDadosAdicionais.mid(fpLimiteLinhas).join(QString());
    QStringList continuacao;
    QuebrarTextoEmLinhas(resto, fpLimiteCaracteresContinuacao, continuacao);
    for (QString &l : continuacao)
        l = semPontoVirgula(l);
    rlmContinuacao->Lines = continuacao;
    // Each line takes 3.1 mm. Five lines give 5 * 3.1 + 1 = 16.5 mm of text and a band of 3.5 +
    // 1.2 + 16.5 = 21.2 mm. Memo, frame and band have to grow together, as the band's height is
    // fixed.
    const double altura = continuacao.size() * 3.1 + 1;
    rlmContinuacao->rect.setHeight(altura);
    rlbContinuacaoInfAdic->elements[1]->rect.setHeight(altura + 0.6);
    rlbContinuacaoInfAdic->height = kCabecalho + 1.2 + altura;
    rlbContinuacaoInfAdic->visible = true;
}

void TfrlDANFeRLA4::PreencherCabecalho()
{
    const TNFe &nfe = *fpNFe;
    const TTucaNFeDANFeRL &d = *fpDANFe;
    // The bars get the bare digits, since Code 128 set C encodes pairs of digits; the grouped form
    // is for the printed line alone.
    const QString chave = Format::onlyDigits(nfe.infNFe.ID);
    rllChave->Caption = FormatarChaveAcesso(chave);
    rlbCodigoBarras->Caption = chave;
    // Number 1234 prints as 000.001.234 in landscape and as 000001234 in portrait; series 1 prints
    // as 1 and as 001.
    const QString numero = FPaisagem ? numeroNota(nfe.Ide.nNF)
                                     : QString::number(nfe.Ide.nNF).rightJustified(9, QLatin1Char('0'));
    const QString serie = FPaisagem ? QString::number(nfe.Ide.serie)
                                    : QString::number(nfe.Ide.serie).rightJustified(3, QLatin1Char('0'));
    rllNumNF0->Caption = rllNumNF1->Caption = QStringLiteral("Nº ") + numero;
    rllSERIE0->Caption = rllSERIE1->Caption = QStringLiteral("SÉRIE ") + serie;
    cxNatureza.valor->Caption = nfe.Ide.natOp;
    rllEntradaSaida->Caption = nfe.Ide.tpNF == tnEntrada ? QStringLiteral("0") : QStringLiteral("1");
    cxDestEmissao.valor->Caption = data(nfe.Ide.dEmi);
    cxDestSaida.valor->Caption = data(nfe.Ide.dSaiEnt);
    const bool versao2 = std::abs(nfe.infNFe.Versao() - 2.0) < 0.001;
    // Version 2.0 keeps the exit time in a field of its own, where midnight is taken as no time
    // and left blank. In other versions the time is part of the exit date, and midnight is printed
    // as 00:00:00. The tolerance above avoids comparing a floating-point version for equality.
    const QDateTime hora = versao2 ? nfe.Ide.hSaiEnt : nfe.Ide.dSaiEnt;
    cxDestHora.valor->Caption = hora.isValid() && !(versao2 && hora.time() == QTime(0, 0))
        ? hora.toString(QStringLiteral("hh:mm:ss")) : QString();
    if (!nfe.Ide.dSaiEnt.isValid() && !versao2)
        cxDestHora.valor->Caption.clear();

    const TpcnTipoEmissao tp = nfe.Ide.tpEmis;
    rlbAvisoContingencia->visible = tp != teNormal;
    // The consultation lines start hidden and the branches below bring them back where they apply.
    // For teOffLine no branch applies, so the lines stay hidden and the protocol value stays
    // empty.
    rllConsulta->visible = rllEndereco->visible = rllSefaz->visible = false;
    QString protocolo = d.Protocolo;
    const QString protocoloNFe = nfe.procNFe.nProt.isEmpty()
        ? QString()
        : nfe.procNFe.nProt + QLatin1Char(' ') + dataHora(nfe.procNFe.dhRecbto);
    if (tp == teContingencia || tp == teFSDA) {
        cxProtocolo.titulo->Caption = QStringLiteral("DADOS DA NF-E");
        // Undoes the hiding that PreencherDadosIniciais may have done for a document without a
        // usable status, because the box now shows the contingency data.
        cxProtocolo.titulo->visible = cxProtocolo.valor->visible = true;
        // The contingency key comes from the component attached to the settings. Without one the
        // text is empty and the second bar code stays hidden.
        const QString contingencia = fpDANFe->TucaNFe() ? fpDANFe->TucaNFe()->GerarChaveContingencia(nfe) : QString();
        rlbCodigoBarrasFS->Caption = contingencia;
        rlbCodigoBarrasFS->visible = !contingencia.isEmpty();
        cxProtocolo.valor->Caption = FormatarChaveAcesso(contingencia);
    } else if (tp == teDPEC) {
        rllConsulta->visible = rllEndereco->visible = true;
        // Without a protocol in the document, the box shows the one from the settings as the EPEC
        // registration number and the strip says so. Once the document has its own protocol, the
        // strip disappears and the form looks like a normally authorised one.
        if (nfe.procNFe.nProt.isEmpty()) {
            rllContingencia->Caption = QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
            cxProtocolo.titulo->Caption = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            cxProtocolo.valor->Caption = protocolo;
        } else {
            rlbAvisoContingencia->visible = false;
            cxProtocolo.valor->Caption = nfe.procNFe.nProt + QLatin1Char(' ')
                + (nfe.procNFe.dhRecbto.isValid() ? dataHora(nfe.procNFe.dhRecbto) : QString());
        }
    } else if (tp != teOffLine) {
        // The consultation lines make sense once the document has a status. In landscape the
        // second half of the sentence is already part of the address line, so rllSefaz stays
        // hidden there.
        if (nfe.procNFe.cStat > 0) {
            rllConsulta->visible = rllEndereco->visible = true;
            rllSefaz->visible = !FPaisagem;
        }
        // A protocol given in the settings wins over the document's own.
        cxProtocolo.valor->Caption = !protocolo.isEmpty() ? protocolo : protocoloNFe;
    }
    if (nfe.Ide.dhCont.isValid() && !nfe.Ide.xJust.isEmpty())
        rllDadosContingencia->Caption = QStringLiteral("Data / Hora da entrada em contingência: ")
            + dataHora(nfe.Ide.dhCont) + QStringLiteral(" Motivo contingência: ") + nfe.Ide.xJust;
}

void TfrlDANFeRLA4::PreencherEmitente()
{
    const TNFe &nfe = *fpNFe;
    TTucaNFeDANFeRL &d = *fpDANFe;
    if (FRecebemoDe.isEmpty())
        FRecebemoDe = QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA "
                                     "FISCAL INDICADO AO LADO");
    // Works on a copy, so the template keeps its %s and can be filled again.
    QString recebemos = FRecebemoDe;
    recebemos.replace(QLatin1String("%s"), nfe.Emit.xNome);
    if (rlmRecebemos)
        rlmRecebemos->Lines = QStringList{recebemos};
    else if (rllRecebemos)
        rllRecebemos->Caption = recebemos;
    cxIE.valor->Caption = nfe.Emit.IE;
    cxIEST.valor->Caption = nfe.Emit.IEST;
    cxCNPJ.valor->Caption = cnpjCpf(nfe.Emit.CNPJCPF);
    rlmEmitente->Caption = d.ManterNomeImpresso(nfe.Emit.xNome, nfe.Emit.xFant);
    const TenderEmit &e = nfe.Emit.EnderEmit;
    QString linha = e.xLgr.trimmed();
    // A street number of "0" stands for no number and is left out, together with its comma.
    if (e.nro != QLatin1String("0"))
        linha += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.trimmed().isEmpty())
        linha += QLatin1Char(' ') + e.xCpl.trimmed();
    if (FPaisagem)
        linha += QStringLiteral(" - ") + e.xBairro.trimmed() + QStringLiteral(" CEP:") + cep(e.CEP);
    else
        linha += QStringLiteral(" - ") + e.xBairro.trimmed() + QStringLiteral(" - CEP:") + cep(e.CEP);
    linha += QStringLiteral(" - ") + e.xMun + QStringLiteral(" - ") + e.UF;
    // Street to state form one line; phone, site and e-mail follow on lines of their own, the last
    // two just when the settings have them.
    QStringList endereco{linha};
    QString fone = QStringLiteral("TEL: ") + DANFeFormats::fone(e.fone);
    if (!d.Fax.isEmpty())
        fone += QStringLiteral(" - FAX: ") + DANFeFormats::fone(d.Fax);
    endereco << fone;
    if (!d.Site.isEmpty())
        endereco << d.Site;
    if (!d.Email.isEmpty())
        endereco << d.Email;
    rlmEndereco->Lines = endereco;
}

void TfrlDANFeRLA4::PreencherDestinatario()
{
    const TDest &dest = fpNFe->Dest;
    // A foreign identification takes precedence and is printed without a mask.
    cxDestCNPJ.valor->Caption = !dest.idEstrangeiro.isEmpty() ? dest.idEstrangeiro : cnpjCpf(dest.CNPJCPF);
    cxDestIE.valor->Caption = dest.IE;
    cxDestNome.valor->Caption = dest.xNome;
    const TenderDest &e = dest.EnderDest;
    QString endereco = e.xLgr;
    if (e.nro != QLatin1String("0"))
        endereco += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty())
        endereco += QLatin1Char(' ') + e.xCpl;
    cxDestEndereco.valor->Caption = endereco;
    cxDestBairro.valor->Caption = e.xBairro;
    cxDestMunicipio.valor->Caption = e.xMun;
    cxDestUF.valor->Caption = e.UF;
    cxDestCEP.valor->Caption = cep(e.CEP);
    cxDestFone.valor->Caption = fone(e.fone);
}

void TfrlDANFeRLA4::PreencherImpostos()
{
    const TICMSTot &t = fpNFe->Total.ICMSTot;
    // Same order as the titles in desenhar: six amounts for the first row, six for the second.
    const double valores[12] = {vezes(t.vBC), vezes(t.vICMS), vezes(t.vBCST), vezes(t.vST), vezes(t.vTotTrib), vezes(t.vProd),
                                vezes(t.vFrete), vezes(t.vSeg), vezes(t.vDesc), vezes(t.vOutro), vezes(t.vIPI), vezes(t.vNF)};
    for (int i = 0; i < 12; ++i)
        cxImposto[size_t(i)].valor->Caption = dinheiro(valores[i]);
    const bool aprox = vezes(t.vTotTrib) > 0;
    const double X = FCaixaX;
    const double direita = FPaisagem && fpDANFe->PosCanhoto == prRodape ? FLargura - 16 : FLargura;
    // Moves one box (its frame, title and value, the three elements made for it) to x, w.
    auto colocar = [&](int i, double x, double w) {
        Caixa &c = cxImposto[size_t(i)];
        Report::Band &b = *rlbImposto;
        // Searches for the title because the box doesn't keep its frame; caixa adds the frame
        // right before it. Moving the three parts together changes x and width and leaves the rows
        // where they were.
        for (size_t k = 0; k < b.elements.size(); ++k) {
            if (b.elements[k].get() == c.titulo) {
                Report::Element *moldura = b.elements[k - 1].get();
                moldura->rect = QRectF(x, moldura->rect.y(), w, moldura->rect.height());
                break;
            }
        }
        c.titulo->rect = QRectF(x + 0.6, c.titulo->rect.y(), w - 1.2, c.titulo->rect.height());
        c.valor->rect = QRectF(x + 0.6, c.valor->rect.y(), w - 1.2, c.valor->rect.height());
    };
    const double largura = direita - X;
    if (aprox) {
        // The approximate-tax box starts at 460 points (638 in landscape); the boxes to its
        // left are 116 points apart (152 in landscape).
        const double passo = pontos(FPaisagem ? 152 : 116) * largura / (FPaisagem ? pontos(1031) : pontos(741));
        // Scales the design positions to the real width. On a 200 mm portrait body passo is 200 *
        // 116 / 741 = 31.3 mm and inicio 200 * 460 / 741 = 124.2 mm. The fourth box is cut to 30.2
        // mm so that it ends at inicio, and the last two share the rest at 37.9 mm each.
        const double inicio = pontos(FPaisagem ? 638 : 460) * largura / (FPaisagem ? pontos(1031) : pontos(741));
        for (int i = 0; i < 4; ++i)
            colocar(i, X + i * passo, i == 3 ? inicio - 3 * passo : passo);
        const double resto = (largura - inicio) / 2;
        colocar(4, X + inicio, resto);
        colocar(5, X + inicio + resto, resto);
    } else {
        // Without approximate taxes the box disappears, frame included, and the other five spread
        // over the row: 40 mm each on a 200 mm body. The index list below leaves out 4, while col
        // counts on, so no gap remains.
        cxImposto[4].titulo->visible = cxImposto[4].valor->visible = false;
        for (size_t k = 0; k < rlbImposto->elements.size(); ++k) {
            if (rlbImposto->elements[k].get() == cxImposto[4].titulo)
                rlbImposto->elements[k - 1]->visible = false;
        }
        const double passo = largura / 5;
        int col = 0;
        for (int i : {0, 1, 2, 3, 5})
            colocar(i, X + col++ * passo, passo);
    }
    // The second row has six equal boxes in either case.
    const double passo = largura / 6;
    for (int i = 6; i < 12; ++i)
        colocar(i, X + (i - 6) * passo, passo);
}

void TfrlDANFeRLA4::PreencherISSQN()
{
    const TNFe &nfe = *fpNFe;
    const TISSQNtot &iss = nfe.Total.ISSQNtot;
    const double soma = vezes(iss.vServ) + vezes(iss.vBC) + vezes(iss.vISS);
    // The setting forces the band. Otherwise it needs both an amount above zero and the issuer's
    // municipal registration. The boxes are filled even when the band stays hidden.
    rlbISSQN->visible = fpDANFe->ExibeDadosISSQN || (soma > 0 && !nfe.Emit.IM.isEmpty());
    cxISSQN[0].valor->Caption = nfe.Emit.IM;
    cxISSQN[1].valor->Caption = dinheiro(vezes(iss.vServ));
    cxISSQN[2].valor->Caption = dinheiro(vezes(iss.vBC));
    cxISSQN[3].valor->Caption = dinheiro(vezes(iss.vISS));
}

void TfrlDANFeRLA4::PreencherTransporte()
{
    const TNFe &nfe = *fpNFe;
    const TTransp &t = nfe.Transp;
    bool ok = false;
    const TpcnVersaoDF versao = DblToVersaoDF(ok, nfe.infNFe.Versao());
    // The wording of the freight terms depends on the version; one that can't be converted is
    // treated as 4.00.
    cxTransp[1].valor->Caption = ModalidadeFreteToDescricao(t.modFrete, ok ? versao : ve400);
    const QString cnpj = t.Transporta.CNPJCPF.trimmed();
    cxTransp[5].valor->Caption = FPaisagem && cnpj.isEmpty() ? QString() : cnpjCpf(cnpj);
    cxTransp[0].valor->Caption = t.Transporta.xNome;
    cxTransp[9].valor->Caption = t.Transporta.IE;
    cxTransp[6].valor->Caption = t.Transporta.xEnder;
    cxTransp[7].valor->Caption = t.Transporta.xMun;
    cxTransp[8].valor->Caption = t.Transporta.UF;
    cxTransp[2].valor->Caption = t.veicTransp.RNTC;
    cxTransp[3].valor->Caption = t.veicTransp.placa;
    cxTransp[4].valor->Caption = t.veicTransp.UF;
    auto preencher = [](const std::array<Report::Label *, 6> &linha, const TVolCollectionItem &v) {
        // Zero quantities and weights print as blanks, so a volume without data doesn't show a row
        // of zeros.
        linha[0]->Caption = v.qVol > 0 ? QString::number(v.qVol) : QString();
        linha[1]->Caption = v.esp;
        linha[2]->Caption = v.marca;
        linha[3]->Caption = v.nVol;
        linha[4]->Caption = v.pesoB.toDouble() > 0 ? quantidade(v.pesoB.toDouble(), 3) : QString();
        linha[5]->Caption = v.pesoL.toDouble() > 0 ? quantidade(v.pesoL.toDouble(), 3) : QString();
    };
    for (int i = 0; i < t.Vol.Count(); ++i) {
        if (i > 0) {
            // A further volume: a row of six labels like the first, one label height lower.
            std::array<Report::Label *, 6> linha{};
            for (int k = 0; k < 6; ++k) {
                const Report::Label *modelo = FVolumes[0][size_t(k)];
                // Row i lies i * 3.2 mm below the first one, 6.4 mm for the third volume. The
                // style copied here has already been through aplicarFontes. These rows get no
                // frame of their own; AjustarAlturaLinhas has made room for them.
                Report::Label &l = rlbTransportadora->label(modelo->rect.translated(0, i * 3.2), QString(), modelo->style);
                marcar(l, tagDe(*modelo));
                linha[size_t(k)] = &l;
            }
            FVolumes.push_back(linha);
        }
        // The entry exists: row 0 comes from the design, and a further row was appended just
        // above.
        preencher(FVolumes[size_t(i)], t.Vol[i]);
    }
}

namespace {

template <typename Local, typename Caixas>
void preencherLocal(const Local &l, Caixas &cx, Report::Band &banda)
{
    // The street decides whether the band is printed. A location without one stays hidden, though
    // its boxes are filled all the same.
    banda.visible = !l.xLgr.isEmpty();
    cx[0].valor->Caption = l.xNome;
    cx[1].valor->Caption = DANFeFormats::cnpjCpf(l.CNPJCPF);
    cx[2].valor->Caption = l.IE;
    QString endereco = l.xLgr;
    if (l.nro != QLatin1String("0"))
        endereco += QStringLiteral(", ") + l.nro;
    if (!l.xCpl.isEmpty())
        endereco += QStringLiteral(" - ") + l.xCpl;
    cx[3].valor->Caption = endereco;
    cx[4].valor->Caption = l.xBairro;
    cx[5].valor->Caption = DANFeFormats::cep(l.CEP);
    cx[6].valor->Caption = l.xMun;
    cx[7].valor->Caption = l.UF;
    cx[8].valor->Caption = DANFeFormats::fone(l.fone);
}

} // namespace

void TfrlDANFeRLA4::PreencherEntrega()
{
    preencherLocal(fpNFe->Entrega, cxEntrega, *rlbEntrega);
}

void TfrlDANFeRLA4::PreencherRetirada()
{
    preencherLocal(fpNFe->Retirada, cxRetirada, *rlbRetirada);
}

void TfrlDANFeRLA4::PreencherFaturaReal()
{
    const TNFe &nfe = *fpNFe;
    const TFat &fat = nfe.Cobr.Fat;
    // The setting has to be on for the band to appear; the conditions below can hide it but not
    // bring it back.
    rlbFatura->visible = fpDANFe->ExibeCampoFatura;
    if (nfe.infNFe.Versao() >= 4) {
        cxFatura[0].valor->Caption = QStringLiteral("DADOS DA FATURA");
        // From version 4 on the payment form is not read here, so the band depends on an invoice
        // number. In older versions cash and term payment show the band even without a number,
        // because the payment text alone is worth printing.
        rlbFatura->visible = rlbFatura->visible && !fat.nFat.isEmpty();
    } else {
        switch (nfe.Ide.indPag) {
        case ipVista:
            cxFatura[0].valor->Caption = FPaisagem ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A VISTA");
            break;
        case ipPrazo:
            cxFatura[0].valor->Caption = QStringLiteral("PAGAMENTO A PRAZO");
            break;
        default:
            cxFatura[0].valor->Caption = QStringLiteral("OUTROS");
            rlbFatura->visible = rlbFatura->visible && !fat.nFat.isEmpty();
            break;
        }
    }
    if (!fat.nFat.isEmpty()) {
        cxFatura[1].valor->Caption = fat.nFat;
        cxFatura[2].valor->Caption = dinheiro(vezes(fat.vOrig));
        cxFatura[3].valor->Caption = dinheiro(vezes(fat.vDesc));
        cxFatura[4].valor->Caption = dinheiro(vezes(fat.vLiq));
    } else {
        // Without an invoice number the four boxes after the payment lose their titles and stay as
        // empty frames.
        for (int i = 1; i < 5; ++i)
            cxFatura[size_t(i)].titulo->Caption.clear();
    }
}

void TfrlDANFeRLA4::PreencherDuplicatas()
{
    const auto &dups = fpNFe->Cobr.Dup;
    for (auto &cel : FDuplicatas) {
        for (Report::Label *l : cel)
            l->Caption.clear();
    }
    rlbDuplicatas->visible = dups.Count() > 0;
    const int limite = int(FDuplicatas.size());
    // The grid's size is the limit: 60 duplicates in portrait and 15 in landscape. Those beyond it
    // are not printed.
    const int n = std::min(dups.Count(), limite);
    for (int i = 0; i < n; ++i) {
        FDuplicatas[size_t(i)][0]->Caption = dups[i].nDup;
        FDuplicatas[size_t(i)][1]->Caption = data(dups[i].dVenc);
        FDuplicatas[size_t(i)][2]->Caption = dinheiro(vezes(dups[i].vDup));
    }
    const int porLinha = FPaisagem ? 5 : 4;
    // Rounds up to whole rows: nine duplicates in portrait give (9 + 3) / 4 = 3 rows. The lower
    // bound of one keeps the frame at its smallest size for an empty list.
    const int linhas = std::max(1, (n + porLinha - 1) / porLinha);
    // The first row with its titles takes 27 points, each further one 13 in portrait or 12 in
    // landscape. Three portrait rows make 2 * 13 + 27 = 53 points, about 14 mm; the band adds 17
    // points, mostly for the heading above.
    const double moldura = pontos((linhas - 1) * (FPaisagem ? 12 : 13) + 27);
    rlsDuplicatas->rect.setHeight(moldura);
    rlbDuplicatas->height = FPaisagem ? moldura + pontos(1) : moldura + pontos(17);
    for (int i = n; i < limite; ++i) {
        for (Report::Label *l : FDuplicatas[size_t(i)])
            l->visible = false;
    }
    if (FPaisagem) {
        // The narrow heading reads short while the grid has a single row, and stands in the
        // middle of the band's height.
        rllTituloDuplicatas->Caption = n < 6 ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATA");
        // The heading's frame has no pointer of its own and is recognised by its left edge and
        // width. Both were set from the same values in tituloVertical, so the exact comparison
        // holds.
        for (auto &e : rlbDuplicatas->elements)
            if (e.get() == rllTituloDuplicatas || (e->rect.left() == FCorpoX && e->rect.width() == kTituloVertical))
                e->rect.setHeight(moldura);
    }
    for (int c = 0; c < int(FTitulosDuplicatas.size()); ++c) {
        // Titles stand just over columns in use: two duplicates show two sets of titles, a full
        // first row shows them all.
        for (Report::Label *l : FTitulosDuplicatas[size_t(c)])
            l->visible = c < n;
    }
}

void TfrlDANFeRLA4::AjustarTitulosItens()
{
    TTucaNFeDANFeRL &d = *fpDANFe;
    // Issuers under Simples Nacional use CSOSN codes in place of CST; PreencherInfAdItem makes the
    // same choice for the cell. The longer word gets a smaller size in the landscape column.
    FTitulosColunas[cCST]->Caption = fpNFe->Emit.CRT == crtSimplesNacional ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    if (FPaisagem)
        FTitulosColunas[cCST]->style.pointSize = fpNFe->Emit.CRT == crtSimplesNacional ? 4 : 5;
    if (d.ImprimeDescPorPercentual) {
        FTitulosColunas[cVDesc]->Caption = QStringLiteral("PERC.(%)\nDESCONTO");
        // The percentage and the net total both claim the discount column, so the percentage wins.
        // This writes to the settings object itself, not to a copy, so the change outlasts this
        // form.
        d.ImprimeTotalLiquido = false;
    } else {
        FTitulosColunas[cVDesc]->Caption = QStringLiteral("VALOR\nDESCONTO");
    }
    // With net totals the two columns change meaning: the total column carries the discount and
    // the discount column the net amount. PreencherInfAdItem swaps the figures in the same way,
    // and the two places must be changed together.
    if (d.ImprimeTotalLiquido) {
        FTitulosColunas[cVTotal]->Caption = QStringLiteral("VALOR\nDESCONTO");
        FTitulosColunas[cVDesc]->Caption = QStringLiteral("VALOR\nLÍQUIDO");
    }
}

void TfrlDANFeRLA4::PreencherInfAdItem(int AItem)
{
    TTucaNFeDANFeRL &d = *fpDANFe;
    const TNFe &nfe = *fpNFe;
    const TDetCollectionItem &det = nfe.Det[AItem];
    const TProd &p = det.Prod;
    std::array<QString, cColunas> c;
    // Landscape can show the EAN in its own column and prints the plain product code; portrait has
    // no such column, so both codes go to ManterCodigo.
    c[cCodigo] = FPaisagem ? p.cProd : d.ManterCodigo(p.cEAN, p.cProd);
    c[cEAN] = p.cEAN;
    c[cDescricao] = quebras(d.ManterXProd(nfe, AItem));
    c[cNCM] = p.NCM;
    // The origin of the goods is put in front of the tax code, so the cell holds both as one
    // number.
    c[cCST] = OrigemMercadoriaToStr(det.Imposto.ICMS.orig)
        + (nfe.Emit.CRT == crtSimplesNacional ? CSOSNIcmsToStr(det.Imposto.ICMS.CSOSN) : CSTIcmsToStr(det.Imposto.ICMS.CST));
    c[cCFOP] = p.CFOP;
    switch (d.ImprimeValor) {
    case iuTributavel:
        c[cUnid] = p.uTrib;
        c[cQuant] = d.FormatarQuantidade(p.qTrib.toDouble(), true);
        c[cVUnit] = d.FormatarValorUnitario(p.vUnTrib);
        break;
    case iuComercialETributavel:
        // Two units are worth printing just when they differ, blanks aside. If they are equal, the
        // case falls through and prints the commercial values once. When they differ, unit,
        // quantity and price each hold a text for both units, and the item row grows with them.
        if (p.uCom.trimmed() != p.uTrib.trimmed()) {
            c[cUnid] = quebras(d.ManterUnidades(p.uCom, p.uTrib));
            c[cQuant] = quebras(d.ManterQuantidades(p.qCom.toDouble(), p.qTrib.toDouble()));
            c[cVUnit] = quebras(d.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
            break;
        }
        [[fallthrough]];
    case iuComercial:
        c[cUnid] = p.uCom;
        c[cQuant] = d.FormatarQuantidade(p.qCom.toDouble(), true);
        c[cVUnit] = d.FormatarValorUnitario(p.vUnCom);
        break;
    }
    const double desconto = d.ManterVDesc(p.vDesc.toDouble(), p.vUnCom, p.qCom.toDouble());
    // For a product value of 100 and a discount of 10, net totals print 10,00 in the total column
    // and 90,00 in the discount column; without them the columns read 100,00 and 10,00.
    if (d.ImprimeTotalLiquido) {
        c[cVTotal] = dinheiro(desconto);
        c[cVDesc] = dinheiro(p.vProd.toDouble() - desconto);
    } else {
        c[cVTotal] = dinheiro(p.vProd.toDouble());
        c[cVDesc] = dinheiro(desconto);
    }
    const TICMS &icms = det.Imposto.ICMS;
    c[cBCICMS] = dinheiro(icms.vBC.toDouble());
    c[cVICMS] = dinheiro(icms.vICMS.toDouble());
    // Filled in portrait as well, where the substitution-tax columns have no width and their cells
    // are not drawn.
    c[cBCST] = dinheiro(icms.vBCST.toDouble());
    c[cVST] = dinheiro(icms.vICMSST.toDouble());
    c[cVIPI] = dinheiro(det.Imposto.IPI.vIPI.toDouble());
    c[cAICMS] = dinheiro(icms.pICMS.toDouble());
    c[cAIPI] = dinheiro(det.Imposto.IPI.pIPI.toDouble());
    FItens.push_back(std::move(c));
    QString inf;
    if (d.ExibeInforAdicProduto == infSeparadamente) {
        // Just the separate mode prints this text in a band of its own. A ";" in it starts a new
        // line.
        inf = det.infAdProd.trimmed();
        inf.replace(QLatin1Char(';'), QLatin1Char('\n'));
    }
    // Appended even when empty, so that entry n belongs to item n; the band's beforePrint then
    // skips the empty ones.
    FInfAdItens.push_back(inf);
}
