#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>

// "Relatório de Orçamento de Venda Resumido": the quotes of the search list, one line each,
// with their sums and the period's payments per payment type of the company's quotes.
class TfRelOrcamentoResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumidoPeriodo(QObject *owner = nullptr);

    // The period caption and the payment lines of the period.
    void Preparar(const QDate &inicio, const QDate &fim);
    // The payment lines of the period's quotes that meet the condition.
    void PrepararPagamentos(const QDate &inicio, const QDate &fim, const QString &condicao);
    // The listing ordered by seller, under its own title.
    void AgruparPorVendedor();
    void Visualizar(QWidget *parent = nullptr);

    // One payment line: the description with dots to 35 characters, and the amount padded to
    // 10 characters but never cut.
    static QString LinhaDescricao(const QString &descricao);
    static QString LinhaValor(double valor);

    Report::Label *RLTexto = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
};
