#pragma once

#include "core/FormBaseRelatorio.h"

// "Relação de Caixa": one line per cash of a list, the period in its header, the sums of the
// figures at the end and, when given, the additional values per payment type of the period.
class TfRelCaixaResumoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCaixaResumoPeriodo(QObject *owner = nullptr);

    void setMensagem(const QString &texto) { RLLabelMensagem->Caption = texto; }
    // Shows the block of additional values with one line per payment type of the dataset
    // (tipo_pagamento, valor, valor_venda, diferenca).
    void preencherAdicionais(class ClientDataSet *valores);

    Report::Label *RLLabelMensagem = nullptr;
    Report::Band *RLBandAdicionais = nullptr;
    Report::Memo *RLMemoTipoPagamento = nullptr;
    Report::Memo *RLMemoValorInformado = nullptr;
    Report::Memo *RLMemoValorVendido = nullptr;
    Report::Memo *RLMemoDiferenca = nullptr;
};
