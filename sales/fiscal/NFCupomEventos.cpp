// Events on the sale's authorised document: correction letters, cancellation (with the money
// side and the stock), voiding of its number.

#include "sales/NFCupom.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "finance/banking/BankingData.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"
#include "sales/closing/CancelamentoVenda.h"
#include "sales/fiscal/CupomAtual.h"
#include "fiscal/invoicing/VendaFiscal.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using CupomAtual::texto;
using CupomAtual::venda;

int idCupom()
{
    return venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
}

// A normal key sits in two columns, the body and its check digit, so both are trimmed and joined.
// With "3524" in the first and "7" in the second the result is "35247". Padding left in either
// column would end up inside the key.
QString chaveDaVenda()
{
    return texto("CHAVE_ACESSO").trimmed() + texto("DIGITO_CHAVE_ACESSO").trimmed();
}

QString cnpjDaEmpresa()
{
    // The company dataset is read only after the selection succeeds. If it fails, the caller gets
    // an empty CNPJ and goes on to open its window with it.
    if (!DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM))
        return QString();
    return DMServer->sdsEmpresaCompleta->fieldByName(QStringLiteral("CNPJ"))->asString();
}

// This sets the purpose on the shared configuration object, not on the window, so a caller must
// run it before the window is executed. The value stays there until something sets it again.
void finalidadeDaVenda()
{
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(
        venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger());
}

// Reads the letter on which the dataset's cursor stands, so the wanted letter must be the current
// row before either sending method is called.
QString cartaAtual(const char *coluna)
{
    return invoicingData().cdsCupomFiscalCCE->fieldByName(QString::fromLatin1(coluna))->asString();
}

// Shows the window; the screen's controls follow whatever happened.
template <typename Janela>
void mostrarEAjustar(TfNFCupom &tela, std::unique_ptr<Janela> j)
{
    // The window is owned here and destroyed before the screen is adjusted, on success and on
    // failure alike, and an exception still reaches the caller. It suits windows whose results
    // nobody reads; cancelling and voiding repeat the same steps by hand because they must copy
    // the answer out first.
    try {
        ModalRunner::exec(j.get());
    } catch (...) {
        j.reset();
        tela.AjustarTelaConfigNFe();
        throw;
    }
    j.reset();
    tela.AjustarTelaConfigNFe();
}

void recusado(const QString &oQue, int cStat, const QString &protocolo, const QString &motivo)
{
    // The first arg call fills %1 and %2 together, then the code takes %3 and the reason %4. A
    // code of 501 therefore shows as "Código: 501-" followed by the reason. The reason goes in
    // last, so a percent sign in the authority's text is not taken for a placeholder.
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Aviso:\rNF-e não foi %1\rProtocolo:%2\rCódigo: %3-%4")
                          .arg(oQue, protocolo)
                          .arg(cStat)
                          .arg(motivo));
}

} // namespace

// --- correction letters --------------------------------------------------------------------------

void TfNFCupom::EnviarCCeIntegrador()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe_Vinco>(this);
    j->Tipo_Operacao_NF = obCCe_V;
    j->sID_NumeroNF_Vinco = QString::number(idCupom());
    j->NFe_Executar = obCartaCorrecaoNFe_v;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    j->iTipoEmissao = 1;
    j->Modulo_Emissao_Sistema = mCartaCorrecao_v;
    j->bSAT = bSAT;
    // A CF-e keeps its whole key in the first column.
    j->sChaveAcessoNFe = bSAT ? texto("CHAVE_ACESSO").trimmed() : chaveDaVenda();
    j->EditJustificativa->setText(cartaAtual("CARTA_CORRECAO"));
    // This window takes the letter's number as text, while the other one takes it as an integer.
    j->nIDCarta = cartaAtual("NUMERO");
    finalidadeDaVenda();
    mostrarEAjustar(*this, std::move(j));
}

void TfNFCupom::EnviarCCeTuca()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->NFe_Executar = obCartaCorrecaoNFe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    // Blank or non-numeric text gives a customer id of 0.
    j->iID_Destinatario = DBEditIDCliente->text().trimmed().toInt();
    j->sChaveAcessoNFe = chaveDaVenda();
    j->EditChave->setText(j->sChaveAcessoNFe);
    j->EditJustificativa->setText(cartaAtual("CARTA_CORRECAO"));
    j->nIDCarta = invoicingData().cdsCupomFiscalCCE->fieldByName(QStringLiteral("NUMERO"))->asInteger();
    j->sCNPJ = cnpjDaEmpresa();
    finalidadeDaVenda();
    mostrarEAjustar(*this, std::move(j));
}

void TfNFCupom::VisualizarCCe()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->sID_NumeroNF_Vinco = QString::number(idCupom());
    j->NFe_Executar = obImprimirCCe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    j->iID_Destinatario = DBEditIDCliente->text().trimmed().toInt();
    j->NFe_Referencia = obSemReferencia;
    j->Modulo_Emissao_Sistema = mVendaCupom;
    j->iID_Nota_ou_Cupom = idCupom();
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    ClientDataSet *cartas = invoicingData().cdsCupomFiscalCCE;
    // The preview can open with no letter loaded. The letter number then keeps whatever value the
    // window was built with.
    if (cartas->active() && !cartas->isEmpty())
        j->nIDCarta = cartas->fieldByName(QStringLiteral("NUMERO"))->asInteger();
    j->bbDANFE->setText(QStringLiteral("Visualizar CCe"));
    j->sChaveAcessoNFe = chaveDaVenda();
    mostrarEAjustar(*this, std::move(j));
}

// --- cancellation --------------------------------------------------------------------------------

