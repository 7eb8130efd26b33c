#pragma once

#include "core/FormBaseRelatorio.h"

// The requisition prints, over warehouseData().cdsRelRequisicao (or a copy of its rows):
// RLReport lists one requisition's items for checking; RLReport2 is the picking list grouped
// by stock address, whose caption and period lines the caller sets; RLReport3 is the picking
// list of every open requisition of the company, with the requisition of each item.
class TfrmRelRequisicao : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelRequisicao(QObject *owner = nullptr);

    enum class Layout { Listagem, Separacao, SeparacaoTodas };

    Report::Definition RLReport2;
    Report::Definition RLReport3;
    Report::Label *RLLabelTitulo2 = nullptr;
    Report::Label *RLLabelPeriodo2 = nullptr;

    void setDataSet(ClientDataSet *dataSet);
    Report::Definition &relatorio(Layout layout);
    void PreviewModal(Layout layout, QWidget *parent = nullptr);
};
