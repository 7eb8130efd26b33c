#pragma once

#include "core/FormBaseRelatorio.h"

#include <QHash>
#include <QStringList>

// The customer analysis (salesData().cdsCupomAnaliseCliente): for each customer its data, its
// purchases summed by payment type and its credit picture — receivables open per due month,
// overdue and falling-due totals with counts and average terms, the average delay, and the
// customer's cheques falling due, overdue, passed on, anticipated and returned. RLReport is
// the horizontal layout (landscape), RLReport1 the vertical one (portrait, without the
// cheques' average term, passed-on and anticipated totals).
class TfRelAnaliseCliente : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelAnaliseCliente(QObject *owner = nullptr);

    // The title band's "Período:" text, which the caller fills with its filter text; both
    // layouts show it.
    Report::Label *rlTexto = nullptr;

    // Horizontal layout.
    Report::Memo *RLMemoTipoPagamento = nullptr;
    Report::Label *lblContaReceberVencido = nullptr, *lblContaReceberVencer = nullptr,
                  *lblContaReceberMediaPrazo = nullptr, *lblContaReceberMediaAtrazo = nullptr;
    Report::Memo *RLMemo1 = nullptr;
    Report::Label *lblChequeVencido = nullptr, *lblChequeVencer = nullptr,
                  *lblChequeMediaPrazo = nullptr, *lblChequeVencerRepassado = nullptr,
                  *lblChequeVencerAntecipado = nullptr, *lblChequeDevolvido = nullptr,
                  *lblChequeDevolvidoQuitado = nullptr, *lblChequeDevolvidoSaldo = nullptr;

    // Vertical layout.
    Report::Definition RLReport1;
    QString rlSistema5;
    Report::Memo *RLMemoTipoPagamento2 = nullptr;
    Report::Label *lblContaReceberVencido2 = nullptr, *lblContaReceberVencer2 = nullptr,
                  *lblContaReceberMediaPrazo2 = nullptr, *lblContaReceberMediaAtrazo2 = nullptr;
    Report::Memo *RLMemo3 = nullptr;
    Report::Label *lblChequeVencido2 = nullptr, *lblChequeVencer2 = nullptr,
                  *lblChequeDevolvido2 = nullptr, *lblChequeDevolvidoQuitado2 = nullptr,
                  *lblChequeDevolvidoSaldo2 = nullptr;

    // Fills every label and memo of both layouts for the customer of the current row of
    // cdsCupomAnaliseCliente. The figures of a customer are read once per print: its other
    // payment-type rows reuse them.
    void CalcularDados();
    // How many customers had their figures read from the database (once each per print).
    int clientesCalculados() const { return m_calculados; }

    // The horizontal (false) or vertical (true) layout, modal.
    void Previsualizar(bool vertical, QWidget *parent = nullptr) const;

private:
    // What the labels and memos show for one customer.
    struct Figuras
    {
        QStringList mesesReceber, mesesCheque;
        QString receberVencido, receberVencer, receberMediaPrazo, receberMediaAtraso;
        QString chequeVencido, chequeVencer, chequeMediaPrazo, chequeRepassado,
            chequeAntecipado, chequeDevolvido, chequeQuitado, chequeDevolvidoSaldo;
    };
    Figuras figurasAtuais() const;
    Figuras lerFiguras(int cliente) const;
    void mostrar(const Figuras &f);
    void montar(Report::Definition &relatorio, bool vertical);

    QHash<int, Figuras> m_figuras;
    int m_calculados = 0;
};
