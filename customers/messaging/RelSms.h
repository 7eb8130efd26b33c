#pragma once

#include "core/FormBaseRelatorio.h"

// The SMS log reports: each lists (detail) or counts per day and answer (summary) the
// messages sent to customers or to suppliers; the caller fills the header text.
class TfRelSmsBase : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    Report::Label *RLTextoCabecalho = nullptr;

protected:
    TfRelSmsBase(const QString &titulo, ClientDataSet *dataSet, bool detalhado,
                 QObject *owner);
};

class TfRelSmsClientesDetalhado : public TfRelSmsBase
{
    Q_OBJECT
public:
    explicit TfRelSmsClientesDetalhado(QObject *owner = nullptr);
};

class TfRelSmsClientesResumo : public TfRelSmsBase
{
    Q_OBJECT
public:
    explicit TfRelSmsClientesResumo(QObject *owner = nullptr);
};

class TfRelSmsFornecDetal : public TfRelSmsBase
{
    Q_OBJECT
public:
    explicit TfRelSmsFornecDetal(QObject *owner = nullptr);
};

class TfRelSmsFornecResumo : public TfRelSmsBase
{
    Q_OBJECT
public:
    explicit TfRelSmsFornecResumo(QObject *owner = nullptr);
};
