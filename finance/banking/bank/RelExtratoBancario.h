#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>

// The internal statement of one account over a period, in five layouts: reconciled rows
// grouped by day (RLReport) or over the whole period (RLReport1), with the balance block of
// each day or of the period, the open own cheques and the rows still to reconcile; every row
// with its chart-of-accounts entry (RLReportPlanoConta); sums per day and description
// (RLReportExtratoAgrupado) or per day and entry (RLReportAgrupadoPlanoConta).
class TfRelExtratoBancario : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelExtratoBancario(QObject *owner = nullptr);

    // The five choices of "Extrato no Período", in layout order.
    static QStringList opcoes();

    Report::Definition RLReport1;
    Report::Definition RLReportPlanoConta;
    Report::Definition RLReportExtratoAgrupado;
    Report::Definition RLReportAgrupadoPlanoConta;

    double vSaldoAnteior = 0;
    double vChequeACompensar = 0;
    double vValorAConciliar = 0;
    QString sPeriodo;
    // The account of the title, from the first row.
    QString sBanco, sAgencia, sConta, sCorrentista;
    // Lines of the blocks "Cheques Emitidos à Compensar" and "Contas a Pagar a Conciliar".
    QStringList linhasCheques;
    QStringList linhasAConciliar;

    // Reads what the layout of the option needs; false (after the message) when the period
    // holds no row.
    bool Preparar(int opcao, const QDate &inicio, const QDate &fim, int idConta, int idEmpresa);
    const Report::Definition &layout() const;
    Report::Document RenderizarEscolhido() const { return Report::render(layout()); }
    void Visualizar(QWidget *parent = nullptr) const;

private:
    void montarDetalhado(Report::Definition &r, bool porDia);
    void montarPlanoConta();
    void montarAgrupado(Report::Definition &r, const QString &titulo, const QString &coluna,
                        const char *campo);
    void tituloConta(Report::Definition &r, const QString &titulo, double largura);
    void blocoSaldos(Report::Band &b, double y, bool doPeriodo);
    void blocosFinais(Report::Definition &r);
    int m_opcao = 0;
};
