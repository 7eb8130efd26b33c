#pragma once

#include <QMetaObject>
#include <QString>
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
void remove(const QString &className);

} // namespace ScreenRegistry
