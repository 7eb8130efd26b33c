#pragma once

#include "core/FormBaseLancamentos.h"

class DecimalEdit;
class LookupCombo;
class QDateEdit;
class QLineEdit;

// "Reajuste IGP-M": the yearly IGP-M adjustment of the open instalments of one document of a
// customer (a land-lot contract or a rent). Every unpaid instalment from the first one given
// on gets the new value, the factor and the month of the adjustment; only those up to the
// last one given also get the document type chosen. The opener fills the public fields.
class TfReajusteIGPM : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfReajusteIGPM(QWidget *owner = nullptr);

    int id_Cliente = 0;
    int id_Empreendimento = 0;
    QString sQuadra;
    QString sNumero_Lote;
    QString sNumDocumentoFiltro;
    int iNum_Nota = 0;
    double dValor_Anterior = 0;

    DecimalEdit *edtPercentual, *EditTaxaDeJuros, *edtValor;
    QLineEdit *EditParcelaInicio, *EditParcelaFim;
    LookupCombo *dblTipoDeDocumento;
    QDateEdit *dtReajuste;
    QPushButton *btnCarregar, *bbImprimir;
    QLabel *lblCliente, *lblEmpreendimento, *lblQuadra, *lblLote;

public slots:
    void FormShow() override;
    void edtPercentualExit();
    void btnCarregarClick();
    void EditTaxaDeJurosExit();
    void bbGravarClick() override;
};
