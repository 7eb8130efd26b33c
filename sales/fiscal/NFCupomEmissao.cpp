// The sale's document through the emission windows: emission, contingency, situation query,
// preview, reprint and the TXT file, with the number each uses and what the sale keeps of the
// window's answer.

#include "products/registry/TaxData.h"
#include "core/ScreenRights.h"
#include "sales/NFCupom.h"

#include "data/DMServer2.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Messages.h"
#include "sales/closing/CancelamentoVenda.h"
#include "sales/fiscal/CupomAtual.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"
#include "core/SaleRecords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>

#include <memory>

using namespace VendaFiscal;

namespace {

using CupomAtual::texto;
using CupomAtual::venda;

double valor(const char *nome)
{
    return venda()->fieldByName(QString::fromLatin1(nome))->asFloat();
}

void gravar(const char *nome, const QVariant &v)
{
    venda()->fieldByName(QString::fromLatin1(nome))->setValue(v);
}

QString dinheiroCupom(double v)
{
    return Format::formatFloat(QStringLiteral("0.00"), v);
}

void editarVenda()
{
    if (!venda()->isEditing())
        venda()->edit();
}

void aplicarVenda()
{
    if (venda()->isEditing())
        venda()->post();
    if (venda()->applyUpdates(0) > 0)
        abortSilently();
}

int geral(const char *coluna)
{
    ClientDataSet *g = clientSession().cdsConfiguracoesGerais;
    if (!g->active())
        g->open();
    g->first();
    return g->isEmpty() ? 0 : g->fieldByName(QString::fromLatin1(coluna))->asInteger();
}

void avisar(const QString &mensagem)
{
    Messages::bringApplicationToFront();
    Messages::warning(mensagem);
}

QDateTime momentoDaVenda()
{
    const QTime hora = venda()->fieldByName(QStringLiteral("HORA"))->asDateTime().time();
    return QDateTime(venda()->fieldByName(QStringLiteral("DATA"))->asDate(), hora.isValid() ? hora : QTime(0, 0));
}

enum class Janela { Integrador, Tuca };

} // namespace

// --- the number of the document ------------------------------------------------------------------

