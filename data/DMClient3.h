#pragma once

#include "data/DataModule.h"

#include <QDate>

// The third client data module, left with nothing of its own.
class TDMClient3 : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient3(QObject *parent = nullptr);
    ~TDMClient3() override;

    void DataModuleCreate();

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;
};

extern TDMClient3 *DMClient3;
