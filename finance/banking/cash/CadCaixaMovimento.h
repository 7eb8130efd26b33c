#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDateTime>

class QComboBox;
class QLineEdit;

// What a movement into a closed cash is told.
extern const QString kCaixaFechadoMovimento;

// The entry dialog of a credit or a debit recorded by hand in an open cash: description,
// document number, an account of the chart that fits the sign, and the value.
class TfCadCaixaMovimento : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfCadCaixaMovimento(QWidget *owner = nullptr);

    QString sSinal = QStringLiteral("+"); // "+" credit, "-" debit
    QDateTime dDataCaixa;

    QLineEdit *DBEditDescricao;
    QLineEdit *DBEditNumDocumento;
    QComboBox *DBLboxPlano_Contas;
    QLineEdit *editValor;
    QLabel *ImagemCredito;
    QLabel *ImagemDebito;

    // The value shown in the value edit, rounded to cents.
    void setValor(double valor);
    double valor(bool *ok = nullptr) const;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