namespace {

// The sale's document of this number and model went to the authority and was not refused
// outright: it may be authorised, and the number is the sale's for good.
bool numeroEnviado(const QString &numero, const QString &serie, int modelo)
{
    return TfProgresso_NFe_NFCe::NumeroJaEnviado(modelo, serie.trimmed().toInt(),
                                                 Format::onlyDigits(numero).toLongLong());
}

bool numeroEnviado(const QString &numero, const QString &serie)
{
    return numeroEnviado(numero, serie, kModeloNFCe) || numeroEnviado(numero, serie, kModeloNFe);
}

QString nomeDoModelo(int modelo)
{
    return modelo == kModeloNFCe ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
}

// A number the sale holds from the other model's sequence (drawn for a document of that model
// that never went) is no number for this document: it goes back to its sequence while it is
// still the last one there (else the user hears that it is left to be voided), and the sale is
// left without a number for this model's draw. False, told, when that document went to the
// authority: the sale has it, and is asked about before anything else is sent.
bool largarNumeroDeOutroModelo(int modelo, Numeracao &n)
{
    const int doNumero = venda()->fieldByName(QStringLiteral("MODELO_NF"))->asInteger();
    if (n.numero.trimmed().isEmpty() || (doNumero != kModeloNFe && doNumero != kModeloNFCe)
        || doNumero == modelo)
        return true;
    if (numeroEnviado(n.numero, n.serie, doNumero)) {
        avisar(QStringLiteral("Atenção...\rO nº \"%1\" desta venda já foi enviado à SEFAZ como %2 e "
                              "pode estar autorizado: use \"Verificar NF-e\" antes de emitir outro "
                              "documento para a venda.")
                   .arg(n.numero.trimmed(), nomeDoModelo(doNumero)));
        return false;
    }
    if (!invoicingData().NFe_Devolver_Sequencia(n.numero, n.serie, doNumero))
        avisar(QStringLiteral("Atenção...\rO nº %1 da série %2 (%3) desta venda não foi usado e outro "
                              "número já o segue: inutilize-o em \"Inutilizar NF-e\" (modelo %4).")
                   .arg(n.numero.trimmed(), n.serie.trimmed(), nomeDoModelo(doNumero))
                   .arg(doNumero));
    editarVenda();
    gravar("NUMERO", QVariant());
    aplicarVenda();
    n.numero.clear();
    return true;
}

// The number and series of the document of the model the action builds. `envia`: the action
// sends a document of that model (an emission or a contingency), which never takes a number
// of the other model's sequence and marks the sale with its model.
bool acertarNumero(TfNFCupom &tela, Esquema esquema, bool soDocumento, int modelo, bool envia,
                   Numeracao &n)
{
    n.numero = texto("NUMERO");
    n.serie = texto("SERIE").trimmed();
    n.novo = false;
    n.modelo = modelo;
    if (envia && !soDocumento && !largarNumeroDeOutroModelo(modelo, n))
        return false;
    auto serieVazia = [&] { return tela.DBEditSERIE->text().trimmed().isEmpty(); };
    auto sortear = [&] {
        // A number is drawn only in a named series: without the company's main series the
        // user is told where to set it, and nothing is recorded.
        if (AvisarSemSerie(SeriePrincipal()))
            return false;
        if (!SortearNumero(modelo, n.numero, n.serie)) {
            avisar(QStringLiteral("Atenção...\rNão foi possível reservar o próximo número da NF-e."));
            return false;
        }
        n.novo = true;
        return true;
    };
    // The sale's document is of the model sent: it is asked about and sent again as one.
    auto marcarModelo = [&] {
        if (!envia || soDocumento || venda()->fieldByName(QStringLiteral("MODELO_NF"))->asInteger() == modelo)
            return;
        editarVenda();
        gravar("MODELO_NF", modelo);
        aplicarVenda();
    };
    if (!n.numero.trimmed().isEmpty()) {
        if (esquema == Esquema::Manter) {
            marcarModelo();
            return true;
        }
        // Never a second number for one sale: the authority is asked about the first before
        // anything is sent again.
        if (esquema == Esquema::PerguntarSortear && numeroEnviado(n.numero, n.serie)) {
            avisar(QStringLiteral("Atenção...\rO nº \"%1\" desta venda já foi enviado à SEFAZ e pode "
                                  "estar autorizado: a venda mantém o número, e a SEFAZ será "
                                  "consultada antes de um novo envio.")
                       .arg(n.numero.trimmed()));
            return true;
        }
        const QString pergunta = QStringLiteral("Nota já com nº \"%1\" NF-e informado.\rSelecione \"SIM\" para "
                                                "continuar com o mesmo numero.")
                                     .arg(n.numero);
        if (Messages::confirm(pergunta)) {
            marcarModelo();
            return true;
        }
        if (esquema == Esquema::PerguntarParar) {
            if (serieVazia())
                avisar(QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente."));
            return false;
        }
        // A new number for the document; the sale takes it only when the job succeeds.
        return sortear();
    }
    // A sale without a number has no series of its own yet: the draw gives it the company's
    // main series (and says where to set one when there is none).
    if (!sortear())
        return false;
    if (!soDocumento) {
        editarVenda();
        gravar("NUMERO", n.numero);
        gravar("SERIE", n.serie);
        gravar("MODELO_NF", modelo);
        aplicarVenda();
    }
    return true;
}

// The document's part of a window's answer into the sale: number, key, flags, answer, status
// and (integrator) model, applied at once.
void gravarDocumento(TfNFCupom &tela, const Retorno &r, Janela janela, const Numeracao &n)
{
    editarVenda();
    if (n.novo) {
        gravar("NUMERO", n.numero);
        gravar("SERIE", n.serie);
    }
    QString chave, digito;
    if (janela == Janela::Tuca)
        DividirChave(r.chave, true, false, chave, digito);
    else
        DividirChave(r.chave, tela.bSAT, tela.bSAT, chave, digito);
    gravar("CHAVE_ACESSO", chave);
    gravar("DIGITO_CHAVE_ACESSO", digito);
    gravar("XMLNFEGERADO", QStringLiteral("S"));
    gravar("XMLNFEENVIADO", QStringLiteral("S"));
    gravar("RESPOSTA_SEFAZ", r.resposta + QStringLiteral(" |Protocolo: ") + r.protocolo);
    gravar("NFE_SITUACAO", SituacaoDoStatus(r.cStat));
    if (janela == Janela::Integrador) {
        TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
        if (cfg->Emit_Usar_NFe_Direto() == QLatin1String("S"))
            gravar("MODELO_NF", 55);
        else if (cfg->Emit_Usar_NFCe() == QLatin1String("S"))
            gravar("MODELO_NF", 65);
    }
    aplicarVenda();
}

// The stored document's copy in the fiscal archive ("NFS" for a sale, "NFE" for a return).
void arquivar(TfNFCupom &tela, const Retorno &r)
{
    const int empresa = venda()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    invoicingData().SalvarArquivoBancoDados_XML_Validado(
        empresa, empresa, texto("NUMERO").trimmed(), texto("SERIE").trimmed(), texto("NFE_SITUACAO"),
        tela.vTipoCupomCouT == QLatin1String("C") ? QStringLiteral("NFS") : QStringLiteral("NFE"), r.protocolo,
        r.cStat, venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger(),
        venda()->fieldByName(QStringLiteral("DATA"))->asDate(), r.xml);
}

// Stores a window's answer into the sale: the document, the audit row, the screen, the
// archive. The number was recorded when it was drawn.
void gravarRetorno(TfNFCupom &tela, const Retorno &r, Janela janela, const Numeracao &n, bool auditar)
{
    gravarDocumento(tela, r, janela, n);
    if (auditar)
        clientSession().ExecutaSQLLog(tela.IDUsuario, QStringLiteral("E"),
                                      QStringLiteral("Emitiu NF-e Cupom ID: %1 Número: %2")
                                    .arg(venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger())
                                    .arg(tela.DBEditNUMERO->text()),
                                      QDateTime::currentDateTime(), QStringLiteral("CupomFiscal"));
    tela.AjustarTelaConfigNFe();
    arquivar(tela, r);
}

// An answer of the tax authority that did not authorise the document (denied, rejected) is
// still the document's status: the sale keeps it and its reason, and nothing else. A
// cancellation (a query tells of a cancellation the sale missed) is recorded as every
// cancellation is, with what follows it.
void gravarRecusa(TfNFCupom &tela, const Retorno &r)
{
    if (CstatCancelada(r.cStat)) {
        CancelamentoRegistrado c;
        c.cStat = r.cStat;
        c.resposta = r.resposta;
        c.protocolo = r.protocolo;
        c.origem = OrigemCancelamento::Consulta;
        const int id = venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
        venda()->cancelUpdates();
        CancelamentoVenda::registrar(id, c);
        tela.RetornarEstoqueCupom();
        return;
    }
    // Only a verdict on the document counts: denied or a rejection (200 and above); the
    // service's own codes (107 running, 103 batch received...) say nothing of it.
    if (!CstatDenegada(r.cStat) && r.cStat < 200)
        return;
    editarVenda();
    gravar("RESPOSTA_SEFAZ", r.resposta + QStringLiteral(" |Protocolo: ") + r.protocolo);
    gravar("NFE_SITUACAO", SituacaoDoStatus(r.cStat));
    aplicarVenda();
    tela.AjustarTelaConfigNFe();
}

// A denied document has spent its number: the sale keeps the number, the key, the answer with
// the denial protocol and, in the fiscal archive, the document with that protocol, as it would
// an authorised one, under the status "D". False for any other answer.
bool gravarDenegacao(TfNFCupom &tela, const Retorno &r, Janela janela, const Numeracao &n)
{
    if (!CstatDenegada(r.cStat) || r.chave.trimmed().isEmpty())
        return false;
    gravarDocumento(tela, r, janela, n);
    tela.AjustarTelaConfigNFe();
    if (!r.xml.trimmed().isEmpty())
        arquivar(tela, r);
    return true;
}

// Stores what a window reported after an emission, a contingency or a query.
void gravarResultado(TfNFCupom &tela, const Retorno &r, Janela janela, const Numeracao &n, bool auditar)
{
    if (r.ok)
        gravarRetorno(tela, r, janela, n, auditar);
    else if (!gravarDenegacao(tela, r, janela, n))
        gravarRecusa(tela, r);
}

// --- the hand-over to the in-process window ----------------------------------------------------

enum class Acao { Emissao, Contingencia, Consulta, Previa, Txt };

bool preencherJanelaTuca(TfNFCupom &tela, TfProgresso_NFe_NFCe &j, Acao acao, Numeracao &n)
{
    const bool txt = acao == Acao::Txt;
    const int idCupom = venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    if (!txt)
        j.bUsarVinco_DLL = acao != Acao::Previa && geral("FORMA_EMITIR_NFE") == 0;
    if (!txt)
        j.sID_NumeroNF_Vinco = QString::number(idCupom);
    switch (acao) {
    case Acao::Emissao:
    case Acao::Contingencia:
        j.NFe_Executar = obTransmitir;
        break;
    case Acao::Consulta:
        j.NFe_Executar = obVerificarNFe_a;
        break;
    case Acao::Previa:
        j.NFe_Executar = obPreVisualizarDANFE;
        break;
    case Acao::Txt:
        j.NFe_Executar = obArquivoTxt;
        break;
    }
    j.sCaminho_integracao_nfe = pastaIntegracao();
    j.NFe_Referencia = obSemReferencia;
    j.Modulo_Emissao_Sistema = mVendaCupom;
    const QString idCliente = tela.DBEditIDCliente->text().trimmed();
    bool clienteOk = false;
    j.iID_Destinatario = idCliente.toInt(&clienteOk);
    if (!clienteOk)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(idCliente));

    // The sale's NFC-e (model 65) is asked about, and sent when it was issued off-line, as one.
    const bool nfce = tela.nfceNaJanela
                      || (acao == Acao::Consulta
                          && venda()->fieldByName(QStringLiteral("MODELO_NF"))->asInteger() == kModeloNFCe);
    j.Tipo_Geracao_NF = nfce ? obNFCe : obNFe;
    const Esquema esquema = acao == Acao::Contingencia || txt ? Esquema::PerguntarSortear : Esquema::Manter;
    if (!acertarNumero(tela, esquema, txt, nfce ? kModeloNFCe : kModeloNFe,
                       acao == Acao::Emissao || acao == Acao::Contingencia, n))
        return false;
    j.sNumNF = n.numero;
    j.iSerie = n.serie.trimmed().toInt();
    j.iID_Nota_ou_Cupom = idCupom;

    ClientDataSet *cfop = linhaDe(taxData().cdsCFOP, QStringLiteral("ID"), texto("ID_CFOP"));
    j.sCFOP = tela.dblID_CFOP->currentText().trimmed();
    if (j.sCFOP.isEmpty())
        j.sCFOP = texto("ID_CFOP").trimmed();
    const QString descricao = deLinha(cfop, "DESCRICAO");
    j.sCFOPCompleta = txt ? j.sCFOP + QStringLiteral(" - ") + descricao
                          : j.sCFOP + QStringLiteral("-") + descricao.left(45);
    if (acao == Acao::Emissao || acao == Acao::Consulta || acao == Acao::Previa)
        j.sIncide_PIS_Confins = deLinha(cfop, "INCIDE_PIS_CONFIS");
    if (acao == Acao::Previa)
        j.bCreditoICMS = deLinha(cfop, "CFOP_CREDITO_ATIVO_IMOB") == QLatin1String("S");
    const bool troca = tela.vTipoCupomCouT != QLatin1String("C");
    j.Tipo_Operacao_NF = troca ? obEntrada : obSaida;
    j.NFe_TipoEmissao = acao == Acao::Contingencia ? TfProgresso_NFe_NFCe::ContingenciaDoEmissor()
                                                   : obteNormal;
    switch (venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger()) {
    case 1:
        j.NFe_Finalidade = obNormal;
        break;
    case 2:
        j.NFe_Finalidade = obComplementar;
        break;
    case 3:
        j.NFe_Finalidade = obAjuste;
        break;
    case 4:
        j.NFe_Finalidade = obDevolucao;
        break;
    default:
        break;
    }
    ClientDataSet *forma = linhaDe(referenceLookups().cdsFormaPagamento, QStringLiteral("ID"),
                                   venda()->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->asInteger());
    if (troca) {
        j.Indicador_Pagamento = obOutras;
        j.NFe_Finalidade = obDevolucao;
    } else {
        j.Indicador_Pagamento = deLinha(forma, "TIPOAVISTA").trimmed() == QLatin1String("N") ? obPrazo : obVista;
    }
    j.dtDataEntrada = j.dtDataSaida = momentoDaVenda();

    // Totals: the products at their gross value, the sale's own ICMS-ST.
    j.Total_ICMSTot_vBC = dinheiroCupom(valor("BASE_CALC_ICMS"));
    j.Total_ICMSTot_vICMS = dinheiroCupom(valor("TOTICMS"));
    j.Total_ICMSTot_vBCST = dinheiroCupom(valor("BASE_CALC_ICMS_ST"));
    j.Total_ICMSTot_vST = dinheiroCupom(valor("VALOR_ICMS_ST"));
    j.Total_ICMSTot_vProd = dinheiroCupom(valor("TOTALBRUTO"));
    j.Total_ICMSTot_vFrete = dinheiroCupom(valor("TOTAL_FRETE"));
    j.Total_ICMSTot_vOutro = dinheiroCupom(valor("OUTRAS_DESPESAS_ACESSORIAS"));
    j.Total_ICMSTot_vSeg = dinheiroCupom(valor("TOTAL_SEGURO"));
    j.Total_ICMSTot_vDesc = dinheiroCupom(valor("DESCONTO"));
    j.Total_Desc_Geral = valor("DESCONTO") + valor("DESCONTO_NO_ITEM");
    j.Total_Acresc_Geral = valor("ACRESCIMO") + valor("ACRESCIMO_NO_ITEM");
    if (!txt) {
        j.Total_Desc_Global = valor("DESCONTO");
        j.Total_Acresc_Global = valor("ACRESCIMO");
    }
    j.Total_ICMSTot_vII = QStringLiteral("0");
    j.Total_ICMSTot_vIPI = dinheiroCupom(valor("TOTIPI"));
    j.Total_ICMSTot_vPIS = dinheiroCupom(valor("TOTPIS"));
    j.Total_ICMSTot_vCOFINS = dinheiroCupom(valor("TOTCOFINS"));
    // The document's value is the goods': the customer's credit the sale used is one of its
    // payments, not a discount.
    j.Total_ICMSTot_vNF = dinheiroCupom(valor("TOTALLIQUIDO") + valor("TOTALTROCA"));
    if (acao == Acao::Emissao || acao == Acao::Contingencia || acao == Acao::Previa)
        j.Modalidade_Frete = ModalidadeFrete(venda()->fieldByName(QStringLiteral("TIPO_FRETE"))->asInteger());

    ClientDataSet *transp = linhaDe(partyLookups().cdsTransportadora, QStringLiteral("ID"),
                                    venda()->fieldByName(QStringLiteral("ID_TRANSPORTADORA"))->asInteger());
    j.Transp_Possui_Transp = deLinha(transp, "MOSTRAR_DANFE");
    j.Transp_Transporta_CNPJCPF = deLinha(transp, "CNPJ");
    j.Transp_Transporta_xNome = deLinha(transp, "RAZAOSOCIAL");
    j.Transp_Transporta_IE = deLinha(transp, "INSESTADUAL");
    j.Transp_Transporta_xEnder = deLinha(transp, "ENDERECO");
    if (transp) {
        referenceLookups().SelecionaMuncipio(transp->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asInteger());
        ClientDataSet *mun = referenceLookups().cdsMunicipio;
        j.Transp_Transporta_xMun = mun->active() && !mun->isEmpty() ? deLinha(mun, "NOME") : QString();
    }
    j.Transp_Transporta_UF = deLinha(transp, "UF");
    j.Transp_veicTransp_placa = texto("PLACAVEICULO");
    j.Transp_veicTransp_UF = texto("UFVEICULO");
    j.Transp_veicTransp_RNTC = texto("TRANSP_RNTC");
    if (acao == Acao::Emissao || acao == Acao::Previa) {
        j.Volume_Quantidade = venda()->fieldByName(QStringLiteral("QTDEVOLUME"))->asInteger();
        j.Volume_Especie = texto("ESPECIEVOLUME");
        j.Volume_Marca = texto("MARCAVOLUME");
        j.Volume_Numeracao = texto("NUMERACAOVOLUME");
        j.Volume_Peso_Liquido = valor("PESOLIQUIDO");
        j.Volume_Peso_Bruto = valor("PESOBRUTO");
    }

    // Instalments of a credit condition; an instalment of nothing is not a document.
    if (deLinha(forma, "GERACREDIARIO").trimmed() == QLatin1String("S")) {
        ClientDataSet *cob = j.cdsCobranca;
        if (!cob->active())
            cob->createDataSet();
        cob->emptyDataSet();
        if (!tela.DBEditIDCupom->text().trimmed().isEmpty()
            && receivablesData().SelecionarLancamento_Receber_CupomOrderVencto_SDS(idCupom)) {
            const FormaDocumento formaDoc = acao == Acao::Emissao ? FormaDocumento::Parcela
                                            : acao == Acao::Contingencia || acao == Acao::Previa
                                                ? FormaDocumento::NumeroParcela
                                                : FormaDocumento::IdParcela;
            ClientDataSet *parcelas = DMServer2->sdsLancamentos_A_Receber;
            for (parcelas->first(); !parcelas->eof(); parcelas->next()) {
                if (parcelas->fieldByName(QStringLiteral("VALOR"))->asFloat() <= 0)
                    continue;
                const int parcela = parcelas->fieldByName(QStringLiteral("PARCELA"))->asInteger();
                cob->append();
                cob->fieldByName(QStringLiteral("id"))->setValue(parcela);
                cob->fieldByName(QStringLiteral("Vencimento"))
                    ->setValue(parcelas->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate());
                cob->fieldByName(QStringLiteral("Valor"))
                    ->setValue(parcelas->fieldByName(QStringLiteral("VALOR"))->asFloat());
                cob->fieldByName(QStringLiteral("NumeroDoc"))
                    ->setValue(NumeroDoc(formaDoc, parcela, tela.DBEditNUMERO->text(), idCupom));
                cob->post();
            }
        }
    }
    j.InfAdic_infCpl = texto("INFORMACOES_ADD_COMPLEMENTARES");
    j.InfAdic_infAdFisco.clear();
    j.exporta_UFembarq = texto("UF_EMBARQUE");
    j.exporta_xLocEmbarq = texto("LOCAL_EMBARQUE");
    if ((acao == Acao::Emissao || acao == Acao::Contingencia)
        && invoicingData().SelecionaCupomFiscaisRefPorID(idCupom, clientSession().idEmpresa_DM)) {
        j.NFe_Referencia = obOutraNFe;
        invoicingData().cdsConsCupomFiscal_Ref->first();
        j.RefnNFe = deLinha(invoicingData().cdsConsCupomFiscal_Ref, "CHAVE_ACESSO");
    }
    // The contingency sends the same document as the emission: it carries the payments too
    // (a document of layout 4.00 without them is refused by its schema).
    if (acao == Acao::Emissao || acao == Acao::Contingencia) {
        ClientDataSet *pag = j.cdsPagamentos;
        if (pag->active())
            pag->emptyDataSet();
        pag->close();
        pag->createDataSet();
        if (saleRecords().SelecionaCupomPagamentosNFCe(idCupom)) {
            ClientDataSet *linhas = clientSession().cdsAuxiliar__;
            for (linhas->first(); !linhas->eof(); linhas->next()) {
                pag->append();
                pag->fieldByName(QStringLiteral("tPag"))->setValue(linhas->fieldByName(QStringLiteral("tPag"))->value());
                pag->fieldByName(QStringLiteral("vPag"))->setValue(linhas->fieldByName(QStringLiteral("valor"))->asFloat());
                pag->fieldByName(QStringLiteral("tBand"))->setValue(linhas->fieldByName(QStringLiteral("tBand"))->value());
                pag->post();
            }
        }
    }
    if (acao == Acao::Consulta) {
        j.sChaveAcessoNFe = texto("CHAVE_ACESSO").trimmed() + texto("DIGITO_CHAVE_ACESSO").trimmed();
        TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(
            venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger());
    }
    if (acao == Acao::Previa || txt)
        j.btnAbortar->setEnabled(false);
    return true;
}


} // namespace

