// The detailed invoice: a header with the company and the payer, the detail lines, the
// payer's receipt and the ficha at the foot of the page, and, for titles that ask for it, a
// back page that folds the sheet into a mailer.
#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "collection/printing/BoletoFCFortesFrParts.h"
#include "collection/printing/BoletoGeometry.h"
#include "collection/printing/BoletoFields.h"

using namespace BoletoFields;
using Report::Band;
using Report::BandType;

namespace {

using BoletoGeometry::kRight;
using BoletoGeometry::kWidth;
// For memos that hold several lines: the text starts in the upper left corner and any spare height
// stays below it.
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;

// A small empty square to tick, with its label.
void checkBox(Band &band, double x, double y, const QString &label)
{
    // The square's top left corner is at x, y. The label starts 1.5 mm to its right and half a
    // millimetre higher, so that its 4 mm height is centred on the 3 mm square.
    band.frame(QRectF(x, y, 3, 3));
    // An empty label leaves a bare square; buildVerso uses this for the last box of its second
    // column.
    if (!label.isEmpty())
        band.text(QRectF(x + 4.5, y - 0.5, 52, 4), label, arial(8));
}

} // namespace

// Adds the first of the invoice's bands to LayoutFaturaDetal. The header, detail, receipt and
// ficha heights add up to 34.1 + 97.4 + 53.7 + 101.6 = 286.8 mm, so making one taller takes from
// the space left on the page. The changing controls are kept in m_faturaCab for
// RLBandReciboPagDetalBeforePrint, which also needs the band made by buildVerso; all the build
// methods must have run before printing starts.
void TTucaBoletoFCFortesFr::buildFaturaCabecalho()
{
    Band &band = LayoutFaturaDetal.addBand(BandType::Detail, 34.1);
    RLBandReciboPagDetal = &band;
    band.beforePrint = [this](bool &print) { RLBandReciboPagDetalBeforePrint(print); };
    m_faturaCab = std::make_unique<FaturaCabecalho>();
    FaturaCabecalho &h = *m_faturaCab;
    h.logoEmpresa = &band.picture(QRectF(0, 0, 47, 11), false);
    h.cedente = &value(band, QRectF(50, 0, kWidth - 50, 4.5), arial(10, true));
    h.enderecoCedente = &value(band, QRectF(50, 4.8, kWidth - 50, 3.4), arial(8));
    h.cidadeCedente = &value(band, QRectF(50, 8.2, kWidth - 50, 3.4), arial(8));
    hline(band, 0, kWidth, 12.5);
    // The last two edges are the shared right-column constants, so the document number lines up
    // with the right column of the receipt and the ficha below. The row is 8 mm high, from 12.5 to
    // the rule at 20.5.
    const auto row = boxRow(band, {0, 38, 70, 120, kRight, kWidth}, 12.5, 8,
                            {QStringLiteral("Data do Documento"), QStringLiteral("Competência"),
                             QStringLiteral("Valor do Documento"), QStringLiteral("Vencimento"),
                             QStringLiteral("Número do Documento")},
                            arial(9, false, kCentred));
    h.dataDocumento = row[0];
    h.competencia = row[1];
    h.valorDocumento = row[2];
    // The row is created in regular type, and the amount, due date and document number are made
    // bold one by one.
    h.valorDocumento->style.bold = true;
    h.vencimento = row[3];
    h.vencimento->style.bold = true;
    h.numeroDocumento = row[4];
    h.numeroDocumento->style.bold = true;
    hline(band, 0, kWidth, 20.5);
    caption(band, 0, 20.5, kRight, QStringLiteral("Pagador"));
    h.pagador = &value(band, QRectF(1, 23, kRight - 2, 3.8), arial(9, true));
    h.enderecoPagador = &value(band, QRectF(1, 26.8, kRight - 2, 3.2), arial(8));
    h.cidadePagador = &value(band, QRectF(1, 30, kRight - 2, 3.2), arial(8));
    caption(band, kRight, 20.5, kWidth - kRight, QStringLiteral("Código de Baixa"));
    // Despite the caption, what goes in this control is the bank's "nosso número"; see the
    // header's handler.
    h.codigoBaixa = &value(band, QRectF(kRight + 1, 23.5, kWidth - kRight - 2, 4),
                           arial(9, false, kRightAligned));
    // The rule starts at 20.5 because the edges of the box row already divide the space above it.
    vline(band, kRight, 20.5, 33.6);
    hline(band, 0, kWidth, 33.6);
}

