#pragma once

// Pieces the stock and product report screens share for their filters.

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace FiltrosRelatorio {

// A named combo holding the items given.
inline QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

} // namespace FiltrosRelatorio
