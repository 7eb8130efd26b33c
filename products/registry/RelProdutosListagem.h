#pragma once

#include "core/FormBaseRelatorio.h"

class ClientDataSet;
class QWidget;

// The product listings. RLReportCadConsulta is the product registry's print of its search
// result; it is a further report of the form and carries the form's system line.
class TfRelProdutosListagem : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutosListagem(QObject *owner = nullptr);

    TfFormBaseRelatorio *RLReportCadConsulta;

    // The registry's listing over its search result (ID, CODBAR, DESCRICAOLONGA,
    // REFFABRICANTE, the three prices, MARCA, SETOR, ESTOQUE).
    void PrepararCadConsulta(ClientDataSet *resultado);
    void PreviewCadConsulta(ClientDataSet *resultado, QWidget *parent = nullptr);
};
