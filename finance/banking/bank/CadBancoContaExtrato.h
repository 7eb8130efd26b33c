#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class DecimalEdit;

// The one dialog that writes a credit or a debit to a bank account's internal statement:
// typed on the account screen or proposed by a settlement or cheque screen that pays through
// the bank. It checks the row, fixes its sign, refuses a cheque number the account's own
// cheques already hold, keeps a linked own cheque in step with the reconciled state and
// rebuilds the account's saved balance of the day.
class TfCadBancoContaExtrato : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfCadBancoContaExtrato(QWidget *owner = nullptr);

    QString sSinal = QStringLiteral("+"); // "+" credit; anything else a debit
    QString sDescricao;
    QString sNumDocumento;
    QDate sDataPagamento;
    int iID_Plano_Conta = 0;
    int iNum_Cheque_Emitido = 0;
    bool bVerificaCheque = true;
    bool bPodeFecharTela = false;

    QComboBox *DBLCBOxIDContaBancaria;
    QLabel *LContaBancario;
    QLabel *DBTextBanco;
    QLabel *DBTextCorrentista;
    QLabel *DBTextIDBancoConta;
    QLineEdit *DBEditDescricao;
    QLineEdit *DBEditNumDocumento;
    QLineEdit *DBEditNum_Cheque;
    QCheckBox *DBcBoxAtivo;
    DecimalEdit *editValor;
    QDateEdit *JvDBDateEditPagamento;
    QComboBox *DBLcboxPlanoConta;
    QLabel *ImagemCredito;
    QLabel *ImagemDebito;

    // Shows or hides the account choice with its bank and holder (callers that let the user
    // choose the account show them).
    void mostrarConta(bool mostrar);
    void setValor(double valor);
    double valor() const;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;

private:
    // Names each listed account's bank beside its number.
    void nomearContas();
    void atualizarConta();
    bool podeFechar();
    QDate m_dataOriginal; // the edited row's day before the edit
};
