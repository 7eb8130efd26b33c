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

    // The product report's listings over ProductsReportsData::cdsRelProdutos (built with the other
    // product report forms); the price lists hide the cost and purchase prices and carry a
    // company line and a title that the report screen fills.
    enum Layout { RLReportSimples, RLReport_, RLReportVIP };
    TfRelProdutosListagem(Layout layout, bool hidePrices, QObject *owner = nullptr);
    Report::Label *rlTitulo = nullptr;
    Report::Label *rlEmpresa = nullptr;

    TfFormBaseRelatorio *RLReportCadConsulta;
    // A seller's consigned products as a VIP price list; its dataset (the grouped consigned items
    // of the sales reports), the seller line and the title are the caller's.
    TfFormBaseRelatorio *RLListagemSaldo;
    Report::Label *rlTextoConsig = nullptr;
    Report::Label *rlTituloConsig = nullptr;

    // The registry's listing over its search result (ID, CODBAR, DESCRICAOLONGA,
    // REFFABRICANTE, the three prices, MARCA, SETOR, ESTOQUE).
    void PrepararCadConsulta(ClientDataSet *resultado);
    void PreviewCadConsulta(ClientDataSet *resultado, QWidget *parent = nullptr);
};
