#pragma once

#include "platform/report/Report.h"

#include <QStringList>

class TTucaBoletoFCFortes;
class TTucaBoleto;
class TTucaTitulo;
struct CamposFicha;
struct FichaCompensacao;

// The report form of the boleto printer: four band reports over the titles of the printer's
// boleto component, one record per title, and the handlers that fill each band from the
// title, its payer, the payee and the bank layout. It lives for one printing.
//
//  LayoutBoleto       standard boleto: optional delivery receipt, payer's receipt, ficha
//  BoletoCarne        booklet: one stub-and-ficha strip per title, two to a sheet
//  BoletoReciboTopo   payer's receipt with delivery-failure boxes over the ficha, two a sheet
//  LayoutFaturaDetal  detailed invoice: header, detail lines, receipt and ficha at the foot,
//                     and a mailer back page when the title asks for it
class TTucaBoletoFCFortesFr
{
public:
    explicit TTucaBoletoFCFortesFr(TTucaBoletoFCFortes *owner);
    ~TTucaBoletoFCFortesFr();
    TTucaBoletoFCFortesFr(const TTucaBoletoFCFortesFr &) = delete;
    TTucaBoletoFCFortesFr &operator=(const TTucaBoletoFCFortesFr &) = delete;

    TTucaBoletoFCFortes *BoletoFC = nullptr;
    // Position in the component's list of the title being printed.
    int Indice = 0;
    // The title at Indice; raises when Indice is outside the list.
    TTucaTitulo *Titulo() const;
    QStringList MensagemPadrao;
    QStringList Detalhamento;

    Report::Definition LayoutBoleto;
    Report::Definition BoletoCarne;
    Report::Definition BoletoReciboTopo;
    Report::Definition LayoutFaturaDetal;

    // Bands, in printing order within their reports.
    Report::Band *rlbndComprovanteEntrega2 = nullptr;
    Report::Band *RLBand4 = nullptr;
    Report::Band *RLBand1 = nullptr;
    Report::Band *RLBand2 = nullptr;
    Report::Band *RLBand3 = nullptr;
    Report::Band *RLBand5 = nullptr;
    Report::Band *RLBandReciboPagDetal = nullptr;
    Report::Band *RLBandDetalhamento = nullptr;
    Report::Band *RLBand6 = nullptr;
    Report::Band *RLBand8 = nullptr;
    Report::Band *rlVerso = nullptr;

    Report::Label *txtSwHouse = nullptr;
    Report::Label *txtSwHouseDet = nullptr;
    Report::Label *txtSwHouseCentDet = nullptr;

    void FormCreate();
    void LayoutBoletoBeforePrint();
    void BoletoCarneBeforePrint();
    void LayoutFaturaDetalBeforePrint();
    // Record feeding: one record per title (the receipt-on-top report uses the carnê's).
    int LayoutBoletoDataCount() const;
    int BoletoCarneDataCount() const;
    int LayoutFaturaDetalDataCount() const;
    // Makes title RecNo - 1 current; false past the last title. Copies are the printer's.
    bool LayoutBoletoDataRecord(int RecNo, int CopyNo);
    bool BoletoCarneDataRecord(int RecNo, int CopyNo);
    bool LayoutFaturaDetalDataRecord(int RecNo, int CopyNo);

    void rlbndComprovanteEntrega2BeforePrint(bool &PrintIt);
    void RLBand4BeforePrint(bool &PrintIt);
    void RLBand1BeforePrint(bool &PrintIt);
    void RLBand2BeforePrint(bool &PrintIt);
    void RLBand3BeforePrint(bool &PrintIt);
    void RLBand5BeforePrint(bool &PrintIt);
    void RLBandReciboPagDetalBeforePrint(bool &PrintIt);
    void RLBandDetalhamentoBeforePrint(bool &PrintIt);
    void RLBand6BeforePrint(bool &PrintIt);
    void RLBand8BeforePrint(bool &PrintIt);
    // Fills the back page of the detailed invoice.
    void Verso();

    // The report of the printer's layout.
    Report::Definition &RelatorioDoLayout();

private:
    TTucaBoleto &boleto() const;
    // Clears MensagemPadrao and fills it with the title's message and the standard texts.
    void montarInstrucoes(const TTucaTitulo &titulo);
    // The bank's logo (from the logo folder) and its code at the head of a receipt or ficha.
    void mostrarBanco(Report::Picture &logo, Report::Label &codigo);
    struct TextosFicha;
    // Fills the boxes every ficha fills alike (the instructions with MensagemPadrao) from the
    // title, its payer, the payee and the bank, and the others with the layout's texts.
    void preencherCampos(CamposFicha &campos, const TTucaTitulo &titulo,
                         const TextosFicha &textos);
    // The same for a ficha of its own layout, with its digitable line and barcode.
    void preencherFicha(FichaCompensacao &ficha, const TTucaTitulo &titulo,
                        const TextosFicha &textos);
    void setupReport(Report::Definition &report, double left, double top, double right,
                     double bottom);

    void buildComprovanteEntrega2();
    void buildComprovanteEntrega();
    void buildRecibo();
    void buildFicha();
    void buildCarne();
    void buildReciboTopo();
    void buildFaturaCabecalho();
    void buildFaturaDetalhamento();
    void buildFaturaRecibo();
    void buildFaturaFicha();
    void buildVerso();

    // The controls of each band, named after what they show.
    struct Entrega2;
    struct Entrega;
    struct Recibo;
    struct Ficha;
    struct Carne;
    struct ReciboTopo;
    struct FaturaCabecalho;
    struct FaturaRecibo;
    struct VersoControles;
    std::unique_ptr<Entrega2> m_entrega2;
    std::unique_ptr<Entrega> m_entrega;
    std::unique_ptr<Recibo> m_recibo;
    std::unique_ptr<Ficha> m_ficha;
    std::unique_ptr<Carne> m_carne;
    std::unique_ptr<ReciboTopo> m_topo;
    std::unique_ptr<FaturaCabecalho> m_faturaCab;
    Report::Memo *m_detalhamento = nullptr;
    std::unique_ptr<FaturaRecibo> m_faturaRecibo;
    std::unique_ptr<FichaCompensacao> m_faturaFicha;
    std::unique_ptr<VersoControles> m_verso;
};
