#pragma once

#include "core/FormBaseDialogo.h"

class QPlainTextEdit;
class QPushButton;

// "Referências relacionadas :": shows, read only, the products already registered under a
// similar manufacturer reference; the caller fills the text and shows it modally.
class TfProduto_ReferenciaRelacionadas : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfProduto_ReferenciaRelacionadas(QWidget *owner = nullptr);

    QPlainTextEdit *MemoReferencias;
    QPushButton *bbFechar;
};
