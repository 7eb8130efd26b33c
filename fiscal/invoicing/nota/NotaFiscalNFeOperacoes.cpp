// The nota's NF-e operations besides emission: TXT export, previews, DANFE reprint,
// cancellation, voiding, the supplier XML import entry and the import tax of the item. Every
// operation addresses the nota on screen and runs one emission window that it fills, shows and
// frees; what the window reports is stored here.

#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "core/ScreenRights.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/CancelamentoNota.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/import/ImportaXMLNfe.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "fiscal/invoicing/nota/NotaFiscalItemCalculo.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

using VendaFiscal::deLinha;
using VendaFiscal::linhaDe;
using VendaFiscal::pastaIntegracao;
using notafiscal::chaveDaNota;
using notafiscal::idNota;
using notafiscal::nf;
using notafiscal::texto;
using notafiscal::valor;

namespace {

// Formats an amount for the document's total fields, which are text: two decimal places are kept
// even when they are zero, so 12.5 gets a trailing zero and a plain zero still shows both places.
QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("0.00"), v);
}

// The guard shared by the operations below. The dataset's open state is tested first, so emptiness
// is only asked of an open one; without a current row, the field reads that follow would have no
// nota to describe.
bool notaCarregada()
{
    return nf()->active() && !nf()->isEmpty();
}

// Selects the current company first, because the CNPJ is read from the dataset that this selection
// is expected to fill. A failed selection gives an empty string and leaves that dataset unread.
QString cnpjDaEmpresa()
{
    if (!DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM))
        return QString();
    return DMServer->sdsEmpresaCompleta->fieldByName(QStringLiteral("CNPJ"))->asString();
}

// The purpose lives in the single configuration object shared by the whole program, so it keeps
// whatever the previous operation set. It must be set from the nota on screen before the window
// runs. A blank TIPO_NOTA converts to 0.
void definirFinalidadeDaNota()
{
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(texto("TIPO_NOTA").trimmed().toInt());
}

// The parameter hides the field reader of the same name, so within this function texto is the
// message itself. The application comes forward before the message opens, so that the warning does
// not appear behind another program's window.
void avisar(const QString &texto)
{
    Messages::bringApplicationToFront();
    Messages::warning(texto);
}

// Tells the user that the authority did not accept the operation; oQue is the participle that
// completes the sentence, such as "cancelada". The first arg call fills %1 and %2 in one pass, so
// a percent sign inside the protocol is not taken for a placeholder. The code then takes %3 and
// the reason %4.
void recusado(const QString &oQue, int cStat, const QString &protocolo, const QString &motivo)
{
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Aviso:\rNF-e não foi %1\rProtocolo:%2\rCódigo: %3-%4")
                          .arg(oQue, protocolo)
                          .arg(cStat)
                          .arg(motivo));
}

// The nota's purpose, from its own kind (TIPO_NOTA).
TNFe_Finalidade finalidade()
{
    // Blank or non-numeric text converts to 0 and, like any value outside 2 to 4, falls to the
    // normal purpose. For example, " 4 " is trimmed and gives obDevolucao, while "7" gives
    // obNormal.
    switch (texto("TIPO_NOTA").trimmed().toInt()) {
    case 2:
        return obComplementar;
    case 3:
        return obAjuste;
    case 4:
        return obDevolucao;
    default:
        return obNormal;
    }
}

// The nota's own payment indicator.
TIndicador_Pagamento indicadorPagamento()
{
    // Same reading as the purpose: blank, 0 or an unlisted value means obVista, so a nota that was
    // never given an indicator is treated as such rather than refused.
    switch (texto("INDICADOR_FORMA_PAGAMENTO").trimmed().toInt()) {
    case 1:
        return obPrazo;
    case 2:
        return obOutras;
    case 3:
        return obNenhum;
    default:
        return obVista;
    }
}

// Shows the window; whatever happens, it is freed and the screen's buttons follow the nota.
template <typename Janela>
void executar(TfNotaFiscal &tela, std::unique_ptr<Janela> &j)
{
    // After a normal close the window is still alive in the caller's pointer, because callers read
    // its results and then reset it themselves. Only an exception frees it here, before the
    // buttons are adjusted, and the exception then goes on to the caller, whose remaining steps do
    // not run.
    try {
        ModalRunner::exec(j.get());
    } catch (...) {
        j.reset();
        tela.AjustarTelaStatusNota();
        throw;
    }
}

} // namespace