// The middle of the page: a title and one memo for the free text of the title. The memo pointer is
// the only thing the handler needs, so it is a member of its own and not part of a structure.
void TTucaBoletoFCFortesFr::buildFaturaDetalhamento()
{
    Band &band = LayoutFaturaDetal.addBand(BandType::Detail, 97.4);
    RLBandDetalhamento = &band;
    band.beforePrint = [this](bool &print) { RLBandDetalhamentoBeforePrint(print); };
    band.text(QRectF(0, 0.8, 100, 4), QStringLiteral("Detalhamento do Boleto:"), arial(8, true));
    // A fixed-pitch font keeps columns lined up when the text is aligned with spaces. The height
    // is fixed at 92 mm and nothing here adapts it to the text: at 7 points, about 2.5 mm a line,
    // that is room for some 37 lines at most.
    m_detalhamento = &band.memo(QRectF(1, 5, 192, 92), courier(7));
}

// The payer's receipt has two halves with different row heights: text rows on the left, and a
// column of six equal boxes on the right. The controls go to m_faturaRecibo, and
// RLBand6BeforePrint fills them directly, without preencherFicha, because this part has no
// barcode, typed line or instructions.
void TTucaBoletoFCFortesFr::buildFaturaRecibo()
{
    Band &band = LayoutFaturaDetal.addBand(BandType::Detail, 53.7);
    RLBand6 = &band;
    // The receipt is tied to the foot of the page together with the ficha, so free space on the
    // sheet falls above it and not between the two.
    band.alignToBottom = true;
    band.beforePrint = [this](bool &print) { RLBand6BeforePrint(print); };
    m_faturaRecibo = std::make_unique<FaturaRecibo>();
    FaturaRecibo &r = *m_faturaRecibo;
    const double rw = kWidth - kRight;
    r.logo = &band.picture(QRectF(0, 0, 47, 10));
    vline(band, 48, 2, 10, kThickLine);
    r.codigoBanco = &value(band, QRectF(48, 1.5, 26, 8.5), arial(22, true, kCentred));
    vline(band, 74, 2, 10, kThickLine);
    band.text(QRectF(100, 2, kWidth - 100, 8), QStringLiteral("Recibo do Pagador"),
              arial(11, false, Qt::AlignRight | Qt::AlignBottom));
    hline(band, 0, kWidth, 10, kThickLine);
    // Left part.
    caption(band, 0, 10, 22, QStringLiteral("Local de Pagamento"));
    // The text starts beside its caption, at 22 mm, and not below it, which lets the row be only 6
    // mm high.
    r.localPagamento = &band.memo(QRectF(22, 10.3, kRight - 23, 5.5), arial(7, false, kTopLeft));
    // The rules of the left half stop at kRight. The boxes on the right are 6.5 mm high and would
    // be crossed by rules at 16, 25, 34 and 41 mm.
    hline(band, 0, kRight, 16);
    caption(band, 0, 16, kRight, QStringLiteral("Beneficiário"));
    r.cedente = &value(band, QRectF(1, 18.4, kRight - 2, 3.3), arial(8));
    // The size of 9 points is provisional; the handler chooses between 8 and 9 for each title.
    r.enderecoCedente = &value(band, QRectF(1, 21.6, kRight - 2, 3.3), arial(9));
    hline(band, 0, kRight, 25);
    caption(band, 0, 25, kRight, QStringLiteral("Pagador"));
    r.pagador = &value(band, QRectF(1, 27.4, kRight - 2, 3.3), arial(8));
    r.enderecoPagador = &value(band, QRectF(1, 30.6, kRight - 2, 3.3), arial(8));
    hline(band, 0, kRight, 34);
    // The carteira and the agency code share this row with the dates because the right column has
    // no box for them. The result is indexed in the order of the captions.
    const auto row = boxRow(band, {0, 30, 62, 82, 102, kRight}, 34, 7,
                            {QStringLiteral("Data do Documento"),
                             QStringLiteral("Número do Documento"),
                             QStringLiteral("Espécie Doc."), QStringLiteral("Carteira"),
                             QStringLiteral("Agencia / Codigo Beneficiário")},
                            arial(7, true, kCentred));
    r.dataDocumento = row[0];
    r.numeroDocumento = row[1];
    r.especieDoc = row[2];
    r.carteira = row[3];
    r.agenciaCodigo = row[4];
    hline(band, 0, kRight, 41);
    // The area from here to the rule at 49 mm is left empty under its caption.
    caption(band, 0, 41, kRight, QStringLiteral("Autenticação Mecânica"));
    // Right column.
    boxColumn(band, kRight, 10, rw, 6.5,
              {QStringLiteral("Vencimento"),
               QStringLiteral("Nosso Número"),
               QStringLiteral("Valor do Documento"),
               QStringLiteral("( - ) Desconto / Abatimento"),
               QStringLiteral("( + ) Mora / Multa / Juros"),
               QStringLiteral("( = ) Valor Cobrado")});
    // Each value sits 2.4 mm below the top of its box. The boxes start at 10, 16.5 and 23, which
    // gives 12.4, 18.9 and 25.4. The other three boxes get no value control and print empty. Six
    // boxes of 6.5 mm end at 49, level with the closing rule.
    r.vencimento = &value(band, QRectF(kRight + 1, 12.4, rw - 2, 3.8), arial(8, true, kRightAligned));
    r.nossoNumero = &value(band, QRectF(kRight + 1, 18.9, rw - 2, 3.8), arial(8, false, kRightAligned));
    r.valorDocumento = &value(band, QRectF(kRight + 1, 25.4, rw - 2, 3.8), arial(8, true, kRightAligned));
    vline(band, kRight, 10, 49);
    hline(band, 0, kWidth, 49);
    // This separates the receipt from the ficha, which is the next band; the remaining 1.7 mm of
    // the band keeps the two apart.
    cutLine(band, 52, kWidth);
}

