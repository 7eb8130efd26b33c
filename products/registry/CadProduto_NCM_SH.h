#pragma once

#include "core/FormBase.h"

class QPushButton;

// The NCM/SH codes of the products (PRODUTO_NCM_SH), each tied to its row of the IBPT
// tax-burden table; its list and record sheet.
class TfCadProduto_NCM_SH : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadProduto_NCM_SH(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNCM, *DBEditDescricao, *DBEditIBPT;
    QPushButton *btnIBPT;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
    void FormClose() override;
    void btnIBPTClick();

private:
    bool m_avisouSemIBPT = false;
};
