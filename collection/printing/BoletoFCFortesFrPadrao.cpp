// The standard boleto: delivery receipts (two variants), the payer's receipt and the ficha
// de compensação, 203 mm wide on A4 with margins 4, 5, 3 and 5 mm.
#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "collection/printing/BoletoFCFortesFrParts.h"
#include "collection/printing/BoletoGeometry.h"
#include "collection/printing/BoletoFields.h"
#include "platform/Format.h"


using namespace BoletoFields;
using Report::Band;
using Report::BandType;

namespace {

using BoletoGeometry::kRight;
using BoletoGeometry::kWidth;

// Logo, bank code between two rules, and the line below them.
void header(Band &band, Report::Picture *&logo, Report::Label *&code, double codeWidth,
            double logoHeight, double codePoints)
{
    // Logo and code are references to the caller's pointers, so this call fills fields such as
    // e.logo and e.codigoBanco directly. It has to run before a BeforePrint handler uses them.
    logo = &band.picture(QRectF(0, 0, 47, logoHeight));
    vline(band, 48, 3, 11, kThickLine);
    code = &value(band, QRectF(48, 2.5, codeWidth, 8.5), arial(codePoints, true, kCentred));
    // The second rule follows the width of the code box. With codeWidth 27 it stands at 75 mm,
    // with the ficha's 21 at 69 mm.
    vline(band, 48 + codeWidth, 3, 11, kThickLine);
    hline(band, 0, kWidth, 11, kThickLine);
}

// Rows and columns of the receipt and the ficha, from the place of payment to the guarantor.
// The captions that differ between the two are given.
struct GridCaptions
{
    // Callers fill this struct by position, not by name, so reordering the fields would swap
    // captions without a compile error.
    QString numeroDocumento;
    QString especieDoc;
    // Goes over the currency box of row d: "Especie" on the receipt, "Espécie Moeda" on the ficha.
    QString especie;
};

// Down to y = 43 the rows are fixed. Below that, the three End values are the y positions in mm of
// the rules closing the instructions, payer and guarantor rows, so they must increase. The
// pointers stored in c are what the BeforePrint handlers and copy() write through later.
void grid(Band &band, CamposBoleto &c, const GridCaptions &captions, double instrucoesEnd,
          double pagadorEnd, double avalistaEnd, double cedentePoints, bool receipt)
{
    // The right column takes what is left of the width beyond kRight. Its values are inset by 1 mm
    // on both sides, hence rw - 2.
    const double rw = kWidth - kRight;
    // a: place of payment | due date
    caption(band, 0, 11, kRight, QStringLiteral("Local de Pagamento"));
    // A memo is used because this text is written as Lines. It ends at 13.6 + 5.2 = 18.8 mm, just
    // above the rule at 19.
    c.localPagamento = &band.memo(QRectF(1, 13.6, kRight - 2, 5.2), arial(7));
    caption(band, kRight, 11, rw, QStringLiteral("Vencimento"));
    c.vencimento = &value(band, QRectF(kRight + 1, 13.8, rw - 2, 5), arial(9, true, kRightAligned));
    hline(band, 0, kWidth, 19);
    // b: payee | agency and payee code
    caption(band, 0, 19, kRight, QStringLiteral("Beneficiário"));
    c.cedente = &value(band, QRectF(1, 21.5, kRight - 2, 3.3), arial(cedentePoints));
    // The address starts at 24.8 mm, exactly where the name's box ends (21.5 + 3.3), and ends at
    // 28.8, just above the rule at 29. Making either one taller makes them overlap or cross the
    // rule.
    c.enderecoCedente = &band.memo(QRectF(1, 24.8, kRight - 2, 4), arial(7));
    caption(band, kRight, 19, rw, QStringLiteral("Agência / Código Beneficiário"));
    c.agenciaCodigo = &value(band, QRectF(kRight + 1, 22, rw - 2, 5.5), arial(9, false, kRightAligned));
    hline(band, 0, kWidth, 29);
    // c: document | nosso número
    const double cx[] = {0, 32, 75, 97, 115, kRight};
    // Captions and cValues run in parallel with the columns of cx: entry i belongs to the column
    // from cx[i] to cx[i + 1]. cx therefore holds one more edge than there are columns, and its
    // last edge, kRight, closes the fifth.
    const QString cCaptions[] = {QStringLiteral("Data do Documento"), captions.numeroDocumento,
                                 captions.especieDoc, QStringLiteral("Aceite"),
                                 QStringLiteral("Data do Processamento")};
    Report::Label **cValues[] = {&c.dataDocumento, &c.numeroDocumento, &c.especieDoc, &c.aceite,
                                 &c.dataProcessamento};
    // For i = 1 the caption starts at 32 mm and is 43 wide, while the value starts at 32.5 and is
    // 42 wide, which keeps the centred text half a millimetre off both rules.
    for (int i = 0; i < 5; ++i) {
        caption(band, cx[i], 29, cx[i + 1] - cx[i], cCaptions[i]);
        *cValues[i] = &value(band, QRectF(cx[i] + 0.5, 31.6, cx[i + 1] - cx[i] - 1, 4.2),
                             arial(9, false, kCentred));
        // The first column starts at the band's left edge, where no rule is drawn. The rule at
        // kRight comes at the end of the function.
        if (i > 0)
            vline(band, cx[i], 29, 36);
    }
    caption(band, kRight, 29, rw, QStringLiteral("Nosso Número"));
    c.nossoNumero = &value(band, QRectF(kRight + 1, 31.6, rw - 2, 4.2), arial(9, false, kRightAligned));
    hline(band, 0, kWidth, 36);
    // d: bank use, carteira, currency | document value
    const double dx[] = {0, 32, 55, 75, 110, kRight};
    const QString dCaptions[] = {QStringLiteral("Uso do Banco"), QStringLiteral("Carteira"),
                                 captions.especie, QStringLiteral("Quantidade"),
                                 QStringLiteral("Valor")};
    // This loop draws captions and rules only. Quantidade and Valor get no value label and stay
    // blank in print.
    for (int i = 0; i < 5; ++i) {
        caption(band, dx[i], 36, dx[i + 1] - dx[i], dCaptions[i]);
        if (i > 0)
            vline(band, dx[i], 36, 43);
    }
    // These positions repeat the edges of dx by hand with the same half millimetre inset, for
    // instance 32.5 and 22 for the column from 32 to 55. A change to dx has to be made here as
    // well.
    c.usoBanco = &value(band, QRectF(0.5, 38.6, 31, 4.2), arial(9, false, kCentred));
    // The label exists but is hidden, so copy() can still read and write its caption without a
    // null check.
    c.usoBanco->visible = false;
    c.carteira = &value(band, QRectF(32.5, 38.6, 22, 4.2), arial(9, false, kCentred));
    c.especie = &value(band, QRectF(55.5, 38.6, 19, 4.2), arial(9, false, kCentred));
    caption(band, kRight, 36, rw, QStringLiteral("( = ) Valor do Documento"));
    c.valorDocumento = &value(band, QRectF(kRight + 1, 38.6, rw - 2, 4.2),
                              arial(9, true, kRightAligned));
    hline(band, 0, kWidth, 43);
    // e: instructions | five empty value boxes
    caption(band, 0, 43, kRight,
            QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"));
    // The memo starts 3 mm below the row's top and stops 0.5 mm above its closing rule: for the
    // receipt 46 + (71 - 46.5) = 70.5.
    c.instrucoes = &band.memo(QRectF(1, 46, kRight - 2, instrucoesEnd - 46.5), courier(8));
    // Five boxes share the height evenly: (71 - 43) / 5 = 5.6 mm on the receipt and (75 - 43) / 5
    // = 6.4 mm on the ficha. The last one ends on the rule drawn next.
    boxColumn(band, kRight, 43, rw, (instrucoesEnd - 43) / 5,
              {QStringLiteral("( - ) Desconto / Abatimento"),
               QStringLiteral("( - ) Outras Deducoes"),
               QStringLiteral("( + ) Mora / Multa / Juros"),
               QStringLiteral("( + ) Outros Acrescimos"),
               QStringLiteral("( = ) Valor Cobrado")});
    hline(band, 0, kWidth, instrucoesEnd);
    // f: payer | its document
    const double f = instrucoesEnd;
    // The receipt puts the caption on the same line as the name to save height, as its row is 11
    // mm (71 to 82). The ficha has 13 mm (75 to 88) and places a small caption above the name. The
    // address then ends 8.2 mm below the row's top on the receipt and 11.5 mm below it on the
    // ficha.
    if (receipt) {
        band.text(QRectF(1, f + 0.6, 14, 3.6), QStringLiteral("Pagador:"), arial(8));
        c.pagador = &value(band, QRectF(15, f + 0.6, kRight - 16, 3.6), arial(8));
        c.enderecoPagador = &value(band, QRectF(15, f + 4.6, kRight - 16, 3.6), arial(8));
    } else {
        caption(band, 0, f, kRight, QStringLiteral("Pagador"));
        c.pagador = &value(band, QRectF(1, f + 3, kRight - 2, 4), arial(9));
        c.enderecoPagador = &value(band, QRectF(1, f + 7.5, kRight - 2, 4), arial(8));
    }
    caption(band, kRight, f, rw, QStringLiteral("CPF / CNPJ"));
    c.cpfCnpj = &value(band, QRectF(kRight + 1, f + 3, rw - 2, 4.2), arial(9));
    hline(band, 0, kWidth, pagadorEnd);
    // g: guarantor | write-off code
    const double g = pagadorEnd;
    const Report::TextStyle sacador = receipt ? arial(8) : arial(7);
    band.text(QRectF(1, g + 0.6, 14, 3.6), QStringLiteral("Sacador/"), sacador);
    band.text(QRectF(1, g + 4.2, 14, 3.6), QStringLiteral("Avalista:"), sacador);
    // The two lines end 8.2 mm below pagadorEnd, so the guarantor row needs a little more than
    // that. Both callers give it 9 mm.
    c.avalista = &value(band, QRectF(15, g + 0.6, kRight - 16, 3.6), arial(8));
    c.enderecoAvalista = &value(band, QRectF(15, g + 4.6, kRight - 16, 3.6), arial(8));
    caption(band, kRight, g, rw, QStringLiteral("Código de Baixa"));
    hline(band, 0, kWidth, avalistaEnd);
    // One rule separates the right column from the due date down to the guarantor. It is drawn
    // here because the rows above leave out their own rule at kRight.
    vline(band, kRight, 11, avalistaEnd);
}

// What the receipt has just printed goes into the ficha's box of the same meaning.
void copy(const CamposBoleto &from, CamposBoleto &to)
{
    // Both sides must already have been through header() and grid(), since the pointers are used
    // unchecked. Labels carry their text in Caption and memos in Lines. Only text is copied, not
    // visibility or style, and the logo, barcode and digit line are left to the caller. A field
    // added to grid() also needs a line here, or the ficha will not show what the receipt shows.
    to.codigoBanco->Caption = from.codigoBanco->Caption;
    to.localPagamento->Lines = from.localPagamento->Lines;
    to.vencimento->Caption = from.vencimento->Caption;
    to.cedente->Caption = from.cedente->Caption;
    to.enderecoCedente->Lines = from.enderecoCedente->Lines;
    to.agenciaCodigo->Caption = from.agenciaCodigo->Caption;
    to.dataDocumento->Caption = from.dataDocumento->Caption;
    to.numeroDocumento->Caption = from.numeroDocumento->Caption;
    to.especie->Caption = from.especie->Caption;
    to.aceite->Caption = from.aceite->Caption;
    to.dataProcessamento->Caption = from.dataProcessamento->Caption;
    to.nossoNumero->Caption = from.nossoNumero->Caption;
    to.usoBanco->Caption = from.usoBanco->Caption;
    to.carteira->Caption = from.carteira->Caption;
    to.especieDoc->Caption = from.especieDoc->Caption;
    to.valorDocumento->Caption = from.valorDocumento->Caption;
    to.pagador->Caption = from.pagador->Caption;
    to.enderecoPagador->Caption = from.enderecoPagador->Caption;
    to.cpfCnpj->Caption = from.cpfCnpj->Caption;
    to.avalista->Caption = from.avalista->Caption;
    to.enderecoAvalista->Caption = from.enderecoAvalista->Caption;
    to.instrucoes->Lines = from.instrucoes->Lines;
}

// The payer's or the guarantor's street to CEP.
template <typename Pessoa>
QString fullAddress(const Pessoa &p)
{
    // A template serves both the payer and the guarantor because their two types use the same
    // field names. The payee names its number NumeroRes and is put together separately.
    return join({p.Logradouro, QStringLiteral(" "), p.Numero, QStringLiteral(" "), p.Complemento,
                 QStringLiteral(" - "), p.Bairro, QStringLiteral(", "), p.Cidade,
                 QStringLiteral(" / "), p.UF, QStringLiteral(" - "), p.CEP});
}

} // namespace

void TTucaBoletoFCFortesFr::buildComprovanteEntrega2()
{
    // The band ends 0.7 mm below the cut line at 53 mm, so a taller layout needs both numbers
    // changed.
    Band &band = LayoutBoleto.addBand(BandType::Detail, 53.7);
    rlbndComprovanteEntrega2 = &band;
    // The lambda captures this, so the form has to outlive the band's use in printing.
    band.beforePrint = [this](bool &print) { rlbndComprovanteEntrega2BeforePrint(print); };
    // The struct holds pointers to the band's items for the print handler. It has to be created
    // before header() and the rest fill it, and this function has to run before the band prints.
    m_entrega2 = std::make_unique<Entrega2>();
    Entrega2 &e = *m_entrega2;
    header(band, e.logo, e.codigoBanco, 27, 11, 23);
    band.text(QRectF(100, 3, kWidth - 100, 8), QStringLiteral("Comprovante de Entrega"),
              arial(12, false, Qt::AlignRight | Qt::AlignBottom));

    // Left block: payee and payer.
    caption(band, 0, 11, 86, QStringLiteral("Beneficiário"));
    e.rlmCedente5 = &band.memo(QRectF(1, 13.6, 84, 6.8), arial(7));
    hline(band, 0, 86, 21);
    caption(band, 0, 21, 86, QStringLiteral("Pagador"));
    e.rlmPagador5 = &band.memo(QRectF(1, 23.6, 84, 6.8), arial(7));
    // Middle block: reasons for not delivering.
    vline(band, 86, 11, 31);
    // Two columns of reasons, five and four, fill the 64 mm between the payee block at 86 and the
    // right column at 150.
    reasonsNotDelivered(band, 86, 11, 64,
                        QStringLiteral("Motivo de nao entrega. (Para uso da empresa entregadora)"),
            {{QStringLiteral("[   ] Mudou-se"), QStringLiteral("[   ] Recusado"),
              QStringLiteral("[   ] Desconhecido"), QStringLiteral("[   ] Ausente"),
              QStringLiteral("[   ] Não procurado")},
             {QStringLiteral("[   ] Falecido"), QStringLiteral("[   ] Não existe nº. indicado"),
              QStringLiteral("[   ] Endereço insuficiente"),
              QStringLiteral("[   ] Outros (anotar no verso)")}},
                        3.0);
    hline(band, 0, 150, 31);
    // Right column.
    const double rx = 150, rw = kWidth - rx;
    // Seven equal boxes of about 5.71 mm fill the column from 11 to 51 mm. The value positions
    // below are worked out from this height.
    const double boxHeight = (51 - 11) / 7.0;
    boxColumn(band, rx, 11, rw, boxHeight,
              {QStringLiteral("Vencimento"),
               QStringLiteral("Nosso Número"),
               QStringLiteral("Valor do Documento"),
               QStringLiteral("( - ) Desconto / Abatimento"),
               QStringLiteral("( + ) Mora / Multa / Juros"),
               QStringLiteral("( + ) Outros Acrescimos"),
               QStringLiteral("( = ) Valor Cobrado")});
    // The first three boxes receive text 2.2 mm below their top: at 13.2, about 18.9 and about
    // 24.6 mm. The four boxes for discounts, additions and the amount charged stay blank.
    e.vencimento = &value(band, QRectF(rx + 1, 13.2, rw - 2, 3.4), arial(8, true, kRightAligned));
    e.nossoNumero = &value(band, QRectF(rx + 1, 11 + boxHeight + 2.2, rw - 2, 3.4),
                           arial(8, false, kRightAligned));
    e.valorDocumento = &value(band, QRectF(rx + 1, 11 + 2 * boxHeight + 2.2, rw - 2, 3.4),
                              arial(7, true, kRightAligned));
    vline(band, rx, 11, 51);
    // Lower rows of boxes.
    const double lx[] = {0, 30, 60, 75, 110, 125, 150};
    const QString lower[] = {QStringLiteral("Data do Documento"),
                             QStringLiteral("Número do Documento"), QStringLiteral("Espécie"),
                             QStringLiteral("Agencia / Codigo Beneficiário"),
                             QStringLiteral("Data"), QStringLiteral("Assinatura")};
    // The last edge, 150, is the right column's rule, which is already drawn. The Data and
    // Assinatura boxes get a caption and no value, leaving room for handwriting.
    for (int i = 0; i < 6; ++i) {
        caption(band, lx[i], 31, lx[i + 1] - lx[i], lower[i]);
        if (i > 0)
            vline(band, lx[i], 31, 41);
    }
    const Report::TextStyle bold7 = arial(7, true, kCentred);
    e.dataDocumento = &value(band, QRectF(0.5, 34, 29, 3.6), bold7);
    e.numeroDocumento = &value(band, QRectF(30.5, 34, 29, 3.6), bold7);
    // The currency is fixed text, so no pointer to this label is kept.
    value(band, QRectF(60.5, 34, 14, 3.6), bold7).Caption = QStringLiteral("R$");
    e.agenciaCodigo = &value(band, QRectF(75.5, 34, 34, 3.6), bold7);
    hline(band, 0, 150, 41);
    const double bx[] = {0, 50, 75, 110, 150};
    band.text(QRectF(1, 41.5, 48, 3), QStringLiteral("Recebemos o Titulo "), arial(6));
    band.text(QRectF(1, 44.5, 48, 3), QStringLiteral("com as características acima"),
              arial(6, true));
    caption(band, bx[1], 41, bx[2] - bx[1], QStringLiteral("Data"));
    caption(band, bx[2], 41, bx[3] - bx[2], QStringLiteral("Assinatura"));
    caption(band, bx[3], 41, bx[4] - bx[3], QStringLiteral("Data do Processamento"));
    // Starts at 1 because the first box begins at the band's edge and holds the acknowledgement
    // text instead of a caption.
    for (int i = 1; i < 4; ++i)
        vline(band, bx[i], 41, 51);
    e.dataProcessamento = &value(band, QRectF(bx[3] + 0.5, 44.5, 39, 3.6), bold7);
    hline(band, 0, kWidth, 51);
    cutLine(band, 53, kWidth);
}

void TTucaBoletoFCFortesFr::buildComprovanteEntrega()
{
    Band &band = LayoutBoleto.addBand(BandType::Detail, 53.7);
    // The print handler for this band reads m_entrega, not the other variant's m_entrega2. The two
    // delivery receipts share no items.
    RLBand4 = &band;
    band.beforePrint = [this](bool &print) { RLBand4BeforePrint(print); };
    m_entrega = std::make_unique<Entrega>();
    Entrega &e = *m_entrega;
    header(band, e.logo, e.codigoBanco, 27, 11, 23);
    band.text(QRectF(100, 3, kWidth - 100, 8), QStringLiteral("Comprovante de Entrega"),
              arial(12, false, Qt::AlignRight | Qt::AlignBottom));
    // Rules between the upper rows stop at this edge so they don't cut through the reasons. From y
    // = 33 down they run the full width.
    const double mx = 120; // the reasons box, right of the rows
    // Row: payee | agency and payee code
    caption(band, 0, 11, 80, QStringLiteral("Beneficiário"));
    e.cedente = &value(band, QRectF(1, 13.8, 78, 3.6), arial(7));
    caption(band, 80, 11, 40, QStringLiteral("Agencia / Codigo Beneficiário"));
    e.agenciaCodigo = &value(band, QRectF(81, 13.8, 38, 3.6), arial(9, false, kRightAligned));
    vline(band, 80, 11, 27);
    hline(band, 0, mx, 18);
    // Row: payer | nosso número
    caption(band, 0, 18, 80, QStringLiteral("Pagador"));
    e.pagador = &value(band, QRectF(1, 20.8, 78, 3.6), arial(7, true));
    caption(band, 80, 18, 40, QStringLiteral("Nosso Número"));
    e.nossoNumero = &value(band, QRectF(81, 20.8, 38, 3.6), arial(9, false, kRightAligned));
    hline(band, 0, mx, 25);
    // Reasons for not delivering, over three columns, right of the rows.
    vline(band, mx, 11, 33);
    // Three columns of three reasons, from mx to the right edge. The rule at mx ends at 33 mm,
    // where the full-width rows begin.
    reasonsNotDelivered(band, mx, 11, kWidth - mx,
            QStringLiteral("Motivo de nao entrega. (Para uso da empresa entregadora)"),
            {{QStringLiteral("[   ] Mudou-se"), QStringLiteral("[   ] Recusado"),
              QStringLiteral("[   ] Desconhecido")},
             {QStringLiteral("[   ] Ausente"), QStringLiteral("[   ] Não procurado"),
              QStringLiteral("[   ] Falecido")},
             {QStringLiteral("[   ] Não existe nº. indicado"),
              QStringLiteral("[   ] Endereço insuficiente"),
              QStringLiteral("[   ] Outros (anotar no verso)")}});
    // Row of values.
    const double vx[] = {0, 30, 70, 85, mx};
    const QString row[] = {QStringLiteral("Vencimento"), QStringLiteral("Número do Documento"),
                           QStringLiteral("Espécie"), QStringLiteral("Valor do Documento")};
    // The four columns share the edges of vx: the document number, for example, runs from 30 to 70
    // mm, and its value below from 30.5 to 69.5.
    for (int i = 0; i < 4; ++i) {
        caption(band, vx[i], 25, vx[i + 1] - vx[i], row[i]);
        if (i > 0)
            vline(band, vx[i], 25, 33);
    }
    const Report::TextStyle bold7 = arial(7, true, kCentred);
    e.vencimento = &value(band, QRectF(0.5, 28.2, 29, 3.6), bold7);
    e.numeroDocumento = &value(band, QRectF(30.5, 28.2, 39, 3.6), bold7);
    value(band, QRectF(70.5, 28.2, 14, 3.6), bold7).Caption = QStringLiteral("R$");
    e.valorDocumento = &value(band, QRectF(85.5, 28.2, 34, 3.6), arial(7, true, kRightAligned));
    hline(band, 0, kWidth, 33);
    // Row: received, dates and signatures.
    const double sx[] = {0, 50, 80, 130, 155, kWidth};
    band.text(QRectF(1, 33.5, 48, 3), QStringLiteral("Recebemos o Titulo "), arial(6));
    band.text(QRectF(1, 36.5, 48, 3), QStringLiteral("com as características acima"),
              arial(6, true));
    const QString signatures[] = {QStringLiteral("Data"), QStringLiteral("Assinatura"),
                                  QStringLiteral("Data"), QStringLiteral("Assinatura")};
    // The first column holds the acknowledgement text, so captions are offset by one: column i
    // takes signatures[i - 1]. The closing edge sx[5] is the full width.
    for (int i = 1; i < 5; ++i) {
        caption(band, sx[i], 33, sx[i + 1] - sx[i], signatures[i - 1]);
        vline(band, sx[i], 33, 41);
    }
    hline(band, 0, kWidth, 41);
    // Row: place of payment | processing date.
    caption(band, 0, 41, 150, QStringLiteral("Local de Pagamento"));
    e.localPagamento = &value(band, QRectF(1, 43.8, 148, 3.6), arial(7, true));
    vline(band, 150, 41, 49);
    caption(band, 150, 41, kWidth - 150, QStringLiteral("Data do Processamento"));
    e.dataProcessamento = &value(band, QRectF(151, 43.8, kWidth - 152, 3.6), arial(7, true, kCentred));
    hline(band, 0, kWidth, 49);
    cutLine(band, 52, kWidth);
}

void TTucaBoletoFCFortesFr::buildRecibo()
{
    Band &band = LayoutBoleto.addBand(BandType::Detail, 110.9);
    RLBand1 = &band;
    band.beforePrint = [this](bool &print) { RLBand1BeforePrint(print); };
    // Besides printing the receipt, this struct is the source from which RLBand2BeforePrint fills
    // the ficha, so the ficha depends on this function having run.
    m_recibo = std::make_unique<Recibo>();
    Recibo &r = *m_recibo;
    header(band, r.logo, r.codigoBanco, 27, 11, 23);
    band.text(QRectF(100, 3, kWidth - 100, 8), QStringLiteral("Recibo do Pagador"),
              arial(12, false, Qt::AlignRight | Qt::AlignBottom));
    // The rows close at 71, 82 and 91 mm. The cheque note and the bank's guidance start at 92,
    // just below the last one.
    grid(band, r,
         {QStringLiteral("Numero do Documento"), QStringLiteral("Especie Doc."),
          QStringLiteral("Especie")},
         71, 82, 91, 7, true);
    // Bottom row: the cheque note, the bank's guidance, the authentication.
    Report::Memo &cheque = band.memo(QRectF(1, 92, 72, 13.5), arial(7));
    // The 43 spaces leave a gap on the second line, before "do banco.", for writing in the cheque
    // number.
    cheque.Lines = {QStringLiteral("Recebimento através do cheque número"),
                    QString(43, QLatin1Char(' ')) + QStringLiteral("do banco."),
                    QStringLiteral("Esta quitação só terá validade após o "),
                    QStringLiteral("pagamento do cheque pelo banco sacado.")};
    r.txtOrientacoesBanco = &band.memo(QRectF(74, 92, 78, 13), arial(6, false, Qt::AlignHCenter | Qt::AlignTop));
    vline(band, 152.5, 91, 106);
    // This has to stay directly after the vline call, as it picks up the item just added. The
    // print handler uses the pointer to show or hide this rule, so an item drawn in between would
    // be toggled instead.
    r.reguaOrientacoes = last(band);
    caption(band, kRight, 91, kWidth - kRight, QStringLiteral("Autenticação Mecânica"));
    cutLine(band, 109.5, kWidth);
}

void TTucaBoletoFCFortesFr::buildFicha()
{
    Band &band = LayoutBoleto.addBand(BandType::Detail, 124.9);
    RLBand2 = &band;
    band.beforePrint = [this](bool &print) { RLBand2BeforePrint(print); };
    m_ficha = std::make_unique<Ficha>();
    Ficha &f = *m_ficha;
    // The code box is 21 mm wide here and not 27, because the digit line starts at 203 - 129 = 74
    // mm. The second rule then stands at 69 mm, while with 27 it would stand at 75 and cut into
    // the digits.
    header(band, f.logo, f.codigoBanco, 21, 10, 23);
    f.linhaDigitavel = &value(band, QRectF(kWidth - 129, 3, 129, 8),
                              arial(13, false, Qt::AlignRight | Qt::AlignBottom));
    // The ficha's rows are taller than the receipt's, closing at 75, 88 and 97 mm, and the barcode
    // starts below them at 99.5.
    grid(band, f,
         {QStringLiteral("Número do Documento"), QStringLiteral("Espécie Doc."),
          QStringLiteral("Espécie Moeda")},
         75, 88, 97, 8, false);
    // Interleaved 2 of 5 encodes digits in pairs, so the caption set at print time has to be an
    // even number of digits.
    f.codigoBarras = &band.barcodeBox(QRectF(0, 99.5, 103, 13), Barcode::Kind::Interleaved2of5, 1);
    band.text(QRectF(105, 97.5, kWidth - 105, 3.5),
              QStringLiteral("Autenticação - Ficha de Compensação"),
              arial(7, true, kRightAligned));
}

void TTucaBoletoFCFortesFr::rlbndComprovanteEntrega2BeforePrint(bool &)
{
    // The current title, its payee and the bank are dereferenced unchecked, so they must be set
    // before printing starts. The bool parameter is unnamed and unused: this handler does not
    // suppress the band.
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    const TTucaCedente &c = *b.Cedente();
    TTucaBanco &banco = *b.Banco();
    Entrega2 &e = *m_entrega2;
    mostrarBanco(*e.logo, *e.codigoBanco);
    // The memo keeps its lines between runs. Without the clear, printing another title would
    // append its payee below the previous one.
    e.rlmCedente5->Lines.clear();
    // The payee's address is joined here with the dash before the complement, whereas fullAddress
    // puts it after.
    e.rlmCedente5->Lines << payeeIdentification(c)
                         << join({c.Logradouro, QStringLiteral(" "), c.NumeroRes,
                                  QStringLiteral(" - "), c.Complemento, QStringLiteral(" "),
                                  c.Bairro, QStringLiteral(", "), c.Cidade,
                                  QStringLiteral(" / "), c.UF, QStringLiteral(" - "), c.CEP});
    const TTucaSacado &s = t.Sacado();
    // The payer's document is told by its length: more than eleven digits is a CNPJ.
    const QString digits = Format::onlyDigits(s.CNPJCPF);
    const QString label = digits.size() > 11 ? QStringLiteral("CNPJ: ") : QStringLiteral("CPF: ");
    e.rlmPagador5->Lines.clear();
    e.rlmPagador5->Lines << s.NomeSacado + QStringLiteral(" - ") + label + s.CNPJCPF
                         << fullAddress(s);
    e.vencimento->Caption = date(t.Vencimento());
    e.nossoNumero->Caption = banco.MontarCampoNossoNumero(t);
    e.valorDocumento->Caption = money(t.ValorDocumento(), QStringLiteral(",0.00"));
    e.dataDocumento->Caption = date(t.DataDocumento());
    e.numeroDocumento->Caption = t.NumeroDocumento();
    e.agenciaCodigo->Caption = banco.MontarCampoCodigoCedente(t);
    e.dataProcessamento->Caption = processingDate(t);
}

void TTucaBoletoFCFortesFr::RLBand4BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    TTucaBanco &banco = *b.Banco();
    Entrega &e = *m_entrega;
    mostrarBanco(*e.logo, *e.codigoBanco);
    // This variant shows the payee's identification and the payer's name without their addresses,
    // as each has a single label to fit in.
    e.cedente->Caption = payeeIdentification(*b.Cedente());
    e.agenciaCodigo->Caption = banco.MontarCampoCodigoCedente(t);
    e.pagador->Caption = t.Sacado().NomeSacado;
    e.nossoNumero->Caption = banco.MontarCampoNossoNumero(t);
    e.vencimento->Caption = date(t.Vencimento());
    e.numeroDocumento->Caption = t.NumeroDocumento();
    e.valorDocumento->Caption = money(t.ValorDocumento(), QStringLiteral(",0.00"));
    e.localPagamento->Caption = t.LocalPagamento;
    e.dataProcessamento->Caption = processingDate(t);
}

