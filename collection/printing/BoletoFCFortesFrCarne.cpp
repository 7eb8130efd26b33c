// The payment booklet (carnê: a stub and a ficha per strip, two strips to a sheet) and the
// receipt-on-top layout (the payer's receipt with delivery-failure boxes over the ficha).
#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "collection/printing/BoletoFCFortesFrParts.h"
#include "collection/printing/BoletoFields.h"

using namespace BoletoFields;
using Report::Band;
using Report::BandType;

namespace {

// Carnê strip: the stub is 38 mm wide; the ficha runs from 40 to 200 mm with its right
// column from 160 mm.
constexpr double kStub = 38;
// The column starts 2 mm right of the stub, which leaves room for the dotted tear line at 39 mm.
// The ficha's x positions are given from the strip's left edge, not from its own.
constexpr double kFicha = 40;
// The right edge of the strip, not its width from 40 mm: the ficha itself is 160 mm wide. Its
// right column is this edge less kCarneRight, so 200 - 160 = 40 mm.
constexpr double kCarneWidth = 200;
constexpr double kCarneRight = 160;

// Receipt on top: 203 mm wide, right column from 158 mm.
constexpr double kTopoWidth = 203;
// The right column is 203 - 158 = 45 mm wide. The last edge in the ficha's box rows is this same
// constant, so moving it widens or narrows the last box of those rows along with the column.
constexpr double kTopoRight = 158;

// The payer's street and city lines of the booklet's and the receipt-on-top ficha.
QString payerStreet(const TTucaSacado &s)
{
    // The district goes on the street line because payerCity has no place for it; the two lines
    // together make up the whole address. The separators are list items of their own, so a field
    // added here needs its own separator too.
    return join({s.Logradouro, QStringLiteral(" "), s.Numero, QStringLiteral(" "), s.Complemento,
                 QStringLiteral(" "), s.Bairro});
}

// The postcode leads without a "CEP:" label. Both payer lines are shared by the booklet and the
// receipt-on-top ficha, so a change here shows in both layouts.
QString payerCity(const TTucaSacado &s)
{
    return join({s.CEP, QStringLiteral(" "), s.Cidade, QStringLiteral(" "), s.UF});
}

// The carteira of the receipt-on-top ficha: as stored, and for Banco do Brasil the payee's
// modality after a "/" (a modality that is not a number counts as 0).
QString carteiraComModalidade(const TTucaTitulo &t, const TTucaBanco &banco,
                              const TTucaCedente &c)
{
    // The stored carteira is copied first and returned unchanged for other banks, and also for
    // bank 1 when the payee's modality is empty or blank.
    QString text = t.Carteira();
    if (banco.Numero() == 1 && !c.Modalidade.trimmed().isEmpty()) {
        bool ok = false;
        // Going through an integer drops leading zeros and outer spaces: carteira "17" with
        // modality " 019 " gives "17/19". Text such as "A1", or a number too large for an int,
        // clears ok and gives "17/0".
        const int modalidade = c.Modalidade.trimmed().toInt(&ok);
        text += QLatin1Char('/') + QString::number(ok ? modalidade : 0);
    }
    return text;
}

} // namespace