// The ficha proper, with the barcode. It uses a plain FichaCompensacao, so unlike the other
// invoice bands nearly all its text arrives through preencherFicha. The method keeps the pointers
// in m_faturaFicha, which RLBand8BeforePrint dereferences unchecked.
void TTucaBoletoFCFortesFr::buildFaturaFicha()
{
    Band &band = LayoutFaturaDetal.addBand(BandType::Detail, 101.6);
    RLBand8 = &band;
    // This band is also tied to the foot, so the ficha keeps its place on the page when the text
    // above is short.
    band.alignToBottom = true;
    band.beforePrint = [this](bool &print) { RLBand8BeforePrint(print); };
    m_faturaFicha = std::make_unique<FichaCompensacao>();
    FichaCompensacao &f = *m_faturaFicha;
    const double rw = kWidth - kRight;
    f.logo = &band.picture(QRectF(0, 0, 47, 11));
    vline(band, 48, 3, 11, kThickLine);
    f.codigoBanco = &value(band, QRectF(48, 2.5, 26, 8.5), arial(22, true, kCentred));
    vline(band, 74, 3, 11, kThickLine);
    f.linhaDigitavel = &value(band, QRectF(75, 3, kWidth - 75, 8),
                              arial(11, false, Qt::AlignRight | Qt::AlignBottom));
    hline(band, 0, kWidth, 11, kThickLine);
    caption(band, 0, 11, kRight, QStringLiteral("Local de Pagamento"));
    f.localPagamento = &band.memo(QRectF(1, 13.5, kRight - 2, 4.3), arial(7));
    caption(band, kRight, 11, rw, QStringLiteral("Vencimento"));
    f.vencimento = &value(band, QRectF(kRight + 1, 13.6, rw - 2, 4), arial(9, true, kRightAligned));
    hline(band, 0, kWidth, 18);
    caption(band, 0, 18, kRight, QStringLiteral("Beneficiário"));
    f.cedente = &value(band, QRectF(1, 20.4, kRight - 2, 3.4), arial(9));
    // The size is fixed at 8 points here: the handler of this band does not adjust it to the
    // address, as the receipt's does.
    f.enderecoCedente = &value(band, QRectF(1, 23.6, kRight - 2, 3.2), arial(8));
    caption(band, kRight, 18, rw, QStringLiteral("Agência / Código Cedente"));
    f.agenciaCodigo = &value(band, QRectF(kRight + 1, 21, rw - 2, 4.5), arial(9, false, kRightAligned));
    hline(band, 0, kWidth, 27);
    // Both box rows are 7 mm high, from 27 to 34 and from 34 to 41. The edges differ between the
    // rows, but both end at kRight, where the column with the number and the amount begins.
    const auto row4 = boxRow(band, {0, 32, 75, 97, 115, kRight}, 27, 7,
                             {QStringLiteral("Data do Documento"),
                              QStringLiteral("Número do Documento"), QStringLiteral("Espécie Doc."),
                              QStringLiteral("Aceite"), QStringLiteral("Data do Processamento")},
                             arial(9, false, kCentred));
    f.dataDocumento = row4[0];
    f.numeroDocumento = row4[1];
    f.especieDoc = row4[2];
    f.aceite = row4[3];
    f.dataProcessamento = row4[4];
    caption(band, kRight, 27, rw, QStringLiteral("Nosso Número"));
    f.nossoNumero = &value(band, QRectF(kRight + 1, 29.6, rw - 2, 4), arial(9, false, kRightAligned));
    hline(band, 0, kWidth, 34);
    const auto row5 = boxRow(band, {0, 32, 55, 75, 110, kRight}, 34, 7,
                             {QStringLiteral("Uso do Banco"), QStringLiteral("Carteira"),
                              QStringLiteral("Espécie"), QStringLiteral("Quantidade"),
                              QStringLiteral("Valor")},
                             arial(9, false, kCentred));
    f.usoBanco = row5[0];
    // The box for the bank's use must print empty. Hiding the value does that whatever text it is
    // given, and still leaves a valid control behind the pointer.
    f.usoBanco->visible = false;
    f.carteira = row5[1];
    f.especie = row5[2];
    caption(band, kRight, 34, rw, QStringLiteral("( = ) Valor do Documento"));
    f.valorDocumento = &value(band, QRectF(kRight + 1, 36.6, rw - 2, 4), arial(9, true, kRightAligned));
    hline(band, 0, kWidth, 41);
    caption(band, 0, 41, kRight,
            QStringLiteral("Instruções - Texto de responsabilidade do cedente."));
    f.instrucoes = &band.memo(QRectF(1, 43.8, kRight - 2, 22.8), courier(8));
    // Four boxes of 6.5 mm take the 26 mm from 41 to the rule at 67, the same height as the
    // instructions on the left. A fifth box would need a smaller step.
    boxColumn(band, kRight, 41, rw, 6.5,
              {QStringLiteral("( - ) Desconto / Abatimento"),
               QStringLiteral("( + ) Mora / Multa"),
               QStringLiteral("( + ) Outros Acrescimos"),
               QStringLiteral("( = ) Valor Cobrado")});
    hline(band, 0, kWidth, 67);
    caption(band, 0, 67, kRight, QStringLiteral("Pagador"));
    f.pagador = &value(band, QRectF(1, 69.4, kRight - 2, 3.4), arial(9));
    f.enderecoPagador = &value(band, QRectF(1, 72.8, kRight - 2, 3.4), arial(8));
    f.cidadePagador = &value(band, QRectF(1, 76.2, kRight - 2, 3.4), arial(8));
    caption(band, kRight, 67, rw, QStringLiteral("CPF / CNPJ"));
    f.cpfCnpj = &value(band, QRectF(kRight + 1, 69.6, rw - 2, 3.6), arial(9));
    // The rule covers the right column alone, splitting it into the document number and the
    // write-off code while the payer's three lines run on at the left.
    hline(band, kRight, kWidth, 73.5);
    caption(band, kRight, 73.5, rw, QStringLiteral("Código de Baixa"));
    hline(band, 0, kWidth, 80);
    band.text(QRectF(1, 80.4, 20, 3.6), QStringLiteral("Sacador/Avalista:"), arial(6));
    f.avalista = &value(band, QRectF(20, 80.4, kRight - 21, 3.6), arial(8));
    hline(band, 0, kWidth, 84.5);
    vline(band, kRight, 11, 80);
    // The bars end at x 103 and y 99.5. The text on the right starts at 105 to stay off them, and
    // the band has about 2 mm left below.
    f.codigoBarras = &band.barcodeBox(QRectF(0, 86.5, 103, 13), Barcode::Kind::Interleaved2of5, 1);
    band.text(QRectF(105, 84.8, kWidth - 105, 3.5),
              QStringLiteral("Autenticação - Ficha de Compensação"), arial(7, true, kRightAligned));
}

