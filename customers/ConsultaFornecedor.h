#pragma once

#include "core/FormBaseConsulta.h"

class QCheckBox;

// The supplier lookup ("Consulta Fornecedor"): suppliers are not kept per company, so the only
// scope is the depositor flag. The caller reads the chosen supplier from the current row of
// customersData().cdsConsFornecedor when Confirmou, then closes that dataset.
class TfConsultaFornecedor : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaFornecedor(QWidget *owner = nullptr);

    QCheckBox *cbDepositante;

    // The column behind a search-field entry ("" when the entry matches none).
    static QString ColunaDoCampo(const QString &campo);

public slots:
    void LocalizarInformacoes();
    void bbLocalizarClick() override;
    void cbxCamposChange();
};
