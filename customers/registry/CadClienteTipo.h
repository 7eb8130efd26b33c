#pragma once

#include "core/FormBase.h"

// "Tipo do Cliente": the customer types (CLIENTETIPO) the customers are classified by.
class TfCadClienteTipo : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadClienteTipo(QWidget *owner = nullptr);

    QLineEdit *DBEditID = nullptr, *DBEditDescricao = nullptr;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
    void FormClose() override;
};
