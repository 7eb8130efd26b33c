#pragma once

#include "core/FormBaseDialogo.h"

#include <functional>

class ClientDataSet;
class DataGrid;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The base of the read-only viewers of one document's items (a sale, a service order): the
// items grid on the left, and on the right the summary (sub-total, the document's discount or
// surcharge, total) over the grid of its payments. The descendant places GridItens and
// LSomaPecas in colunaItens, may add rows to formResumo, then calls fecharResumo().
class TfVisualizaItens : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    ~TfVisualizaItens() override;

    DataGrid *GridItens;
    DataGrid *GridPagamentos;
    QLabel *LSomaPecas, *lblSubTotal, *lblDescAcrescDescricao, *lblDescontoAcrescimo,
        *lblValorTotal;

protected:
    TfVisualizaItens(QWidget *owner, ClientDataSet *itens, ClientDataSet *pagamentos,
                     const QString &tituloResumo);

    static QLabel *rotulo(QWidget *parent, const char *nome);
    static QString dinheiro(double v);

    // The payments' grid closes the summary, which stands to the right of the items.
    void fecharResumo();

    // The pieces (shown in LSomaPecas) and the sub-total of the items, each item's price with
    // its own surcharge or else its discount; documento receives the items' campoDocumento.
    double somarItens(ClientDataSet *itens, const char *campoDocumento, int &documento);
    // Sub-total, total and the document's surcharge (or else discount) from its header's
    // values, which cabecalho gives by field name.
    void mostrarTotais(double subtotal, const std::function<double(const char *)> &cabecalho);

    QHBoxLayout *m_layout;
    QVBoxLayout *colunaItens;
    QGroupBox *m_resumo;
    QFormLayout *formResumo;
};
