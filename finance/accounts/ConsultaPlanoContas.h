#pragma once

#include "core/FormBaseConsulta.h"

// "Consulta de Plano de Contas": the company's chart of accounts searched by code, account or
// description. The caller reads DMClient2->cdsConsPlanoContas' current row when Confirmou and
// closes that set afterwards.
class TfConsultaPlanoContas : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaPlanoContas(QWidget *owner = nullptr);

    // The column behind a search-field entry ("" when none).
    static QString ColunaDoCampo(const QString &campo);

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void LocalizarInformacoes();
};
