#include "core/ScreenRegistry.h"

#include <map>

namespace {

// A map, so that an entry handed out stays where it is when others are added.
std::map<QString, ScreenRegistry::Entry> &entries()
{
    static std::map<QString, ScreenRegistry::Entry> all;
    return all;
}

} // namespace

namespace ScreenRegistry {

bool add(const QString &className, const QMetaObject *metaObject, Factory create)
{
    entries()[className] = Entry{metaObject, std::move(create)};
    return true;
}

const Entry *find(const QString &className)
{
    auto it = entries().find(className);
    return it == entries().end() ? nullptr : &it->second;
}

void remove(const QString &className)
{
    entries().erase(className);
}

} // namespace ScreenRegistry
