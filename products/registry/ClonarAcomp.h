#pragma once

#include "core/FormBaseDialogo.h"

class LookupCombo;
class QProgressBar;
class QPushButton;

// "Clonar Itens Acompanhamentos": copies to a product the side items of another product that
// it does not have yet; side items it has keep their price.
class TfrmClonarAcomp : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmClonarAcomp(QWidget *owner = nullptr);

    int iIDNovoProdutoAcomp = 0; // the product that receives the side items

    LookupCombo *cboProdutoAcomp;
    QPushButton *bbClonar;
    QPushButton *bbSair;
    QProgressBar *Gauge;

public slots:
    void FormShow();
    void bbClonarClick();

protected:
    void showEvent(QShowEvent *event) override;
};
