#pragma once

#include "core/FormBaseConsulta.h"

// "Consulta Cupom Fiscal": issued sales of the selected company by access key, number,
// customer or CNPJ, for a sale to refer to. It fills the sale list (salesData().cdsCupomRel);
// the caller reads the chosen sale from its current row when Confirmou.
class TfConsCupomFiscal : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsCupomFiscal(QWidget *owner = nullptr);

    static QString ColunaDoCampo(const QString &campo);

public slots:
    void bbLocalizarClick() override;
};
