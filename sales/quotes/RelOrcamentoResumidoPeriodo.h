#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>

// "Relatório de Orçamento de Venda Resumido": the quotes of the search list, one line each,
// with their sums and the period's payments per payment type of the company's quotes; the
// same listing grouped by seller in RLReportAgrupaVendedor.
class TfRelOrcamentoResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumidoPeriodo(QObject *owner = nullptr);

    // The period caption and the payment lines of the period.
    void Preparar(const QDate &inicio, const QDate &fim);
    // The payment lines of the period's quotes that meet the condition, in both layouts.
    void PrepararPagamentos(const QDate &inicio, const QDate &fim, const QString &condicao);
    // Shows the by-seller layout (RLReportAgrupaVendedor) instead of the plain listing.
    void AgruparPorVendedor();
    void Visualizar(QWidget *parent = nullptr);
    // The layout Visualizar shows.
    const Report::Definition &Layout() const { return m_agrupado ? RLReportAgrupaVendedor : RLReport; }

    // Fills a payment block: the headings, then one line per payment type of the period's
    // quotes that meet the condition (their own payments).
    static void PreencherPagamentos(Report::Memo &tipos, Report::Memo &valores, const QDate &inicio,
                                    const QDate &fim, const QString &condicao);

    // One payment line: the description with dots to 35 characters, and the amount padded to
    // 10 characters but never cut.
    static QString LinhaDescricao(const QString &descricao);
    static QString LinhaValor(double valor);

    Report::Label *RLTexto = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;

    // The listing grouped by seller (NOMEVENDEDOR), with the sums of each seller.
    Report::Definition RLReportAgrupaVendedor;
    Report::Label *RLPeriodoAgrupaVendedor = nullptr;
    Report::Memo *RLMemoAgrupaVendedor = nullptr;
    Report::Memo *RLMemoValorAgrupaVendedor = nullptr;
    QString rlSistema1;

private:
    bool m_agrupado = false;
};
