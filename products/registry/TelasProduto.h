#pragma once

// Pieces the product history and the promotion screens share.

#include <QDate>
#include <QPushButton>
#include <QString>

namespace TelasProduto {

// A named button that does not take Enter as the dialog's default.
inline QPushButton *botao(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Today as a quoted date of a query: '31.12.2024'.
inline QString hojeQuoted()
{
    return QStringLiteral("'%1'").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace TelasProduto
