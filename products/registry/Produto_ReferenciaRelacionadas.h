#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Referências relacionadas :": shows, read only, the products already registered under a
// similar manufacturer reference; the caller fills the text and shows it modally.
class TfProduto_ReferenciaRelacionadas : public QDialog
{
    Q_OBJECT
public:
    explicit TfProduto_ReferenciaRelacionadas(QWidget *owner = nullptr);

    QPlainTextEdit *MemoReferencias;
    QPushButton *bbFechar;
};
