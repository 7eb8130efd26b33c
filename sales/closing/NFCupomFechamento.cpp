// The sale screen's closing and reopening buttons (F12).

#include "sales/NFCupom.h"

#include "core/SenhaMaster.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"
#include "sales/closing/FechamentoCupom.h"
#include "screens/JanelasFechamento.h"
#include "data/ClientSession.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

void TfNFCupom::sbFecharCupomClick()
{
    exigirDireitoDeMudarRegistro();
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return;
    if (cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    // A sale whose document was cancelled is never closed again.
    if (vendaCancelada())
        return;
    const bool digitando = emEdicao();
    // Nothing of a sale being typed is written before its payment is confirmed.
    QScopedValueRollback<bool> naMemoria(m_cabecalhoAteOPagamento, digitando);
    // The checks run on every close, of a sale being typed and of a saved one only viewed.
    {
        JanelasFechamento::Aguarde validando(QStringLiteral("Validando registro inserido..."),
                                            QStringLiteral("executando..."), this);
        validando.pausa(200);
    }
    if (!ValidarCabecalhoCupom())
        return;
    SubTotalizaCupomAtual();
    VerificarLimiteCliente();
    if (vValorLiquido < 0) {
        Messages::warning(QStringLiteral(
            "Atenção...\rO Cupom não pode ser fechar com seu Total Liquido negativo (-)."));
        return;
    }
    if (digitando)
        GravarTotaisCupom();
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    TFechamentoCupom fechamento(id, vTipoCupomCouT);
    fechamento.Owner = this;
    fechamento.AposFechar = [this, id] { imprimirCupom(id); };
    if (digitando) {
        // The payment window posts what it writes into the record; the screen's save wants it
        // back in edit.
        fechamento.GravarVenda = [this, cab] {
            m_cabecalhoAteOPagamento = false;
            if (!cab->isEditing())
                cab->edit();
            ac_salvarExecute();
        };
    }
    const bool fechou = fechamento.Fechar();
    // The payment window posts the header it takes; a close stopped after it (the cheques left,
    // then the payment cancelled) gives the typed sale, never written, back to the keyboard,
    // so that F12 closes it again as the button does.
    if (digitando && !fechou && cab->active() && !cab->isEditing() && cab->changeCount() > 0)
        cab->edit();
    // A close stopped before the payment was taken leaves the typed sale on the screen.
    if (digitando && emEdicao())
        return;
    AbrirListaPeriodo(data, data);
    salesData().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    salesData().SelecionaCupomID(id);
    MostrarSituacaoFechamento();
    if (fechou)
        MostrarBotoesFiscais();
}

void TfNFCupom::sbReabrirCupomClick()
{
    exigirDireitoDeMudarRegistro();
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return;
    if (cab->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() == QLatin1String("C")) {
        Messages::warning(QStringLiteral("Atenção...\rCupom CANCELADO, não pode ser alterado."));
        return;
    }
    {
        if (!askMasterPassword(this, QStringLiteral("Reabrir a venda %1").arg(cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger())))
            return;
    }
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    TFechamentoCupom fechamento(id, vTipoCupomCouT);
    fechamento.Owner = this;
    fechamento.Reabrir();
    AbrirListaPeriodo(data, data);
    salesData().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    salesData().SelecionaCupomID(id);
    MostrarSituacaoFechamento();
    MostrarBotoesFiscais();
}

void TfNFCupom::Funcao_da_Troca_Devolucao()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (vTipoCupomCouT != QLatin1String("C") || !emEdicao())
        return;
    auto dec2 = [](double v) { return Format::roundHalfAway(v, 2); };
    auto campo = [cab](const char *nome) { return cab->fieldByName(QString::fromLatin1(nome))->asFloat(); };
    const double saldo = dec2(salesData().TotalTrocaCliente(
        cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(), clientSession().idEmpresa_DM));
    lblInformacao->setText(QStringLiteral(">>>> SALDO DE TROCAS/DEVOLUÇÕES EM HAVER : ")
                           + Format::formatFloat(QStringLiteral("R$ #,##0.00"), saldo)
                           + QStringLiteral(" <<<"));
    lblInformacao->setVisible(true);
    if (saldo == 0) {
        cab->fieldByName(QStringLiteral("TOTALTROCA"))->setValue(0.0);
        vValorTrocaUsar = 0;
        DBEditTOTALTROCA->setReadOnly(true);
        return;
    }
    DBEditTOTALTROCA->setReadOnly(false);
    double limite = saldo;
    if (campo("TOTALTROCA") > saldo)
        Messages::warning(QStringLiteral("Atenção...\rO valor digitado na Troca/Devolução não pode ser "
                                         "maior que o Saldo em Haver!!!"));
    else
        limite = dec2(campo("TOTALTROCA"));
    const double totalVenda = dec2(campo("TOTALBRUTO") + campo("ACRESCIMO") + campo("ACRESCIMO_NO_ITEM")
                                   - (campo("DESCONTO") + campo("DESCONTO_NO_ITEM")));
    // The credit never pays the whole sale: a cent is left to pay.
    double usado = limite;
    if (totalVenda <= limite)
        usado = totalVenda > 0 ? totalVenda - 0.01 : 0;
    vValorTrocaUsar = dec2(usado);
    cab->fieldByName(QStringLiteral("TOTALTROCA"))->setValue(vValorTrocaUsar);
    SubTotalizaCupomAtual();
}

// The closing state of the sale shown: its marks, the reprint action and the closing and
// reopening buttons.
void TfNFCupom::MostrarSituacaoFechamento()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    const bool fechado = cab->active() && !cab->isEmpty()
                         && cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed()
                                == QLatin1String("S");
    ImageValidadorOK->setVisible(fechado);
    ImageValidadorNao->setVisible(!fechado);
    ac_reimpressao->setEnabled(fechado);
    btnFecharCupom->setVisible(!fechado);
    btnReabrirCupom->setVisible(fechado);
    // The store-credit balance belongs to the customer being entered, not to a sale loaded.
    lblInformacao->setVisible(false);
}
