#pragma once

#include "core/FormBaseRelatorio.h"

// The quotes of a period summed per seller: by payment type (TfRelOrcamentoResumoVendedor) or
// by payment form (TfRelOrcamentoResumoVendedorFPagto). RLReport lists the amounts;
// RLReportComissao adds each row's commission rate and the commission to be paid.
class TfRelOrcamentoResumoVendedor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumoVendedor(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportComissao;
    Report::Label *RLPeriodoComissao = nullptr;
    QString rlSistema1;

protected:
    struct Colunas
    {
        QString titulo, tituloComissao;
        QString rotuloId, campoId, rotuloDescricao, campoDescricao, rotuloValor, campoValor;
        QString totalGrupo, totalGeral;
    };
    TfRelOrcamentoResumoVendedor(QObject *owner, ClientDataSet *dataSet, const Colunas &colunas);

private:
    void montar(Report::Definition &relatorio, bool comissao, const QString &titulo, const Colunas &c,
                Report::Label *&periodo);
};
