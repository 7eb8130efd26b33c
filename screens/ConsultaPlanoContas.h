#pragma once

#include "core/FormBaseConsulta.h"

// The lookup of the company's chart of accounts that other registries open to choose an
// account: the caller reads Confirmou and the current row of cdsConsPlanoContas.
class TfConsultaPlanoContas : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaPlanoContas(QWidget *owner = nullptr);

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void LocalizarInformacoes();
};