namespace {

// The document of the nota in the in-process window: what the TXT export and the preview hand
// over alike; the TXT export passes the vehicle plate and numbers its instalments by the nota's
// ID, the preview adds the volumes and freight mode and numbers them by the nota's number.
enum class Documento { Txt, Previa };

// Fills the window from the nota and its related rows but does not choose the operation: the
// caller sets NFe_Executar. The nota must be loaded and, for a preview, already numbered, since
// the number is copied into the document and into each instalment.
void preencherDocumento(TfProgresso_NFe_NFCe &j, Documento uso)
{
    const bool txt = uso == Documento::Txt;
    j.sCaminho_integracao_nfe = pastaIntegracao();
    // The same document the emission sends: its reference too.
    TfNotaFiscal::ReferenciarDocumento(j);
    // Entry and exit notas alike are read from the nota tables.
    j.Modulo_Emissao_Sistema = mNotaSaida;
    // The nota's ID is given twice, as text here and as a number in iID_Nota_ou_Cupom below. Both
    // must name the same nota.
    j.sID_NumeroNF_Vinco = QString::number(idNota());
    j.iID_Destinatario = nf()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    j.sNumNF = texto("NUMERO");
    j.iSerie = texto("SERIE").trimmed().toInt();
    j.iID_Nota_ou_Cupom = idNota();
    j.sCFOP = texto("ID_CFOP").trimmed();
    ClientDataSet *cfop = linhaDe(taxData().cdsCFOP, QStringLiteral("ID"), texto("ID_CFOP"));
    // The two uses differ in separator and in length: the export joins with " - " and keeps 50
    // characters of the description, the preview joins with "-" and keeps 45. Each use has to keep
    // its own form.
    j.sCFOPCompleta = txt ? j.sCFOP + QStringLiteral(" - ") + deLinha(cfop, "DESCRICAO").left(50)
                          : j.sCFOP + QStringLiteral("-") + deLinha(cfop, "DESCRICAO").left(45);
    if (!txt) {
        j.sIncide_PIS_Confins = deLinha(cfop, "INCIDE_PIS_CONFIS");
        j.bCreditoICMS = deLinha(cfop, "CFOP_CREDITO_ATIVO_IMOB").trimmed() == QLatin1String("S");
    }
    j.Tipo_Geracao_NF = obNFe;
    // The nota's own kind, purpose and payment indicator decide, whatever the main window
    // last opened.
    j.Tipo_Operacao_NF = texto("TIPO_OPERACAO").trimmed() == QLatin1String("S") ? obSaida : obEntrada;
    j.NFe_TipoEmissao = obteNormal;
    j.NFe_Finalidade = finalidade();
    j.Indicador_Pagamento = indicadorPagamento();
    // The nota holds only a date, so the time is set to midnight, and the same moment serves as
    // both entry and exit date.
    const QDateTime emissao(nf()->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate(), QTime(0, 0));
    j.dtDataEntrada = emissao;
    j.dtDataSaida = emissao;

    j.Total_ICMSTot_vBC = dinheiro(valor("BASE_CALC_ICMS"));
    j.Total_ICMSTot_vICMS = dinheiro(valor("VALOR_ICMS"));
    j.Total_ICMSTot_vBCST = dinheiro(valor("BASE_CALC_ICMS_ST"));
    j.Total_ICMSTot_vST = dinheiro(valor("VALOR_ICMS_ST"));
    j.Total_ICMSTot_vProd = dinheiro(valor("VALOR_TOTAL_PRODUTOS"));
    j.Total_ICMSTot_vFrete = dinheiro(valor("VALOR_FRETE"));
    j.Total_ICMSTot_vSeg = dinheiro(valor("VALOR_SEGURO"));
    j.Total_ICMSTot_vDesc = dinheiro(valor("VALOR_DESCONTO"));
    j.Total_ICMSTot_vII = dinheiro(valor("TOTAL_IMPOSTO_IMPORT"));
    j.Total_ICMSTot_vIPI = dinheiro(valor("VALOR_IPI"));
    j.Total_ICMSTot_vPIS = dinheiro(valor("VALOR_PIS"));
    j.Total_ICMSTot_vCOFINS = dinheiro(valor("VALOR_COFINS"));
    j.Total_ICMSTot_vOutro = dinheiro(valor("OUTRAS_DESPESAS_ACESSORIAS"));
    j.Total_ICMSTot_vNF = dinheiro(valor("VALOR_TOTAL_NOTA"));
    // The general figures add what was given on the items to what was given on the nota as a
    // whole, while the global ones below hold the nota's part alone. With 10.00 on the nota and
    // 5.00 on the items, the general discount is 15.00 and the global one 10.00.
    j.Total_Desc_Geral = valor("VALOR_DESCONTO") + valor("DESCONTO_ITENS");
    j.Total_Acresc_Geral = valor("VALOR_ACRESCIMO") + valor("ACRESCIMO_ITENS");
    j.Total_Desc_Global = valor("VALOR_DESCONTO");
    j.Total_Acresc_Global = valor("VALOR_ACRESCIMO");

    ClientDataSet *transp = linhaDe(partyLookups().cdsTransportadora, QStringLiteral("ID"),
                                    nf()->fieldByName(QStringLiteral("ID_TRANSPORTADORA"))->asInteger());
    j.Transp_Possui_Transp = deLinha(transp, "MOSTRAR_DANFE");
    j.Transp_Transporta_CNPJCPF = deLinha(transp, "CNPJ");
    j.Transp_Transporta_xNome = deLinha(transp, "RAZAOSOCIAL");
    j.Transp_Transporta_IE = deLinha(transp, "INSESTADUAL");
    j.Transp_Transporta_xEnder = deLinha(transp, "ENDERECO");
    j.Transp_Transporta_UF = deLinha(transp, "UF");
    // The municipality is looked up only when a carrier row was found, because its ID is read
    // straight from that row. The lookup works through a dataset shared on DMClient, so the name
    // is taken right after the selection, and it is left empty when no municipality comes back.
    if (transp) {
        DMClient->SelecionaMuncipio(transp->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asInteger());
        ClientDataSet *mun = DMClient->cdsMunicipio;
        j.Transp_Transporta_xMun = mun->active() && !mun->isEmpty() ? deLinha(mun, "NOME") : QString();
    }
    j.Transp_veicTransp_placa = txt ? texto("PLACA_VEICULO") : QString();
    j.Transp_veicTransp_UF.clear();
    j.Transp_veicTransp_RNTC.clear();
    if (!txt) {
        // Blank text would convert to 0, which is itself an accepted mode, so blankness is tested
        // separately. "1" gives 1, while blank, "5" and "-1" all give 9.
        const int frete = texto("FRETE_POR_CONTA").trimmed().toInt();
        j.Modalidade_Frete = frete >= 0 && frete <= 2 && !texto("FRETE_POR_CONTA").trimmed().isEmpty() ? frete : 9;
        j.Volume_Quantidade = int(valor("VOLUME_QUANTIDADE"));
        j.Volume_Especie = texto("VOLUME_ESPECIE");
        j.Volume_Marca = texto("VOLUME_MARCA");
        j.Volume_Numeracao = texto("VOLUME_NUMERACAO");
        j.Volume_Peso_Liquido = valor("VOLUME_PESO_LIQUIDO");
        j.Volume_Peso_Bruto = valor("VOLUME_PESO_BRUTO");
    }

    // One instalment per payable of the nota with a value.
    ClientDataSet *cob = j.cdsCobranca;
    // Rows are only appended below, so the table is emptied first. If the payables selection
    // fails, it stays empty and the document carries no instalments.
    cob->emptyDataSet();
    if (payablesData().SelecionarLancamento_Pagar_Notas(texto("NUMERO"), texto("SERIE"),
                                                    nf()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger(),
                                                    DMClient->idEmpresa_DM)) {
        // The base of the instalment's document number: the nota's ID for the export, its number
        // for the preview. A number that is not numeric converts to 0.
        const double documento = txt ? idNota() : texto("NUMERO").trimmed().toDouble();
        ClientDataSet *pagar = payablesData().cdsLancamento_A_Pagar;
        for (pagar->first(); !pagar->eof(); pagar->next()) {
            const double v = pagar->fieldByName(QStringLiteral("VALOR"))->asFloat();
            // Payables of zero or negative value are passed over, and the others keep their own
            // PARCELA. If instalment 1 is zero, the list therefore starts at 2 instead of being
            // renumbered.
            if (v <= 0)
                continue;
            const int parcela = pagar->fieldByName(QStringLiteral("PARCELA"))->asInteger();
            cob->append();
            cob->fieldByName(QStringLiteral("id"))->setValue(parcela);
            cob->fieldByName(QStringLiteral("Vencimento"))
                ->setValue(pagar->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate());
            cob->fieldByName(QStringLiteral("Valor"))->setValue(v);
            // The document number is padded to eight digits and the instalment to three: document
            // 1234 with instalment 2 gives 00001234-002.
            cob->fieldByName(QStringLiteral("NumeroDoc"))
                ->setValue(Format::formatFloat(QStringLiteral("00000000"), documento) + QLatin1Char('-')
                           + Format::formatFloat(QStringLiteral("000"), parcela));
            cob->post();
        }
    }
    j.InfAdic_infCpl = texto("INFORMACOES_ADD_COMPLEMENTARES");
    j.InfAdic_infAdFisco.clear();
    j.exporta_UFembarq = texto("UF_EMBARQUE");
    j.exporta_xLocEmbarq = texto("LOCAL_EMBARQUE");
    j.Dest_UsoConsumo = texto("USO_CONSUMO").trimmed() == QLatin1String("S");
}

// The next number of the company's main series for a nota that has none: recorded at once (the
// next again when another workstation recorded it first) and stored on the nota.
bool reservarNumeroPrincipal()
{
    // Both are filled by SortearNumero and belong together: the number is valid only within the
    // series it was drawn from, so they are stored on the nota in the same post.
    QString numero, serie;
    // A true result means the main series is missing and the user has been told, so no number is
    // drawn and no second warning is shown.
    if (VendaFiscal::AvisarSemSerie(VendaFiscal::SeriePrincipal()))
        return false;
    if (!VendaFiscal::SortearNumero(kModeloNFe, numero, serie)) {
        avisar(QStringLiteral("Atenção...\rNão foi possível reservar o próximo número da NF-e."));
        return false;
    }
    // The nota may already be open for changes on screen. Edit is called only when it is not, and
    // the post then stores the changes pending on that row along with the number.
    if (!nf()->isEditing())
        nf()->edit();
    nf()->fieldByName(QStringLiteral("NUMERO"))->setAsString(numero);
    nf()->fieldByName(QStringLiteral("SERIE"))->setAsString(serie);
    nf()->post();
    // No error is tolerated: a count above zero means the nota was not stored, and the operation
    // ends here, before a preview can run with a number the nota does not hold.
    if (nf()->applyUpdates(0) > 0)
        abortSilently();
    return true;
}

} // namespace

