// NF-e emission, contingency emission and situation query of the nota screen, through the
// in-process provider or the outside integrator; the referenced documents of a return nota.
// The screen fills an emission window, shows it, and stores what it reports: it never speaks
// to the tax authority itself.

#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "core/ScreenRights.h"

#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/nota/ConsNotasFiscaisEntrada.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Messages.h"
#include "products/registry/TaxData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <memory>

using namespace VendaFiscal;
using notafiscal::idNota;
using notafiscal::nf;
using notafiscal::texto;
using notafiscal::valor;

namespace {

// Shown by both numbering routines, numerarTuca and numerarIntegrador, when the header's series is
// blank.
const QString kSerieInvalida = QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente.");

// Blank or non-numeric text gives 0, because toInt returns 0 when it cannot parse. The switches on
// TIPO_NOTA and INDICADOR_FORMA_PAGAMENTO rely on that to fall into their default case.
int inteiro(const char *nome)
{
    return texto(nome).trimmed().toInt();
}

// Changes the current nota row in memory alone. The row has to be in edit first, so callers place
// these calls between editarNota and aplicarNota.
void gravar(const char *nome, const QVariant &v)
{
    nf()->fieldByName(QString::fromLatin1(nome))->setValue(v);
}

// An edit that is already open is kept, so values the user has typed but not stored go out with
// the ones written here.
void editarNota()
{
    if (!nf()->isEditing())
        nf()->edit();
}

// Posts the open edit and sends it to the database with a tolerance of zero errors. A positive
// error count goes to abortSilently, so that the steps after a failed save, such as showing the
// emission window or archiving the file, do not proceed as if the nota were stored.
void aplicarNota()
{
    if (nf()->isEditing())
        nf()->post();
    if (nf()->applyUpdates(0) > 0)
        abortSilently();
}

QString formatar(const char *padrao, double v)
{
    return Format::formatFloat(QString::fromLatin1(padrao), v);
}

// A column of the company's general settings, loaded when the screen was shown.
QString geralEmissao(const char *coluna)
{
    ClientDataSet *g = clientSession().cdsConfiguracoesGerais;
    // The settings are selected for the session's company when nobody has opened them yet. If
    // there is still no row, the caller gets an empty string, which formaEmitir and
    // formaVisualizar turn into 0.
    if (!g->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (!g->active() || g->isEmpty())
        return QString();
    g->first();
    return g->fieldByName(QString::fromLatin1(coluna))->asString().trimmed();
}

// A missing or blank setting counts as 0, and 0 is the value that sends sbEmitirNFeClick to the
// integrator.
int formaEmitir()
{
    return geralEmissao("FORMA_EMITIR_NFE").toInt();
}

// Decides the route of the contingency and query buttons, where 0 again means the integrator. It
// is a different column from the one formaEmitir reads, so the two choices can differ within one
// company.
int formaVisualizar()
{
    return geralEmissao("FORMA_VISUALIZAR_PREDANFE").toInt();
}

// Looks the row up by the ID_CFOP stored on the nota, not by the text showing in the header's
// combo.
ClientDataSet *linhaCFOP()
{
    return linhaDe(taxData().cdsCFOP, QStringLiteral("ID"), texto("ID_CFOP").trimmed());
}

// Tells the shared in-process routines which variant they serve: it selects the series, the
// window's job, the emission type and the blocks of data that are filled.
enum class Acao { Emissao, Contingencia, Consulta };

// A number of zeros is no number: an entry nota starts with "0".
bool temNumero()
{
    // Blank or non-numeric text also parses to 0 and counts as no number, while "000123" counts as
    // 123.
    return texto("NUMERO").trimmed().toLongLong() > 0;
}

} // namespace

// --- the nota's number ---------------------------------------------------------------------------

namespace {

// The next number of the series, recorded at once as used (the next again when another
// workstation recorded it first), and stored on the nota before any window is shown.
bool reservarNaSerie(const QString &serie)
{
    QString numero;
    // AvisarSemSerie answers true when the series cannot be used, and nothing has been reserved by
    // then.
    if (AvisarSemSerie(serie))
        return false;
    // numero is filled by this call and is used only after it succeeds; on failure the nota is
    // left as it was.
    if (!SortearNumeroDaSerie(kModeloNFe, serie, serie, numero)) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rNão foi possível reservar o próximo número da NF-e."));
        return false;
    }
    // The number is stored before transmission so that a failed or interrupted attempt does not
    // lose it. On the next try temNumero finds it, and the in-process route goes on with the same
    // number instead of taking another from the series.
    editarNota();
    gravar("NUMERO", numero);
    gravar("SERIE", serie);
    aplicarNota();
    return true;
}

// The in-process routines: a numbered nota keeps its number; one without takes the next of
// the series typed in the header (emission) or of the company's main series (query).
bool numerarTuca(TfNotaFiscal &tela, Acao acao)
{
    if (temNumero())
        return true;
    if (tela.DBEditSerie->text().trimmed().isEmpty()) {
        Messages::warning(kSerieInvalida);
        return false;
    }
    // The query takes its series from the general settings and an emission from the header. A
    // blank setting is stopped later, by AvisarSemSerie inside reservarNaSerie.
    const QString serie = acao == Acao::Consulta ? geralEmissao("SERIE_NFE_PRINCIPAL_EMPRESA")
                                                 : tela.DBEditSerie->text().trimmed();
    return reservarNaSerie(serie);
}

// The integrator's emissions: a numbered nota is sent with its number only when the user
// says so.
bool numerarIntegrador(TfNotaFiscal &tela)
{
    const bool semSerie = tela.DBEditSerie->text().trimmed().isEmpty();
    // Declining the question ends the emission with the stored number untouched; no new one is
    // drawn in its place. The series warning is an extra message on that path and does not change
    // the result.
    if (temNumero()) {
        if (Messages::confirm(QStringLiteral("Nota já com nº \"%1\" NF-e informado.\rSelecione \"SIM\" para "
                                             "continuar com o mesmo numero.")
                                  .arg(texto("NUMERO"))))
            return true;
        if (semSerie)
            Messages::warning(kSerieInvalida);
        return false;
    }
    if (semSerie) {
        Messages::warning(kSerieInvalida);
        return false;
    }
    return reservarNaSerie(tela.DBEditSerie->text().trimmed());
}

} // namespace

