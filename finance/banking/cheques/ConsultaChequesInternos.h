#pragma once

#include "core/FormBaseConsulta.h"

class QComboBox;

// "Consulta Cheques Internos": finds an own cheque by its ID, number or account number,
// filtered by status, so that a payment can name the cheque that paid it. Callers read the
// current row of financeReportsData().cdsRelChequesEmitidos after the dialog closes.
class TfConsultaChequesInternos : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaChequesInternos(QWidget *owner = nullptr);

    QComboBox *cboxFiltroTipoPessoa;

    // The condition of the current field, search type, text and status filter.
    QString CondicaoLocalizar() const;

public slots:
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void LocalizarInformacoes();
};