void TfNotaFiscal::construirOperacoesNFe()
{
    // The form is the action's parent and frees it with itself. The export menu must already exist
    // when this runs. The object name is the same text that the handler passes to the rights
    // check, so the two have to change together.
    ac_GerarNFe = new QAction(QStringLiteral("Gerar NF-e em texto Integração"), this);
    ac_GerarNFe->setObjectName(QStringLiteral("ac_GerarNFe"));
    PopupMenuExportar->addAction(ac_GerarNFe);
    Handlers::onTriggered(ac_GerarNFe, this, &TfNotaFiscal::ac_GerarNFeExecute);
}

// --- the TXT file ---------------------------------------------------------------------------------

void TfNotaFiscal::ac_GerarNFeExecute()
{
    ScreenRights::exigirEscrita(this, "ac_GerarNFe");
    if (Paginas->currentWidget() == pagConsulta) {
        avisar(QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro de Nota Fiscal."));
        return;
    }
    // The status is read only when there is a nota. With none loaded, control passes on to the
    // confirmation, and the missing nota gets its own warning after it.
    if (notaCarregada() && texto("STATUS_NOTA").trimmed() == QLatin1String("E")) {
        avisar(QStringLiteral("Atenção...\r Nota Fiscal deve ser validada para Gerar a NF-e."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente gerar o arquivo de Texto(.txt) da NF-e ?")))
        return;
    if (!notaCarregada()) {
        avisar(QStringLiteral("Atenção...\rNão existe nenhuma nota fiscal para gerar o arquivo da NF-e"));
        return;
    }
    // The export does not draw a number as the previews do: a nota without number or series is
    // turned away here, before any window is created.
    if (texto("NUMERO").trimmed().isEmpty()) {
        avisar(QStringLiteral("Informe o Número da Nota Fiscal!"));
        return;
    }
    if (texto("SERIE").trimmed().isEmpty()) {
        avisar(QStringLiteral("Informe a Série da Nota Fiscal!"));
        return;
    }
    GerarArquivoTXTNFe();
}

void TfNotaFiscal::GerarArquivoTXTNFe()
{
    // Fill, run, read, free: NFe_Executar selects the text file in the same window that serves the
    // preview, and the nota changes only after the window reports success.
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->NFe_Executar = obArquivoTxt;
    preencherDocumento(*j, Documento::Txt);
    executar(*this, j);
    // The outcome, the key and the file's path are copied out before the reset, since they belong
    // to the window and go with it.
    const bool ok = j->bProcesso_Geracao_OK;
    // The window hands its key over when closed with "Fechar"; closed any other way, the key
    // it showed is the same.
    const QString chave = j->sChaveAcessoNFe.isEmpty() ? j->EditChave->text() : j->sChaveAcessoNFe;
    const QString arquivo = j->sCaminho_integracao_nfe + QLatin1Char('/') + j->sNomeArquivoTxtGerado;
    j.reset();
    if (!ok) {
        AjustarTelaStatusNota();
        return;
    }
    // The key comes with its three-letter prefix; the nota keeps 43 digits and the check digit.
    if (!nf()->isEditing())
        nf()->edit();
    // With a key of 47 characters, mid(3, 43) skips the prefix and stops before the last
    // character, and right(1) takes that last one as the check digit. Both fields are needed to
    // rebuild the full key.
    nf()->fieldByName(QStringLiteral("CHAVE_ACESSO"))->setAsString(chave.mid(3, chave.size() - 4));
    nf()->fieldByName(QStringLiteral("DIGITO_CHAVE_ACESSO"))->setAsString(chave.right(1));
    nf()->fieldByName(QStringLiteral("XMLNFEGERADO"))->setAsString(QStringLiteral("S"));
    nf()->fieldByName(QStringLiteral("XMLNFEENVIADO"))->setAsString(QStringLiteral("S"));
    nf()->fieldByName(QStringLiteral("NFE_SITUACAO"))->setAsString(QStringLiteral("I"));
    nf()->post();
    if (nf()->applyUpdates(0) > 0)
        abortSilently();
    // The generated file is stored only after the nota accepted its key and flags, so a refused
    // nota leaves no file recorded for it by this call.
    invoicingData().SalvarArquivoBancoDados(DMClient->idEmpresa_DM, DMClient->idEmpresa_DM, texto("NUMERO").trimmed(),
                                      texto("SERIE").trimmed(),
                                      nf()->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate(), arquivo);
    AjustarTelaStatusNota();
}

// --- previews and reprint -------------------------------------------------------------------------

void TfNotaFiscal::btnPreVisualizarClick()
{
    // A blank or non-numeric setting converts to 0 and so selects the Vinco window; any other
    // number selects the in-process preview.
    if (configuracao("FORMA_VISUALIZAR_PREDANFE").toInt() == 0)
        PreVisualizar_Vinco();
    else
        PreVisualizarDANFETuca();
}

void TfNotaFiscal::PreVisualizar_Vinco()
{
    if (!notaCarregada())
        return;
    auto j = std::make_unique<TfProgresso_NFe_NFCe_Vinco>(this);
    j->Modulo_Emissao_Sistema = mNotaSaida_v;
    const auto emissor = TConfiguracao_NFe_NFCe::GetInstance();
    if (emissor->Emit_Usar_NFe_Direto() == QLatin1String("S"))
        j->Tipo_Geracao_NF = obNFe_v;
    // This test comes second on purpose of precedence: when both settings are "S", the NFC-e kind
    // replaces the NF-e kind set above. When neither is, the window keeps the kind it was created
    // with.
    if (emissor->Emit_Usar_NFCe() == QLatin1String("S"))
        j->Tipo_Geracao_NF = obNFCe_v;
    j->NFe_Executar = obPreVisualizar_v;
    j->sID_NumeroNF_Vinco = QString::number(idNota());
    j->Tipo_Operacao_NF = texto("TIPO_OPERACAO").trimmed() == QLatin1String("S") ? obSaida_v : obEntrada_v;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    // A nota that has a number is previewed with it, once the user agrees; a nota without one gets
    // the next number first. Declining ends the operation without showing the window, and the
    // pointer frees it on return.
    if (!texto("NUMERO").trimmed().isEmpty()) {
        const QString pergunta = QStringLiteral("Nota já com nº \"%1\" NF-e informado.\rSelecione \"SIM\" "
                                                "para continuar com o mesmo numero.")
                                     .arg(texto("NUMERO"));
        if (!Messages::confirm(pergunta)) {
            if (DBEditSerie->text().trimmed().isEmpty())
                avisar(QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente."));
            return;
        }
    } else if (!reservarNumeroPrincipal()) {
        return;
    }
    const bool devolucao = deLinha(linhaDe(taxData().cdsCFOP, QStringLiteral("ID"), texto("ID_CFOP")), "TIPO")
                               .trimmed()
                           == QLatin1String("D");
    // A CFOP of type "D" decides over the nota's own kind: with TIPO_NOTA at 1 and such a CFOP the
    // purpose is 4, otherwise it is 1. The value goes to the shared configuration, so it is set
    // just before the window runs.
    emissor->FinalidadeEmissaoNFe(devolucao ? 4 : texto("TIPO_NOTA").trimmed().toInt());
    j->bSAT = false;
    executar(*this, j);
    j.reset();
    AjustarTelaStatusNota();
}

void TfNotaFiscal::PreVisualizarDANFETuca()
{
    if (!notaCarregada())
        return;
    // The number has to be on the nota before the document is filled, because sNumNF and the
    // instalment numbers are copied from it then. If none could be reserved, no window is created.
    if (texto("NUMERO").trimmed().isEmpty() && !reservarNumeroPrincipal())
        return;
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    preencherDocumento(*j, Documento::Previa);
    j->NFe_Executar = obPreVisualizarDANFE;
    j->bUsarVinco_DLL = false;
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(texto("TIPO_NOTA").trimmed().toInt());
    j->btnAbortar->setEnabled(false);
    executar(*this, j);
    j.reset();
    AjustarTelaStatusNota();
}


void TfNotaFiscal::bbReimprimirDANFEClick()
{
    ReimprimirDANFE();
}

void TfNotaFiscal::ReimprimirDANFE()
{
    if (!notaCarregada())
        return;
    // A reprint hands over only what identifies the nota, chiefly its ID and stored access key,
    // without totals, carrier or instalments. Nothing the window reports is written back.
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->sID_NumeroNF_Vinco = QString::number(idNota());
    j->NFe_Executar = obImprimirDANFE;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    j->iID_Destinatario = nf()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    j->NFe_Referencia = obSemReferencia;
    j->Modulo_Emissao_Sistema = mNotaSaida;
    j->iID_Nota_ou_Cupom = idNota();
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    j->sChaveAcessoNFe = chaveDaNota();
    executar(*this, j);
    j.reset();
    AjustarTelaStatusNota();
}

// --- cancellation -----------------------------------------------------------------------------------

void TfNotaFiscal::bbCancelarNFeClick()
{
    // The right is demanded before anything is read or shown, under the name of the button itself.
    ScreenRights::exigirEscrita(this, "bbCancelarNFe");
    if (!notaCarregada())
        return;
    // A registered cancellation gives the nota's stock and payables back by itself: the nota
    // is not reopened for changes, since its document is cancelled.
    CancelarNFe();
}

void TfNotaFiscal::CancelarNFe()
{
    if (!notaCarregada())
        return;
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->Tipo_Operacao_NF = entrada() ? obEntrada : obSaida;
    j->sID_NumeroNF_Vinco = QString::number(idNota());
    j->NFe_Executar = obCancelaNFe;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    j->Modulo_Emissao_Sistema = mNotaSaida;
    j->iID_Destinatario = nf()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    j->sChaveAcessoNFe = chaveDaNota();
    // Purpose and company CNPJ are not part of the nota's row handed over above: the first goes
    // through the shared configuration, the second needs the current company selected, and both
    // must be ready before the window runs.
    definirFinalidadeDaNota();
    j->sCNPJ = cnpjDaEmpresa();

    executar(*this, j);
    // Everything the cancellation needs later is copied here, because the window is freed before
    // the answer is judged and the record is written.
    const int cStat = j->WS_cStat;
    const QString resposta = j->sRespostaSEFAZ;
    const QString protocolo = j->sWS_Protocolo;
    const QString prova = j->sProvaCancelamento;
    j.reset();

    if (!VendaFiscal::CancelamentoAceito(cStat)) {
        // A code of zero or less is not reported as a refusal, so closing the window without an
        // answer shows no message. In both cases the nota's record is left as it was.
        if (cStat > 0)
            recusado(QStringLiteral("cancelada"), cStat, protocolo, resposta);
        AjustarTelaStatusNota();
        return;
    }

    // The authority's answer is the truth: the nota records the cancellation first, alone, and
    // then its stock and payables follow it; whatever fails after the record undoes nothing.
    VendaFiscal::CancelamentoRegistrado registrado;
    registrado.cStat = cStat;
    registrado.resposta = resposta;
    registrado.protocolo = protocolo;
    // The proof, kept where every path finds it, goes to the fiscal archive with the record.
    VendaFiscal::GuardarProvaDeCancelamento(chaveDaNota(), prova);
    GravarCancelamento(registrado);
    AjustarTelaStatusNota();
}

bool TfNotaFiscal::GravarCancelamento(const VendaFiscal::CancelamentoRegistrado &cancelamento)
{
    // The ID is taken first because it comes from the current row, which the next steps discard
    // and reload. Pending edits are dropped so that they are not stored along with the
    // cancellation; the record is written by ID, and the nota is then shown again from what was
    // stored.
    const int id = idNota();
    nf()->cancelUpdates();
    const bool gravado = CancelamentoNota::registrar(id, cancelamento);
    reexibirNota(id);
    AjustarTelaStatusNota();
    // The nota is redisplayed whether or not the record succeeded, and the caller learns which
    // from this result.
    return gravado;
}

// --- voiding ------------------------------------------------------------------------------------------

void TfNotaFiscal::btnInutilizarClick()
{
    InutilizarNFe();
}

void TfNotaFiscal::InutilizarNFe()
{
    if (!notaCarregada())
        return;
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->Tipo_Operacao_NF = entrada() ? obEntrada : obSaida;
    j->sID_NumeroNF_Vinco = QString::number(idNota());
    j->NFe_Executar = obInutilizarNFe;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    j->sNumNF = texto("NUMERO");
    j->iSerie = texto("SERIE").trimmed().toInt();
    // Voiding hands over the emission date as the window's entry date, at midnight because the
    // nota keeps no time. The access key is not passed, unlike in the cancellation.
    j->dtDataEntrada = QDateTime(nf()->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate(), QTime(0, 0));
    j->Modulo_Emissao_Sistema = mVendaCupom;
    definirFinalidadeDaNota();
    executar(*this, j);
    const int cStat = j->WS_cStat;
    const QString resposta = j->sRespostaSEFAZ;
    const QString protocolo = j->sWS_Protocolo;
    j.reset();
    // Only 102 marks the nota as voided. Any other positive code is shown as a refusal, and zero
    // or less leaves the nota unchanged without a message.
    if (cStat == 102) {
        if (!nf()->isEditing())
            nf()->edit();
        nf()->fieldByName(QStringLiteral("NFE_SITUACAO"))->setAsString(QStringLiteral("N"));
        nf()->post();
        if (nf()->applyUpdates(0) > 0)
            abortSilently();
        // The log entry comes after the update was accepted, so it is not written for a voiding
        // that the nota failed to store.
        gravaLog(QStringLiteral("C"), QStringLiteral("Clicou Inutilizar NF-e %1 ID: %2 Número: %3")
                                          .arg(vEntradaSaida)
                                          .arg(idNota())
                                          .arg(texto("NUMERO")));
    } else if (cStat > 0) {
        recusado(QStringLiteral("inutilizada"), cStat, protocolo, resposta);
    }
    AjustarTelaStatusNota();
}

// --- supplier XML import --------------------------------------------------------------------------

void TfNotaFiscal::ImportarXMLNFe1Click()
{
    // The ID outlives the inner block, while the import window is destroyed at its end, before the
    // list is queried. It stays at zero or below when no nota was imported, and the list is then
    // left alone.
    int idImportada = 0;
    {
        TfrmImportaXMLNfe importa(this);
        importa.sTipoNota = QStringLiteral("N");
        ModalRunner::exec(&importa);
        idImportada = importa.nIdNotaImportada;
    }
    if (idImportada <= 0)
        return;
    // The list shows the imported nota: by its key alone, since a supplier's document may
    // have been issued long before it arrives.
    const QDate hoje = QDate::currentDate();
    invoicingData().RelNotaFiscal_Resumido(hoje.addYears(-1), hoje,
                                     QStringLiteral(" and NF.ID = %1").arg(idImportada),
                                     vTipo_Operacao, false);
    // The totals belong to the list just replaced, so they are worked out again after the query.
    AtualizarTotaisConsulta();
}

// --- import tax of the item -----------------------------------------------------------------------

void TfNotaFiscal::BitBtn4Click()
{
    ClientDataSet *item = invoicingData().cdsNotaFiscalItem;
    if (!item->active() || item->isEmpty())
        return;
    // What the declaration charged is part of the item's ICMS base: it changes only while the
    // nota is open for changes, and the item's taxes and the nota's totals follow it.
    if (!tbtnSalvar->isEnabled()) {
        Messages::warning(notafiscal::kAtencao
                          + QStringLiteral("É necessário que a Nota Fiscal esteja em mode de Edição."));
        return;
    }
    // Both helpers work on the item's current row, so a value written by gravar is what campo
    // returns from then on. The inputs are therefore all gathered before the first write.
    auto campo = [item](const char *nome) { return item->fieldByName(QString::fromLatin1(nome))->asFloat(); };
    auto gravar = [item](const char *nome, double v) { item->fieldByName(QString::fromLatin1(nome))->setValue(v); };
    // Whatever the database says, the page stays as it is.
    try {
        // The transaction spans the item and the nota's totals, and the commit comes last, so the
        // two are stored together.
        SqlTransaction tx(*DMServer->Conexao);
        // The ID is kept because the items are reloaded after saving, and recarregarItens needs it
        // to know which item was being worked on.
        const int idItem = item->fieldByName(QStringLiteral("ID"))->asInteger();
        if (!item->isEditing())
            item->edit();
        ImportacaoItem i;
        i.valorAduaneiro = campo("VALOR_TOTAL");
        i.outros = campo("VALOR_OUTRO");
        i.valorII = campo("VALOR_IMPOSTO_IMPORT");
        i.valorIPI = campo("VALOR_IPI");
        // These four come from what is typed in the panel; the other inputs come from the item's
        // stored fields.
        i.despesasAduaneiras = numeroPainel(DBEditValorAduaneiras);
        i.iof = numeroPainel(DBEditValorIOF);
        i.aliqPis = numeroPainel(edtAliqPISImportacao);
        i.aliqCofins = numeroPainel(edtAliqCOFINSImportacao);
        i.aliqICMS = campo("TAXA_ICMS");
        i.reducao = campo("RED_BASE_CALC_ICMS");
        gravar("VALOR_ADUANEIRAS", i.despesasAduaneiras);
        gravar("VALOR_IOF_IMPOSTO_IMPORT", i.iof);
        // Customs expenses and IOF are stored for any nota, but the taxes are recalculated only
        // for an import nota. On another nota the item keeps its PIS, COFINS and ICMS values.
        if (bNotaImportacao) {
            const ImpostosImportacao v = CalcularImportacao(i);
            gravar("TAXA_PIS", i.aliqPis);
            gravar("VALOR_PIS", v.pis);
            gravar("TAXA_COFINS", i.aliqCofins);
            gravar("VALOR_COFINS", v.cofins);
            // An item without ICMS (suspended, or a regime that pays none here) stays without.
            if (campo("BASE_ICMS") > 0)
                gravar("BASE_ICMS", v.base);
            // Each value is tested on its own field, before that field is overwritten. An item
            // with a base of 100.00 and ICMS of 0 gets the new base and keeps zero ICMS.
            if (campo("VALOR_ICMS") > 0)
                gravar("VALOR_ICMS", v.icms);
        }
        item->post();
        // A refused item has its pending changes dropped, and the return leaves before the totals
        // are touched and before the commit.
        if (item->applyUpdates(0) > 0) {
            item->cancelUpdates();
            return;
        }
        // The order matters: the items are reloaded, the totals are then calculated, and only then
        // are they saved and committed.
        recarregarItens(idItem);
        CalcularTotaisNota();
        GravarTotaisNota();
        tx.commit();
    } catch (const Error &) {
    }
}