// --- emission ------------------------------------------------------------------------------------

namespace {

// The consumer an NFC-e of the sale's value must name, checked before a number is drawn for it:
// such a document would be refused before it is sent, its number left unused.
bool consumidorDaNFCe()
{
    const QString motivo = MotivoSemConsumidor(
        venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(),
        venda()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger(),
        valor("TOTALLIQUIDO") + valor("TOTALTROCA"));
    if (motivo.isEmpty())
        return true;
    avisar(QStringLiteral("Atenção...\r") + motivo);
    return false;
}

// A number drawn for a document that never went to the authority (refused by a check before
// it was sent, the window closed, a rejection) goes back to its sequence while it is still the
// last one there, and the sale is left as it was: the next document of the model takes it. A
// document that went, issued off-line or denied keeps it; so does one another workstation's
// later number follows (the sale keeps it for its next try).
bool devolverSeNaoFoi(const Numeracao &n, const Retorno &r, const QString &serieAnterior)
{
    if (!n.novo || r.ok || CstatDenegada(r.cStat) || numeroEnviado(n.numero, n.serie, n.modelo)
        || !invoicingData().NFe_Devolver_Sequencia(n.numero, n.serie, n.modelo))
        return false;
    // A number drawn for the document alone never reached the sale, which keeps its own.
    if (texto("NUMERO").trimmed() == n.numero.trimmed()) {
        editarVenda();
        gravar("NUMERO", QVariant());
        gravar("SERIE", serieAnterior.trimmed().isEmpty() ? QVariant() : QVariant(serieAnterior));
        aplicarVenda();
    }
    return true;
}

// The integrator window for the sale: module, job, emission type, the sale's id, direction and
// folder. The document's model is the caller's.
std::unique_ptr<TfProgresso_NFe_NFCe_Vinco> janelaIntegrador(TfNFCupom &tela, TNFe_Executar_v job)
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe_Vinco>(&tela);
    j->Modulo_Emissao_Sistema = mVendaCupom_v;
    j->NFe_Executar = job;
    j->iTipoEmissao = 1;
    j->sID_NumeroNF_Vinco = tela.DBEditIDCupom->text();
    j->Tipo_Operacao_NF = tela.vTipoCupomCouT == QLatin1String("C") ? obSaida_v : obEntrada_v;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    return j;
}

