#pragma once

// Pieces the warehouse screens (requisitions, separation, packing list and stock addresses)
// share.

#include "data/DMClient.h"
#include "data/DMClient2.h"

#include <QLayout>
#include <QPushButton>
#include <QString>

class ClientDataSet;

namespace TelasArmazem {

// The session's company.
inline int empresa()
{
    return DMClient->idEmpresa_DM;
}

// The items of the requisitions listed.
inline ClientDataSet *itens()
{
    return DMClient2->cdsConsRequisicao_Item;
}

// A button captioned `texto`, added to the layout.
inline QPushButton *botao(QWidget *pai, QLayout *l, const char *nome, const char *texto)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    l->addWidget(b);
    return b;
}

} // namespace TelasArmazem
