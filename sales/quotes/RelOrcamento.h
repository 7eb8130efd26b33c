#pragma once

#include "core/FormBaseRelatorio.h"

// The printed quote ("Não é um Documento Fiscal") from DMRelClient.cdsRelOrcamentoItem in three
// layouts: commercial (RLReport), administrative with costs and margins (RLReportAdmin) and the
// customer's copy without the rate columns (RLRelOrcCli).
class TfRelOrcamento : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamento(QObject *owner = nullptr);

    Report::Definition RLReportAdmin;
    Report::Definition RLRelOrcCli;
    Report::Memo *RLMemoPagamentos = nullptr;
    Report::Memo *RLMemoPagamentosAdm = nullptr;
    Report::Memo *rlPagtosMascara = nullptr;
    QString rlSistema1, rlSistema2;

    // Previews layout 0, 1 or 2, each with the payments memo given.
    void Visualizar(int layout, const QStringList &pagamentos, QWidget *parent = nullptr);

private:
    void montar(Report::Definition &rel, const QString &titulo, bool admin, bool comTaxas,
                Report::Memo *&memo);
};
