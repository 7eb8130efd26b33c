/*
 * Lays out a simplified DANFE on narrow custom paper by adding bands to RLNFe from top to bottom.
 * Headings and totals are turned into text once, while the bands are being built; item cells are
 * lambdas that look up their row when they are called. Those lambdas refer to the invoice and the
 * print settings object, so both must stay alive until printing ends. A protocol stored through
 * ProtocoloNFE has to be set before the layout is built, since it is read there.
 */
#include "fiscal/printing/danfe/DANFeRLSimplificado.h"

#include "dfe/model/NFe.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/DFeUtilities.h"
#include "platform/Format.h"

using namespace DANFeFormats;
using Report::BandType;

namespace {

// The alignment argument replaces the whole default, vertical part included. That is why
// right-aligned callers repeat AlignVCenter, while AlignCenter already covers both directions.
Report::TextStyle times(double tamanho, bool negrito = false, Qt::Alignment alin = Qt::AlignLeft | Qt::AlignVCenter)
{
    Report::TextStyle s;
    s.family = QStringLiteral("Times New Roman");
    s.pointSize = tamanho;
    s.bold = negrito;
    s.align = alin;
    return s;
}

// A template so that issuer and recipient addresses, which may be different types, share one
// format; any type with these six fields works. Street "Rua A", number "0", no complement,
// district "Centro", city "Santos" and state "SP" give "Rua A, Centro, Santos/ SP".
template <typename Endereco>
QString enderecoSimplificado(const Endereco &e)
{
    QString t = e.xLgr;
    // The exact text "0" stands for no number and is dropped along with its comma.
    if (e.nro != QLatin1String("0"))
        t += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty())
        t += QStringLiteral(", ") + e.xCpl;
    if (!e.xBairro.isEmpty())
        t += QStringLiteral(", ") + e.xBairro;
    return t + QStringLiteral(", ") + e.xMun + QStringLiteral("/ ") + e.UF;
}

} // namespace

// Writes to the shared settings object, not to this report. A non-empty value replaces the
// invoice's own protocol number and date; an empty one brings them back.
void TfrlDANFeRLSimplificado::ProtocoloNFE(const QString &AProtocolo)
{
    fpDANFe->Protocolo = AProtocolo;
}

