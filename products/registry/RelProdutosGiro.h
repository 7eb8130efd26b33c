#pragma once

#include "core/FormBaseRelatorio.h"

// "Listagem de Produtos - Giro": the products of TDMRelClient's cdsRelProdutoGiro with their
// stock, prices and what came in and went out in the period, the turnover by quantity and by
// value, and the totals at the end. The opener fills the period (rlPeriodo) and the line that
// names whose products they are (rlOutros).
// RLReportAnaliseAdministrativa, "Análise do Giro de Produtos ", prints the turnover merged in
// TDMRelClient's cdsGiroProdutos, in the order of its index, with what came in and went out of
// each product, its mark-up, margin and turnover, and the totals and averages at the end; its
// opener fills rlPeriodoAnalise, rlOutrosAnalise and rlParametrosAnalise.
class TfRelProdutosGiro : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutosGiro(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlOutros = nullptr;

    Report::Definition RLReportAnaliseAdministrativa;
    ClientDataSet *dsAnalise = nullptr;
    Report::Label *rlPeriodoAnalise = nullptr;
    Report::Label *rlOutrosAnalise = nullptr;
    Report::Label *rlParametrosAnalise = nullptr;
    QString rlSistema2;
    // The turnover analysis in the preview window, modal.
    void PreviewAnalise(QWidget *parent = nullptr) const;

private:
    void montarAnalise();
};
