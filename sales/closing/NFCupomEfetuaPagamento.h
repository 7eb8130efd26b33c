#pragma once

#include "finance/FormBaseEfetuaPagamento.h"

// The sale's payment dialog: writes CUPOMPAGAMENTO and offers only the payment types the
// sale's payment condition allows.
class TfNFCupomEfetuaPagamento : public TfFormBaseEfetuaPagamento
{
    Q_OBJECT
public:
    explicit TfNFCupomEfetuaPagamento(QWidget *owner = nullptr);
    // The same dialog over another document's payments (a service order's, say).
    TfNFCupomEfetuaPagamento(ClientDataSet *tabPagamentos, ClientDataSet *tabMaster,
                             QWidget *owner = nullptr);

    // Why the dialog would offer no payment type for payment condition `idForma` (of the given
    // flags), in a warning that says where to set it up: no type linked to the condition,
    // only types that make receivables for a condition that makes none, or no type registered
    // at all. Empty when the dialog offers one.
    static QString semTiposDePagamento(int idForma, bool todos, bool geraReceber);

    bool bFormaPagto_GerarContasReceber = false;
    bool bTodos_TipoPagamento = true;
    int iID_FormaPagamento = 0;

protected:
    // A type the shop has that the sale's condition does not take is named with the reason.
    QString tipoNaoListado(const QString &digitado) const override;
    void FormShow() override;
    void FormClose() override;
};