// The model of a query or a preview: the NF-e of a direct issuer, the NFC-e of an NFC-e issuer
// (an issuer of both asks as NFC-e).
void modeloDoEmissor(TfProgresso_NFe_NFCe_Vinco &j)
{
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (cfg->Emit_Usar_NFe_Direto() == QLatin1String("S"))
        j.Tipo_Geracao_NF = obNFe_v;
    if (cfg->Emit_Usar_NFCe() == QLatin1String("S"))
        j.Tipo_Geracao_NF = obNFCe_v;
}

} // namespace

void TfNFCupom::emitirIntegrador(bool nfce, int tipoEmissao)
{
    auto j = janelaIntegrador(*this, obTransmitir_v);
    editarVenda();
    aplicarVenda();
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (!nfce && cfg->Emit_Usar_NFe_Direto() == QLatin1String("S"))
        j->Tipo_Geracao_NF = obNFe_v;
    if (nfce && cfg->Emit_Usar_NFCe() == QLatin1String("S"))
        j->Tipo_Geracao_NF = obNFCe_v;
    j->iTipoEmissao = tipoEmissao;
    if (nfce && !consumidorDaNFCe())
        return;
    Numeracao n;
    if (!acertarNumero(*this, Esquema::PerguntarParar, false, nfce ? kModeloNFCe : kModeloNFe, true,
                       n))
        return;
    j->bSAT = bSAT;
    cfg->FinalidadeEmissaoNFe(venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger());
    ClientDataSet *cfop = linhaDe(taxData().cdsCFOP, QStringLiteral("ID"), texto("ID_CFOP"));
    if (deLinha(cfop, "OPERACAO").trimmed() == QLatin1String("D"))
        cfg->FinalidadeEmissaoNFe(4);
    const Retorno r = mostrar(*j);
    j.reset();
    gravarResultado(*this, r, Janela::Integrador, n, false);
}

