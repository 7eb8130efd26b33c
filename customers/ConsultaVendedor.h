#pragma once

#include "core/FormBaseConsulta.h"

// The seller lookup ("Consulta Vendedor"): sellers of the current company. The caller reads the
// chosen seller from the current row of customersData().cdsConsVendedor when Confirmou, then closes
// that dataset.
class TfConsultaVendedor : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaVendedor(QWidget *owner = nullptr);

    // The column behind a search-field entry ("" when the entry matches none).
    static QString ColunaDoCampo(const QString &campo);

public slots:
    void LocalizarInformacoes();
    void bbLocalizarClick() override;
    void cbxCamposChange();
};
