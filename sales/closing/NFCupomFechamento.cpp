// The sale screen's closing and reopening buttons (F12).

#include "sales/NFCupom.h"

#include "core/SenhaMaster.h"
#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "sales/ImpTermica.h"
#include "sales/closing/CupomTermica.h"
#include "sales/closing/FechamentoCupom.h"

// The text receipt to the workstation's receipt printer; a printing error never stops what
// called it.
void TfNFCupom::imprimirCupom(int idCupom)
{
    if (!bImpressoraConfigurada) {
        Messages::information(QStringLiteral("Impressora Termica não selecionada para impressão."));
        return;
    }
    const QString arquivo = QStringLiteral("ImagemCupom/cupom_auxiliar.txt");
    try {
        if (!CupomTermica::ImprimirCupomTermica(arquivo, idCupom, vTipoCupomCouT))
            throw Error(QStringLiteral("Cliente não localizado."));
        TImpTermica::EnviarArquivoParaTermica(arquivo, 1, sModeloImpressora, sPortaImpressora);
        if (bDuasVias) {
            Messages::bringApplicationToFront();
            TImpTermica::EnviarArquivoParaTermica(arquivo, 2, sModeloImpressora, sPortaImpressora);
        }
    } catch (const Error &e) {
        Messages::warning(QStringLiteral("Atenção...\rErro no processo de Impressão termica selecionada.\rErro :")
                          + e.message());
    }
}

void TfNFCupom::sbFecharCupomClick()
{
    ClientDataSet *cab = DMClient->cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return;
    if (cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    if (emEdicao()) {
        if (!ValidarCabecalhoCupom())
            return;
        SubTotalizaCupomAtual();
        VerificarLimiteCliente();
        if (vValorLiquido < 0) {
            Messages::warning(QStringLiteral(
                "Atenção...\rO Cupom não pode ser fechar com seu Total Liquido negativo (-)."));
            return;
        }
        // The typed sale is saved as it stands; the closing then writes all it adds at once.
        ac_salvarExecute();
    }
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    TFechamentoCupom fechamento(id, vTipoCupomCouT);
    fechamento.AposFechar = [this, id] { imprimirCupom(id); };
    const bool fechou = fechamento.Fechar();
    AbrirListaPeriodo(data, data);
    DMClient->cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    DMClient->SelecionaCupomID(id);
    if (fechou)
        MostrarBotoesFiscais();
}

void TfNFCupom::sbReabrirCupomClick()
{
    ClientDataSet *cab = DMClient->cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return;
    if (cab->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() == QLatin1String("C")) {
        Messages::warning(QStringLiteral("Atenção...\rCupom CANCELADO, não pode ser alterado."));
        return;
    }
    {
        TfSenhaMaster senha(this);
        ModalRunner::exec(&senha);
        if (!senha.bOKConfirmado)
            return;
    }
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    TFechamentoCupom fechamento(id, vTipoCupomCouT);
    fechamento.Reabrir();
    AbrirListaPeriodo(data, data);
    DMClient->cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    DMClient->SelecionaCupomID(id);
    MostrarBotoesFiscais();
}