void TfNFCupom::EmitirNFeIntegrador()
{
    emitirIntegrador(false, 1);
}

void TfNFCupom::EmitirNFCeIntegrador()
{
    emitirIntegrador(true, 1);
}

void TfNFCupom::EmitirNFeContingenciaIntegrador()
{
    // The integrator is told the contingency service that serves the state (6 or 7).
    emitirIntegrador(false, TfProgresso_NFe_NFCe::CodigoContingenciaDoEmissor());
}

void TfNFCupom::EmitirNFeTuca()
{
    // A sale without a number yet has transmitted nothing (and an empty number is no number
    // to look up).
    if (!DBEditNUMERO->text().trimmed().isEmpty()
        && invoicingData().VerificaNumeroSerieJaTransmitidos(DBEditNUMERO->text(), DBEditSERIE->text(),
                                                             kModeloNFe)) {
        avisar(QStringLiteral("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!"));
        return;
    }
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    const QString serie = texto("SERIE");
    Numeracao n;
    if (!preencherJanelaTuca(*this, *j, Acao::Emissao, n))
        return;
    const Retorno r = mostrar(*j);
    j.reset();
    gravarResultado(*this, r, Janela::Tuca, n, true);
    devolverSeNaoFoi(n, r, serie);
}

void TfNFCupom::EmitirNFCeTuca()
{
    if (!DBEditNUMERO->text().trimmed().isEmpty()
        && invoicingData().VerificaNumeroSerieJaTransmitidos(DBEditNUMERO->text(), DBEditSERIE->text(),
                                                             kModeloNFCe)
        && texto("NFE_SITUACAO").trimmed() != QLatin1String("X")) {
        avisar(QStringLiteral("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!"));
        return;
    }
    if (!consumidorDaNFCe())
        return;
    // The sale becomes an NFC-e as its number is settled, before the window builds it.
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    const QString serie = texto("SERIE");
    Numeracao n;
    nfceNaJanela = true;
    const bool preenchida = preencherJanelaTuca(*this, *j, Acao::Emissao, n);
    nfceNaJanela = false;
    if (!preenchida)
        return;
    const Retorno r = mostrar(*j);
    const bool emContingencia = r.ok && r.cStat == 0 && j->NFe_TipoEmissao == obteOffLine;
    j.reset();
    if (!emContingencia) {
        gravarResultado(*this, r, Janela::Tuca, n, true);
        devolverSeNaoFoi(n, r, serie);
        return;
    }
    // Issued off-line: the sale holds its key and waits for the sending ("Verificar").
    editarVenda();
    if (n.novo) {
        gravar("NUMERO", n.numero);
        gravar("SERIE", n.serie);
    }
    QString chave, digito;
    DividirChave(r.chave, true, false, chave, digito);
    gravar("CHAVE_ACESSO", chave);
    gravar("DIGITO_CHAVE_ACESSO", digito);
    gravar("XMLNFEGERADO", QStringLiteral("S"));
    gravar("XMLNFEENVIADO", QStringLiteral("N"));
    gravar("RESPOSTA_SEFAZ", r.resposta);
    gravar("NFE_SITUACAO", QStringLiteral("X"));
    aplicarVenda();
    AjustarTelaConfigNFe();
}

