#pragma once

#include "core/FormBaseConsulta.h"

// "Consulta Tipo de Fornecedor": the supplier types by description or code. The caller reads
// Confirmou and the current row of customersData().cdsFornecedorTipo.
class TfConsultaTipoFornecedor : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaTipoFornecedor(QWidget *owner = nullptr);

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void LocalizarInformacoes();
};
