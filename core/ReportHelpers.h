#pragma once

// Small helpers several files of the sales reports share word for word, kept once so that the
// files can be compiled together.

#include "platform/Format.h"

#include <QString>
#include <Qt>

#include <cmath>

namespace ReportHelpers {

// What a code filter holds to mean every one.
inline const QString kTodos = QStringLiteral("*");

// The alignment of the reports' numbers.
inline const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// A sum of money as the reports' captions print it.
inline QString moeda(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// a / b, or 0 when b is 0 or the quotient is not a finite number.
inline double divide(double a, double b)
{
    if (b == 0)
        return 0;
    const double r = a / b;
    return std::isfinite(r) ? r : 0;
}

} // namespace ReportHelpers