void TfNFCupom::EmitirNFeContingenciaTuca()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    const QString serie = texto("SERIE");
    Numeracao n;
    if (!preencherJanelaTuca(*this, *j, Acao::Contingencia, n))
        return;
    const Retorno r = mostrar(*j);
    j.reset();
    gravarResultado(*this, r, Janela::Tuca, n, false);
    // A number drawn for the document alone (the sale kept its own) is the document's: it goes
    // back the same way when nothing went.
    devolverSeNaoFoi(n, r, serie);
}

void TfNFCupom::VerificarNFeTuca()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    Numeracao n;
    if (!preencherJanelaTuca(*this, *j, Acao::Consulta, n))
        return;
    const Retorno r = mostrar(*j);
    j.reset();
    gravarResultado(*this, r, Janela::Tuca, n, false);
}

void TfNFCupom::VerificarNFeIntegrador()
{
    auto j = janelaIntegrador(*this, obVerificarNFe);
    modeloDoEmissor(*j);
    j->bSAT = bSAT;
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(
        venda()->fieldByName(QStringLiteral("FINALIDADE"))->asInteger());
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok) {
        if (!gravarDenegacao(*this, r, Janela::Integrador, Numeracao()))
            gravarRecusa(*this, r);
        return;
    }
    gravarDocumento(*this, r, Janela::Integrador, Numeracao());
    AjustarTelaConfigNFe();
    // The sale's receivables carry the document's number from now on.
    receivablesData().SelecionarLancamento_Receber_Cupom(DBEditIDCupom->text().trimmed().toInt(),
                                                         DBEditIDCliente->text().trimmed().toInt());
    ClientDataSet *receber = receivablesData().cdsLancamento_A_Receber;
    const QDateTime agora = QDateTime::currentDateTime();
    for (receber->first(); !receber->eof(); receber->next()) {
        receber->edit();
        receber->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->setValue(texto("NUMERO"));
        receber->fieldByName(QStringLiteral("DATA_ALT"))->setValue(agora);
        receber->post();
    }
    if (receber->applyUpdates(0) > 0)
        abortSilently();
    arquivar(*this, r);
}

