/*
 * Adapts the shared date dialog to bank reconciliation by setting just its name, title and prompt.
 */
#include "finance/banking/bank/DataConciliacao.h"

#include <QLabel>

TfDataConciliacao::TfDataConciliacao(QWidget *owner) : TfBaseData(owner)
{
    setObjectName(QStringLiteral("fDataConciliacao"));
    setWindowTitle(QStringLiteral("Informe a data da conciliação Bancária"));
    lblData->setText(QStringLiteral("Informe a data da conciliação:"));
}
