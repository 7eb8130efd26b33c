#pragma once

#include "core/FormBaseRelatorio.h"

#include <array>

// The report forms of the payables report parameters: lists of payables (simple, detailed,
// grouped by supplier or by a date), payments grouped by day or by supplier, and the
// summaries by supplier type. The parameter screen fills their labels and previews the layout
// of the model chosen.

// The labels every payables list carries: the period, the filters and the eight term sums.
struct RotulosListaPagar
{
    Report::Label *periodo = nullptr;
    Report::Label *parametros = nullptr;
    std::array<Report::Label *, 8> prazos{};
};

class TfRelLancamentoAPagarSimples : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAPagarSimples(QObject *owner = nullptr);
    RotulosListaPagar rotulos;
    Report::Label *RLPeriodo = nullptr, *rlParametros = nullptr;
};

class TfRelLancamentoAPagarDetalhado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAPagarDetalhado(QObject *owner = nullptr);
    Report::Definition RLReportAgrupadoFornecedor;
    Report::Definition RLReportAgrupadoVencimento;
    RotulosListaPagar rotulos, rotulosFornecedor, rotulosVencimento;
    Report::Label *RLTextoAgrupadoVencimento = nullptr;
    Report::Label *RLVencimentoEmissao = nullptr; // the group's caption
    QString rlSistema2, rlSistema3, rlSistema4;

    // Groups the date layout by issue date instead of due date.
    void agruparPorEmissao();

private:
    Report::Band *m_grupoData = nullptr;
    QString m_campoGrupo = QStringLiteral("DT_VENCIMENTO");
};

class TfRelLancamentoAPagarPagos : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAPagarPagos(QObject *owner = nullptr);
    Report::Definition RlPorFornecedor;
    Report::Label *RLPeriodoDetalhadoCobrancaPagos = nullptr, *rlFiltroCobrancaPagos = nullptr,
                  *rlClienteVendedorCobrancaPagos = nullptr;
    Report::Label *RLLabel16 = nullptr, *RLLabel17 = nullptr, *RLLabel18 = nullptr;
    Report::Memo *RLMemoTipoPagamento = nullptr, *RLMemoTipoContasPagar = nullptr;
    Report::Memo *RLMemo1 = nullptr, *RLMemo2 = nullptr;
    QString rlSistema1;
};

class TfRelTipoFornecResumo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelTipoFornecResumo(QObject *owner = nullptr);
    Report::Definition RLReportPagar;
    Report::Label *rlPeriodo = nullptr, *rlPeriodoPagar = nullptr;
    QString rlSistema1;
};