// Lays out the strip and keeps in m_carne pointers to the controls whose text changes; captions,
// lines and fixed words are set here and left alone afterwards. RLBand3BeforePrint then fills
// those controls for the current title. It has to run before printing, because that handler
// dereferences m_carne without a check, and only once, because another call would add another band
// while m_carne pointed at the newest controls.
void TTucaBoletoFCFortesFr::buildCarne()
{
    // Two strips of 99.5 mm take 199 mm of the sheet's height. All y values below count from the
    // top of the strip, and the lowest mark is the cut line at 98.5 mm.
    Band &band = BoletoCarne.addBand(BandType::Detail, 99.5);
    RLBand3 = &band;
    // The lambda holds this object's address, so the object must stay alive and in place for as
    // long as the band can print.
    band.beforePrint = [this](bool &print) { RLBand3BeforePrint(print); };
    // The structure holds plain pointers into the band and owns none of the controls. It is
    // created before the reference below, through which the rest of the method stores them.
    m_carne = std::make_unique<Carne>();
    Carne &c = *m_carne;

    // Stub.
    c.logoCanhoto = &band.picture(QRectF(0.5, 0, 37, 11));
    // The stub's boxed rows follow one pattern: the caption starts at the rule and the value 2.6
    // mm lower, as in 11 and 13.6 or 18 and 20.6. Moving a rule means moving its caption and value
    // by the same amount.
    hline(band, 0, kStub, 11);
    caption(band, 0, 11, 19, QStringLiteral("Parcela"));
    c.parcela = &value(band, QRectF(0.5, 13.6, 18, 4), arial(8, false, kCentred));
    caption(band, 19, 11, 19, QStringLiteral("Vencimento"));
    c.vencimentoCanhoto = &value(band, QRectF(19.5, 13.6, 18, 4), arial(8, true, kCentred));
    vline(band, 19, 11, 18);
    hline(band, 0, kStub, 18);
    caption(band, 0, 18, kStub, QStringLiteral("Agência / Código Beneficiário"));
    c.agenciaCodigoCanhoto = &value(band, QRectF(0.5, 20.6, 37, 3.4), arial(8, false, kRightAligned));
    hline(band, 0, kStub, 24);
    caption(band, 0, 24, 19, QStringLiteral("Espécie"));
    // The currency is the same for all titles, so the text is set once and no pointer is kept.
    value(band, QRectF(0.5, 26.6, 18, 3.4), arial(8, false, kCentred)).Caption = QStringLiteral("R$");
    caption(band, 19, 24, 19, QStringLiteral("Quantidade"));
    vline(band, 19, 24, 30);
    hline(band, 0, kStub, 30);
    caption(band, 0, 30, kStub, QStringLiteral("( = ) Valor do Documento"));
    c.valorCanhoto = &value(band, QRectF(0.5, 32.6, 37, 3.4), arial(8, true, kRightAligned));
    hline(band, 0, kStub, 36);
    // This row and the next two have a caption but no value control, so they print as empty boxes.
    caption(band, 0, 36, kStub, QStringLiteral("( - ) Desconto / Abatimento"));
    hline(band, 0, kStub, 41);
    caption(band, 0, 41, kStub, QStringLiteral("( + ) Mora / Multa"));
    hline(band, 0, kStub, 46);
    caption(band, 0, 46, kStub, QStringLiteral("( = ) Valor Cobrado"));
    hline(band, 0, kStub, 51);
    caption(band, 0, 51, kStub, QStringLiteral("Número Documento"));
    c.numeroDocumentoCanhoto = &value(band, QRectF(0.5, 53.6, 37, 3.4), arial(7, false, kRightAligned));
    hline(band, 0, kStub, 57);
    caption(band, 0, 57, kStub, QStringLiteral("Nosso Número"));
    c.nossoNumeroCanhoto = &value(band, QRectF(0.5, 59.6, 37, 3.4), arial(7, false, kRightAligned));
    hline(band, 0, kStub, 63);
    // The stub has no boxes below 63 mm. The payee's name, address and document number are set as
    // one long line, so this memo gets 10 mm of height while the payer's gets 5.
    c.cedenteCanhoto = &band.memo(QRectF(0.5, 63.5, 37, 10), arial(6, false, Qt::AlignLeft | Qt::AlignTop));
    c.pagadorCanhoto = &band.memo(QRectF(0.5, 74, 37, 5), arial(6, false, Qt::AlignLeft | Qt::AlignTop));
    c.cpfCnpjCanhoto = &value(band, QRectF(0.5, 79, 37, 3), arial(6));
    c.orientacoes = &band.memo(QRectF(0.5, 82.5, 37, 7), arial(5, false, Qt::AlignLeft | Qt::AlignTop));
    band.text(QRectF(0.5, 90, 37, 3.5), QStringLiteral("Recibo do Pagador"), arial(7, true));
    band.text(QRectF(0.5, 93.5, 37, 3), QStringLiteral("Autenticar no Verso"), arial(6));
    // The tear line between stub and ficha runs down the middle of the 2 mm gap and stops at 97
    // mm, short of the horizontal cut line.
    band.line(QLineF(39, 0, 39, 97), 0.25, Qt::DotLine);

    // Ficha.
    const double x0 = kFicha, rx = kCarneRight, w = kCarneWidth, rw = w - rx;
    // From here on the controls belong to the compensation form, and they are filled through
    // preencherFicha rather than one by one in the handler. All of them must be set before the
    // first strip prints.
    c.logo = &band.picture(QRectF(x0, 0, 27, 11));
    vline(band, 68, 3, 11, kThickLine);
    c.codigoBanco = &value(band, QRectF(68, 2.5, 20, 8.5), arial(18, true, kCentred));
    vline(band, 88, 3, 11, kThickLine);
    c.linhaDigitavel = &value(band, QRectF(89, 3, w - 89, 8), arial(11, false, Qt::AlignRight | Qt::AlignBottom));
    hline(band, x0, w, 11, kThickLine);
    caption(band, x0, 11, rx - x0, QStringLiteral("Local de Pagamento"));
    c.localPagamento = &band.memo(QRectF(x0 + 1, 13.4, rx - x0 - 2, 4.5), arial(8));
    caption(band, rx, 11, rw, QStringLiteral("Vencimento"));
    c.vencimento = &value(band, QRectF(rx + 1, 13.6, rw - 2, 4), arial(8, true, kRightAligned));
    hline(band, x0, w, 18);
    caption(band, x0, 18, 16, QStringLiteral("Beneficiário"));
    // The address stands beside the caption instead of under it, which leaves the line below free
    // for the payee's name. Its width of rx - x0 - 16 from x0 + 15 ends 1 mm short of the right
    // column.
    c.enderecoCedente = &value(band, QRectF(x0 + 15, 18.2, rx - x0 - 16, 2.8), arial(7));
    c.cedente = &value(band, QRectF(x0 + 1, 21.6, rx - x0 - 2, 3.6), arial(7));
    caption(band, rx, 18, rw, QStringLiteral("Agência / Código Beneficiario"));
    c.agenciaCodigo = &value(band, QRectF(rx + 1, 21, rw - 2, 4), arial(8, false, kRightAligned));
    hline(band, x0, w, 26);
    // Six edges make five boxes, so there must be one more edge than captions. The result follows
    // the order of the captions, and the assignments below rely on that: inserting a caption
    // shifts the indexes after it.
    const auto row4 = boxRow(band, {x0, 66, 96, 112, 124, rx}, 26, 6,
                             {QStringLiteral("Data do Documento"),
                              QStringLiteral("Número do Documento"), QStringLiteral("Espécie Doc."),
                              QStringLiteral("Aceite"), QStringLiteral("Data do Processamento")},
                             arial(8, false, kCentred));
    c.dataDocumento = row4[0];
    c.numeroDocumento = row4[1];
    c.especieDoc = row4[2];
    c.aceite = row4[3];
    c.dataProcessamento = row4[4];
    caption(band, rx, 26, rw, QStringLiteral("Nosso Número"));
    c.nossoNumero = &value(band, QRectF(rx + 1, 28.5, rw - 2, 3.3), arial(8, false, kRightAligned));
    hline(band, x0, w, 32);
    const auto row5 = boxRow(band, {x0, 62, 80, 95, 125, rx}, 32, 6,
                             {QStringLiteral("Uso do Banco"), QStringLiteral("Carteira"),
                              QStringLiteral("Espécie"), QStringLiteral("Quantidade"),
                              QStringLiteral("Valor")},
                             arial(8, false, kCentred));
    // The first box, for the bank's use, is not kept and stays empty. Index 1 is the carteira, and
    // the remaining boxes get fixed text or none.
    c.carteira = row5[1];
    row5[2]->Caption = QStringLiteral("R$");
    row5[3]->Caption = QStringLiteral("x");
    // The row is centred as a whole; this one value moves to the right so that the "x" stands
    // against the amount box, between quantity and value.
    row5[3]->style.align = kRightAligned;
    caption(band, rx, 32, rw, QStringLiteral("( = ) Valor do Documento"));
    c.valorDocumento = &value(band, QRectF(rx + 1, 34.5, rw - 2, 3.3), arial(8, true, kRightAligned));
    hline(band, x0, w, 38);
    caption(band, x0, 38, rx - x0,
            QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"));
    c.instrucoes = &band.memo(QRectF(x0 + 1, 40.8, rx - x0 - 2, 18.8), arial(7, false, Qt::AlignLeft | Qt::AlignTop));
    // Three boxes share the 22 mm between the rules at 38 and 60, about 7.33 mm each. Dividing as
    // a double matters: 22 / 3 in integers would give 7, and the column would end at 59, off the
    // rule.
    boxColumn(band, rx, 38, rw, 22.0 / 3,
              {QStringLiteral("( - ) Desconto / Abatimento"),
               QStringLiteral("( + ) Mora / Multa"),
               QStringLiteral("( = ) Valor Cobrado")});
    hline(band, x0, w, 60);
    caption(band, x0, 60, rx - x0, QStringLiteral("Pagador"));
    c.pagador = &value(band, QRectF(x0 + 1, 62.4, rx - x0 - 2, 3.4), arial(8));
    c.enderecoPagador = &value(band, QRectF(x0 + 1, 65.8, rx - x0 - 2, 3.4), arial(8));
    c.cidadePagador = &value(band, QRectF(x0 + 1, 69.2, rx - x0 - 2, 3.4), arial(8));
    caption(band, rx, 60, rw, QStringLiteral("CPF / CNPJ do Sacado"));
    c.cpfCnpj = &value(band, QRectF(rx + 1, 62.6, rw - 2, 3.4), arial(8));
    hline(band, rx, w, 66.5);
    caption(band, rx, 66.5, rw, QStringLiteral("Código de Baixa"));
    hline(band, x0, w, 73);
    band.text(QRectF(x0 + 1, 73.5, 20, 3.5), QStringLiteral("Sacador/Avalista:"), arial(6));
    // This line runs across the right column too, up to 1 mm from the strip's edge, because the
    // guarantor's full address is put in it. That is also why the vertical rule below stops at 73
    // mm.
    c.avalista = &value(band, QRectF(x0 + 19, 73.5, w - x0 - 20, 3.5), arial(7));
    hline(band, x0, w, 78);
    vline(band, rx, 11, 73);
    // The bars take x from 40 to 163 and y from 79.5 to 97, so the two texts to their right start
    // at 164 and the cut line stays clear of them.
    c.codigoBarras = &band.barcodeBox(QRectF(x0, 79.5, 123, 17.5), Barcode::Kind::Interleaved2of5, 1);
    band.text(QRectF(164, 78.5, 36, 3), QStringLiteral("Autenticação Mecânica"), arial(6, false, kRightAligned));
    band.text(QRectF(164, 81.5, 36, 3.5), QStringLiteral("Ficha de Compensação"), arial(7, true, kRightAligned));
    cutLine(band, 98.5, kCarneWidth);
}

// Runs before a strip is printed and rewrites the controls made by buildCarne, which are reused
// from one title to the next. A value left unset would therefore still show the previous title's
// text. The title, its payee and its bank must exist, as all three are dereferenced at once. The
// print flag is ignored, so this handler never suppresses a strip.
void TTucaBoletoFCFortesFr::RLBand3BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    const TTucaCedente &ced = *b.Cedente();
    TTucaBanco &banco = *b.Banco();
    Carne &c = *m_carne;

    // The picture is emptied first so that, if the loader leaves the image untouched, the logo
    // from an earlier strip does not print with this title.
    c.logoCanhoto->Image = QImage();
    BoletoFC->CarregaLogo(c.logoCanhoto->Image, banco.Numero());
    // Both numbers are padded to three digits: instalment 3 of 12 prints as "003 /012". Longer
    // numbers are not cut, so 1000 keeps its four digits.
    c.parcela->Caption = QString::number(t.Parcela()).rightJustified(3, QLatin1Char('0'))
                         + QStringLiteral(" /")
                         + QString::number(t.TotalParcelas()).rightJustified(3, QLatin1Char('0'));
    c.vencimentoCanhoto->Caption = date(t.Vencimento());
    c.agenciaCodigoCanhoto->Caption = banco.MontarCampoCodigoCedente(t);
    c.valorCanhoto->Caption = money(t.ValorDocumento(), QStringLiteral(",0.00"));
    c.numeroDocumentoCanhoto->Caption = t.NumeroDocumento();
    c.nossoNumeroCanhoto->Caption = banco.MontarCampoNossoNumero(t);
    // The next statement appends, so without this the memo would gather the payees of all the
    // strips printed before.
    c.cedenteCanhoto->Lines.clear();
    // The + operators bind tighter than <<, so the whole text is added as a single line and not
    // piece by piece.
    c.cedenteCanhoto->Lines << QStringLiteral("Beneficiário: ") + ced.Nome + QStringLiteral(" - ")
                                   + payeeAddress(ced) + QLatin1Char(' ')
                                   + documentLabel(ced.TipoInscricao) + ced.CNPJCPF();
    // Assigning a new list replaces the old line, so no clear is needed here.
    c.pagadorCanhoto->Lines = {QStringLiteral("Pagador: ") + t.Sacado().NomeSacado};
    // The label is fixed and names both kinds of document, whereas the payee's label above is
    // chosen from its registration type.
    c.cpfCnpjCanhoto->Caption = QStringLiteral("CPF/CNPJ: ") + t.Sacado().CNPJCPF;
    c.orientacoes->Lines = banco.OrientacoesBanco();

    const TTucaSacado &s = t.Sacado();
    const TTucaSacadoAvalista &a = s.SacadoAvalista();
    // The braces carry the texts that vary between layouts; the ficha's other controls are not set
    // in this handler and are left to preencherFicha. Designated initialisers must keep the order
    // in which the members are declared. The guarantor's text depends on the name: with no name it
    // is empty, since otherwise its dashes, commas and slash would be passed on with nothing
    // between them.
    preencherFicha(
        c, t,
        {.dataProcessamento = processingDate(t),
         .carteira = banco.MontarCampoCarteira(t),
         .valorDocumento = money(t.ValorDocumento(), QStringLiteral(",0.00")),
         .enderecoPagador = payerStreet(s),
         .avalista = a.NomeAvalista.isEmpty()
                         ? QString()
                         : join({a.NomeAvalista, QStringLiteral(" - "), documentLabel(a.Pessoa),
                                 QStringLiteral(" "), a.CNPJCPF, QStringLiteral(" "),
                                 a.Logradouro, QStringLiteral(" "), a.Numero,
                                 QStringLiteral(" "), a.Complemento, QStringLiteral(" - "),
                                 a.Bairro, QStringLiteral(", "), a.Cidade,
                                 QStringLiteral(" / "), a.UF, QStringLiteral(" - "), a.CEP}),
         .enderecoCedente = payeeAddress(ced),
         .cidadePagador = payerCity(s)});
}