// Builds the back page as one tall band in the same layout. It has no handler of its own: the
// header's handler shows or hides it for each title and calls Verso to fill it through m_verso.
// Apart from those controls, everything on the page is fixed.
void TTucaBoletoFCFortesFr::buildVerso()
{
    Band &band = LayoutFaturaDetal.addBand(BandType::Detail, 277.5);
    rlVerso = &band;
    m_verso = std::make_unique<VersoControles>();
    VersoControles &v = *m_verso;
    // The sheet folds in three (at a third and two thirds of its height).
    band.line(QLineF(0, 94, kWidth, 94), 0.25, Qt::DotLine);
    // With the fold above at 94 mm, this one gives panels of 94, 99 and 84.5 mm within the band.
    // The frames keep several millimetres away from both folds.
    band.line(QLineF(0, 193, kWidth, 193), 0.25, Qt::DotLine);
    // Top panel.
    band.frame(QRectF(5, 8, 193, 78));
    v.logoTopo = &band.picture(QRectF(8, 11, 43, 11), false);
    v.fantasiaTopo = &value(band, QRectF(55, 11, 140, 11), arial(12));
    // Middle panel: the addressee.
    band.frame(QRectF(5, 101, 193, 86));
    v.logoMeio = &band.picture(QRectF(8, 104, 43, 11), false);
    v.fantasiaMeio = &value(band, QRectF(55, 104, 140, 11), arial(12));
    // The addressee's frame is inset inside the panel, and the memo is inset again by about 3 mm
    // so that its text does not touch the lines.
    band.frame(QRectF(40, 128, 150, 40));
    v.destinatario = &band.memo(QRectF(43, 131, 145, 35), arial(10, false, kTopLeft));
    // Bottom panel: the sender and the post office's boxes.
    band.text(QRectF(5, 196, 193, 5), QStringLiteral("Remetente"), arial(12, false, kCentred));
    band.frame(QRectF(5, 201.5, 193, 26));
    v.remetente = &band.memo(QRectF(8, 202.5, 187, 24), arial(10, false, kTopLeft));
    band.text(QRectF(5, 229, 193, 5), QStringLiteral("Para uso dos Correios"),
              arial(12, false, kCentred));
    band.frame(QRectF(5, 234.5, 193, 41));
    // The two lists are read with the same index, one entry of each per row, so they must have the
    // same length as the loop's count.
    const QString first[] = {QStringLiteral("Mudou-se"), QStringLiteral("Endereço insuficiente"),
                             QStringLiteral("Não existe o nº indicado"),
                             QStringLiteral("Desconhecido"), QStringLiteral("Recusado")};
    // The empty last entry fills up the fifth row: it draws a square without a label.
    const QString second[] = {QStringLiteral("Não procurado"), QStringLiteral("Ausente"),
                              QStringLiteral("Falecido"),
                              QStringLiteral("Inf. escrita pelo porteiro / síndico"), QString()};
    // Rows are 7.3 mm apart: the first starts at 238 and the fifth at 267.2, so its square ends at
    // 270.2, inside the frame that closes at 275.5. A sixth row would start at 274.5 and cross it.
    for (int i = 0; i < 5; ++i) {
        checkBox(band, 9, 238 + i * 7.3, first[i]);
        // The second column starts at 68 because a label of the first may reach 9 + 4.5 + 52 =
        // 65.5 mm. By the same sum its own labels end at 124.5, before the frame at 130.
        checkBox(band, 68, 238 + i * 7.3, second[i]);
    }
    // This frame shares its top and right edges with the large one, so it closes off the upper
    // right corner; the signature space lies below it.
    band.frame(QRectF(130, 234.5, 68, 22));
    band.text(QRectF(132, 235.5, 64, 4), QStringLiteral("Reintegrado ao Serviço Postal em:"),
              arial(8));
    band.text(QRectF(132, 241, 64, 13), QStringLiteral("/     /"), arial(16, true, kCentred));
    band.text(QRectF(132, 257.5, 64, 4), QStringLiteral("Responsável / Visto"), arial(8));
}

