// Events on the sale's authorised document: correction letters, cancellation (with the money
// side and the stock), voiding of its number.

#include "sales/NFCupom.h"

#include "core/SenhaMaster.h"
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
#include "sales/closing/FechamentoCupom.h"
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

QString chaveDaVenda()
{
    return texto("CHAVE_ACESSO").trimmed() + texto("DIGITO_CHAVE_ACESSO").trimmed();
}

QString cnpjDaEmpresa()
{
    if (!DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM))
        return QString();
    return DMServer->sdsEmpresaCompleta->fieldByName(QStringLiteral("CNPJ"))->asString();
}

void finalidadeDaVenda()
{
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(
        venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger());
}

QString cartaAtual(const char *coluna)
{
    return invoicingData().cdsCupomFiscalCCE->fieldByName(QString::fromLatin1(coluna))->asString();
}

// Shows the window; the screen's controls follow whatever happened.
template <typename Janela>
void mostrarEAjustar(TfNFCupom &tela, std::unique_ptr<Janela> j)
{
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
    j->nIDCarta = cartaAtual("NUMERO");
    finalidadeDaVenda();
    mostrarEAjustar(*this, std::move(j));
}

void TfNFCupom::EnviarCCeTuca()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->NFe_Executar = obCartaCorrecaoNFe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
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
    if (cartas->active() && !cartas->isEmpty())
        j->nIDCarta = cartas->fieldByName(QStringLiteral("NUMERO"))->asInteger();
    j->bbDANFE->setText(QStringLiteral("Visualizar CCe"));
    j->sChaveAcessoNFe = chaveDaVenda();
    mostrarEAjustar(*this, std::move(j));
}

// --- cancellation --------------------------------------------------------------------------------

bool TfNFCupom::CancelarNFe()
{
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

    int cStat = 0;
    QString resposta, protocolo, xml;
    try {
        ModalRunner::exec(j.get());
        cStat = j->WS_cStat;
        resposta = j->sRespostaSEFAZ;
        protocolo = j->sWS_Protocolo;
        xml = j->sNomeCaminhoArquivoXML;
    } catch (...) {
        j.reset();
        AjustarTelaConfigNFe();
        throw;
    }
    j.reset();

    bool aceito = false;
    if (VendaFiscal::CancelamentoAceito(cStat)) {
        // The authority's answer is the truth: the sale is cancelled whatever fails after the
        // status is recorded. The status goes first, alone.
        const int id = idCupom();
        try {
            SqlTransaction tx(*DMServer->Conexao);
            if (!venda()->isEditing())
                venda()->edit();
            venda()->fieldByName(QStringLiteral("NFE_SITUACAO"))->setValue(QStringLiteral("C"));
            venda()->post();
            if (venda()->applyUpdates(0) > 0)
                throw Error(QStringLiteral("A situação da venda não pôde ser gravada."));
            tx.commit();
            aceito = true;
        } catch (const Error &e) {
            venda()->cancelUpdates();
            salesData().SelecionaCupomID(id);
            Messages::error(QStringLiteral("Atenção...\rA SEFAZ cancelou a NF-e, mas o cancelamento não foi "
                                           "gravado na venda: use \"Verificar NF-e\" para gravá-lo.\rErro :")
                            + e.message());
        }
        // The money side goes with it, together; a failure there leaves the cancellation
        // recorded and says what is left to undo.
        if (aceito && venda_) {
            try {
                SqlTransaction tx(*DMServer->Conexao);
                SqlConnection &cn = *DMServer->Conexao;
                const int empresa = DMClient->idEmpresa_DM;
                // The movements go with their links; the links first, as they point at them. A
                // movement goes by its own key: the link names the company's cash row, which
                // need not be the cash book the movement was posted to.
                QList<int> movimentos;
                auto links = cn.query(QStringLiteral("select distinct ID_CAIXA_MOVIMENTO from "
                                                     "CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = :pa0 and "
                                                     "ID_EMPRESA = :pa1"),
                                      {id, empresa});
                while (links.next())
                    movimentos << links.value(0).toInt();
                cn.execute(QStringLiteral("delete from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = :pa0 "
                                          "and ID_EMPRESA = :pa1"),
                           {id, empresa});
                for (int movimento : movimentos)
                    cn.execute(QStringLiteral("delete from CAIXA_MOVIMENTO where ID = :pa0 and ID_EMPRESA = :pa1"),
                               {movimento, empresa});
                // Each removal answers false when it finds nothing: only those with rows run.
                auto tem = [&](const char *sql) { return cn.exists(QString::fromLatin1(sql), {id, empresa}); };
                auto exigir = [](bool ok) {
                    if (!ok)
                        throw Error(QStringLiteral("Os lançamentos da venda não puderam ser removidos."));
                };
                if (tem("select 1 from CUPOMPAGAMENTO where IDCUPOM = :pa0 and ID_EMPRESA = :pa1"))
                    exigir(salesData().ExcluirRegCupomPagamentos(id, IDUsuario));
                if (tem("select 1 from LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 and ID_EMPRESA = :pa1 "
                        "and TIPO_LANCAMENTO = 'C'"))
                    exigir(salesData().ExcluirRegCupomAReceber(id, IDUsuario));
                if (tem("select 1 from CHEQUE_EXTERNO where NUM_NOTA = :pa0 and ID_EMPRESA = :pa1"))
                    exigir(salesData().ExcluirRegCupomCheques(id, IDUsuario));
                tx.commit();
            } catch (const Error &e) {
                Messages::error(QStringLiteral("Atenção...\rA NF-e foi cancelada, mas os movimentos de caixa, "
                                               "pagamentos, contas a receber e cheques da venda não foram "
                                               "removidos.\rErro :")
                                + e.message());
            }
        }
        if (aceito)
            invoicingData().SalvarArquivoBancoDados_XML_Validado(
                DMClient->idEmpresa_DM, DMClient->idEmpresa_DM, texto("NUMERO").trimmed(),
                texto("SERIE").trimmed(), QStringLiteral("C"),
                venda_ ? QStringLiteral("NFS") : QStringLiteral("NFE"), protocolo, cStat, id, data, xml);
    } else if (cStat > 0) {
        recusado(QStringLiteral("cancelada"), cStat, protocolo, resposta);
    }
    AjustarTelaConfigNFe();
    return aceito;
}

void TfNFCupom::RetornarEstoqueCupom()
{
    {
        if (!askMasterPassword(this, QStringLiteral("Devolver ao estoque os itens da venda cancelada")))
            return;
    }
    const int id = idCupom();
    const QDate data = venda()->fieldByName(QStringLiteral("DATA"))->asDate();
    TFechamentoCupom fechamento(id, vTipoCupomCouT);
    fechamento.bAposCancelamento = true;
    fechamento.Reabrir();
    AbrirListaPeriodo(data, data);
    salesData().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    salesData().SelecionaCupomID(id);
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
    if (cStat == 102) {
        if (!venda()->isEditing())
            venda()->edit();
        venda()->fieldByName(QStringLiteral("NFE_SITUACAO"))->setValue(QStringLiteral("N"));
        venda()->post();
        if (venda()->applyUpdates(0) > 0)
            abortSilently();
    } else if (cStat > 0) {
        recusado(QStringLiteral("inutilizada"), cStat, protocolo, resposta);
    }
    AjustarTelaConfigNFe();
}