// --- the hand-over to the in-process window --------------------------------------------------

namespace {

// Translates the stored TIPO_NOTA into the window's purpose. A value other than 2, 3 or 4,
// including a blank one that inteiro reads as 0, goes out as a normal document.
TNFe_Finalidade finalidadeDaNota()
{
    switch (inteiro("TIPO_NOTA")) {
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

// Used by the query, which has to describe the document from what was stored. Emissions take the
// indicator from the header's combo instead, in preencherJanelaTuca.
TIndicador_Pagamento indicadorDaNota()
{
    switch (inteiro("INDICADOR_FORMA_PAGAMENTO")) {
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

// Copies the nota's payables into the window's instalment table. The table is opened and emptied
// before the first early return, so a nota without an ID or without payables leaves it open with
// no rows, never with those of an earlier fill.
void preencherParcelas(TfNotaFiscal &tela, TfProgresso_NFe_NFCe &j)
{
    ClientDataSet *cob = j.cdsCobranca;
    if (!cob->active())
        cob->createDataSet();
    cob->emptyDataSet();
    const int id = nf()->fieldByName(QStringLiteral("ID"))->asInteger();
    if (id <= 0)
        return;
    const QString numero = texto("NUMERO");
    // The payables are found by number, series, supplier and company, not by the nota's ID, so the
    // number must already be stored when this runs.
    if (!payablesData().SelecionarLancamento_Pagar_Notas(numero, texto("SERIE"), tela.DBEditIDFornecedor->text().trimmed().toInt(),
                                                     clientSession().idEmpresa_DM))
        return;
    ClientDataSet *parcelas = payablesData().cdsLancamento_A_Pagar;
    for (parcelas->first(); !parcelas->eof(); parcelas->next()) {
        const double v = parcelas->fieldByName(QStringLiteral("VALOR"))->asFloat();
        // Instalments of zero or less are left out. With values 100, 0 and 50 in instalments 1, 2
        // and 3, the window receives rows 1 and 3, each under its own instalment number.
        if (v <= 0)
            continue;
        const int parcela = parcelas->fieldByName(QStringLiteral("PARCELA"))->asInteger();
        cob->append();
        cob->fieldByName(QStringLiteral("id"))->setValue(parcela);
        cob->fieldByName(QStringLiteral("Vencimento"))
            ->setValue(parcelas->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate());
        cob->fieldByName(QStringLiteral("Valor"))->setValue(v);
        cob->fieldByName(QStringLiteral("NumeroDoc"))
            ->setValue(NumeroDoc(FormaDocumento::NumeroParcela, parcela, numero, id));
        cob->post();
    }
}

// Fills two linked tables of the window: one row for each import declaration, and one for each
// addition of that declaration. A nota without declarations returns before either table is
// touched.
void preencherDeclaracoes(TfProgresso_NFe_NFCe &j, int idNota)
{
    if (!invoicingData().SelecionaNotaFiscal_Item_DI(idNota) || invoicingData().cdsNotaFiscal_Item_DI->isEmpty())
        return;
    // Closing and recreating both tables drops earlier rows and leaves them open for the appends
    // below.
    for (ClientDataSet *ds : {j.cdsDecImportacao, j.cdsAdicao}) {
        ds->close();
        ds->createDataSet();
    }
    // This list and destino are read by the same index, so an entry added, removed or moved in one
    // needs the same change in the other. The loop also treats index 4, DATA_DESEMBARACO, in a
    // special way, and that number must follow the column if it moves.
    const char *const colunas[] = {"NUM_DI", "DATA_REGISTRO", "LOCAL_DESEMBARACO", "UF_DESEMBARACO",
                                   "DATA_DESEMBARACO", "VIA_TRANSP", "VALOR_AFRMM", "INTERMEDIO",
                                   "CNPJ_ADIQUIRINTE", "UF_TERCEIRO", "COD_EXPORTADOR", "ID_NOTAFISCAL",
                                   "ID_NOTAFISCAL_ITEM", "ID"};
    // The blanks at the end of most names are part of the text handed to fieldByName and have to
    // match the field names of the window's table.
    const char *const destino[] = {"nDI ", "dDI ", "xLocDesemb ", "UFDesemb ", "dDesemb ", "tpViaTransp ",
                                   "vAFRMM ", "tpIntermedio ", "CNPJ ", "UFTerceiro ", "cExportador ",
                                   "ID_NF_CUP", "ID_ITEM_NF_CUP", "ID"};
    const std::pair<const char *, const char *> mapaAdicao[] = {
        {"NUM_ADICAO", "nAdicao "}, {"SEQ_ADICAO", "nSeqAdic "}, {"COD_FABRICANTE", "cFabricante "},
        {"DESCONTO", "vDescDI "},   {"DRAWBACK", "nDraw "},      {"ID_DI", "ID_DI"}};
    ClientDataSet *di = invoicingData().cdsNotaFiscal_Item_DI;
    for (di->first(); !di->eof(); di->next()) {
        ClientDataSet *dec = j.cdsDecImportacao;
        dec->append();
        for (size_t i = 0; i < std::size(colunas); ++i) {
            QVariant v = di->fieldByName(QString::fromLatin1(colunas[i]))->value();
            // Index 4 is DATA_DESEMBARACO. A valid date such as 5 March 2024 becomes "05/03/2024",
            // and an absent or invalid one becomes an empty string. DATA_REGISTRO, at index 1,
            // keeps its own type.
            if (i == 4) // the clearance date travels as text
                v = v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
            dec->fieldByName(QString::fromLatin1(destino[i]))->setValue(v);
        }
        dec->post();
        // The additions are selected again for each declaration, by that declaration's ID. One
        // without additions keeps its row in cdsDecImportacao and the loop moves on.
        if (!invoicingData().SelecionaNF_Item_DI_Adicao_ID(di->fieldByName(QStringLiteral("ID"))->asInteger()))
            continue;
        ClientDataSet *adicoes = invoicingData().cdsNF_Item_DI_Adicao;
        for (adicoes->first(); !adicoes->eof(); adicoes->next()) {
            j.cdsAdicao->append();
            for (const auto &[de, para] : mapaAdicao)
                j.cdsAdicao->fieldByName(QString::fromLatin1(para))
                    ->setValue(adicoes->fieldByName(QString::fromLatin1(de))->value());
            j.cdsAdicao->post();
        }
    }
}

// Gives the window the payments recorded for the nota, or a single row worth the whole nota when
// there are none, so the document leaves with at least one payment row.
void preencherPagamentos(TfProgresso_NFe_NFCe &j, int idNota)
{
    ClientDataSet *pag = j.cdsPagamentos;
    if (pag->active())
        pag->emptyDataSet();
    pag->close();
    pag->createDataSet();
    auto linha = [pag](const QVariant &tipo, double v, const QVariant &bandeira) {
        pag->append();
        pag->fieldByName(QStringLiteral("tPag"))->setValue(tipo);
        pag->fieldByName(QStringLiteral("vPag"))->setValue(v);
        pag->fieldByName(QStringLiteral("tBand"))->setValue(bandeira);
        pag->post();
    };
    // cdsAuxiliar__ is a general dataset of the session that the selection below fills. Its rows
    // are copied straight away, before another query can replace them.
    ClientDataSet *grupos = clientSession().cdsAuxiliar__;
    if (invoicingData().SelecionaNotaFiscalPagamentoNFCe(idNota) && !grupos->isEmpty()) {
        for (grupos->first(); !grupos->eof(); grupos->next())
            linha(grupos->fieldByName(QStringLiteral("tPag"))->value(),
                  grupos->fieldByName(QStringLiteral("valor"))->asFloat(),
                  grupos->fieldByName(QStringLiteral("tBand"))->value());
    } else {
        // The fallback: a nota of 150.00 without recorded payments gives one row with tPag 1, vPag
        // 150.00 and tBand 0.
        linha(1, valor("VALOR_TOTAL_NOTA"), 0);
    }
}

// Copies the nota into the in-process window from three sources: the stored row, the header's
// controls and the lookup tables. numerarTuca must have succeeded first, since the number and
// series are read from the stored row. The order of assignments matters little, but the whole fill
// has to finish before mostrar runs the window.
void preencherJanelaTuca(TfNotaFiscal &tela, TfProgresso_NFe_NFCe &j, Acao acao)
{
    const bool consulta = acao == Acao::Consulta;
    const int idNota = nf()->fieldByName(QStringLiteral("ID"))->asInteger();
    // The query button chooses this window by FORMA_VISUALIZAR_PREDANFE, so a company whose
    // FORMA_EMITIR_NFE is 0, and which therefore emits through the integrator, can still arrive
    // here. This flag tells the window of that case.
    j.bUsarVinco_DLL = consulta && formaEmitir() == 0;
    j.sID_NumeroNF_Vinco = QString::number(idNota);
    j.NFe_Executar = consulta ? obVerificarNFe_a : obTransmitir;
    j.sCaminho_integracao_nfe = pastaIntegracao();
    // The query rebuilds the very document that was sent: its references too.
    TfNotaFiscal::ReferenciarDocumento(j);
    j.Modulo_Emissao_Sistema = mNotaSaida;
    j.iID_Destinatario = tela.DBEditIDFornecedor->text().trimmed().toInt();
    j.sNumNF = texto("NUMERO");
    j.iSerie = texto("SERIE").trimmed().toInt();
    j.iID_Nota_ou_Cupom = idNota;

    ClientDataSet *cfop = linhaCFOP();
    // The combo's text wins, and the stored code is used when the combo is blank.
    j.sCFOP = tela.dblID_CFOP->currentText().trimmed();
    if (j.sCFOP.isEmpty())
        j.sCFOP = texto("ID_CFOP").trimmed();
    // The description is cut to 45 characters: code 5102 with a 60-character description gives
    // "5102-" and the first 45, 50 characters in all.
    j.sCFOPCompleta = j.sCFOP + QStringLiteral("-") + deLinha(cfop, "DESCRICAO").left(45);
    if (acao != Acao::Contingencia)
        j.sIncide_PIS_Confins = deLinha(cfop, "INCIDE_PIS_CONFIS");
    j.Tipo_Geracao_NF = obNFe;
    // The document's own direction, purpose and payment: never another screen's flags.
    if (consulta)
        j.Tipo_Operacao_NF = texto("TIPO_OPERACAO").trimmed() == QLatin1String("E") ? obEntrada : obSaida;
    else
        j.Tipo_Operacao_NF = tela.vEntradaSaida == QLatin1String("Entrada") ? obEntrada : obSaida;
    j.NFe_TipoEmissao = acao == Acao::Contingencia ? TfProgresso_NFe_NFCe::ContingenciaDoEmissor()
                                                   : obteNormal;
    j.NFe_Finalidade = finalidadeDaNota();
    // The comparisons below match the combo's captions letter for letter. A caption that matches
    // none of them leaves Indicador_Pagamento as the window was created with, so renaming a
    // caption on the form means changing it here too.
    const QString forma = tela.cbTipoFormaPagto->currentText().trimmed();
    if (consulta) {
        j.Indicador_Pagamento = indicadorDaNota();
    } else if (forma == QLatin1String("A Prazo")) {
        j.Indicador_Pagamento = obPrazo;
    } else if (forma == QLatin1String("A Vista")) {
        j.Indicador_Pagamento = obVista;
    } else if (forma == QLatin1String("Outros")) {
        j.Indicador_Pagamento = obOutras;
    } else if (forma == QLatin1String("Sem Pagamento")) {
        j.Indicador_Pagamento = obNenhum;
    }

    // The emission moment: the header's date at the nota's hour.
    const QTime hora = nf()->fieldByName(QStringLiteral("HORA_ENTRADA_SAIDA"))->asDateTime().time();
    // A nota without a valid hour is dated at 00:00, and the entry and exit moments receive the
    // same value.
    j.dtDataEntrada = j.dtDataSaida = QDateTime(tela.DBEditDataEmissao->date(), hora.isValid() ? hora : QTime(0, 0));

    j.Total_ICMSTot_vBC = formatar("0.00000000", valor("BASE_CALC_ICMS"));
    j.Total_ICMSTot_vICMS = formatar("0.0000000", valor("VALOR_ICMS"));
    j.Total_ICMSTot_vBCST = formatar("0.00000000", valor("BASE_CALC_ICMS_ST"));
    j.Total_ICMSTot_vST = formatar("0.00", valor("VALOR_ICMS_ST"));
    j.Total_ICMSTot_vProd = formatar("0.00000000", valor("VALOR_TOTAL_PRODUTOS"));
    j.Total_ICMSTot_vFrete = formatar("0.00000000", valor("VALOR_FRETE"));
    j.Total_ICMSTot_vSeg = formatar("0.00000000", valor("VALOR_SEGURO"));
    j.Total_ICMSTot_vDesc = formatar("0.00000000", valor("VALOR_DESCONTO"));
    // The Geral totals add the items' share to the nota's own, while the Global ones below carry
    // the nota's own alone. A discount of 10 on the nota and 5 on its items gives Total_Desc_Geral
    // 15 and Total_Desc_Global 10.
    j.Total_Desc_Geral = valor("VALOR_DESCONTO") + valor("DESCONTO_ITENS");
    j.Total_Acresc_Geral = valor("VALOR_ACRESCIMO") + valor("ACRESCIMO_ITENS");
    j.Total_Desc_Global = valor("VALOR_DESCONTO");
    j.Total_Acresc_Global = valor("VALOR_ACRESCIMO");
    j.Total_ICMSTot_vII = formatar("0.00", valor("TOTAL_IMPOSTO_IMPORT"));
    j.Total_ICMSTot_vIPI = formatar("0.00", valor("VALOR_IPI"));
    j.Total_ICMSTot_vPIS = formatar("0.00", valor("VALOR_PIS"));
    j.Total_ICMSTot_vCOFINS = formatar("0.00", valor("VALOR_COFINS"));
    j.Total_ICMSTot_vOutro = formatar("0.00", valor("OUTRAS_DESPESAS_ACESSORIAS"));
    j.Total_ICMSTot_vNF = formatar("0.00", valor("VALOR_TOTAL_NOTA"));
    // The flag separates a stored 0, which is a mode of its own and is kept, from a blank or
    // unreadable field, which toInt would also return as 0. The latter becomes 9.
    bool freteOk = false;
    const int frete = texto("FRETE_POR_CONTA").trimmed().toInt(&freteOk);
    j.Modalidade_Frete = ModalidadeFrete(freteOk ? frete : 9);

    ClientDataSet *transp = linhaDe(partyLookups().cdsTransportadora, QStringLiteral("ID"),
                                    nf()->fieldByName(QStringLiteral("ID_TRANSPORTADORA"))->asInteger());
    j.Transp_Possui_Transp = deLinha(transp, "MOSTRAR_DANFE");
    j.Transp_Transporta_CNPJCPF = deLinha(transp, "CNPJ");
    j.Transp_Transporta_xNome = deLinha(transp, "RAZAOSOCIAL");
    j.Transp_Transporta_IE = deLinha(transp, "INSESTADUAL");
    j.Transp_Transporta_xEnder = deLinha(transp, "ENDERECO");
    j.Transp_Transporta_UF = deLinha(transp, "UF");
    // Cleared first because the name needs a second lookup through the carrier's ID_MUNICIPIO;
    // without a carrier, or with a municipality that is not found, it stays empty.
    j.Transp_Transporta_xMun.clear();
    if (transp) {
        referenceLookups().SelecionaMuncipio(transp->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asInteger());
        ClientDataSet *mun = referenceLookups().cdsMunicipio;
        j.Transp_Transporta_xMun = mun->active() && !mun->isEmpty() ? deLinha(mun, "NOME") : QString();
    }
    j.Transp_veicTransp_placa.clear();
    j.Transp_veicTransp_UF.clear();
    j.Transp_veicTransp_RNTC.clear();
    // The conversion drops the fraction: 2.7 volumes are sent as 2.
    j.Volume_Quantidade = int(valor("VOLUME_QUANTIDADE"));
    j.Volume_Especie = texto("VOLUME_ESPECIE");
    j.Volume_Marca = texto("VOLUME_MARCA");
    j.Volume_Numeracao = texto("VOLUME_NUMERACAO");
    j.Volume_Peso_Liquido = valor("VOLUME_PESO_LIQUIDO");
    j.Volume_Peso_Bruto = valor("VOLUME_PESO_BRUTO");
    j.InfAdic_infCpl = texto("INFORMACOES_ADD_COMPLEMENTARES");
    j.InfAdic_infAdFisco.clear();
    j.exporta_UFembarq = texto("UF_EMBARQUE");
    j.exporta_xLocEmbarq = texto("LOCAL_EMBARQUE");
    j.Dest_UsoConsumo = texto("USO_CONSUMO").trimmed() == QLatin1String("S");

    // Depends on the caption in the combo, for a query as well, although a query takes its payment
    // indicator from the stored nota.
    if (forma == QLatin1String("A Prazo"))
        preencherParcelas(tela, j);
    // The contingency sends the same document as the emission: its import declarations, and
    // its payments (a document without them is refused by the layout's schema).
    if (acao != Acao::Consulta) {
        preencherDeclaracoes(j, idNota);
        preencherPagamentos(j, idNota);
    }
    if (consulta) {
        // gravarDocumento stores the access key and its check digit in separate columns, so they
        // are joined again here to query the full key.
        j.sChaveAcessoNFe = texto("CHAVE_ACESSO").trimmed() + texto("DIGITO_CHAVE_ACESSO").trimmed();
        // The purpose goes into the configuration singleton, not into this window, so it has to be
        // set before the window runs and stays set afterwards.
        TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(inteiro("TIPO_NOTA"));
    }
}

// --- what the window reported ------------------------------------------------------------------

enum class Origem { Tuca, IntegradorEmissao, IntegradorConsulta };

// NF-e is tested first, so a company with both options on gets 55. With neither on, MODELO_NF
// keeps the value it had.
void gravarModelo()
{
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (cfg->Emit_Usar_NFe_Direto() == QLatin1String("S"))
        gravar("MODELO_NF", 55);
    else if (cfg->Emit_Usar_NFCe() == QLatin1String("S"))
        gravar("MODELO_NF", 65);
}

// The document's part of a successful answer into the nota, applied at once.
void gravarDocumento(const Retorno &r, Origem origem, bool comModelo)
{
    editarNota();
    QString chave, digito;
    // The third origin matters here: the integrator's emission answers are split with the first
    // flag false, and those of the in-process window and of the integrator's query with it true.
    DividirChave(r.chave, origem != Origem::IntegradorEmissao, false, chave, digito);
    gravar("CHAVE_ACESSO", chave);
    gravar("DIGITO_CHAVE_ACESSO", digito);
    gravar("XMLNFEGERADO", QStringLiteral("S"));
    gravar("XMLNFEENVIADO", QStringLiteral("S"));
    gravar("RESPOSTA_SEFAZ", r.resposta + QStringLiteral(" |Protocolo: ") + r.protocolo);
    gravar("NFE_SITUACAO", SituacaoDoStatus(r.cStat));
    if (comModelo)
        gravarModelo();
    aplicarNota();
}

// The returned file in the fiscal archive.
void arquivar(const Retorno &r, const QString &tipo, int idDocumento)
{
    // Number, series and situation are read back from the nota, so this has to follow
    // gravarDocumento; called earlier, it would file the document under its previous situation.
    const int empresa = nf()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    invoicingData().SalvarArquivoBancoDados_XML_Validado(
        empresa, empresa, texto("NUMERO").trimmed(), texto("SERIE").trimmed(), texto("NFE_SITUACAO").trimmed(), tipo,
        r.protocolo, r.cStat, idDocumento, nf()->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate(), r.xml);
}

// An answer that did not authorise the document is still its verdict when the authority gave
// one. A denied document has spent its number: the nota keeps its key, the answer with the
// denial protocol and, in the fiscal archive, the document with that protocol. A rejected one
// keeps its answer and reason alone. A cancelled one (a query tells of a cancellation the nota
// missed) is recorded as every cancellation is. The service's own codes (103 batch received, 107 running...)
// say nothing of the document. True when the number was spent.
bool gravarRecusa(TfNotaFiscal &tela, const Retorno &r, Origem origem, const QString &tipoArquivo,
                  int idArquivo)
{
    // The order of the tests below matters. Denials and cancellations are recognised before the
    // limit of 200 is applied, because a code such as 101, a cancellation, would otherwise be
    // dropped as a mere service message.
    const bool denegada = CstatDenegada(r.cStat);
    // A cancellation the query found is the cancellation itself, with what follows it.
    if (CstatCancelada(r.cStat)) {
        // GravarCancelamento does the whole recording, so nothing else is stored here. The answer
        // is false, and an emission that ends this way does not go on to registrarNumeroDigitado.
        CancelamentoRegistrado c;
        c.cStat = r.cStat;
        c.resposta = r.resposta;
        c.protocolo = r.protocolo;
        c.origem = OrigemCancelamento::Consulta;
        tela.GravarCancelamento(c);
        return false;
    }
    // Code 103 leaves the nota exactly as it was, while a rejection such as 539 goes on and has
    // its reason stored.
    if (!denegada && r.cStat < 200)
        return false;
    // A denial without a key goes to the other branch along with the rejections, which writes the
    // answer and the situation and leaves CHAVE_ACESSO alone, so an existing key is not
    // overwritten with an empty one.
    if (denegada && !r.chave.trimmed().isEmpty()) {
        gravarDocumento(r, origem, false);
    } else {
        editarNota();
        gravar("RESPOSTA_SEFAZ", r.resposta + QStringLiteral(" |Protocolo: ") + r.protocolo);
        gravar("NFE_SITUACAO", SituacaoDoStatus(r.cStat));
        aplicarNota();
    }
    tela.AjustarTelaStatusNota();
    // Comes after the nota is stored because arquivar reads the new situation from it. Rejected
    // documents are not archived.
    if (denegada && !r.xml.trimmed().isEmpty())
        arquivar(r, tipoArquivo, idArquivo);
    // emitirTuca passes this on to its callers, which then record a hand-typed number as used even
    // though the document was not authorised.
    return denegada;
}

int idCupom()
{
    return nf()->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
}

} // namespace

// --- the document referred to -----------------------------------------------------------------------

void TfNotaFiscal::ReferenciarDocumento(TfProgresso_NFe_NFCe &j)
{
    // Set before any test, so that each early return below leaves the window stating that there is
    // no reference.
    j.NFe_Referencia = obSemReferencia;
    const int tipo = inteiro("TIPO_NOTA");
    if (tipo != 2 && tipo != 4)
        return;
    // A complementary or return nota refers to the first document its NF-e page lists. None
    // leaves the document without reference, which the authority's rules refuse by name.
    ClientDataSet *ref = invoicingData().cdsConsNotaFiscal_Ref;
    // The selection refills the same dataset that BitBtn1Click and BitBtn2Click reload after a
    // change, so the reference is read from the database and not from an older list.
    if (!invoicingData().SelecionaNotasFiscaisRefPorID(idNota(), clientSession().idEmpresa_DM)
        || ref->isEmpty())
        return;
    ref->first();
    // An electronic nota is referred to by its access key; a paper one (model 1 or 1A) by its
    // issuer's state, month, CNPJ, series and number.
    const QString chave = Format::onlyDigits(deLinha(ref, "CHAVE_ACESSO"));
    // Separators were stripped above, so a key typed in groups still counts as 44 digits. A blank
    // or incomplete key is treated as a paper nota.
    if (chave.size() == 44) {
        j.NFe_Referencia = obOutraNFe;
        j.RefnNFe = chave;
        return;
    }
    j.NFe_Referencia = obModelo1A;
    j.RefUF = deLinha(ref, "UF");
    j.RefAAMM = deLinha(ref, "MESANO");
    j.RefCNPJ = deLinha(ref, "CNPJ");
    // A nota the company sent out was issued by the company: the list shows its customer, but
    // the issuer referred to is the company itself, in its own state.
    const QVariant operacao = serverConnections().Conexao->value(
        QStringLiteral("select TIPO_OPERACAO from NOTAFISCAL where ID = :pa0"),
        {ref->fieldByName(QStringLiteral("ID_NOTA_REF"))->asInteger()});
    // An entry nota, or one the query does not find, keeps the state and CNPJ taken from the list.
    if (operacao.toString().trimmed() == QLatin1String("S")) {
        TConfiguracao_NFe_NFCe *emissor = TConfiguracao_NFe_NFCe::GetInstance();
        j.RefUF = emissor->Emit_UF();
        j.RefCNPJ = emissor->Emit_CNPJ();
    }
    j.Refmodelo = QStringLiteral("01");
    j.Refserie = deLinha(ref, "SERIE");
    j.RefnNF = deLinha(ref, "NUMERO");
    // The key is emptied because this branch identifies the document by its paper data; both kinds
    // of reference must not be filled at once.
    j.RefnNFe.clear();
}

// --- the buttons -----------------------------------------------------------------------------------

void TfNotaFiscal::sbEmitirNFeClick()
{
    // FORMA_EMITIR_NFE rules this button alone; the contingency and query buttons below go by
    // FORMA_VISUALIZAR_PREDANFE.
    if (formaEmitir() == 0)
        EmitirNFeIntegrador();
    else
        EmitirNFeTuca();
}

void TfNotaFiscal::btnEnviarNFeContingenciaClick()
{
    if (formaVisualizar() == 0)
        EmitirNFeContingenciaIntegrador();
    else
        EmitirNFeContingenciaTuca();
}

void TfNotaFiscal::btnLoteProcClick()
{
    if (formaVisualizar() == 0)
        VerificarNFeIntegrador();
    else
        VerificarNFeTuca();
}

// --- in process --------------------------------------------------------------------------------------

namespace {

// Emission and contingency in process: number, window, answer, audit, screen, sequence, archive.
bool emitirTuca(TfNotaFiscal &tela, Acao acao)
{
    if (!nf()->active() || nf()->isEmpty())
        return false;
    if (!numerarTuca(tela, acao))
        return false;
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(&tela);
    preencherJanelaTuca(tela, *j, acao);
    const Retorno r = mostrar(*j);
    // The answer is held in r, so the window can be destroyed before the nota is updated and the
    // rest of the work does not depend on it.
    j.reset();
    const bool entrada = tela.vEntradaSaida == QLatin1String("Entrada");
    const QString tipoArquivo = entrada ? QStringLiteral("NFE") : QStringLiteral("NFS");
    if (!r.ok)
        return gravarRecusa(tela, r, Origem::Tuca, tipoArquivo, entrada ? idCupom() : idNota());
    gravarDocumento(r, Origem::Tuca, false);
    // The audit entry is written for an ordinary emission that was authorised; a contingency does
    // not write one here.
    if (acao == Acao::Emissao)
        clientSession().ExecutaSQLLog(tela.IDUsuario, QStringLiteral("E"),
                                      QStringLiteral("Emitiu NF-e Nota ID: %1 Número: %2").arg(idNota()).arg(texto("NUMERO")),
                                      QDateTime::currentDateTime(), tela.nomeTabela());
    tela.AjustarTelaStatusNota();
    // The archive's copy goes last: its failure is reported by itself and the nota stays saved.
    arquivar(r, tipoArquivo, entrada ? idCupom() : idNota());
    return true;
}

} // namespace

// Stops before any window is created when the typed number and series are already known as
// transmitted for this model. The check reads the header's controls, while temNumero reads the
// stored nota.
void TfNotaFiscal::EmitirNFeTuca()
{
    // A nota without number has transmitted nothing (and an empty number is nothing to look up).
    if (temNumero() && invoicingData().VerificaNumeroSerieJaTransmitidos(DBEditNumero->text(), DBEditSerie->text(),
                                                                          kModeloNFe)) {
        Messages::warning(QStringLiteral("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!"));
        return;
    }
    // A kept number the sequence does not know yet (typed by hand) is recorded as used.
    if (emitirTuca(*this, Acao::Emissao))
        registrarNumeroDigitado();
}

void TfNotaFiscal::EmitirNFeContingenciaTuca()
{
    if (emitirTuca(*this, Acao::Contingencia))
        registrarNumeroDigitado();
}

// Follows the same path as emitirTuca, with two differences: the model is stored along with the
// document, and the result of gravarRecusa is ignored, since a query does not record a hand-typed
// number in the sequence.
void TfNotaFiscal::VerificarNFeTuca()
{
    if (!nf()->active() || nf()->isEmpty())
        return;
    if (!numerarTuca(*this, Acao::Consulta))
        return;
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    preencherJanelaTuca(*this, *j, Acao::Consulta);
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok) {
        gravarRecusa(*this, r, Origem::Tuca, QStringLiteral("NFS"), idCupom());
        return;
    }
    gravarDocumento(r, Origem::Tuca, true);
    AjustarTelaStatusNota();
    arquivar(r, QStringLiteral("NFS"), idCupom());
}

// --- through the integrator ---------------------------------------------------------------------

namespace {

// Prepares the integrator's window with the nota's ID, the job, the exchange folder and the
// emission type. Totals, carrier and payments are not copied here as preencherJanelaTuca does for
// the other window. The caller owns the result and must show it with mostrar.
std::unique_ptr<TfProgresso_NFe_NFCe_Vinco> janelaIntegrador(TfNotaFiscal &tela, TNFe_Executar_v job,
                                                             int tipoEmissao)
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe_Vinco>(&tela);
    j->Modulo_Emissao_Sistema = mNotaSaida_v;
    j->sID_NumeroNF_Vinco = QString::number(idNota());
    j->Tipo_Geracao_NF = obNFe_v;
    j->NFe_Executar = job;
    j->Tipo_Operacao_NF = obSaida_v;
    j->sCaminho_integracao_nfe = pastaIntegracao();
    j->iTipoEmissao = tipoEmissao;
    return j;
}

void emitirIntegrador(TfNotaFiscal &tela, int tipoEmissao)
{
    if (!nf()->active() || nf()->isEmpty())
        return;
    auto j = janelaIntegrador(tela, obTransmitir_v, tipoEmissao);
    // The window was given the nota's ID and not its number, so it can exist before the number is
    // reserved. If numbering fails, the unique_ptr destroys it without its having been shown.
    if (!numerarIntegrador(tela))
        return;
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    cfg->FinalidadeEmissaoNFe(inteiro("TIPO_NOTA"));
    // The CFOP has the last word on the purpose: TIPO_NOTA 1 with a CFOP whose OPERACAO is "D"
    // ends as 4. Both calls write to the shared configuration and must come before mostrar.
    if (deLinha(linhaCFOP(), "OPERACAO").trimmed() == QLatin1String("D"))
        cfg->FinalidadeEmissaoNFe(4);
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok) {
        gravarRecusa(tela, r, Origem::IntegradorEmissao, QStringLiteral("NFS"), idCupom());
        return;
    }
    // The origin selects the key splitting meant for the integrator's emission answers, and true
    // stores the model as well.
    gravarDocumento(r, Origem::IntegradorEmissao, true);
    tela.AjustarTelaStatusNota();
    arquivar(r, QStringLiteral("NFS"), idCupom());
}

} // namespace

void TfNotaFiscal::EmitirNFeIntegrador()
{
    emitirIntegrador(*this, 1);
}

void TfNotaFiscal::EmitirNFeContingenciaIntegrador()
{
    // The integrator is told the contingency service that serves the state (6 or 7).
    emitirIntegrador(*this, TfProgresso_NFe_NFCe::CodigoContingenciaDoEmissor());
}

// Unlike the in-process query, this one reserves no number, so a nota without one is queried by
// its ID and stays unnumbered. Its answers use IntegradorConsulta, whose keys are split like those
// of the in-process window.
void TfNotaFiscal::VerificarNFeIntegrador()
{
    if (!nf()->active() || nf()->isEmpty())
        return;
    auto j = janelaIntegrador(*this, obVerificarNFe, 1);
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(inteiro("TIPO_NOTA"));
    const Retorno r = mostrar(*j);
    j.reset();
    if (!r.ok) {
        gravarRecusa(*this, r, Origem::IntegradorConsulta, QStringLiteral("NFS"), idCupom());
        return;
    }
    gravarDocumento(r, Origem::IntegradorConsulta, true);
    AjustarTelaStatusNota();
    arquivar(r, QStringLiteral("NFS"), idCupom());
}

// --- referenced documents ------------------------------------------------------------------------

void TfNotaFiscal::BitBtn1Click()
{
    // The right to write is demanded before anything else, so a user without it never reaches the
    // selection dialog.
    ScreenRights::exigirEscrita(this, "BitBtn1");
    // The reference row stores the nota's ID, so the nota must have been saved before it can refer
    // to another.
    if (!nf()->active() || nf()->isEmpty() || idNota() <= 0)
        return;
    const int id = idNota();
    int escolhida = 0, empresaEscolhida = 0;
    {
        // The block ends the dialog's life before the database work starts. The chosen IDs are
        // copied out first, because they come from the current row of a shared dataset that a
        // later selection may move or refill.
        auto dialogo = std::make_unique<TfConsNotasFiscaisEntrada>(this);
        dialogo->sTipoOperacao = QStringLiteral("E");
        ModalRunner::exec(dialogo.get());
        if (!dialogo->Confirmou)
            return;
        ClientDataSet *escolha = invoicingData().cdsNotaFiscalRel_Resumido;
        if (!escolha->active() || escolha->isEmpty())
            return;
        escolhida = escolha->fieldByName(QStringLiteral("ID"))->asInteger();
        empresaEscolhida = escolha->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    }
    ClientDataSet *ref = invoicingData().cdsNotaFiscal_Referenciada;
    // Asking with -1 for the three IDs matches no real reference; the call serves to open the
    // table for the append that follows.
    invoicingData().SelecionaNotasFiscaisRef(-1, -1, -1);
    ref->append();
    ref->fieldByName(QStringLiteral("ID_NOTA"))->setValue(id);
    ref->fieldByName(QStringLiteral("ID_NOTA_REF"))->setValue(escolhida);
    ref->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresaEscolhida);
    ref->post();
    // A document referred to already is refused by the table's key (the data layer tells).
    if (ref->applyUpdates(0) > 0)
        ref->cancelUpdates();
    // Runs after a refusal as well, so the list shows what the database really holds.
    invoicingData().SelecionaNotasFiscaisRefPorID(id, clientSession().idEmpresa_DM);
}