// Dereferences fpDANFe and fpNFe at once, so both must be set before this runs. Bands of the same
// type are added in the order in which they should read on paper.
void TfrlDANFeRLSimplificado::RLNFeBeforePrint()
{
    TTucaNFeDANFeRL &d = *fpDANFe;
    const TNFe &nfe = *fpNFe;
    RLNFe.pageSize = Report::customPaper(90, 180);
    RLNFe.title = QStringLiteral("NF-e: ") + numeroNota(nfe.Ide.nNF);
    // Must come before the page layout below, which reads RLNFe.margins to work out the usable
    // width.
    TDFeReportFortes::AjustarMargem(RLNFe, d);
    const QPageLayout pagina(RLNFe.pageSize, RLNFe.orientation, RLNFe.margins, QPageLayout::Millimeter);
    // Usable width in millimetres, on which the positions below depend. With side margins of 5 in
    // portrait, W is about 80 and a half-width column about 40.
    const double W = pagina.paintRect(QPageLayout::Millimeter).width();
    const int cStat = nfe.procNFe.cStat;
    const TpcnTipoEmissao tp = nfe.Ide.tpEmis;
    // An NF-e ID has letters in front of its 44 digits. Code 128 C encodes pairs of digits, so the
    // letters must be removed before the barcode is built.
    const QString chave = Format::onlyDigits(nfe.infNFe.ID);

    // Key band, first page only.
    Report::Band &b1 = RLNFe.addBand(BandType::Title, 30);
    b1.fixedHeight = true;
    b1.label(QRectF(0, 0, W, 4), QStringLiteral("DANFE Simplificado da NF-e"), times(9, true, Qt::AlignCenter));
    Report::BarcodeBox &barras = b1.barcodeBox(QRectF(0, 4.5, W, 10), Barcode::Kind::Code128C, 1);
    barras.Caption = chave;
    b1.label(QRectF(0, 15, W, 3), QStringLiteral("CHAVE DE ACESSO"), times(6, true, Qt::AlignCenter));
    Report::Label &lchave = b1.label(QRectF(0, 18, W, 3.5), FormatarChaveAcesso(chave), times(7, true, Qt::AlignCenter));
    // The 44 digits are long for this page width, so the text may shrink instead of being cut.
    lchave.shrinkToFit = true;
    QString tituloProtocolo = QStringLiteral("Protocolo de Autorização:");
    // The status picks the heading for these two emission types alone. With teNormal, status 101
    // gives the cancellation heading; with another type the same status keeps the default text.
    if (tp == teNormal || tp == teSCAN) {
        if (cStat == 100)
            tituloProtocolo = QStringLiteral("Protocolo de Autorização");
        else if (cStat == 101 || cStat == 151 || cStat == 155)
            tituloProtocolo = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (cStat == 110)
            tituloProtocolo = QStringLiteral("Protocolo de Denegação de Uso");
    }
    b1.label(QRectF(0, 22, W, 3), tituloProtocolo, times(6, true, Qt::AlignCenter));
    const QString protocolo = !d.Protocolo.isEmpty()
        ? d.Protocolo
        : nfe.procNFe.nProt + QLatin1Char(' ') + dataHora(nfe.procNFe.dhRecbto);
    // Trimming removes the joining space left over when the number or the date text is empty.
    b1.label(QRectF(0, 25, W, 3.5), protocolo.trimmed(), times(7, false, Qt::AlignCenter));
    b1.line(QLineF(0, 29.5, W, 29.5));

    // Issuer band.
    Report::Band &b2 = RLNFe.addBand(BandType::Title, 16);
    b2.fixedHeight = true;
    Report::Picture &logo = b2.picture(QRectF(0, 0.5, 14, 14));
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo.Image, d.Logo);
    // Without a loaded logo the picture is hidden, and the issuer text below starts at 0 instead
    // of 15 to use the free space.
    logo.visible = temLogo;
    // The expanded logo takes over the band, so issuer name, address and CNPJ are not printed as
    // text in this mode.
    if (d.ExpandeLogoMarca) {
        logo.rect = QRectF(pontos(2), pontos(13) - 3, std::min(W, pontos(284)), std::min(15.0, pontos(108)));
        logo.center = false;
    } else {
        const double xt = temLogo ? 15 : 0;
        Report::TextStyle s = times(7, false, Qt::AlignLeft | Qt::AlignTop);
        s.wrap = true;
        const QString texto = d.ManterNomeImpresso(nfe.Emit.xNome, nfe.Emit.xFant) + QLatin1Char('\n')
            + enderecoSimplificado(nfe.Emit.EnderEmit) + QLatin1Char('\n') + QStringLiteral("CNPJ: ")
            + cnpjCpf(nfe.Emit.CNPJCPF) + QStringLiteral(" IE: ") + nfe.Emit.IE;
        // Captures texto by value because the local string is gone once this block ends, while the
        // lambda may be called later.
        b2.expression(QRectF(xt, 0.5, W - xt, 14), [texto](const Report::Context &) { return texto; }, s);
    }
    b2.line(QLineF(0, 15.5, W, 15.5));

    // General data.
    Report::Band &b3 = RLNFe.addBand(BandType::ColumnHeader, 13);
    b3.fixedHeight = true;
    b3.label(QRectF(0, 0.3, W, 3), tp == teContingencia || tp == teFSDA ? QStringLiteral("CONTINGENCIA FS-DA") : QStringLiteral("EMISSÃO NORMAL"),
             times(7, true, Qt::AlignCenter));
    b3.label(QRectF(0, 3.3, W - 8, 3), QStringLiteral("0 - ENTRADA / 1 - SAÍDA"), times(7, false, Qt::AlignRight | Qt::AlignVCenter));
    // With W at 80 the caption ends at 72 and the box spans 74 to 78. The digit label below uses
    // the same rectangle, so move both together.
    b3.frame(QRectF(W - 6, 3.3, 4, 3));
    b3.label(QRectF(W - 6, 3.3, 4, 3), nfe.Ide.tpNF == tnEntrada ? QStringLiteral("0") : QStringLiteral("1"), times(7, true, Qt::AlignCenter));
    b3.label(QRectF(0, 6.4, W, 3), QStringLiteral("Número: ") + numeroNota(nfe.Ide.nNF) + QStringLiteral(" - Série: ")
                                       + Format::formatFloat(QStringLiteral("000"), nfe.Ide.serie),
             times(7, true, Qt::AlignCenter));
    b3.label(QRectF(0, 9.4, W, 3), QStringLiteral("Emissão: ") + dataHora(nfe.Ide.dEmi), times(7, false, Qt::AlignCenter));

    // Recipient.
    Report::Band &b4 = RLNFe.addBand(BandType::ColumnHeader, 18);
    b4.fixedHeight = true;
    b4.line(QLineF(0, 0.2, W, 0.2));
    b4.label(QRectF(0, 0.5, W, 3), QStringLiteral("DESTINATÁRIO"), times(7, true, Qt::AlignCenter));
    Report::TextStyle sd = times(7, false, Qt::AlignLeft | Qt::AlignTop);
    sd.wrap = true;
    const QString dest = nfe.Dest.xNome + QLatin1Char('\n') + enderecoSimplificado(nfe.Dest.EnderDest) + QLatin1Char('\n')
        + QStringLiteral("CPF/CNPJ: ") + cnpjCpf(nfe.Dest.CNPJCPF) + QStringLiteral(" IE: ") + nfe.Dest.IE;
    b4.expression(QRectF(0, 3.5, W, 9), [dest](const Report::Context &) { return dest; }, sd);
    // Later assignments win: contingency over status, status over test environment. A test invoice
    // with status 101 shows the cancelled text, and status 100 leaves the test notice in place.
    // With teFSDA the contingency text replaces either.
    QString mensagem;
    if (nfe.Ide.tpAmb == taHomologacao)
        mensagem = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    if (cStat > 0) {
        if (d.Cancelada || cStat == 101 || cStat == 151 || cStat == 155)
            mensagem = QStringLiteral("NF-e CANCELADA");
        else if (cStat == 110)
            mensagem = QStringLiteral("NF-e DENEGADA");
        else if (cStat != 100)
            mensagem = nfe.procNFe.xMotivo;
    }
    if (tp == teContingencia || tp == teFSDA)
        mensagem = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    Report::TextStyle sm = times(7, true, Qt::AlignCenter);
    sm.wrap = true;
    Report::Label &msg = b4.label(QRectF(0, 12.5, W, 5.5), mensagem, sm);
    msg.visible = !mensagem.isEmpty();
    // The recipient text ends at 12.5, so 13 is enough when there is no message. The height is
    // fixed and has to be reduced by hand.
    if (!msg.visible)
        b4.height = 13;

    // Item column header.
    Report::Band &b5 = RLNFe.addBand(BandType::ColumnHeader, 7.5);
    b5.fixedHeight = true;
    b5.line(QLineF(0, 0.2, W, 0.2));
    const Report::TextStyle th = times(6, true);
    b5.label(QRectF(0, 0.5, 8, 3), QStringLiteral("ITEM"), th);
    b5.label(QRectF(8, 0.5, 18, 3), QStringLiteral("CÓDIGO"), th);
    b5.label(QRectF(26, 0.5, W - 26, 3), QStringLiteral("DESCRIÇÃO DO PRODUTO"), th);
    b5.label(QRectF(0, 3.7, 20, 3), QStringLiteral("QTDE"), times(6, true, Qt::AlignRight | Qt::AlignVCenter));
    b5.label(QRectF(22, 3.7, 10, 3), QStringLiteral("UNID."), th);
    b5.label(QRectF(32, 3.7, 22, 3), QStringLiteral("V. UNIT. (R$)"), times(6, true, Qt::AlignRight | Qt::AlignVCenter));
    b5.label(QRectF(54, 3.7, W - 54, 3), QStringLiteral("V. ITEM (R$)"), times(6, true, Qt::AlignRight | Qt::AlignVCenter));
    b5.line(QLineF(0, 7.2, W, 7.2));

    // Two rows per item.
    Report::Band &b6 = RLNFe.addBand(BandType::Detail, 7);
    // Capturing nfe by reference binds to the invoice itself, not to the local name, so the lambda
    // still works after this method returns, provided the invoice still exists.
    b6.subRows = [&nfe] { return nfe.Det.Count(); };
    b6.selectSubRow = [this](int item) { FNumItem = item; };
    // Gives null for a row outside the item list, which the cells turn into an empty string. The
    // cells capture this helper by copy because it is a local variable.
    auto item = [&nfe](const Report::Context &c) -> const TDetCollectionItem * {
        return c.row >= 0 && c.row < nfe.Det.Count() ? &nfe.Det[c.row] : nullptr;
    };
    // A local copy of the pointer lets the cell lambdas capture it by value without capturing
    // this.
    TTucaNFeDANFeRL *danfe = fpDANFe;
    const Report::TextStyle ti = times(6.5);
    Report::TextStyle desc = times(6.5, false, Qt::AlignLeft | Qt::AlignTop);
    desc.wrap = true;
    // Rows count from 0 and printed numbers from 1, so row 0 prints as 001.
    b6.expression(QRectF(0, 0, 8, 3), [](const Report::Context &c) { return Format::formatFloat(QStringLiteral("000"), c.row + 1); }, ti);
    b6.expression(QRectF(8, 0, 18, 3), [item, danfe](const Report::Context &c) {
        const auto *i = item(c);
        return i ? danfe->ManterCodigo(i->Prod.cEAN, i->Prod.cProd) : QString();
    }, ti);
    // Second line of each item. It sets no subRows of its own and relies on withSubRows to follow
    // the items of b6. Since b6 is still used after this call, references returned by addBand must
    // remain valid when another band is added.
    Report::Band &b6b = RLNFe.addBand(BandType::Detail, 3.5);
    b6b.withSubRows = true;
    // The description wraps and may bring extra product information after a blank line, so it can
    // need more than one line. Unlike the heading bands, b6 does not set fixedHeight.
    b6.expression(QRectF(26, 0, W - 26, 3.3), [item](const Report::Context &c) {
        const auto *i = item(c);
        if (!i)
            return QString();
        QString t = i->Prod.xProd;
        if (!i->infAdProd.isEmpty())
            t += QStringLiteral("\n\nInfAd: ") + i->infAdProd;
        return t;
    }, desc);
    const Report::TextStyle tr = times(6.5, false, Qt::AlignRight | Qt::AlignVCenter);
    b6b.expression(QRectF(0, 0, 20, 3), [item, danfe](const Report::Context &c) {
        const auto *i = item(c);
        return i ? danfe->FormatarQuantidade(i->Prod.qCom.toDouble(), true) : QString();
    }, tr);
    b6b.expression(QRectF(22, 0, 10, 3), [item](const Report::Context &c) {
        const auto *i = item(c);
        return i ? i->Prod.uCom : QString();
    }, ti);
    b6b.expression(QRectF(32, 0, 22, 3), [item, danfe](const Report::Context &c) {
        const auto *i = item(c);
        return i ? danfe->FormatarValorUnitario(i->Prod.vUnCom) : QString();
    }, tr);
    b6b.expression(QRectF(54, 0, W - 54, 3), [item](const Report::Context &c) {
        const auto *i = item(c);
        return i ? dinheiro(i->Prod.vProd.toDouble()) : QString();
    }, tr);
    // Reduces the initial 7 because quantity, unit and prices sit in b6b; the two bands of 3.5
    // together make up the 7.
    b6.height = 3.5;

    // Totals and taxes.
    const double vNF = nfe.Total.ICMSTot.vNF.toDouble();
    const double vTotTrib = nfe.Total.ICMSTot.vTotTrib.toDouble();
    Report::Band &b7 = RLNFe.addBand(BandType::Summary, 7);
    b7.line(QLineF(0, 0.3, W, 0.3));
    b7.label(QRectF(0, 0.6, W / 2, 3), QStringLiteral("Qtde Total de Itens"), times(7, true));
    b7.label(QRectF(W / 2, 0.6, W / 2, 3), QString::number(nfe.Det.Count()), times(7, true, Qt::AlignRight | Qt::AlignVCenter));
    b7.label(QRectF(0, 3.6, W / 2, 3), QStringLiteral("Valor Total"), times(7, true));
    b7.label(QRectF(W / 2, 3.6, W / 2, 3), dinheiro(vNF), times(7, true, Qt::AlignRight | Qt::AlignVCenter));
    Report::Band &b8 = RLNFe.addBand(BandType::Summary, 4);
    // Shows the tax share of the invoice total: taxes of 30 on a total of 200 give 15 percent. A
    // total of zero or less yields 0 and avoids the division.
    b8.label(QRectF(0, 0.5, W, 3),
             QStringLiteral("Valor aprox. dos tributos: ") + dinheiro(vTotTrib) + QLatin1Char('(')
                 + dinheiro(vNF > 0 ? vTotTrib / vNF * 100 : 0) + QStringLiteral("%)(Fonte: IBPT)"),
             times(6.5, false, Qt::AlignCenter));
    Report::Band &b9 = RLNFe.addBand(BandType::PageFooter, 1);
    b9.line(QLineF(0, 0.5, W, 0.5));
    // Uses the same count that drives the detail rows and the printed item total, so the three
    // agree.
    fpQuantItens = nfe.Det.Count();
}
