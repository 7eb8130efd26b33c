#pragma once

#include "core/FormBaseConsulta.h"

// The IBPT tax-burden lookup ("Consulta IBPT") over taxData().cdsFisco_IBPT: a search by
// description. The caller reads the current row of the set after it closes.
class TfConsIBPT : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsIBPT(QWidget *owner = nullptr);

public slots:
    void bbLocalizarClick() override;
};
