#pragma once

// Pieces the payment and CFOP registries share for their record pages.

#include "platform/ui/FieldBinding.h"

#include <QCheckBox>
#include <QString>

class ClientDataSet;

namespace CamposCadastro {

// A named check box bound to a field of the dataset.
inline QCheckBox *caixa(QWidget *pai, const char *nome, const QString &texto, ClientDataSet *ds,
                        const char *campo)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    FieldBinding::bind(c, ds, QString::fromLatin1(campo));
    return c;
}

} // namespace CamposCadastro
