#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Whether the actions and buttons a window offers do something when the user clicks them.
//
// A handler that does nothing cannot be told at run time from one that does something the
// test does not look at (a navigation on a one-row list, a cancel with nothing to cancel), and
// clicking every button of every screen would print, delete, dial and close for real. So the
// program's own sources are read instead, and joined with what the running window offers:
//  - every member function with its body, so that a control's handler by name ("sbFooClick"
//    for the button sbFoo, "ac_fooExecute" for the action ac_foo), looked up from the most
//    derived class of the control's owners as a virtual call would find it, is known to be
//    empty or not;
//  - every lambda handed to a call that names the control (a connect, or a helper that makes
//    the button), with an empty body or a body that only calls an empty member;
//  - at run time, an enabled button or action whose click reaches no receiver at all.
// A control disabled for now counts too when it is wired: the screen enables it later (a
// sub-list's print once the list has rows). A control a screen never offers is wired to
// nothing.
class HandlerSources
{
public:
    // Reads the C++ files (.cpp, .h) of these folders, recursively, and these files.
    void read(const QStringList &paths);

    struct Finding
    {
        QString control; // its objectName
        QString why;
    };
    // The actions and buttons the window offers (not hidden on purpose; a page of a tab set
    // counts as offered) whose click does nothing: enabled and wired to nothing, or wired to a
    // handler that is empty.
    QList<Finding> emptyHandlers(QWidget *window) const;

    int methodCount() const;

private:
    struct Lambda
    {
        QString owner;       // the class whose member holds it ("" in a free function)
        QSet<QString> names; // identifiers and string literals of the call it is handed to
        bool empty = false;
        QString calls; // the member its body only calls, if that is all it does
        QString where; // file:line
    };

    void readFile(const QString &file);
    // The body of `method` as the object would run it: 1 empty, 0 not empty, -1 not found.
    int bodyOf(const QObject *object, const QString &method, QString *where) const;
    int bodyAlongOwners(const QObject *control, const QObject *screen, const QString &method,
                        QString *where) const;
    QString whyEmpty(const QObject *control, const QObject *screen, const QString &name,
                     const QString &handler) const;

    // class -> method -> whether every definition of that name has an empty body
    QHash<QString, QHash<QString, bool>> m_methods;
    QHash<QString, QHash<QString, QString>> m_methodPlaces;
    QList<Lambda> m_lambdas;
};
