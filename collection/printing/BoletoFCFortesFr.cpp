// The report form of the boleto printer: its reports, record feeding and instruction lines.
// The bands of each layout are built and filled in the files named after the layouts.
#include "collection/printing/BoletoFCFortesFr.h"

#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "collection/printing/BoletoFields.h"
#include "collection/printing/BoletoFCFortesFrParts.h"

using namespace BoletoFields;

// The order of the steps matters: handlers and bands are set up first, then the bands' heights are
// fixed, and FormCreate comes last because it reaches into bands that are null until they are
// built.
TTucaBoletoFCFortesFr::TTucaBoletoFCFortesFr(TTucaBoletoFCFortes *owner) : BoletoFC(owner)
{
    setupReport(LayoutBoleto, 4, 5, 3, 5);
    setupReport(BoletoCarne, 5, 2, 5, 0);
    setupReport(BoletoReciboTopo, 4, 5, 3, 5);
    setupReport(LayoutFaturaDetal, 4, 5, 3, 5);
    LayoutBoleto.beforePrint = [this] { LayoutBoletoBeforePrint(); };
    BoletoCarne.beforePrint = [this] { BoletoCarneBeforePrint(); };
    // The receipt-on-top report shares the booklet's handler, which only resets the position.
    BoletoReciboTopo.beforePrint = [this] { BoletoCarneBeforePrint(); };
    LayoutFaturaDetal.beforePrint = [this] { LayoutFaturaDetalBeforePrint(); };
    LayoutBoleto.recordCount = [this] { return LayoutBoletoDataCount(); };
    LayoutBoleto.nextRecord = [this](int record) { return LayoutBoletoDataRecord(record, 1); };
    BoletoCarne.recordCount = [this] { return BoletoCarneDataCount(); };
    BoletoCarne.nextRecord = [this](int record) { return BoletoCarneDataRecord(record, 1); };
    // These copy the booklet's handlers as they are now, so they must come after the booklet's own
    // assignments; copied earlier, they would be empty.
    BoletoReciboTopo.recordCount = BoletoCarne.recordCount;
    BoletoReciboTopo.nextRecord = BoletoCarne.nextRecord;
    LayoutFaturaDetal.recordCount = [this] { return LayoutFaturaDetalDataCount(); };
    LayoutFaturaDetal.nextRecord = [this](int record) {
        return LayoutFaturaDetalDataRecord(record, 1);
    };

    // Every band has to be built before the loop below, or it would miss its fixed height.
    buildComprovanteEntrega2();
    buildComprovanteEntrega();
    buildRecibo();
    buildFicha();
    buildCarne();
    buildReciboTopo();
    buildFaturaCabecalho();
    buildFaturaDetalhamento();
    buildFaturaRecibo();
    buildFaturaFicha();
    buildVerso();
    // Boleto bands keep the heights that decide how titles share the sheets.
    for (Report::Definition *report :
         {&LayoutBoleto, &BoletoCarne, &BoletoReciboTopo, &LayoutFaturaDetal}) {
        for (const auto &band : report->bands)
            band->fixedHeight = true;
    }

    // The software house along the sheet's left edge, read from bottom to top.
    Report::TextStyle vertical = arial(7, false, Qt::AlignCenter);
    vertical.rotation = 90;
    // The rectangle is left, top, width and height: a strip 3 wide that runs from 179 to 193, with
    // the text turned to follow its long side. The caption stays empty until
    // LayoutBoletoBeforePrint fills it.
    txtSwHouse = &LayoutBoleto.pageOverlay().label(QRectF(0, 179, 3, 14), QString(), vertical);
    txtSwHouseCentDet =
        &LayoutFaturaDetal.pageOverlay().label(QRectF(0, 149, 3, 44), QString(), vertical);
    txtSwHouseDet =
        &LayoutFaturaDetal.pageOverlay().label(QRectF(0, 222, 3, 58), QString(), vertical);

    FormCreate();
}

// Defined here and not in the header, where the structs held by the unique_ptr members are only
// declared; destroying them needs their full definitions.
TTucaBoletoFCFortesFr::~TTucaBoletoFCFortesFr() = default;

void TTucaBoletoFCFortesFr::FormCreate()
{
    Indice = 0;
    MensagemPadrao.clear();
    Detalhamento.clear();
    // The two delivery receipts exclude each other, as LayOut holds one value. With any other
    // layout both are hidden and the standard boleto prints without one.
    RLBand4->visible = BoletoFC->LayOut == TTucaBolLayOut::lPadraoEntrega;
    rlbndComprovanteEntrega2->visible = BoletoFC->LayOut == TTucaBolLayOut::lPadraoEntrega2;
}

void TTucaBoletoFCFortesFr::setupReport(Report::Definition &report, double left, double top,
                                        double right, double bottom)
{
    report.pageSize = QPageSize(QPageSize::A4);
    report.orientation = QPageLayout::Portrait;
    report.margins = QMarginsF(left, top, right, bottom);
}

// Layouts without a report of their own fall to the standard boleto, among them lPadraoEntrega and
// lPadraoEntrega2, which differ from it by the receipt band FormCreate makes visible.
Report::Definition &TTucaBoletoFCFortesFr::RelatorioDoLayout()
{
    switch (BoletoFC->LayOut) {
    case TTucaBolLayOut::lCarne:
        return BoletoCarne;
    case TTucaBolLayOut::lReciboTopo:
        return BoletoReciboTopo;
    case TTucaBolLayOut::lFaturaDetal:
        return LayoutFaturaDetal;
    default:
        return LayoutBoleto;
    }
}

// Dereferences the printer's component without a check, so the printer must be linked to one
// before the form is used.
TTucaBoleto &TTucaBoletoFCFortesFr::boleto() const
{
    return *BoletoFC->TucaBoleto();
}

