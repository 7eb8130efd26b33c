#pragma once

#include "core/FormBaseLancamentos.h"

class DecimalEdit;
class QCheckBox;
class QLineEdit;

// "Calcular o Valor Presente Liquido": the present value of a land-lot contract's open
// instalments, discounted at the lot's monthly rate and optionally raised by an IGP-M
// percentage, for paying off the whole rest ("Quitação") or the last instalments early
// ("Amortização"). The opener positions DMClient2's open-receivables list on the chosen
// instalment and fills the public fields and edits below before showing it.
class TfCalcularValorPresente : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfCalcularValorPresente(QWidget *owner = nullptr);

    int id_Empreendimento = 0;
    QString sNumero_Lote;
    QString sQuadra;
    int iNum_Nota_Lancamento = 0;
    int iID_Cliente = 0;
    int iID_Empresa = 0;
    QString sNomeCliente;

    DecimalEdit *EditValorParcela, *EditTaxaDeJuros, *EditSaldoRestante, *EditVPL;
    DecimalEdit *EditTaxaDeIGPM, *EdtIndiceIGMP, *EditVPL_mais_IGPM;
    QLineEdit *EditParcelaApartir, *EditParcelasRestante;
    QCheckBox *cBoxQuitar_Amortizar;
    QPushButton *BitBtn1, *bbPagar, *bbImpressao;
    QLabel *lblCliente, *lblEmpreendimento, *lblQuadra, *lblLote, *lblSomaAPartir, *lblParcelaDe;

    // The contract's first open instalment and its instalment count, from the summary.
    int iPrimeira_Parcela_LoteAberto = 0;
    int iQtdParcelasContrato = 0;
    // Whether the last calculation was a settlement ("Quitação") or an amortisation.
    bool bQuitacao = true;

    int parcelaApartir() const;
    void setParcelaApartir(int parcela);

public slots:
    void FormShow() override;
    void EditParcelaApartirExit();
    void EditTaxaDeIGPMExit();
    void cBoxQuitar_AmortizarClick();
    void bbGravarClick() override;
    void BitBtn1Click();
    void AtualizarSaldoRestante();
    void CalcularVPL_Quitacao();
    void CalcularVPL_Amortizacao();
    void bbPagarClick();
    void bbImpressaoClick();

private:
    void calcular();
    // Positions the open-receivables list on the contract's instalment given; the notice and
    // abandon when there is none.
    void localizarParcela(int parcela);
    void calculando(const QString &texto, bool quitacao);
};
