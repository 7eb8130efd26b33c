#pragma once

#include "core/FormBaseLancamentos.h"

class DataGrid;
class QDateEdit;
class QToolButton;
class RadioGroup;

// "Seleciona Requisição Consolidada/ Não Consolidada": the consolidated or open requisition
// items of a period, copied into warehouseData().cdsRelRequisicaoFiltro with a mark each; the
// marked ones print as a picking list grouped by address.
class TfSelecionaReqConsolidada : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfSelecionaReqConsolidada(QWidget *owner = nullptr);

    QDateEdit *JvDBDateEditInicio, *JvDBDateEditFim;
    RadioGroup *rgSituacao;
    QPushButton *btnLocalizar, *btnImprimir;
    DataGrid *DBGridItens;
    QToolButton *spbMarcarTodos, *spbDesmarcarTodos, *spbInverter;

public slots:
    void FormShow() override;
    void btnLocalizarClick();
    void btnImprimirClick();
};
