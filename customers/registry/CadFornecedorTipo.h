#pragma once

#include "core/FormBase.h"

// "Tipo do Fornecedor": the supplier types (FORNECEDORTIPO), shared by every company.
class TfCadFornecedorTipo : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadFornecedorTipo(QWidget *owner = nullptr);

    QLineEdit *DBEditID = nullptr, *DBEditDescricao = nullptr;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
    void FormClose() override;
};