// Builds one band with two parts: the payer's receipt down to the cut line at 46.5 mm, and the
// ficha from 48.5 mm to the end. Many values appear in both, so the receipt's controls carry the
// suffix Recibo and have to be filled separately. RLBand5BeforePrint does that through m_topo, so
// this must run first, and once.
void TTucaBoletoFCFortesFr::buildReciboTopo()
{
    Band &band = BoletoReciboTopo.addBand(BandType::Detail, 137.8);
    RLBand5 = &band;
    band.beforePrint = [this](bool &print) { RLBand5BeforePrint(print); };
    m_topo = std::make_unique<ReciboTopo>();
    ReciboTopo &r = *m_topo;
    const double w = kTopoWidth, rx = kTopoRight, rw = w - rx;

    // Payer's receipt.
    r.logoRecibo = &band.picture(QRectF(0, 0.5, 42, 9));
    vline(band, 43, 2, 10, kThickLine);
    r.codigoBancoRecibo = &value(band, QRectF(43, 1.5, 26, 8.5), arial(22, true, kCentred));
    vline(band, 69, 2, 10, kThickLine);
    band.text(QRectF(150, 0, w - 150, 3.5), QStringLiteral("Recibo do pagador"),
              arial(8, false, kRightAligned));
    r.linhaDigitavelRecibo = &value(band, QRectF(70, 3.5, w - 70, 6.5),
                                    arial(12, false, Qt::AlignRight | Qt::AlignBottom));
    hline(band, 0, w, 10, kThickLine);
    const double mx = 115; // delivery-failure boxes and the bank's guidance, right of the rows
    caption(band, 0, 10, 75, QStringLiteral("Beneficiário"));
    r.cedenteRecibo = &value(band, QRectF(1, 12.8, 73, 3.6), arial(7));
    caption(band, 75, 10, mx - 75, QStringLiteral("Agencia / Codigo Beneficiário"));
    r.agenciaCodigoRecibo = &value(band, QRectF(76, 12.8, mx - 77, 3.6), arial(8, false, kRightAligned));
    vline(band, 75, 10, 28);
    // The rule stops at 115 mm so that it does not cut through the delivery-failure area, which
    // spans both rows from 10 to 28 mm.
    hline(band, 0, mx, 19);
    caption(band, 0, 19, 75, QStringLiteral("Pagador"));
    r.pagadorRecibo = &value(band, QRectF(1, 21.8, 73, 3.6), arial(7, true));
    caption(band, 75, 19, mx - 75, QStringLiteral("Nosso Número"));
    r.nossoNumeroRecibo = &value(band, QRectF(76, 21.8, mx - 77, 3.6), arial(8, false, kRightAligned));
    hline(band, 0, w, 28);
    vline(band, mx, 10, 36);
    // Nine reasons in three groups of three. The brackets to tick are part of the text, so no
    // square is drawn for them.
    reasonsNotDelivered(band, mx, 10, w - mx,
                        QStringLiteral("Motivo de não entrega. (Para uso da empresa entregadora)"),
                        {{QStringLiteral("[   ] Mudou-se"), QStringLiteral("[   ] Recusado"),
                          QStringLiteral("[   ] Desconhecido")},
                         {QStringLiteral("[   ] Ausente"), QStringLiteral("[   ] Não procurado"),
                          QStringLiteral("[   ] Falecido")},
                         {QStringLiteral("[   ] Não existe nº. indicado"),
                          QStringLiteral("[   ] Endereço insuficiente"),
                          QStringLiteral("[   ] Outros (anotar no verso)")}});
    // The row goes from 28 to 36 mm and ends at mx, where the bank's guidance begins. Index 1, the
    // box for the bank's use, is skipped below and prints empty.
    const auto row4 = boxRow(band, {0, 22, 42, 72, 82, mx}, 28, 8,
                             {QStringLiteral("Vencimento"), QStringLiteral("Para uso do banco"),
                              QStringLiteral("Número do Documento"), QStringLiteral("Espécie"),
                              QStringLiteral("Valor do Documento")},
                             arial(8, true, kCentred));
    r.vencimentoRecibo = row4[0];
    r.numeroDocumentoRecibo = row4[2];
    r.especieDocRecibo = row4[3];
    r.valorRecibo = row4[4];
    // The style given to the row centres all five values; the amount alone is turned to the right.
    r.valorRecibo->style.align = kRightAligned;
    r.orientacoes = &band.memo(QRectF(mx + 1, 28.5, w - mx - 2, 7), arial(6, false, Qt::AlignHCenter | Qt::AlignTop));
    hline(band, 0, w, 36);
    band.text(QRectF(1, 36.5, 58, 3), QStringLiteral("Recebemos o Título / Ausente"), arial(6));
    band.text(QRectF(1, 39.5, 58, 3), QStringLiteral("com as caracteristícas acima"), arial(6, true));
    caption(band, 60, 36, 40, QStringLiteral("Data"));
    caption(band, 100, 36, w - 100, QStringLiteral("Assinatura"));
    vline(band, 60, 36, 44);
    vline(band, 100, 36, 44);
    hline(band, 0, w, 44);
    // Everything below is placed from the top of the band and not from this line, so making the
    // receipt taller means moving all the y values of the ficha.
    cutLine(band, 46.5, w);

    // Ficha.
    r.logo = &band.picture(QRectF(0, 48.5, 42, 9));
    vline(band, 43, 50, 58, kThickLine);
    r.codigoBanco = &value(band, QRectF(43, 49.5, 26, 8.5), arial(22, true, kCentred));
    vline(band, 69, 50, 58, kThickLine);
    r.linhaDigitavel = &value(band, QRectF(70, 50.5, w - 70, 7.5),
                              arial(12, false, Qt::AlignRight | Qt::AlignBottom));
    hline(band, 0, w, 58, kThickLine);
    caption(band, 0, 58, rx, QStringLiteral("Local de Pagamento"));
    r.localPagamento = &band.memo(QRectF(1, 60.5, rx - 2, 4.3), arial(7));
    caption(band, rx, 58, rw, QStringLiteral("Vencimento"));
    r.vencimento = &value(band, QRectF(rx + 1, 60.6, rw - 2, 4), arial(9, true, kRightAligned));
    hline(band, 0, w, 65);
    caption(band, 0, 65, rx, QStringLiteral("Beneficiário"));
    r.cedente = &value(band, QRectF(1, 67.4, rx - 2, 3.4), arial(9));
    // The 9 points set here are only a starting size, since RLBand5BeforePrint sets the size again
    // from the length of each address.
    r.enderecoCedente = &value(band, QRectF(1, 70.7, rx - 2, 3.2), arial(9));
    caption(band, rx, 65, rw, QStringLiteral("Agência / Código Beneficiário"));
    r.agenciaCodigo = &value(band, QRectF(rx + 1, 68, rw - 2, 4.5), arial(9, false, kRightAligned));
    hline(band, 0, w, 74);
    const auto row4f = boxRow(band, {0, 32, 75, 97, 115, rx}, 74, 6,
                              {QStringLiteral("Data do Documento"),
                               QStringLiteral("Número do Documento"),
                               QStringLiteral("Espécie Doc."), QStringLiteral("Aceite"),
                               QStringLiteral("Data do Processamento")},
                              arial(8, false, kCentred));
    r.dataDocumento = row4f[0];
    r.numeroDocumento = row4f[1];
    r.especieDoc = row4f[2];
    r.aceite = row4f[3];
    r.dataProcessamento = row4f[4];
    caption(band, rx, 74, rw, QStringLiteral("Nosso Número"));
    r.nossoNumero = &value(band, QRectF(rx + 1, 76.5, rw - 2, 3.3), arial(9, false, kRightAligned));
    hline(band, 0, w, 80);
    const auto row5f = boxRow(band, {0, 32, 55, 75, 110, rx}, 80, 6,
                              {QStringLiteral("Uso do Banco"), QStringLiteral("Carteira"),
                               QStringLiteral("Espécie"), QStringLiteral("Quantidade"),
                               QStringLiteral("Valor")},
                              arial(8, false, kCentred));
    r.usoBanco = row5f[0];
    // The value stays off the paper even if text is put in it, while the pointer remains valid for
    // code that uses it.
    r.usoBanco->visible = false;
    r.carteira = row5f[1];
    r.especie = row5f[2];
    caption(band, rx, 80, rw, QStringLiteral("( = ) Valor do Documento"));
    r.valorDocumento = &value(band, QRectF(rx + 1, 82.5, rw - 2, 3.3), arial(9, true, kRightAligned));
    hline(band, 0, w, 86);
    caption(band, 0, 86, rx,
            QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                           "responsabilidade do beneficiário.)"));
    r.instrucoes = &band.memo(QRectF(1, 88.8, rx - 2, 16.8), arial(7, false, Qt::AlignLeft | Qt::AlignTop));
    // Three boxes fill the 20 mm from 86 to 106, about 6.67 mm each. As in the booklet, the
    // division has to be done as a double for the last box to meet the rule.
    boxColumn(band, rx, 86, rw, 20.0 / 3,
              {QStringLiteral("( - ) Desconto / Abatimento"),
               QStringLiteral("( + ) Juros / Multa"),
               QStringLiteral("( = ) Valor Cobrado")});
    hline(band, 0, w, 106);
    caption(band, 0, 106, rx, QStringLiteral("Pagador"));
    r.pagador = &value(band, QRectF(1, 108.4, rx - 2, 3.2), arial(8));
    r.enderecoPagador = &value(band, QRectF(1, 111.6, rx - 2, 3.2), arial(8));
    r.cidadePagador = &value(band, QRectF(1, 114.8, rx - 2, 3.2), arial(8));
    caption(band, rx, 106, rw, QStringLiteral("CPF / CNPJ"));
    r.cpfCnpj = &value(band, QRectF(rx + 1, 108.6, rw - 2, 3.3), arial(8));
    hline(band, rx, w, 112);
    caption(band, rx, 112, rw, QStringLiteral("Código de Baixa"));
    hline(band, 0, w, 118);
    band.text(QRectF(1, 118.4, 20, 3.5), QStringLiteral("Pagador/Avalista:"), arial(6));
    r.avalista = &value(band, QRectF(20, 118.4, rx - 21, 3.5), arial(7));
    hline(band, 0, w, 122.5);
    vline(band, rx, 58, 118);
    // The box ends at 136.5 mm, 1.3 mm above the foot of the band, and at x 111, just before the
    // text that starts at 113.
    r.codigoBarras = &band.barcodeBox(QRectF(0, 123.5, 111, 13), Barcode::Kind::Interleaved2of5, 1);
    band.text(QRectF(113, 122.8, w - 113, 3.2),
              QStringLiteral("Autenticação Mecânica - Ficha de Compensação"),
              arial(7, true, kRightAligned));
}

