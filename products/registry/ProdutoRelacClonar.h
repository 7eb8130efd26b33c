#pragma once

#include "core/FormBaseDialogo.h"

class QLabel;
class QPushButton;

// "Clonar Produto Relacionado": copies the related products of a product chosen in the lookup
// to the product nIDProdutoPrinc. The list is read into the report module's related-products
// dataset, which the registry's grid shows too.
class TfrmProdutoRelacClonar : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmProdutoRelacClonar(QWidget *owner = nullptr);

    int nIDProdutoPrinc = 0;

    QPushButton *bbLocalizaProduto;
    QLabel *pMensagemEmpresaCorrente;
    QPushButton *bbClonar;
    QPushButton *bbCancelar;

public slots:
    void bbLocalizaProdutoClick();
    void bbClonarClick();
    void bbCancelarClick();
};