// Fills the header and also decides on the back page, so it must run before that band is reached.
// The title, payee and bank are dereferenced without a check, and the print flag is not touched.
void TTucaBoletoFCFortesFr::RLBandReciboPagDetalBeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    const TTucaCedente &c = *b.Cedente();
    FaturaCabecalho &h = *m_faturaCab;
    // The company logo is loaded through the title, not through the bank. Clearing the image first
    // keeps an earlier title's logo from staying if nothing is loaded.
    h.logoEmpresa->Image = QImage();
    t.CarregaLogoEmp(h.logoEmpresa->Image);
    h.cedente->Caption = payeeIdentification(c);
    h.enderecoCedente->Caption = join({c.Logradouro, QStringLiteral(" "), c.NumeroRes, c.Complemento});
    h.cidadeCedente->Caption = join({QStringLiteral("CEP: "), c.CEP, QStringLiteral(", "), c.Bairro,
                                     QStringLiteral(", "), c.Cidade, QStringLiteral(" - "), c.UF});
    h.dataDocumento->Caption = date(t.DataDocumento());
    h.competencia->Caption = t.Competencia();
    // The currency sign is part of the format string, so the caption needs no separate text for
    // it. The receipt and the ficha use the same grouping without the sign.
    h.valorDocumento->Caption = money(t.ValorDocumento(), QStringLiteral("R$ ###,###,##0.00"));
    h.vencimento->Caption = date(t.Vencimento());
    h.numeroDocumento->Caption = t.NumeroDocumento();
    const TTucaSacado &s = t.Sacado();
    h.pagador->Caption = s.NomeSacado;
    h.enderecoPagador->Caption = join({s.Logradouro, QStringLiteral(" "), s.Numero, s.Complemento});
    h.cidadePagador->Caption = join({QStringLiteral("CEP: "), s.CEP, QStringLiteral(", "), s.Bairro,
                                     QStringLiteral(", "), s.Cidade, QStringLiteral(" - "), s.UF});
    h.codigoBaixa->Caption = b.Banco()->MontarCampoNossoNumero(t);
    // The back page prints for the titles that ask for it.
    rlVerso->visible = t.Verso;
    // The visibility above is assigned in both cases because the band is reused: if it were only
    // switched on, a title without a back page would print the previous one's. The controls are
    // filled only when the page is shown, so otherwise they keep old text that does not print.
    if (t.Verso)
        Verso();
}

