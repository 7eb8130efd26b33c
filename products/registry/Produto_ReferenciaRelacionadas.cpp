#include "products/registry/Produto_ReferenciaRelacionadas.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfProduto_ReferenciaRelacionadas::TfProduto_ReferenciaRelacionadas(QWidget *owner)
    : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fProduto_ReferenciaRelacionadas"));
    setWindowTitle(QStringLiteral("Referências relacionadas :"));
    resize(640, 380);
    MemoReferencias = new QPlainTextEdit(this);
    MemoReferencias->setObjectName(QStringLiteral("MemoReferencias"));
    MemoReferencias->setReadOnly(true);
    MemoReferencias->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    bbFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbFechar->setObjectName(QStringLiteral("bbFechar"));
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoReferencias, 1);
    layout->addLayout(botoes);
}
