#pragma once

#include "core/FormBaseRelatorio.h"

#include <QHash>

class ClientDataSet;

// The movement reports of the cash book: the movements of one cash ("Movimento de Caixa
// Dia"), and the movements of a period grouped by credit and debit or day by day, each
// closing with the result (credits - debits).
class TfRelCaixa_Movimento : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCaixa_Movimento(QObject *owner = nullptr);

    // One cash: the header from the cash's current row; the figures of a cash still open from
    // `figurasDoDia`, by column, as the cash sheet takes them.
    void prepararIndividual(ClientDataSet *caixa, const QHash<QString, double> &figurasDoDia = {});
    void PreviewIndividual(QWidget *parent = nullptr) const { PreviewModal(parent); }
    // A period grouped by type, with the service-order payments of the period by payment type
    // (DESCRICAO, ValorPagto) when there are any.
    void prepararPorTipo(const QString &mensagem, ClientDataSet *pagamentosOS);
    // A period day by day.
    void prepararDiaADia(const QString &mensagem);

    Report::Label *RLLabelResultado = nullptr;
    Report::Memo *RLMemoOSTexto = nullptr;
    Report::Memo *RLMemoOSValor = nullptr;

private:
    void colunas(bool comOperacao);
    void totais(Report::Band &band, double y);
    double resultado() const;
};