void TfNFCupom::PreVisualizarDANFEIntegrador()
{
    auto j = janelaIntegrador(*this, obPreVisualizar_v);
    modeloDoEmissor(*j);
    const QString serie = texto("SERIE");
    Numeracao n;
    if (!acertarNumero(*this, Esquema::PerguntarParar, false,
                       j->Tipo_Geracao_NF == obNFCe_v ? kModeloNFCe : kModeloNFe, false, n))
        return;
    j->bSAT = bSAT;
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok)
        devolverNumeroDaPrevia(n, serie);
}

void TfNFCupom::PreVisualizarDANFETuca()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    const QString serie = texto("SERIE");
    Numeracao n;
    if (!preencherJanelaTuca(*this, *j, Acao::Previa, n))
        return;
    // A drawn number is already recorded; nothing of the preview is stored.
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok)
        devolverNumeroDaPrevia(n, serie);
}

void TfNFCupom::devolverNumeroDaPrevia(const Numeracao &n, const QString &serieAnterior)
{
    // A preview that stopped (settings missing, no certificate...) made no document: the number
    // it drew goes back to the series, and the sale is as it was. A number drawn since by
    // another workstation keeps it on the sale, for its emission, and the user hears which.
    if (!n.novo)
        return;
    if (invoicingData().NFe_Devolver_Sequencia(n.numero, n.serie, n.modelo)) {
        editarVenda();
        gravar("NUMERO", QVariant());
        gravar("SERIE", serieAnterior.trimmed().isEmpty() ? QVariant() : QVariant(serieAnterior));
        aplicarVenda();
        return;
    }
    avisar(QStringLiteral("Atenção...\rA pré-visualização não foi concluída. A venda ficou com o número "
                          "%1 da série %2, que será o da sua NF-e.")
               .arg(n.numero.trimmed(), n.serie.trimmed()));
}

void TfNFCupom::ReimprimirDANFE()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    const int idCupom = venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    j->sID_NumeroNF_Vinco = QString::number(idCupom);
    j->NFe_Executar = obImprimirDANFE;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    j->iID_Destinatario = DBEditIDCliente->text().trimmed().toInt();
    j->NFe_Referencia = obSemReferencia;
    j->Modulo_Emissao_Sistema = mVendaCupom;
    j->iID_Nota_ou_Cupom = idCupom;
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    j->sChaveAcessoNFe = texto("CHAVE_ACESSO").trimmed() + texto("DIGITO_CHAVE_ACESSO").trimmed();
    try {
        ModalRunner::exec(j.get());
    } catch (...) {
        j.reset();
        AjustarTelaConfigNFe();
        throw;
    }
    j.reset();
    AjustarTelaConfigNFe();
}