// Fills the receipt's controls directly and then hands the ficha to preencherFicha. Both parts
// draw on the same title, payee and bank, which must exist. As in the booklet, the controls are
// reused between titles and the print flag is left alone.
void TTucaBoletoFCFortesFr::RLBand5BeforePrint(bool &)
{
    const TTucaTitulo &t = *Titulo();
    TTucaBoleto &b = boleto();
    const TTucaCedente &ced = *b.Cedente();
    TTucaBanco &banco = *b.Banco();
    ReciboTopo &r = *m_topo;

    mostrarBanco(*r.logoRecibo, *r.codigoBancoRecibo);
    // The typed line is built from the barcode's digits, so the barcode has to be composed first.
    // Taking both from the same title keeps the receipt's line tied to that title's code.
    r.linhaDigitavelRecibo->Caption =
        banco.MontarLinhaDigitavel(banco.MontarCodigoBarras(t), t);
    r.cedenteRecibo->Caption = payeeIdentification(ced);
    r.agenciaCodigoRecibo->Caption = banco.MontarCampoCodigoCedente(t);
    r.pagadorRecibo->Caption = t.Sacado().NomeSacado;
    r.nossoNumeroRecibo->Caption = banco.MontarCampoNossoNumero(t);
    r.vencimentoRecibo->Caption = date(t.Vencimento());
    r.numeroDocumentoRecibo->Caption = t.NumeroDocumento();
    r.especieDocRecibo->Caption = t.EspecieDoc;
    r.valorRecibo->Caption = money(t.ValorDocumento(), QStringLiteral("###,###,##0.00"));
    r.orientacoes->Lines = banco.OrientacoesBanco();

    const TTucaSacado &s = t.Sacado();
    // This ficha leaves the processing date blank when the title has none.
    preencherFicha(r, t,
                   {.dataProcessamento = t.DataProcessamento.isValid()
                                             ? date(t.DataProcessamento.date())
                                             : QString(),
                    .carteira = carteiraComModalidade(t, banco, ced),
                    .valorDocumento = money(t.ValorDocumento(), QStringLiteral("###,###,##0.00")),
                    .enderecoPagador = payerStreet(s),
                    .avalista = s.SacadoAvalista().NomeAvalista,
                    .enderecoCedente = payeeAddress(ced),
                    .cidadePagador = payerCity(s)});
    // A long address prints a point smaller.
    r.enderecoCedente->style.pointSize = r.enderecoCedente->Caption.size() > 73 ? 8 : 9;
}
