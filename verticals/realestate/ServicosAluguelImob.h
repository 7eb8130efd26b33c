#pragma once

#include "finance/accounts/receivables/ReceivableSettlement.h"

// What a rent receivable's settlement, reversal and receipt ask of the real-estate module,
// answered by DM_Imob_Client while it lives (no rental otherwise).
class ServicosAluguelImob : public ReceivableSettlement::ServicosAluguel
{
public:
    bool contrato(int idEmpresa, int numNota, int &idContrato, int &idImovel) override;
    // Posts the owners' payables; when they could not be written the settlement is abandoned
    // (the user has been told), so the payment never stands without them.
    void inserirContasProprietario(int idContrato, int idImovel, int idReceber,
                                   const QString &tipoLancamento) override;
    bool estornarContasProprietario(int idContrato, int idImovel, int idReceber) override;
    // The receipt after a payment on the receivables screen (one copy).
    void imprimirRecibo(int idEmpresa, int idCliente, const QDate &pagamento) override;
    // The paid receipt of the customer registry (two copies side by side).
    void imprimirReciboCadastro(int idEmpresa, int idCliente, const QDate &pagamento) override;
    // The receipt of an instalment not yet paid (two copies, the payment date left blank).
    void imprimirReciboNaoPago(int idEmpresa, int idCliente, const QDate &vencimento,
                               int idContrato) override;

    // Installs the module's answers for the receivables (at the module's start).
    static void instalar();
};
