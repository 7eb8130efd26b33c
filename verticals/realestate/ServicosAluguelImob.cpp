/*
 * Answers the receivables' questions about rentals by passing them on to DM_Imob_Client. contrato
 * turns a receivable's rental number into the rental and property IDs that the posting and the
 * reversal of the owners' payables take. The receipt methods select into the client module's
 * receipt dataset and open the preview only when the selection succeeds.
 */
#include "verticals/realestate/ServicosAluguelImob.h"

#include "platform/data/ClientDataSet.h"
#include "verticals/realestate/DMImobClient.h"
#include "verticals/realestate/reports/RelReciboAluguel.h"

namespace {

// The layouts read the receipt dataset, so its selection has to come before this call.
void visualizar(int layout)
{
    TfRelReciboAluguel recibo;
    recibo.Visualizar(layout);
}

} // namespace

// The two IDs are set only when the answer is true; a rental of another company counts as not
// found.
bool ServicosAluguelImob::contrato(int idEmpresa, int numNota, int &idContrato, int &idImovel)
{
    if (!DM_Imob_Client || numNota <= 0 || !DM_Imob_Client->Selecionar_AluguelCliente(numNota))
        return false;
    ClientDataSet *ds = DM_Imob_Client->cdsAluguel_Cliente;
    ds->first();
    if (ds->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger() != idEmpresa)
        return false;
    idContrato = ds->fieldByName(QStringLiteral("CODIGO_ALUGUEL"))->asInteger();
    idImovel = ds->fieldByName(QStringLiteral("ID_IMOVEL"))->asInteger();
    return true;
}

void ServicosAluguelImob::inserirContasProprietario(int idContrato, int idImovel, int idReceber,
                                                    const QString &tipoLancamento)
{
    if (DM_Imob_Client
        && !DM_Imob_Client->InserirContasPagarProprietarionoRec(idContrato, idImovel, idReceber,
                                                                tipoLancamento))
        abortSilently();
}

bool ServicosAluguelImob::estornarContasProprietario(int idContrato, int idImovel, int idReceber)
{
    // Without the module there are no owners' payables to undo, so the reversal may go on.
    return !DM_Imob_Client
           || DM_Imob_Client->ExtornarContasPagarProprietarionoRec(idContrato, idImovel, idReceber);
}

void ServicosAluguelImob::imprimirRecibo(int idEmpresa, int idCliente, const QDate &pagamento)
{
    if (DM_Imob_Client && DM_Imob_Client->Seleciona_RelReciboAluguel(idEmpresa, idCliente, pagamento))
        visualizar(0);
}

void ServicosAluguelImob::imprimirReciboCadastro(int idEmpresa, int idCliente,
                                                 const QDate &pagamento)
{
    if (DM_Imob_Client && DM_Imob_Client->Seleciona_RelReciboAluguel(idEmpresa, idCliente, pagamento))
        visualizar(2);
}

void ServicosAluguelImob::imprimirReciboNaoPago(int idEmpresa, int idCliente,
                                                const QDate &vencimento, int idContrato)
{
    if (DM_Imob_Client
        && DM_Imob_Client->Seleciona_RelReciboAluguelNaoPago(idEmpresa, idCliente, idContrato,
                                                             vencimento))
        visualizar(1);
}

void ServicosAluguelImob::instalar()
{
    // Static because definir receives its address, which has to stay valid after this method
    // returns.
    static ServicosAluguelImob servicos;
    ReceivableSettlement::ServicosAluguel::definir(&servicos);
}
