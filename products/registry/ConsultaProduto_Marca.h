#pragma once

#include "core/FormBaseConsulta.h"

// The brand lookup ("Consultar Marca / Fabricante"): brands by description. The caller reads
// ID and DESCRICAO of the current row of productsData().cdsProduto_Marca when Confirmou.
class TfConsultaProduto_Marca : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaProduto_Marca(QWidget *owner = nullptr);

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
};
