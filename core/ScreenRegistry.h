#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// The screens the main window opens, by class name. The ribbon's actions name the screen
// class each opens; a part that builds a screen registers it once, before the main window
// is created, and every action naming that class becomes available:
//
//     // in products/CadUnidadeMedida.cpp
//     static const bool registeredTfCadUnidadeMedida = ScreenRegistry::add<TfCadUnidadeMedida>();
//
// The screen is constructed with its owner (the page, or the main window for a modal window).
// Before it shows, its property "NameMenuAction" receives the opening action's name; its
// property "Tag" (0 when missing) tells whether it may be open more than once (0: a new
// page every time; any other value: one page, re-activated). An action whose class is not
// registered stays disabled.
namespace ScreenRegistry {

using Factory = std::function<QWidget *(QWidget *owner)>;

struct Entry
{
    const QMetaObject *metaObject = nullptr;
    Factory create;
};

// Registers (or replaces) the screen of a class name. Answers true, for static registration.
bool add(const QString &className, const QMetaObject *metaObject, Factory create);

template <typename Screen>
bool add()
{
    return add(QString::fromLatin1(Screen::staticMetaObject.className()),
               &Screen::staticMetaObject, [](QWidget *owner) { return new Screen(owner); });
}

// The registered screen of a class name, or nullptr.
const Entry *find(const QString &className);
// Every registered class name, in order.
QStringList names();
void remove(const QString &className);

// The ribbon actions that open a screen class, in the ribbon's order, each with its caption:
// the profile's rights on the screen are those of its action, whichever way it is opened. The
// main window declares them when the library loads.
void addAction(const QString &className, const QString &actionName, const QString &caption);
// The actions of the class, or of the nearest class it derives from that has any.
QStringList actionsOf(const QMetaObject *metaObject);
// The caption of an action declared here; empty when none is.
QString actionCaption(const QString &actionName);
// The screen classes some action opens, by name.
QStringList classesWithActions();

} // namespace ScreenRegistry