void TTucaBoletoFCFortesFr::RLBandDetalhamentoBeforePrint(bool &)
{
    // The next line appends to the memo, so the lines of the previous title have to go first.
    m_detalhamento->Lines.clear();
    m_detalhamento->Lines << Titulo()->Detalhamento();
}

// Fills the receipt from the same title as the ficha below it. Nothing is copied between the two
// bands, so a change to how a shared value is shown has to be made in both handlers.
void TTucaBoletoFCFortesFr::RLBand6BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    const TTucaCedente &c = *b.Cedente();
    TTucaBanco &banco = *b.Banco();
    FaturaRecibo &r = *m_faturaRecibo;
    mostrarBanco(*r.logo, *r.codigoBanco);
    r.localPagamento->Lines = lines(t.LocalPagamento);
    r.cedente->Caption = payeeIdentification(c);
    // The address is held in a variable because it is needed twice, as the caption and to measure
    // its length.
    const QString endereco = join({c.Logradouro, QStringLiteral(" "), c.NumeroRes,
                                   QStringLiteral(" "), c.Complemento, QStringLiteral("  "),
                                   QStringLiteral("CEP: "), c.CEP, QStringLiteral(",  "), c.Bairro,
                                   QStringLiteral(", "), c.Cidade, QStringLiteral(" "), c.UF});
    r.enderecoCedente->Caption = endereco;
    // At 73 characters the address prints in 9 points, at 74 in 8. The size is written each time,
    // as the control is reused and would otherwise keep the 8 points of an earlier long address.
    r.enderecoCedente->style.pointSize = endereco.size() > 73 ? 8 : 9;
    const TTucaSacado &s = t.Sacado();
    // A company gets the label "CNPJ: "; any other kind of person, not just an individual, gets
    // "CPF: ".
    r.pagador->Caption = join({s.NomeSacado, QStringLiteral("  "),
                               s.Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("CNPJ: ")
                                                                  : QStringLiteral("CPF: "),
                               s.CNPJCPF});
    // The receipt has a single line for the payer's address, so street, postcode, district and
    // city are joined here, where the ficha spreads them over two lines.
    r.enderecoPagador->Caption = join({s.Logradouro, QStringLiteral(" "), s.Numero, s.Complemento,
                                       QStringLiteral("  CEP: "), s.CEP, QStringLiteral(", "),
                                       s.Bairro, QStringLiteral(", "), s.Cidade,
                                       QStringLiteral(" "), s.UF});
    r.dataDocumento->Caption = date(t.DataDocumento());
    r.numeroDocumento->Caption = t.NumeroDocumento();
    r.especieDoc->Caption = t.EspecieDoc;
    r.carteira->Caption = t.Carteira();
    r.agenciaCodigo->Caption = banco.MontarCampoCodigoCedente(t);
    r.vencimento->Caption = date(t.Vencimento());
    r.nossoNumero->Caption = banco.MontarCampoNossoNumero(t);
    // The amount goes through moneyIfPositive, as in the ficha of the same page, while the header
    // formats it with money; the header can therefore differ from these two for an amount that is
    // not positive.
    r.valorDocumento->Caption = moneyIfPositive(t.ValorDocumento(), QStringLiteral("###,###,##0.00"));
}

