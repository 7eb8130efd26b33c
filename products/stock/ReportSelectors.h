#pragma once

#include "screens/SelectorRows.h"

class QGridLayout;
class QWidget;

// The product, brand, supplier, sector and sub-sector selectors of the stock and product
// report screens: a code ("*" for all) with the chosen name beside it and a search button.
// Only the sector code can be typed; the others come from their searches.
class ReportSelectors : public SelectorRows
{
public:
    // Builds the five rows into the grid, from `row` on, with the controls' names.
    ReportSelectors(QWidget *parent, QGridLayout *grid, int row);

    Selector produto, marca, fornecedor, setor, subSetor;

    void localizaProduto(QWidget *parent);
    void localizaMarca(QWidget *parent);
    void localizaFornecedor(QWidget *parent);
    // The tree when CONSULTA_SETOR_ARVORE is "S", the list picker otherwise.
    void localizaSetor(QWidget *parent);
    // The sector takes its sub-sector along.
    void paraTodosSetor();
    // Makes each "( * ) Para Todos" label reset its selector when clicked (the sector's takes
    // its sub-sector along).
    void ligarParaTodos();
};