// --- the TXT file --------------------------------------------------------------------------------

void TfNFCupom::ac_GerarNFeExecute()
{
    ScreenRights::exigirEscrita(this, "ac_GerarNFe");
    const bool venda_ = vTipoCupomCouT == QLatin1String("C");
    if (Paginas->currentWidget() == pagConsulta) {
        avisar(venda_ ? QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro de Venda de Cliente.")
                      : QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro de Trocas/Devoluções de Cliente."));
        return;
    }
    ClientDataSet *lista = saleRecords().cdsCupomRel;
    if (!lista->active() || lista->isEmpty() || !venda()->active() || venda()->isEmpty()) {
        Messages::warning(venda_ ? QStringLiteral("Atenção...\rNão existe nenhum cupom fiscal para gerar o arquivo da NF-e")
                                 : QStringLiteral("Atenção...\rNão existe nenhuma Troca/Devolução para gerar o arquivo da NF-e"));
        return;
    }
    if (texto("VALIDADO").trimmed() == QLatin1String("N")) {
        avisar(venda_ ? QStringLiteral("Atenção...\rVenda deve ser validada para Gerar a NF-e.")
                      : QStringLiteral("Atenção...\rTroca/Devolução deve ser validada para Gerar a NF-e."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente gerar o arquivo de Texto(.txt) da NF-e ?")))
        return;
    GerarArquivoTXTNFe();
}

void TfNFCupom::GerarArquivoTXTNFe()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    Numeracao n;
    if (!preencherJanelaTuca(*this, *j, Acao::Txt, n))
        return;
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok)
        return;
    editarVenda();
    if (n.novo) {
        gravar("NUMERO", n.numero);
        gravar("SERIE", n.serie);
    }
    QString chave, digito;
    DividirChave(r.chave, true, false, chave, digito);
    gravar("CHAVE_ACESSO", chave);
    gravar("DIGITO_CHAVE_ACESSO", digito);
    gravar("XMLNFEGERADO", QStringLiteral("S"));
    gravar("XMLNFEENVIADO", QStringLiteral("S"));
    gravar("NFE_SITUACAO", QStringLiteral("I"));
    aplicarVenda();
    const int empresa = venda()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    invoicingData().SalvarArquivoBancoDados(empresa, empresa, texto("NUMERO").trimmed(), texto("SERIE").trimmed(),
                                      venda()->fieldByName(QStringLiteral("DATA"))->asDate(),
                                      r.pasta + r.arquivoTxt);
    // A kept number the sequence does not know yet (typed by hand) is recorded now; one it
    // knows is not recorded again.
    const QString numero = texto("NUMERO").trimmed();
    const QString serie = texto("SERIE").trimmed();
    if (!n.novo && !invoicingData().SelecionarSequencialNFe_PorNumeroSerie(numero, serie, kModeloNFe))
        invoicingData().NFe_Inserir_Sequencia(numero, serie, kModeloNFe);
}

// --- the number menu ------------------------------------------------------------------------------

void TfNFCupom::AjustarnmerodessaNFeSeroprximovalordasequencia1Click()
{
    if (!Messages::confirm(QStringLiteral(
            "Deseja realmente alterar o número desse cupom fiscal, esse processo é irreversivel!")))
        return;
    ClientDataSet *lista = saleRecords().cdsCupomRel;
    if (!lista->active() || lista->isEmpty()
        || lista->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() != QLatin1String("E")) {
        avisar(QStringLiteral("Atenção...\r Cupom ja foi enviado a Sefaz, não pode ser alterado!"));
        return;
    }
    // Sent without an answer: the number may be authorised, and the sale keeps it until the
    // authority says it has no such document ("Verificar NF-e").
    const int modelo = venda()->fieldByName(QStringLiteral("MODELO_NF"))->asInteger() == kModeloNFCe
                           ? kModeloNFCe
                           : kModeloNFe;
    if (numeroEnviado(texto("NUMERO"), texto("SERIE"), modelo)) {
        avisar(QStringLiteral("Atenção...\rO nº \"%1\" desta venda já foi enviado à SEFAZ e pode "
                              "estar autorizado. Use \"Verificar NF-e\" antes de alterar o número.")
                   .arg(texto("NUMERO").trimmed()));
        return;
    }
    // The next number of the list row's series in the sale's model, recorded at once (the next
    // again when another workstation recorded it first); the sale keeps its series.
    QString numero;
    const QString serieLista = lista->fieldByName(QStringLiteral("SERIE"))->asString().trimmed();
    if (AvisarSemSerie(serieLista) || AvisarSemSerie(texto("SERIE")))
        return;
    if (SortearNumeroDaSerie(modelo, serieLista, texto("SERIE").trimmed(), numero)) {
        editarVenda();
        gravar("NUMERO", numero);
        aplicarVenda();
    }
    const int id = venda()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    lista->refresh();
    lista->locate(QStringLiteral("IDCUPOM"), id);
}
