#pragma once

#include "core/FormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class RadioGroup;

// "Contas à Receber": a receivable entered by hand for a customer, or edited. The receivables
// screen opens it to edit, the customer registry to insert and to edit. After a confirmed save
// iID holds the receivable's key.
class TfLancamentosAReceberCad : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceberCad(QWidget *owner = nullptr);

    int id_cliente = 0;

    QLineEdit *DBEditNumNota, *DBEditParcela, *DBEditParcelaDe, *DBEditValor, *DBEditNumDocumento,
        *DBEditDesconto;
    QDateEdit *JvDBDateEditVencimento;
    QComboBox *DBLookupTipoDocumento, *DBLookupVendedor;
    QPlainTextEdit *DBMemoObs;
    RadioGroup *DBRadioGroupIGPM;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
