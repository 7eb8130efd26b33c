#pragma once

// How the data layer tells a null value: a missing value counts as null too. Kept once so that
// the files of this folder can be compiled together.

#include <QVariant>

namespace NullValue {

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace NullValue