void TfNotaFiscal::BitBtn2Click()
{
    ScreenRights::exigirEscrita(this, "BitBtn2");
    ClientDataSet *vista = invoicingData().cdsConsNotaFiscal_Ref;
    if (!vista->active() || vista->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum registro a ser excluído!"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    // Both IDs are taken from the displayed list, because the deletion works on another dataset,
    // cdsNotaFiscal_Referenciada, which is opened on just that pair.
    const int id = vista->fieldByName(QStringLiteral("ID_NOTA"))->asInteger();
    const int idRef = vista->fieldByName(QStringLiteral("ID_NOTA_REF"))->asInteger();
    try {
        ClientDataSet *ref = invoicingData().cdsNotaFiscal_Referenciada;
        if (invoicingData().SelecionaNotasFiscaisRef(id, idRef, clientSession().idEmpresa_DM) && !ref->isEmpty()) {
            ref->deleteRecord();
            if (ref->applyUpdates(0) > 0) {
                ref->cancelUpdates();
                // Thrown so that a refusal by the database ends in the same error message as any
                // other Error. The pending deletion has been cancelled by then, and the return in
                // the handler skips the reload and the success message.
                throw Error(QStringLiteral("registro mantido pelo banco de dados"));
            }
        }
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao excluir o registro! Erro: ") + e.message());
        return;
    }
    invoicingData().SelecionaNotasFiscaisRefPorID(id, clientSession().idEmpresa_DM);
    Messages::information(QStringLiteral("Nota fiscal excluida com sucesso!"));
}