// Prepares the texts that are particular to this layout and leaves the rest of the ficha to
// preencherFicha. The bank is not used directly, because the carteira is taken as stored on the
// title.
void TTucaBoletoFCFortesFr::RLBand8BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    const TTucaCedente &c = *boleto().Cedente();
    const TTucaSacado &s = t.Sacado();
    // The guarantor is passed as a bare name, so an absent one needs no special case. The payer's
    // district goes on the city line here, not on the street line as in the booklet. The members
    // must stay in their declared order, as C++ requires of designated initialisers.
    preencherFicha(
        *m_faturaFicha, t,
        {.dataProcessamento = processingDate(t),
         .carteira = t.Carteira(),
         .valorDocumento = moneyIfPositive(t.ValorDocumento(), QStringLiteral("###,###,##0.00")),
         .enderecoPagador = join({s.Logradouro, QStringLiteral(" "), s.Numero, s.Complemento}),
         .avalista = s.SacadoAvalista().NomeAvalista,
         .enderecoCedente = join({c.Logradouro, QStringLiteral(" "), c.NumeroRes,
                                  QStringLiteral(" "), c.Complemento, QStringLiteral(" "),
                                  QStringLiteral("CEP: "), c.CEP, QStringLiteral(", "), c.Bairro,
                                  QStringLiteral(", "), c.Cidade, QStringLiteral(" "), c.UF}),
         .cidadePagador = join({QStringLiteral("CEP: "), s.CEP, QStringLiteral(", "), s.Bairro,
                                QStringLiteral(", "), s.Cidade, QStringLiteral(" "), s.UF})});
}

// Fills the back page; called from the header's handler for titles with the Verso flag set. It
// reads the current title again through Titulo(), so it has to be called while that title is still
// the current one.
void TTucaBoletoFCFortesFr::Verso()
{
    const TTucaTitulo &t = *Titulo();
    const TTucaCedente &c = *boleto().Cedente();
    VersoControles &v = *m_verso;
    v.logoTopo->Image = QImage();
    t.CarregaLogoEmp(v.logoTopo->Image);
    // The logo is loaded once and assigned to the second panel. QImage shares its data between
    // copies, so this costs no second copy of the pixels.
    v.logoMeio->Image = v.logoTopo->Image;
    v.fantasiaTopo->Caption = c.FantasiaCedente;
    v.fantasiaMeio->Caption = c.FantasiaCedente;
    const TTucaSacado &s = t.Sacado();
    // The list replaces the previous addressee and always has five entries: name, street,
    // district, city with state, and postcode. An empty field keeps its entry, so the later ones
    // do not move up.
    v.destinatario->Lines = {s.NomeSacado,
                             join({s.Logradouro, QStringLiteral("  "), s.Numero,
                                   QStringLiteral("  "), s.Complemento}),
                             s.Bairro, join({s.Cidade, QStringLiteral(" "), s.UF}), s.CEP};
    // The sender has the same five-entry form, with the trade name and telephone together in the
    // first. Five lines of 10 points need at least about 18 mm of the memo's 24, so there is
    // little room for more.
    v.remetente->Lines = {join({c.FantasiaCedente, QStringLiteral("  "), c.Telefone}),
                          join({c.Logradouro, QStringLiteral(" "), c.NumeroRes,
                                QStringLiteral(" "), c.Complemento}),
                          c.Bairro, join({c.Cidade, QStringLiteral(" "), c.UF}), c.CEP};
}
