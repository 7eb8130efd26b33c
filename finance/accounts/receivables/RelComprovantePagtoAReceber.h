#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>
#include <QList>

class QWidget;

// The two-copy receipt of one payment ("1ª Via - Cliente", "2ª Via - Empresa"): the caller
// fills the labels of both copies and previews it; nothing is computed here. Two further
// layouts take the same data: the collection receipt of an instalment not yet paid (the
// payment's date and amounts left as lines to fill in by hand) and the clinic's receipt.
class TfRelComprovantePagtoAReceber : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelComprovantePagtoAReceber(QObject *owner = nullptr);

    using L = Report::Label *;
    L rlID{}, rlParcela{}, rlIDCliente{}, rlNomeCliente{}, rlDataVencimento{}, rlValorOriginal{},
        rlDataPagamento{}, rlValorPago{}, rlDesconto{}, rlJuros{}, rlMulta{}, rlSaldo{},
        rlTipoPagto1{}, rlTipoDocPago1{};
    L rlID2{}, rlParcela2{}, rlIDCliente2{}, rlNomeCliente2{}, rlDataVencimento2{},
        rlValorOriginal2{}, rlDataPagamento2{}, rlValorPago2{}, rlDesconto2{}, rlJuros2{},
        rlMulta2{}, rlSaldo2{}, rlTipoPagto2{}, rlTipoDocPago2{};
    // The party's caption of each copy and the first copy's heading (a payable's receipt
    // names the supplier).
    L rlClientePrimeiraVia{}, rlClienteSegundaVia{}, rlViaCliente{};

    // What one receipt shows; preencher puts it into both copies as the callers do.
    struct Dados
    {
        int id = 0;
        int parcela = 0, parcelaDe = 0;
        int idCliente = 0;
        QString nomeCliente;
        QDate vencimento;
        double valorOriginal = 0;
        QDate pagamento;
        double valorPago = 0, desconto = 0, juros = 0, multa = 0, saldo = 0;
        QString tipoConta = QStringLiteral("Contas a Receber");
        QString tipoPagamento;
    };
    void preencher(const Dados &d);

    enum class Layout { Pagamento, Cobranca, Clinica };
    Report::Definition RLCobranca;
    Report::Definition RLClinica;
    void visualizar(Layout layout, QWidget *parent = nullptr) const;

private:
    struct Copia
    {
        L id, parcela, idCliente, nome, vencimento, original, pagamento, pago, desconto, juros,
            multa, saldo, tipo, doc;
    };
    QList<Copia> m_pagamento, m_cobranca, m_clinica;
};
