#pragma once

#include "core/FormBaseLancamentos.h"

class QDateEdit;
class RadioGroup;

// "Status do Cheque": moves an own cheque to "Aberto", "Compensado", "Sustado" or "Cancelado"
// and keeps its statement row in step (reconciled and dated, not reconciled, or removed).
class TfChequeInternoStatus : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfChequeInternoStatus(QWidget *owner = nullptr);

    RadioGroup *rgStatus;
    QDateEdit *dtpDataStatus;

    static const QStringList &codigos(); // "A", "C", "S", "X"

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
