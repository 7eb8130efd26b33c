#pragma once

#include "core/FormBaseRelatorio.h"

class TfCadOrdemServico;

// The printed service order from DMRelClient.cdsRelOSItem, in five layouts: two commercial
// ones for the customer (RelImpAdminXX, RLReport), the administrative analysis with cost,
// margin, mark-up, profit and commission (RLReportAdmin), the receipt (RLReportRecibo) and the
// receipt in two copies side by side on one landscape sheet (RLReportRecibo2Vias).
class TfRelOrdemServico : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrdemServico(QObject *owner = nullptr);

    Report::Definition RelImpAdminXX, RLReportAdmin, RLReportRecibo, RLReportRecibo2Vias;
    Report::Memo *RLMemoPagamentos = nullptr;
    Report::Memo *rlMemoFatura = nullptr;
    Report::Memo *RLMemoPagamentosAdm = nullptr;
    Report::Memo *RLMemoFaturaAdm = nullptr;
    Report::Label *rlTotalLucro = nullptr, *rlMargemMedia = nullptr, *rlValorComissao = nullptr;
    QList<Report::Element *> rlObsOS2Vias; // the two copies' observation texts
    QString rlSistema2, rlSistema3, rlSistema4, rlSistema5;

    // The layout's definition by the chooser's index (0 to 4).
    const Report::Definition &Layout(int indice) const;
    // Fills the payments and instalments memos from the order's rows.
    void PreencherPagamentos(int idOS);
    // Previews the layout chosen (index 0 to 4).
    void Visualizar(int indice, QWidget *parent = nullptr);

    // The print of the order the screen shows or the list selects (the toolbar's print).
    static void ImprimirDaTela(TfCadOrdemServico *tela);

private:
    void RLBand9BeforePrint();
    void RLBand25BeforePrint();
};
