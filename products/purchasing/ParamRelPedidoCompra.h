#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <memory>

class QComboBox;
class RadioGroup;

// "Relatório Pedidos de Compra": the purchase orders of a period, filtered by supplier, product,
// sector, sub-sector, status and settlement, in five listings.
class TfParamRelPedidoCompra : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelPedidoCompra(QWidget *owner = nullptr);
    ~TfParamRelPedidoCompra() override;

    std::unique_ptr<ReportSelectors> Seletores;
    QComboBox *cboxStatusPedido;
    QComboBox *cboxSituacaoPedido;
    RadioGroup *rgTipoRelatorio;

    // The condition of the filters for the chosen listing (the simple listings read the order
    // under "pc", the detailed ones under "c").
    QString MontarCondicao() const;
    // "Período de : ... à ..." with the status and situation filters.
    QString TextoPeriodo() const;
    // Runs the chosen listing's query; true when it found rows.
    bool GerarConsulta();

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
