#pragma once

#include "core/FormBaseParamRelatorio.h"

class ClientDataSet;
class RadioGroup;

// "Parâmetros Relatório - Plano de Contas -  Adm": for a period, the company's chart of
// accounts with the money that went through each account (cash movements, sale and
// service-order links, the bank accounts' balance and statement), or the simple income
// statement.
class TfParamRelPlanoContasAdmin : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelPlanoContasAdmin(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio;
    // One row per account of the chart with its value in the period (in memory only).
    ClientDataSet *cdsPlanoContasAdm;

    void GerarConsultaSQL();
    // Fills cdsPlanoContasAdm from the chart selected by GerarConsultaSQL.
    void CalcularValoresContas();
    QString textoPeriodo() const;

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
