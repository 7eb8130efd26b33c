#pragma once

#include "core/FormBaseLancamentos.h"

class DecimalEdit;
class LookupCombo;
class QDateEdit;
class QLineEdit;

// "Renegociação": a run of a contract's instalments replaced by a new series handed to a
// collection agency. The range's balance takes the agreement fine and interest of what is
// overdue; the new series comes from a rate or from a typed instalment, with the agency's fees
// per instalment. The opener filters the receivables module's open-receivables list to the
// contract.
class TfRenegociarDivida : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfRenegociarDivida(QWidget *owner = nullptr);

    int iNum_Nota = 0;
    int id_Empreendimento = 0;
    QString sQuadra, sNumero_Lote;

    QLabel *lblCliente, *lblEmpreendimento, *lblQuadra, *lblLote, *lblParcelaDe, *lblValorJuros,
        *lblSomaAPartir;
    DecimalEdit *EditSaldoRestante, *EditValorParcela, *EditSaldoRestantePeriodoParcela,
        *EditTaxaDeJuros, *edtHonorarios, *edtDespesasCobranca, *edtParcelaCalculada,
        *edtTotalRenegociado;
    QLineEdit *EditParcelaApartir, *EditParcelaAte, *EditQtdParcelasPeriodo,
        *EditQtdParcelasRenegociar;
    QDateEdit *edtPrimeiroVencto;
    LookupCombo *dblEmpresa_Cobranca;
    QPushButton *btCalcular, *bbImpressao;

    // The interest per new instalment of the last calculation.
    double dJuros = 0;
    // The chosen collection agency (0: none).
    int iID_Empresa_Cobranca = 0;
    // Whether a calculation was made since the dialog opened.
    bool bCalculado = false;

public slots:
    void FormShow() override;
    void EditParcelaApartirExit();
    void CalcularPelaTaxa();
    void CalcularPelaParcela();
    void btCalcularClick();
    void bbGravarClick() override;
    void bbImpressaoClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int quantidade() const;
    // Refuses a count of new instalments below 1 (the calculations divide by it).
    bool quantidadeValida();
    void CalcularQtdParcelas();
    void CalcularSaldoPeriodo();
    double taxasPorParcela() const;
    void mostrarJuros();
};
