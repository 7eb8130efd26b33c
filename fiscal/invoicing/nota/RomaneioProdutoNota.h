#pragma once

#include "products/warehouse/RomaneioProduto.h"

// "Romaneio do Produto": a row of an item of an entry invoice.
class TfrmRomaneioProduto : public TfrmRomaneioProdutoBase
{
    Q_OBJECT
public:
    explicit TfrmRomaneioProduto(QWidget *owner = nullptr);

protected:
    double jaRomaneado() const override;
    double totalPermitido() const override;
    QString mensagemExcesso() const override;
    void cabecalho() override;
    void aposGravarNovo(double total) override;
};