TTucaTitulo *TTucaBoletoFCFortesFr::Titulo() const
{
    return boleto().ListadeBoletos()[Indice];
}

void TTucaBoletoFCFortesFr::LayoutBoletoBeforePrint()
{
    // Starts again at the first title, whatever position an earlier run left behind.
    Indice = 0;
    txtSwHouse->Caption = BoletoFC->SoftwareHouse;
}

void TTucaBoletoFCFortesFr::BoletoCarneBeforePrint()
{
    Indice = 0;
}

void TTucaBoletoFCFortesFr::LayoutFaturaDetalBeforePrint()
{
    Indice = 0;
    txtSwHouseDet->Caption = BoletoFC->SoftwareHouse;
    txtSwHouseCentDet->Caption = BoletoFC->SoftwareHouse;
}

int TTucaBoletoFCFortesFr::LayoutBoletoDataCount() const
{
    return boleto().ListadeBoletos().Count();
}

int TTucaBoletoFCFortesFr::BoletoCarneDataCount() const
{
    return LayoutBoletoDataCount();
}

int TTucaBoletoFCFortesFr::LayoutFaturaDetalDataCount() const
{
    return LayoutBoletoDataCount();
}

// Records count from 1 and the list from 0. With three titles, record 3 sets Indice to 2 and
// returns true; record 4 sets it to 3 and returns false, and Titulo() would raise at that
// position. The count is read afresh on each call.
bool TTucaBoletoFCFortesFr::LayoutBoletoDataRecord(int RecNo, int)
{
    Indice = RecNo - 1;
    return RecNo <= LayoutBoletoDataCount();
}

bool TTucaBoletoFCFortesFr::BoletoCarneDataRecord(int RecNo, int CopyNo)
{
    return LayoutBoletoDataRecord(RecNo, CopyNo);
}

bool TTucaBoletoFCFortesFr::LayoutFaturaDetalDataRecord(int RecNo, int CopyNo)
{
    return LayoutBoletoDataRecord(RecNo, CopyNo);
}

// The title's own message goes in first, so it is already in the list when the standard texts are
// added. Clearing keeps the previous title's lines out of this one.
void TTucaBoletoFCFortesFr::montarInstrucoes(const TTucaTitulo &titulo)
{
    MensagemPadrao.clear();
    MensagemPadrao << titulo.Mensagem();
    boleto().AdicionarMensagensPadroes(titulo, MensagemPadrao);
}

void TTucaBoletoFCFortesFr::mostrarBanco(Report::Picture &logo, Report::Label &codigo)
{
    TTucaBanco &banco = *boleto().Banco();
    // Emptied first, so that the logo shown for an earlier title cannot remain if CarregaLogo
    // leaves the image untouched.
    logo.Image = QImage();
    BoletoFC->CarregaLogo(logo.Image, banco.Numero());
    codigo.Caption = bankCode(banco);
}

// The texts that vary by layout arrive ready in textos; the rest is read from the title, the payee
// and the bank. Only usoBanco and especie may be null, for a ficha without those boxes; every
// other control is used unchecked and must exist.
void TTucaBoletoFCFortesFr::preencherCampos(CamposFicha &f, const TTucaTitulo &t,
                                            const TextosFicha &textos)
{
    TTucaBoleto &b = boleto();
    TTucaBanco &banco = *b.Banco();
    // Has to run before the instructions box is filled, because that box copies MensagemPadrao.
    montarInstrucoes(t);
    mostrarBanco(*f.logo, *f.codigoBanco);
    f.localPagamento->Lines = lines(t.LocalPagamento);
    f.vencimento->Caption = date(t.Vencimento());
    f.cedente->Caption = payeeIdentification(*b.Cedente());
    f.agenciaCodigo->Caption = banco.MontarCampoCodigoCedente(t);
    f.dataDocumento->Caption = date(t.DataDocumento());
    f.numeroDocumento->Caption = t.NumeroDocumento();
    f.especieDoc->Caption = t.EspecieDoc;
    f.aceite->Caption = aceite(t.Aceite);
    f.dataProcessamento->Caption = textos.dataProcessamento;
    f.nossoNumero->Caption = banco.MontarCampoNossoNumero(t);
    if (f.usoBanco)
        f.usoBanco->Caption = t.UsoBanco();
    f.carteira->Caption = textos.carteira;
    if (f.especie)
        f.especie->Caption = currencyKind(t);
    f.valorDocumento->Caption = textos.valorDocumento;
    f.instrucoes->Lines = MensagemPadrao;
    f.pagador->Caption = t.Sacado().NomeSacado;
    f.enderecoPagador->Caption = textos.enderecoPagador;
    f.cpfCnpj->Caption = t.Sacado().CNPJCPF;
    f.avalista->Caption = textos.avalista;
}

// Adds to the common boxes those that only a full ficha has: the digitable line, the barcode, the
// payee's address and the payer's city.
void TTucaBoletoFCFortesFr::preencherFicha(FichaCompensacao &f, const TTucaTitulo &t,
                                           const TextosFicha &textos)
{
    TTucaBanco &banco = *boleto().Banco();
    // Built once and used for both the digitable line and the printed bars, so the two come from
    // the same number. It is also built before any box is filled.
    const QString codigoBarras = banco.MontarCodigoBarras(t);
    preencherCampos(f, t, textos);
    f.linhaDigitavel->Caption = banco.MontarLinhaDigitavel(codigoBarras, t);
    f.enderecoCedente->Caption = textos.enderecoCedente;
    f.cidadePagador->Caption = textos.cidadePagador;
    f.codigoBarras->Caption = codigoBarras;
}
