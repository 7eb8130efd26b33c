#pragma once

#include "platform/Exceptions.h"

// The error of the fiscal document components (access key, signature templates).
class ETucaDFeException : public Error
{
public:
    explicit ETucaDFeException(const QString &Msg) : Error(Msg) {}
};
