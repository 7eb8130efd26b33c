#pragma once

// A column the schema upgrade adds or retypes: its name, its SQL type and its default (none
// when null). Several areas' steps list their columns this way.

namespace UpgradeSchema {

struct Column
{
    const char *name;
    const char *type;
    const char *defaultValue;
};

} // namespace UpgradeSchema