bool TfNFCupom::CancelarNFe()
{
    // "C" marks a sale; any other value is handled as an entry. Only sales go through the cash
    // book check below, and the same flag picks the operation type given to the window.
    const bool venda_ = vTipoCupomCouT == QLatin1String("C");
    const QDate data = venda()->fieldByName(QStringLiteral("DATA"))->asDate();
    // The cash movements go with the cancellation, so the user's cash book of the sale's day
    // must be open before anything is sent.
    if (venda_ && bankingData().RetornaID_CaixaDiaPorUsuario(data, DMClient->idEmpresa_DM, IDUsuario) == 0) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. "
                                         "Erro de Lógica."));
        return false;
    }
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->Tipo_Operacao_NF = venda_ ? obSaida : obEntrada;
    j->sID_NumeroNF_Vinco = QString::number(idCupom());
    j->NFe_Executar = obCancelaNFe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    j->iID_Destinatario = DBEditIDCliente->text().trimmed().toInt();
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    j->Modulo_Emissao_Sistema = mVendaCupom;
    j->sChaveAcessoNFe = chaveDaVenda();
    j->sCNPJ = cnpjDaEmpresa();
    finalidadeDaVenda();

    // The answer is copied into these locals because the window is destroyed before it is used. If
    // the status is still 0 afterwards and is not an accepted one, no refusal is shown and the
    // method returns false.
    int cStat = 0;
    QString resposta, protocolo, provaXml;
    try {
        ModalRunner::exec(j.get());
        cStat = j->WS_cStat;
        resposta = j->sRespostaSEFAZ;
        protocolo = j->sWS_Protocolo;
        provaXml = j->sProvaCancelamento;
    } catch (...) {
        j.reset();
        AjustarTelaConfigNFe();
        throw;
    }
    j.reset();

    bool aceito = false;
    if (VendaFiscal::CancelamentoAceito(cStat)) {
        // The authority's answer is the truth: the sale records the cancellation first, alone,
        // and then its stock, money and credit follow it; whatever fails after the record
        // undoes nothing.
        const int id = idCupom();
        VendaFiscal::CancelamentoRegistrado registrado;
        registrado.cStat = cStat;
        registrado.resposta = resposta;
        registrado.protocolo = protocolo;
        // Drops unsaved edits to the sale, so that they do not mix with the cancellation record.
        // The key used just below is read after this and so comes from the row without those
        // edits.
        venda()->cancelUpdates();
        // The proof, kept where every path finds it, goes to the fiscal archive with the record.
        VendaFiscal::GuardarProvaDeCancelamento(chaveDaVenda(), provaXml);
        // The result is true only when the authority accepted and the record was also made. The
        // sale is reloaded either way, so the screen shows what is stored.
        aceito = CancelamentoVenda::registrar(id, registrado);
        salesData().SelecionaCupomID(id);
    } else if (cStat > 0) {
        recusado(QStringLiteral("cancelada"), cStat, protocolo, resposta);
    }
    AjustarTelaConfigNFe();
    return aceito;
}

// CancelarNFe stops at the record; this carries out what follows it, through seguir. The id and
// date are taken first because reopening the list and reselecting can change the current sale.
void TfNFCupom::RetornarEstoqueCupom()
{
    const int id = idCupom();
    const QDate data = venda()->fieldByName(QStringLiteral("DATA"))->asDate();
    CancelamentoVenda::seguir(id);
    // The list is reopened for the sale's day alone, with the same date as both ends, then put
    // back on the sale before its full row is loaded.
    AbrirListaPeriodo(data, data);
    salesData().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    salesData().SelecionaCupomID(id);
    MostrarSituacaoFechamento();
    AjustarTelaConfigNFe();
}

// --- voiding -------------------------------------------------------------------------------------

void TfNFCupom::InutilizarNFe()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->Tipo_Operacao_NF = vTipoCupomCouT == QLatin1String("C") ? obSaida : obEntrada;
    j->sID_NumeroNF_Vinco = QString::number(idCupom());
    j->NFe_Executar = obInutilizarNFe;
    // An NFC-e's number is voided as one (model 65).
    j->Tipo_Geracao_NF = venda()->fieldByName(QStringLiteral("MODELO_NF"))->asInteger() == 65 ? obNFCe : obNFe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    j->dtDataEntrada = QDateTime(venda()->fieldByName(QStringLiteral("DATA"))->asDate(), QTime(0, 0));
    j->Modulo_Emissao_Sistema = mVendaCupom;
    finalidadeDaVenda();
    int cStat = 0;
    QString resposta, protocolo;
    try {
        // As in cancelling, the status, text and protocol are taken while the window still exists.
        ModalRunner::exec(j.get());
        cStat = j->WS_cStat;
        resposta = j->sRespostaSEFAZ;
        protocolo = j->sWS_Protocolo;
    } catch (...) {
        j.reset();
        AjustarTelaConfigNFe();
        throw;
    }
    j.reset();
    // Only 102 counts as voided. Any other positive status is shown as a refusal and leaves the
    // sale untouched; zero or less changes nothing and shows no message.
    if (cStat == 102) {
        // The sale may already be in edit mode, and in that case the pending edits are posted
        // together with the new situation.
        if (!venda()->isEditing())
            venda()->edit();
        venda()->fieldByName(QStringLiteral("NFE_SITUACAO"))->setValue(QStringLiteral("N"));
        venda()->post();
        // Zero is the number of errors tolerated, and the call returns how many occurred, so a
        // single failed row ends the operation here.
        if (venda()->applyUpdates(0) > 0)
            abortSilently();
    } else if (cStat > 0) {
        recusado(QStringLiteral("inutilizada"), cStat, protocolo, resposta);
    }
    AjustarTelaConfigNFe();
}
