#pragma once

// Pieces the warehouse screens (requisitions, separation, packing list and stock addresses)
// share.

#include "core/Mensagem.h"
#include "data/ClientSession.h"
#include "products/warehouse/WarehouseData.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QString>

class ClientDataSet;

namespace TelasArmazem {

// The session's company.
inline int empresa()
{
    return clientSession().idEmpresa_DM;
}

// The items of the requisitions listed.
inline ClientDataSet *itens()
{
    return warehouseData().cdsConsRequisicao_Item;
}

// A button captioned `texto`, added to the layout.
inline QPushButton *botao(QWidget *pai, QLayout *l, const char *nome, const char *texto)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    l->addWidget(b);
    return b;
}

// The message window that stays up while a long step works ("Aguarde..." and
// "executando..."); it goes with the object, also when the step fails.
class JanelaAguarde
{
public:
    JanelaAguarde(QWidget *owner, const QString &mensagem) : m_janela(owner)
    {
        m_janela.lblMensagem->setText(mensagem);
        m_janela.sLabel009Mens->setText(QStringLiteral("executando..."));
        m_janela.sLabelVias->clear();
        m_janela.show();
        QApplication::processEvents();
    }

private:
    TfrmMensagem m_janela;
};

} // namespace TelasArmazem
