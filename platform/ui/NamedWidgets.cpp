/*
 * Each function creates one Qt control under the given parent, sets its object name from Latin-1
 * text and returns the bare pointer. A control with a parent is deleted by it; one made without a
 * parent belongs to the caller.
 */
#include "platform/ui/NamedWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace NamedWidgets {

QLabel *rotulo(const QString &texto, QWidget *parent, const char *nome)
{
    auto *l = new QLabel(texto, parent);
    // Without a name the label keeps Qt's empty object name.
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QPushButton *botao(const QString &texto, QWidget *parent, const char *nome)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QLineEdit *edit(QWidget *parent, const char *nome, bool somenteLeitura, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    // The default 0 leaves the width to the layout; 80 would fix it at 80 pixels.
    if (largura > 0)
        e->setFixedWidth(largura);
    return e;
}

QComboBox *combo(QWidget *parent, const char *nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QDateEdit *campoData(QWidget *parent, const char *nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace NamedWidgets