void TTucaBoletoFCFortesFr::RLBand1BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    TTucaBanco &banco = *b.Banco();
    Recibo &r = *m_recibo;
    const TTucaSacado &s = t.Sacado();
    const TTucaSacadoAvalista &a = s.SacadoAvalista();
    // The guarantor is optional, and the name alone decides. Without one, both the name and the
    // address are set to an empty string, which also wipes what an earlier title left there.
    const bool comAvalista = !a.NomeAvalista.isEmpty();
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // new one can't be put just anywhere. The guarantor's document label comes from the person
    // type, not from counting digits as the delivery receipt does for the payer.
    preencherCampos(r, t,
                    {.dataProcessamento = processingDate(t),
                     .carteira = banco.MontarCampoCarteira(t),
                     .valorDocumento = moneyIfPositive(t.ValorDocumento(), QStringLiteral(",0.00")),
                     .enderecoPagador = fullAddress(s),
                     .avalista = comAvalista ? a.NomeAvalista + QStringLiteral(" - ")
                                                   + documentLabel(a.Pessoa) + QStringLiteral(" ")
                                                   + a.CNPJCPF
                                             : QString()});
    // The assignment replaces the whole list with one line, so nothing needs clearing first.
    r.enderecoCedente->Lines = {payeeAddress(*b.Cedente())};
    r.enderecoAvalista->Caption = comAvalista ? fullAddress(a) : QString();
    r.txtOrientacoesBanco->Lines = banco.OrientacoesBanco();
    // Set both ways on each run, so the rule comes back for the next title after one whose bank
    // gives no guidance.
    r.reguaOrientacoes->visible = !banco.OrientacoesBanco().isEmpty();
}

void TTucaBoletoFCFortesFr::RLBand2BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBanco &banco = *boleto().Banco();
    Ficha &f = *m_ficha;
    // The barcode comes first because the digit line is built from it.
    const QString codigoBarras = banco.MontarCodigoBarras(t);
    const QString linhaDigitavel = banco.MontarLinhaDigitavel(codigoBarras, t);
    // Starts from the receipt's logo, so that image stands if CarregaLogo leaves it untouched.
    f.logo->Image = m_recibo->logo->Image;
    BoletoFC->CarregaLogo(f.logo->Image, banco.Numero());
    // RLBand1BeforePrint must already have run for this same title. Otherwise the ficha would
    // carry the boxes of an earlier title, or empty ones, next to the barcode of the current one.
    copy(*m_recibo, f);
    f.codigoBarras->Caption = codigoBarras;
    f.linhaDigitavel->Caption = linhaDigitavel;
}
