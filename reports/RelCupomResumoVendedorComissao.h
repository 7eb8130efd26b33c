#pragma once

#include "core/FormBaseRelatorio.h"

// The sellers' commission of a period: by sale (RLReport, salesData().cdsCupomRel, each sale's own
// rate over its net total) or by product sold (RLReportComissaoProdutoVendedor,
// DMRelClient.cdsRelComissaoVendedorItens, the product's rate over its net sales).
class TfRelCupomResumoVendedorComissao : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomResumoVendedorComissao(QObject *owner = nullptr);

    Report::Label *RLPeriodoAgrupaVendedor = nullptr;
    Report::Definition RLReportComissaoProdutoVendedor;
    Report::Label *RLPeriodoVendedorProduto = nullptr;
    QString rlSistema1;
};
