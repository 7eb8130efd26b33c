/*
 * Keeps two independent tables keyed by class name: one of screen factories, one of the actions
 * that open each class. Registration fills them and lookups read them, so a class may have actions
 * without a registered screen, or the reverse. Nothing here locks the tables.
 */
#include "core/ScreenRegistry.h"

#include <map>
#include <vector>

namespace {

// A map, so that an entry handed out stays where it is when others are added.
std::map<QString, ScreenRegistry::Entry> &entries()
{
    // Built on first call, so static initializers in other source files can register whatever
    // order they run in.
    static std::map<QString, ScreenRegistry::Entry> all;
    return all;
}

struct Action
{
    QString name;
    QString caption;
};

std::map<QString, std::vector<Action>> &actionsByClass()
{
    static std::map<QString, std::vector<Action>> all;
    return all;
}

} // namespace

namespace ScreenRegistry {

bool add(const QString &className, const QMetaObject *metaObject, Factory create)
{
    // Replacing assigns into the same node: a pointer from find stays valid but sees the new
    // factory. Only remove invalidates it.
    entries()[className] = Entry{metaObject, std::move(create)};
    return true;
}

const Entry *find(const QString &className)
{
    auto it = entries().find(className);
    return it == entries().end() ? nullptr : &it->second;
}

QStringList names()
{
    QStringList out;
    for (const auto &[name, entry] : entries())
        out << name;
    return out;
}

void remove(const QString &className)
{
    entries().erase(className);
}

void addAction(const QString &className, const QString &actionName, const QString &caption)
{
    std::vector<Action> &actions = actionsByClass()[className];
    // A repeated name keeps its first position and caption.
    for (const Action &a : actions) {
        if (a.name == actionName)
            return;
    }
    actions.push_back(Action{actionName, caption});
}

QStringList actionsOf(const QMetaObject *metaObject)
{
    // The nearest class with actions wins outright; its list is not merged with those of its
    // bases.
    for (const QMetaObject *m = metaObject; m; m = m->superClass()) {
        const auto it = actionsByClass().find(QString::fromLatin1(m->className()));
        if (it == actionsByClass().end())
            continue;
        QStringList names;
        for (const Action &a : it->second)
            names << a.name;
        return names;
    }
    return {};
}

QString actionCaption(const QString &actionName)
{
    // If several classes declare the action, the first class in name order gives the caption.
    for (const auto &[className, actions] : actionsByClass()) {
        for (const Action &a : actions) {
            if (a.name == actionName)
                return a.caption;
        }
    }
    return {};
}

QStringList classesWithActions()
{
    QStringList names;
    for (const auto &[className, actions] : actionsByClass())
        names << className;
    return names;
}

} // namespace ScreenRegistry
