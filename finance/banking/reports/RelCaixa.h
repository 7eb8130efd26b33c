#pragma once

#include "core/FormBaseRelatorio.h"

#include <QHash>

// The printed sheet of one cash (its figures, the day's summaries and the additional values
// per payment type) and the reconciliation of the cash with the bank balances of its day.
// Both read the cash from the cash list restricted to it.
class TfRelCaixa : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCaixa(QObject *owner = nullptr);

    // The cash sheet: the summaries' memos from the day's summary datasets (with the screen's
    // total texts) and the additional values of the cash.
    void prepararFicha(int idCaixa, int idEmpresa, const QString &totalVenda,
                       const QString &totalReceber, const QString &totalPagar);
    // The reconciliation over the bank balances of the cash's day, with the screen's totals.
    void prepararConciliacao(const QString &totalCaixa, const QString &totalBanco,
                             const QString &totalGeral);
    void PreviewConciliacao(QWidget *parent = nullptr) const { PreviewModal(parent); }
    // The figures of a cash still open, by column (CREDITO_MOVIMENTO, DEBITO_MOVIMENTO,
    // FATURAMENTO_DINHEIRO, DIFERENCA, SALDO_FINAL), as the screen works them out from the
    // day's movements: its row holds them only from its closing on, so they take the row's
    // place. Given before preparing.
    QHash<QString, double> figurasDoDia;

    Report::Memo *RLMemoVendas = nullptr;
    Report::Memo *RLMemoContasReceber = nullptr;
    Report::Memo *RLMemoContasPagar = nullptr;
    Report::Memo *RLMemoTipoPagamento = nullptr;
    Report::Memo *RLMemoValorInformado = nullptr;
    Report::Memo *RLMemoValorVendido = nullptr;
    Report::Memo *RLMemoDiferenca = nullptr;

private:
    // The cash's figures as the screen shows them, from the restricted cash list.
    void figurasCaixa(Report::Band &band, double y, bool comFaturamento);
    // One figure of the cash, formatted: the day's when given, else the row's.
    QString valorCaixa(const char *campo) const;
};
