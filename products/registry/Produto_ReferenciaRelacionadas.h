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

    // Checks a manufacturer reference against the brand's products: lists those whose
    // reference contains it, or says that it is the only one.
    static void consultar(QWidget *owner, const QString &referencia, int marca);

    QPlainTextEdit *MemoReferencias;
    QPushButton *bbFechar;
};
