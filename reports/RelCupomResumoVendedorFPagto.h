#pragma once

#include "core/FormBaseRelatorio.h"

// The sellers' net sales of a period by payment form (DMRelClient.cdsResumoCupomVendedorFPagto:
// RLReport, and RLReportComissao with each form's commission) and the sales summed by hour of
// issue, day of the month or weekday (DMRelClient.cdsRelCupomHora: RLReport1, RLReport2,
// RLReport3), each of these with a pair of bar charts, by number of sales and by value, of
// which the opener shows one.
class TfRelCupomResumoVendedorFPagto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomResumoVendedorFPagto(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportComissao;
    Report::Label *RLPeriodoComissao = nullptr;

    Report::Definition RLReport1, RLReport2, RLReport3;
    Report::Label *RLLabel33 = nullptr, *RLLabel49 = nullptr, *RLLabel66 = nullptr;
    // By number of sales: DBChart1, DBChart2, DBChart3; by value: DBChart5, DBChart4, DBChart6.
    Report::Picture *DBChart1 = nullptr, *DBChart2 = nullptr, *DBChart3 = nullptr,
                    *DBChart4 = nullptr, *DBChart5 = nullptr, *DBChart6 = nullptr;
    QString rlSistema1;

private:
    void relatorioTempo(Report::Definition &relatorio, const QString &titulo, const char *campoTitulo,
                        const char *tituloChave, Report::Label *&legenda, Report::Picture *&porQuantidade,
                        Report::Picture *&porValor);
};
