#pragma once

#include "sales/closing/CadCheque_Externo_Venda.h"

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

// Closing and reopening a counter sale. Closing takes the payment through the sale's payment
// dialog, and the cheques of its cheque part through the cheque dialog (leaving that dialog
// takes the payment again), and then writes, in one transaction, the payment rows, the
// validation, the stock moves, the instalments, the cheques, the store credit used, the cash
// movement with its two links and the audit row: a failure leaves the sale open and nothing
// written. Reopening undoes all of it in
// one transaction as well.
class TFechamentoCupom
{
public:
    // Sale (selected into salesData().cdsCupomFiscal by the caller or by the constructor).
    TFechamentoCupom(int idCupom, const QString &modo);

    int IDCupom;
    QString Modo;        // "C" sale, "T" exchange or return
    int IDUsuario = 0;   // the logged-in user
    int IDEmpresa = 0;   // the selected company
    // The screen the closing runs from: its dialogs open over it and with its rights.
    QWidget *Owner = nullptr;

    // Closing; false when a check, the payment dialog or the writing stopped it (the user was
    // told, except for a cancelled payment's own message).
    bool Fechar();
    // Reopening (after the supervisor's password, asked by the caller); false when refused. A
    // sale whose document was cancelled is never reopened: its cancellation gave back what the
    // closing took (CancelamentoVenda).
    bool Reabrir();
    // What the closing wrote, undone inside the caller's transaction, with the sale's row held
    // and selected: the sale open again ("N"), its stock back, in a sale its cash movements,
    // payments, receivables and cheques removed and the store credit it spent given back, in an
    // exchange the credit it gave taken back. `progresso` is told the steps for a wait window.
    void DesfazerFechamento(const std::function<void(const QString &)> &progresso = {});

    // The step after the commit that the screen supplies: the receipt. The customer's label
    // (when the settings ask for it) follows.
    std::function<void()> AposFechar;
    // A sale still being typed on the screen is closed from the record the screen holds: its
    // payment is taken first and this save of the screen runs only once the payment is
    // confirmed, so a cancelled payment leaves the sale as typed and unsaved.
    std::function<void()> GravarVenda;

    // The instalments of a payment condition, as every payment splits them
    // (Instalments::DiasDaCondicao and Instalments::ValoresParcelas).
    static bool DiasDaCondicao(const QString &formaCalculo, QList<int> &dias);
    static QList<double> ValoresParcelas(double total, int parcelas);
    // Tells the user that a total of fewer cents than instalments gave fewer instalments.
    static void avisarMenosParcelas(double total, int parcelas, int geradas);
    // The text the closing appends to the sale's additional information: the industrialisation
    // share of the net total at the CFOP's PERC_RA and, at its PERC_SERVICO, the labour share
    // and the total; empty when the CFOP has neither.
    static QString InformacoesAdicionais(double percRA, double percServico, double liquido,
                                         const QString &industrializacao, const QString &maoDeObra);

private:
    // An NFC-e issuer's sale from the value on which the law asks for the consumer's document
    // is closed only for a customer who has one (told otherwise): its document could not be
    // issued after the money was taken.
    bool consumidorDaNFCe() const;
    void escreverFechamento();
    void escreverParcelas();
    void escreverCaixa(double totalDinheiro, double totalOutros);
    void moverEstoque(bool baixar, bool reabrindo);
    // The sale's customer, seller and user for its cheques.
    TfCadCheque_Externo_Venda::Destino destinoDosCheques() const;
    QList<ChequeRecebido> m_cheques; // typed with the payment, written with the closing
    QString numero() const;
    QString configuracao(const char *coluna) const;
    QDate dataVenda() const;
};
