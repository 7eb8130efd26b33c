#pragma once

#include "finance/banking/bank/BaseData.h"

// The date of a bank reconciliation.
class TfDataConciliacao : public TfBaseData
{
    Q_OBJECT
public:
    explicit TfDataConciliacao(QWidget *owner = nullptr);
};
