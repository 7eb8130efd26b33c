// The nota's header (partner, DIFAL and import rules, number and series), the validation of a
// save, the totals with the tax burden, and the prints of the nota screen.
#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenProgress_Informar.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaFornecedor.h"
#include "data/DMClient2.h"
#include "finance/accounts/payables/PayablesData.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "fiscal/invoicing/RegrasTributarias.h"
#include "fiscal/invoicing/NotaFiscalItensDados.h"
#include "fiscal/invoicing/emission/DestinatarioNFe.h"
#include "fiscal/invoicing/nota/NotaFiscalEspera.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "products/labels/RelEtiquetaRomaneio.h"
#include "fiscal/invoicing/nota/RelNotaFiscal.h"
#include "fiscal/invoicing/nota/RelNotaFiscalResumidoPeriodo.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/TaxData.h"
#include "products/warehouse/WarehouseData.h"
#include "customers/reports/DMRelClient.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using notafiscal::dec2;
using notafiscal::kAtencao;
using notafiscal::money;
using notafiscal::set;
using notafiscal::texto;

namespace {

// Two decimals with no thousands separator, so 1234.5 gives 1234 and 50 hundredths in plain form.
// The totals' edit boxes are filled with it, while the labels go through money().
QString dec(double v)
{
    return Format::formatFloat(QStringLiteral("0.00"), v);
}

using Espera = NotaFiscalEspera;

// The fiscal checks' services this screen calls: whether the number and series are free for
// this nota (the service tells the user why not) and the tax burden of its items.
bool numeroSerieLivre(int fornecedor, const QString &numero, const QString &serie,
                      const QString &operacao, int idNota)
{
    return invoicingData().VerificaNotaFiscalFornecedorNumeroSerie(fornecedor, numero, serie, operacao, idNota);
}

void cargaTributaria(int idNota, double &nacional, double &importado, double &estadual,
                     double &municipal, QString &versao)
{
    // The outputs are cleared before the call, so a value the service does not fill comes back as
    // zero or blank and not as what the caller's variables held before.
    nacional = importado = estadual = municipal = 0;
    versao.clear();
    invoicingData().CalculaIBPT_NotaFiscal(idNota, nacional, importado, estadual, municipal, versao);
}

} // namespace

// --- partner -------------------------------------------------------------------------------------

void TfNotaFiscal::aplicarDifal(const QString &uf, const QString &pfPj, const QString &ie)
{
    // An interstate sale to a company without a state registration carries the difference of
    // rates.
    clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    // SelecionaEmpresa has to run first: the state compared below is read from the company row it
    // selects.
    ClientDataSet *empresa = clientSession().cdsEmpresa;
    const QString ufEmpresa = empresa->active() && !empresa->isEmpty()
                                  ? empresa->fieldByName(QStringLiteral("UF"))->asString().trimmed()
                                  : QString();
    // A person of another state buying from an exit nota is a final consumer who pays no ICMS
    // too: the destination's share is due on the sale.
    sPessoaFornecedor = pfPj.trimmed();
    // Both values are kept beyond this call: DestinatarioConsumidorFinal classifies the recipient
    // from them, so the totals rely on this method having run for the current partner.
    sIEFornecedor = ie.trimmed();
    const QString destino = uf.trimmed().toUpper();
    const bool outroEstado = destino != ufEmpresa && destino != QStringLiteral("EX");
    // Take a company in SP. A "J" partner in MG with no state registration turns the flag on for
    // entries and exits alike; one with a registration leaves it off. A partner that is not "J"
    // turns it on for an exit nota alone. Partners in SP or in "EX" leave it off.
    bCalcularDifal = outroEstado
                     && ((pfPj.trimmed() == QStringLiteral("J") && ie.trimmed().isEmpty())
                         || (pfPj.trimmed() != QStringLiteral("J") && vTipo_Operacao == QStringLiteral("S")));
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsDifal), bCalcularDifal);
}

// Adapts the nota to a partner abroad or at home, judging by sUFFornecedor, which the callers must
// set first. It may rewrite the CFOP, so it belongs to the moment a partner is chosen;
// CarregarFornecedor, which just shows a stored nota, does not call it.
void TfNotaFiscal::aplicarExterior()
{
    // Cleared first so that changing from a partner abroad to one in the country does not leave
    // the flag of the earlier choice.
    bNotaImportacao = false;
    ClientDataSet *nf = nota();
    if (sUFFornecedor.trimmed().toUpper() == QStringLiteral("EX")) {
        // Goods sent abroad are an export; goods received from abroad an import, whose CFOP
        // (3.xxx) the clerk may have chosen already.
        if (nf->isEditing()) {
            // On an exit the CFOP is replaced by 7.102 whatever was there. On an entry a code
            // already starting with 3 stays: 3.101 is kept, while 1.102 or a blank becomes 3.102.
            if (vTipo_Operacao != QStringLiteral("E"))
                set(nf, "ID_CFOP", QStringLiteral("7.102"));
            else if (!texto(nf, "ID_CFOP").trimmed().startsWith(QLatin1Char('3')))
                set(nf, "ID_CFOP", QStringLiteral("3.102"));
        }
        // Set for exits as well as entries with a partner in "EX". CalcularTotaisNota reads it to
        // take PIS and COFINS from the sums of the items.
        bNotaImportacao = true;
        // With a partner abroad these three boxes open for typing; the other branch locks them
        // again and drops the white background, so both states must list the same boxes.
        for (QLineEdit *e : {DBEditBaseICMS, DBEditValorICMS, DBEditValorIPI}) {
            e->setReadOnly(false);
            e->setStyleSheet(QStringLiteral("background: white"));
        }
        if (vTipo_Operacao == QStringLiteral("E")) {
            mostrarAbasImportacao(true);
            PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsRomaneio), true);
        }
    } else {
        for (QLineEdit *e : {DBEditBaseICMS, DBEditValorICMS, DBEditValorIPI}) {
            e->setReadOnly(true);
            e->setStyleSheet(QString());
        }
        // The import tabs are switched on entry notas alone, in both branches; an exit nota leaves
        // them as they are.
        if (vTipo_Operacao == QStringLiteral("E"))
            mostrarAbasImportacao(false);
    }
    // Called last and for both branches, because the lock depends on the same state and operation
    // that were just examined.
    protegerTotaisDosItens();
}

void TfNotaFiscal::protegerTotaisDosItens()
{
    // The company's own exit nota carries the substitution, PIS and COFINS its items give;
    // an entry nota keeps what the supplier's document shows, typed.
    const bool doItens = vTipo_Operacao == QStringLiteral("S")
                         && sUFFornecedor.trimmed().toUpper() != QStringLiteral("EX");
    for (QLineEdit *e : {DBEditBaseICMS_ST, DBEditValorICMS_ST, DBEditValorPIS, DBEditValorCOFINS})
        e->setReadOnly(doItens);
}

void TfNotaFiscal::mostrarObservacoes(const QString &obs)
{
    // A partner without remarks opens no window, so callers can pass the field as it comes.
    if (obs.trimmed().isEmpty())
        return;
    TfrmMensagem frm(this);
    frm.lblMensagem->setText(QStringLiteral("Observações do Fornecedor: ") + obs);
    frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    frm.sLabel009Mens->setText(QStringLiteral("Modulo - NOTA FISCAL"));
    frm.BBOK->setVisible(true);
    QPalette p = frm.PainelMensagem->palette();
    p.setColor(QPalette::Window, Qt::yellow);
    frm.PainelMensagem->setPalette(p);
    // Qt does not paint a child widget's palette background unless this is on; without it the
    // yellow set above may not show.
    frm.PainelMensagem->setAutoFillBackground(true);
    // Execution waits here until the window is closed. The callers therefore copy the partner's
    // fields to locals before coming here.
    ModalRunner::exec(&frm);
}

// Takes the partner from the typed code. An empty box just warns and returns, while an unknown
// code aborts, so whatever triggered the search does not go on with a partner that was not found.
// On success it fills the screen, then settles DIFAL, remarks and the foreign trade rules in that
// order.
void TfNotaFiscal::DBEditIDFornecedorKeyPress()
{
    const QString digitado = DBEditIDFornecedor->text().trimmed();
    if (digitado.isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("É necessário informar o Código do Fornecedor."));
        return;
    }
    Espera espera(this, QStringLiteral("Pesquisando Fornecedor..."));
    bool numero = false;
    // The filter is built from the converted number, not from the typed text. A code such as "12a"
    // fails the conversion, skips the lookup and gets the same message as a code that does not
    // exist.
    const int id = digitado.toInt(&numero);
    if (!numero || !partyLookups().LocalizaFornecedor_SDS(QStringLiteral(" and ID = %1").arg(id))) {
        // The wait window is closed before the message, which needs the user's answer; the success
        // path does the same before the remarks.
        espera.fecha();
        Messages::warning(QStringLiteral("Atenção.. \nCódigo do Fornecedor não localizado."));
        if (gbCabecalho->isEnabled())
            DBEditIDFornecedor->setFocus();
        abortSilently();
    }
    // The lookup leaves its row in this shared dataset, so the fields are copied out before the
    // calls further down.
    ClientDataSet *f = clientSession().sds_Con_2Camadas;
    // The code goes into the nota only while it is being edited; on a nota that is merely open the
    // boxes below are still filled.
    if (emEdicao())
        set(nota(), "ID_FORNECEDOR", id);
    EditNomeFornecedor->setText(texto(f, "RAZAOSOCIAL"));
    EditCPFCNPJ->setText(texto(f, "CNPJ"));
    // Must be set before aplicarExterior, which reads the member and takes no argument.
    sUFFornecedor = texto(f, "UF");
    const QString pfPj = texto(f, "PF_PJ");
    const QString ie = texto(f, "INSESTADUAL");
    const QString obs = texto(f, "OBS1");
    aplicarDifal(sUFFornecedor, pfPj, ie);
    espera.fecha();
    mostrarObservacoes(obs);
    aplicarExterior();
    if (gbCabecalho->isEnabled())
        DBEditNumero->setFocus();
}

// Takes the partner from the search window. It ends in the same steps as the typed code, but shows
// the trade name (NOMEFANTASIA) where that one shows the company name (RAZAOSOCIAL).
void TfNotaFiscal::bbLocalizaFornecedorClick()
{
    TfConsultaFornecedor dlg(this);
    ModalRunner::exec(&dlg);
    // The choice is not returned by the window: it is the current row of this shared dataset, and
    // counts only when Confirmou is set.
    ClientDataSet *f = partyLookups().cdsConsFornecedor;
    if (!dlg.Confirmou) {
        DBEditIDFornecedor->setFocus();
        return;
    }
    if (!f->active() || f->isEmpty()) {
        DBEditIDFornecedor->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    if (emEdicao())
        set(nota(), "ID_FORNECEDOR", f->fieldByName(QStringLiteral("ID"))->asInteger());
    EditNomeFornecedor->setText(texto(f, "NOMEFANTASIA"));
    EditCPFCNPJ->setText(texto(f, "CNPJ"));
    sUFFornecedor = texto(f, "UF");
    // These fields are read before close(), since a closed dataset has no row to read them from.
    const QString obs = texto(f, "OBS1");
    const QString pfPj = texto(f, "PF_PJ");
    const QString ie = texto(f, "INSESTADUAL");
    f->close();
    mostrarObservacoes(obs);
    aplicarDifal(sUFFornecedor, pfPj, ie);
    // When the difference of rates is due, the extra page is brought forward, its DIFAL tab having
    // just been shown by aplicarDifal.
    if (bCalcularDifal)
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
    aplicarExterior();
    if (gbCabecalho->isEnabled())
        DBEditNumero->setFocus();
}

// Shows the partner of the nota already loaded. It writes nothing to the nota, opens no remarks
// and leaves the CFOP alone, but it does restore the state, person type and registration that the
// tax calculation needs.
void TfNotaFiscal::CarregarFornecedor()
{
    ClientDataSet *nf = nota();
    const int id = nf->active() && !nf->isEmpty() ? nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger() : 0;
    // Null is tested on the field itself and not through the number: an ID of 0 is still looked
    // up, while a missing one clears the boxes and stops.
    const bool vazio = !nf->active() || nf->isEmpty()
                       || nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->isNull();
    if (vazio) {
        EditNomeFornecedor->clear();
        EditCPFCNPJ->clear();
        return;
    }
    if (partyLookups().LocalizaFornecedor_SDS(QStringLiteral(" and ID = %1").arg(id))) {
        ClientDataSet *f = clientSession().sds_Con_2Camadas;
        EditNomeFornecedor->setText(texto(f, "NOMEFANTASIA"));
        EditCPFCNPJ->setText(texto(f, "CNPJ"));
        sUFFornecedor = texto(f, "UF");
        aplicarDifal(sUFFornecedor, texto(f, "PF_PJ"), texto(f, "INSESTADUAL"));
    }
    protegerTotaisDosItens();
}

// --- number, series and focus moves ------------------------------------------------------------

void TfNotaFiscal::DBEditNumeroExit()
{
    ClientDataSet *nf = nota();
    // A supplier's number has the nine digits of its NF-e (an older nota's eight digits are
    // the same number: the checks compare numbers as numbers); the company's own numbering
    // keeps the form of its sequence.
    const bool entrada = texto(nf, "TIPO_OPERACAO").trimmed() == QLatin1String("E");
    set(nf, "NUMERO", FormatarNumeroNota(texto(nf, "NUMERO"), entrada ? 9 : 8));
}

// Brings the series to a number of at least three digits and then checks it together with the
// number. The check reads SERIE back from the nota, so it has to come after the formatted value is
// stored.
void TfNotaFiscal::DBEditSerieExit()
{
    ClientDataSet *nf = nota();
    Espera espera(this, QStringLiteral("Pesqisando código de barra..."));
    QString serie = texto(nf, "SERIE").trimmed();
    // A blank series counts as 0 and is stored as "000".
    if (serie.isEmpty())
        serie = QStringLiteral("0");
    bool ok = false;
    // "1" is stored as "001" and "12" as "012"; a longer series such as "1234" keeps its four
    // digits, as the width only pads. Letters raise the error below before SERIE is touched.
    const int valor = serie.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número válido.").arg(serie));
    set(nf, "SERIE", QStringLiteral("%1").arg(valor, 3, 10, QLatin1Char('0')));
    // Told now; the save checks again and stops there.
    numeroSerieLivre(nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger(), texto(nf, "NUMERO"),
                     texto(nf, "SERIE"), vTipo_Operacao, nf->fieldByName(QStringLiteral("ID"))->asInteger());
}

// Last stop of the header: it proposes the header's CFOP for the next item and moves on to the
// item page, ready for a barcode.
void TfNotaFiscal::DBEditHoraExit()
{
    if (dblID_CFOP->currentIndex() >= 0)
        cBoxItemCFOP->setCurrentText(dblID_CFOP->currentText());
    // With the header disabled the user is not entering a nota, so page and focus stay where they
    // are.
    if (gbCabecalho->isEnabled()) {
        pgcItens->setCurrentWidget(tbsIncluirItem);
        EdtCodigoBarra->setFocus();
    }
}

void TfNotaFiscal::EditDataEntradaSaidaExit()
{
    EdtCodigoBarra->setFocus();
}

void TfNotaFiscal::dblID_CFOPExit()
{
    // A hidden or disabled box cannot take the focus, so in that case the normal tab order is left
    // to act.
    if (dbOpSimples->isEnabled() && dbOpSimples->isVisible())
        dbOpSimples->setFocus();
}

void TfNotaFiscal::dbOpSimplesExit()
{
    cbTipoFormaPagto->setFocus();
}

void TfNotaFiscal::dbFinalidadeChange()
{
    // The test relies on the order of the list: its second entry, index 1, is the complementary
    // nota. Reordering the entries means changing this number.
    const bool complementar = dbFinalidade->currentIndex() == 1;
    dbTipoComplemento->setVisible(complementar);
    lblTipoComplemento->setVisible(complementar);
}

// --- validation --------------------------------------------------------------------------------

bool TfNotaFiscal::ValidarNota()
{
    // The checks run in order and the first failure ends the save. Failure is signalled by the
    // abort and not by the result: the method either returns true or does not return normally.
    ClientDataSet *nf = nota();
    // Warns, puts the focus on the box to correct and aborts. The checks below have no return
    // after calling it, so they depend on the abort leaving the method.
    auto para = [](const QString &mensagem, QWidget *foco) {
        Messages::bringApplicationToFront();
        Messages::warning(mensagem);
        foco->setFocus();
        abortSilently();
    };
    // A null or negative ID is refused; 0 passes this test.
    Field *fornecedor = nf->fieldByName(QStringLiteral("ID_FORNECEDOR"));
    if (fornecedor->isNull() || fornecedor->asInteger() < 0)
        para(kAtencao + QStringLiteral("É necessário informar o ID do Fornecedor."), DBEditIDFornecedor);
    // A nota without freight ("Sem Frete") has no carrier to name.
    const bool semFrete = cbModalidadeFrete->currentIndex() < 0 || cbModalidadeFrete->currentIndex() > 2;
    // Entries 0 to 2 of the list demand a carrier; no selection, or entry 3 onwards, does not.
    // GravarTotaisNota draws the same line when it stores FRETE_POR_CONTA, so the two must change
    // together.
    if (!semFrete
        && (dblID_Transportadora->currentText().trimmed().isEmpty() || dblID_Transportadora->currentIndex() < 0))
        para(kAtencao + QStringLiteral("É necessário informar a Transportadora."), dblID_Transportadora);
    // The list's selection and the nota's column are both required, because one can be filled
    // while the other is still empty.
    if (dblID_CFOP->currentIndex() < 0 || texto(nf, "ID_CFOP").trimmed().isEmpty())
        para(kAtencao + QStringLiteral("É necessário informar a CFOP."), dblID_CFOP);
    if (!numeroSerieLivre(fornecedor->asInteger(), texto(nf, "NUMERO"), texto(nf, "SERIE"), vTipo_Operacao,
                          nf->fieldByName(QStringLiteral("ID"))->asInteger())) {
        // No message of its own: the service has already told the user the reason.
        Messages::bringApplicationToFront();
        abortSilently();
    }
    return true;
}

// --- totals --------------------------------------------------------------------------------------

bool TfNotaFiscal::DestinatarioConsumidorFinal() const
{
    // Decides from the partner's data kept by aplicarDifal and from the nota's USO_CONSUMO mark.
    // With no nota open the mark counts as not set.
    ClientDataSet *nf = nota();
    const bool usoConsumo = nf->active() && !nf->isEmpty()
                            && texto(nf, "USO_CONSUMO").trimmed() == QLatin1String("S");
    return ClassificarDestinatario(sPessoaFornecedor, sIEFornecedor,
                                   sUFFornecedor.trimmed().toUpper() == QLatin1String("EX"),
                                   usoConsumo)
        .consumidorFinal;
}

// The switch between two ways of totalling. When true, CalcularTotaisNota takes the taxes from
// calcularTributos and GravarTotaisNota rewrites the items' taxes; when false, the sums of the
// items and the amounts typed in the nota stand.
bool TfNotaFiscal::tributosPelaLei() const
{
    ClientDataSet *nf = nota();
    if (vTipo_Operacao != QStringLiteral("S") || !nf->active() || nf->isEmpty())
        return false;
    // A blank type is treated like "1". "4" is the return, as calcularTributos reads it. Other
    // types keep their own amounts.
    const QString tipo = texto(nf, "TIPO_NOTA").trimmed();
    return (tipo.isEmpty() || tipo == QStringLiteral("1") || tipo == QStringLiteral("4"))
           && sUFFornecedor.trimmed().toUpper() != QStringLiteral("EX");
}

// Builds in c the document the tax rules work on: issuer, recipient and operation, the nota's own
// amounts, then one entry for each item row. It writes nothing to the nota, so it serves both the
// display of the totals and their saving.
void TfNotaFiscal::calcularTributos(TNotaFiscal &c) const
{
    const auto cfg = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    c.Inicializar();
    RegrasTributarias::Emitente(c, *cfg);
    const QString uf = sUFFornecedor.trimmed().toUpper();
    // The panel proposed the NCM's rates between the states and the user may have typed over
    // them: the items keep their own; the poverty funds follow the operation.
    RegrasTributarias::Operacao operacao;
    operacao.ufEmitente = cfg->Emit_UF;
    operacao.ufDestino = uf;
    operacao.taxasDoNCM = false;
    c.DestinatarioNF.Estado = uf;
    c.AliquotasDoItem = true;
    c.ConsumidorFinal = DestinatarioConsumidorFinal();
    c.Exterior = uf == QStringLiteral("EX");
    ClientDataSet *nf = nota();
    c.Devolucao = texto(nf, "TIPO_NOTA").trimmed() == QStringLiteral("4");
    // A return that is not an entry sends purchased goods back to their supplier; on an entry nota
    // just the general return flag is set.
    c.DevolucaoCompra = c.Devolucao && !entrada();
    ClientDataSet *cfop = taxData().cdsCFOP;
    // The table must be open before locate is called, hence the order of the conditions. A CFOP
    // that is not found counts as one without PIS and COFINS. The search also moves the current
    // row of this shared table.
    c.IncidePisCofins = cfop->active() && cfop->locate(QStringLiteral("ID"), texto(nf, "ID_CFOP").trimmed())
                        && texto(cfop, "INCIDE_PIS_CONFIS").trimmed() == QStringLiteral("S");
    auto dinheiro = [](double v) { return Currency::fromDouble(v); };
    c.ValoresNF.VL_FRETE = dinheiro(campo("VALOR_FRETE"));
    c.ValoresNF.VL_SEGURO = dinheiro(campo("VALOR_SEGURO"));
    c.ValoresNF.VL_DESPACESS = dinheiro(campo("OUTRAS_DESPESAS_ACESSORIAS"));
    // These are the nota's own discount and surcharge. Those given on an item travel with the item
    // below, so neither is counted twice.
    c.ValoresNF.VL_DESCONTO_GLOBAL = dinheiro(campo("VALOR_DESCONTO"));
    c.ValoresNF.VL_ACRESCIMO_GLOBAL = dinheiro(campo("VALOR_ACRESCIMO"));
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    // With no item list open, c keeps the header and amounts and has no items added.
    if (!it->active())
        return;
    // The items' DIFAL rows give the rates of the difference; its base and values are the
    // document's.
    const QHash<int, NotaFiscalItensDados::LinhaDifal> difal =
        NotaFiscalItensDados::LinhasDifal(nf->fieldByName(QStringLiteral("ID"))->asInteger());
    // Reads a column of row r by its index, so the loop needs no first() and next().
    auto v = [it](int r, const char *nome) { return it->valueAt(r, it->fieldByName(QString::fromLatin1(nome))); };
    for (int r = 0; r < it->recordCount(); ++r) {
        ItemDocumento d;
        // The item's ID is also the key under which its DIFAL row is looked up below.
        d.item = v(r, "ID").toInt();
        d.quantidade = v(r, "QUANTIDADE").toDouble();
        d.valorUnitario = v(r, "VALOR_UNITARIO").toDouble();
        d.valorDesconto = v(r, "VALOR_DESCONTO").toDouble();
        d.valorAcrescimo = v(r, "VALOR_ACRESCIMO").toDouble();
        d.valorOutros = v(r, "VALOR_OUTRO").toDouble();
        d.cst = v(r, "CST").toString();
        d.cstIPI = v(r, "CST_IPI").toString();
        d.aliquotaICMS = v(r, "TAXA_ICMS").toDouble();
        d.reducaoBaseRestante = v(r, "RED_BASE_CALC_ICMS").toDouble();
        d.aliquotaICMSST = v(r, "TAXA_ICMS_ST").toDouble();
        d.mva = v(r, "MVA_IVA").toDouble();
        d.aliquotaIPI = v(r, "TAXA_IPI").toDouble();
        d.aliquotaPIS = v(r, "TAXA_PIS").toDouble();
        d.aliquotaCOFINS = v(r, "TAXA_COFINS").toDouble();
        // Comes after the item's own rates are in place and before the DIFAL row. For an item with
        // such a row the rates assigned below are the last written, and replace whatever the
        // operation put in those fields.
        RegrasTributarias::AplicarOperacao(d, v(r, "ID_PRODUTO").toInt(), operacao);
        // An item without a DIFAL row is not marked for it, even when the nota as a whole has the
        // difference of rates.
        if (const auto linha = difal.constFind(d.item); linha != difal.cend()) {
            d.difal = true;
            d.aliquotaFCPDestino = linha->aliqFCP;
            d.aliquotaInternaDestino = linha->aliqDest;
            d.aliquotaInterestadual = linha->aliqInter;
            d.partilhaDestino = linha->partilha;
        }
        AdicionarItem(c, d);
    }
}

// Works out the totals from the item list and the nota's amounts, shows them, and leaves three of
// them in members for GravarTotaisNota. Columns of the nota are written only while it is in edit
// mode, so looking at a stored nota does not change it.
void TfNotaFiscal::CalcularTotaisNota()
{
    ClientDataSet *nf = nota();
    const bool temNota = nf->active() && !nf->isEmpty();
    // Without a nota the amounts count as zero, so the screen can be totalled and cleared in the
    // same way.
    auto valor = [&](const char *nome) { return temNota ? campo(nome) : 0.0; };
    double st = valor("VALOR_ICMS_ST");
    double pecas = 0, descontoItens = 0, bruto = 0, baseICMS = 0, icms = 0, ipi = 0, outrosItens = 0,
           impostoImport = 0, pis = 0, cofins = 0;
    int itens = 0;
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    if (it->active()) {
        auto v = [it](int r, const char *nome) {
            return it->valueAt(r, it->fieldByName(QString::fromLatin1(nome))).toDouble();
        };
        for (int r = 0; r < it->recordCount(); ++r) {
            pecas += v(r, "QUANTIDADE");
            descontoItens += v(r, "VALOR_DESCONTO");
            const double acrescimo = v(r, "VALOR_ACRESCIMO");
            bruto += acrescimo > 0 ? v(r, "VALOR_TOTAL") + acrescimo : v(r, "VALOR_TOTAL") - acrescimo;
            baseICMS += v(r, "BASE_ICMS");
            icms += v(r, "VALOR_ICMS");
            ipi += v(r, "VALOR_IPI");
            outrosItens += v(r, "VALOR_OUTRO");
            impostoImport += v(r, "VALOR_IMPOSTO_IMPORT");
            pis += v(r, "VALOR_PIS");
            cofins += v(r, "VALOR_COFINS");
            ++itens;
        }
    }
    // The items' totals come net of their discounts, which are added back here to show the
    // subtotal before discounts. An item of 2 x 50.00 with a discount of 10.00 has a total of
    // 90.00 and gives a subtotal of 100.00.
    bruto = dec2(bruto + descontoItens);
    baseICMS = dec2(baseICMS);
    icms = dec2(icms);
    ipi = dec2(ipi);
    // The nota's own other expenses and the items' other values are kept apart: the nota's
    // column holds only its own, so each item's value counts once however often the totals
    // are worked out.
    const double outrasNota = valor("OUTRAS_DESPESAS_ACESSORIAS");
    // The items' discounts, added back above, leave again here together with the nota's. With a
    // subtotal of 100, item discounts of 10, a nota discount of 5, freight of 20 and IPI of 4 the
    // total is 100 - 15 + 20 + 4 = 109. ICMS, PIS and COFINS are not added, being part of the
    // price, whereas substitution and IPI come on top.
    double total = bruto - (valor("VALOR_DESCONTO") + descontoItens) + valor("VALOR_ACRESCIMO") + st
                   + valor("VALOR_FRETE") + valor("VALOR_SEGURO") + ipi + outrasNota + outrosItens
                   + impostoImport;
    // The nota the company issues carries what the law computes: its totals are its NF-e's.
    const bool pelaLei = temNota && tributosPelaLei();
    if (pelaLei) {
        TNotaFiscal calculo;
        calcularTributos(calculo);
        // A reference into calculo, which ends with this block: what is needed later is copied to
        // the outer variables here. The subtotal is not replaced and stays the one summed from the
        // items.
        const TValoresNF &t = calculo.ValoresNF;
        baseICMS = t.BS_ICMS().toDouble();
        icms = t.VL_ICMS().toDouble();
        ipi = t.VL_IPI().toDouble();
        st = t.VL_ICMS_ST().toDouble();
        total = t.VL_TOTAL_NF().toDouble();
        if (nf->isEditing()) {
            set(nf, "BASE_CALC_ICMS_ST", t.BS_ICMS_ST().toDouble());
            set(nf, "VALOR_ICMS_ST", st);
            set(nf, "VALOR_PIS", t.VL_PIS().toDouble());
            set(nf, "VALOR_COFINS", t.VL_COFINS().toDouble());
        }
    }
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : %1  | quantidade de Itens: %2")
                            .arg(Format::formatFloat(QStringLiteral("0.0"), pecas),
                                 Format::formatFloat(QStringLiteral("0"), itens)));
    // Goods brought in carry the PIS and COFINS their declaration charged: the nota's are the
    // items' sums.
    const bool importacao = temNota && bNotaImportacao;
    if (temNota && nf->isEditing()) {
        set(nf, "BASE_CALC_ICMS", baseICMS);
        set(nf, "TOTAL_BASE_IMPOSTO_IMPORT", baseICMS);
        set(nf, "VALOR_ICMS", icms);
        set(nf, "VALOR_IPI", ipi);
        set(nf, "TOTAL_IMPOSTO_IMPORT", impostoImport);
        // A nota that is neither in this case nor computed by the law has its PIS and COFINS
        // columns left alone, so the typed amounts stay.
        if (importacao) {
            set(nf, "VALOR_PIS", dec2(pis));
            set(nf, "VALOR_COFINS", dec2(cofins));
        }
    }
    if (importacao) {
        DBEditValorPIS->setText(dec(dec2(pis)));
        DBEditValorCOFINS->setText(dec(dec2(cofins)));
    }
    DBEditBaseICMS->setText(dec(baseICMS));
    DBEditTotalBaseImpostoImport->setText(dec(baseICMS));
    DBEditValorICMS->setText(dec(icms));
    DBEditValorIPI->setText(dec(ipi));
    DBEditTotalImpostoImport->setText(dec(impostoImport));
    // The substitution base, PIS and COFINS are read back from the nota. In edit mode those are
    // the values stored a moment ago; on a nota just being viewed they are the ones saved with it.
    if (pelaLei) {
        DBEditBaseICMS_ST->setText(dec(valor("BASE_CALC_ICMS_ST")));
        DBEditValorICMS_ST->setText(dec(st));
        DBEditValorPIS->setText(dec(valor("VALOR_PIS")));
        DBEditValorCOFINS->setText(dec(valor("VALOR_COFINS")));
    }
    lblSubTotal->setText(money(bruto));
    lblValorTotal->setText(money(total));
    // One pair of labels serves both cases, and the surcharge goes first: a nota with a surcharge
    // and a discount shows the surcharge.
    if (valor("VALOR_ACRESCIMO") > 0) {
        lblDescrDescAcresc->setText(QStringLiteral("Acréscimo : ")
                                    + Format::formatFloat(QStringLiteral("0.00"), valor("TAXA_ACRESCIMO"))
                                    + QStringLiteral("%"));
        lblDescAcresc->setText(money(valor("VALOR_ACRESCIMO")));
    } else if (valor("VALOR_DESCONTO") > 0) {
        lblDescrDescAcresc->setText(QStringLiteral("Desconto : ")
                                    + Format::formatFloat(QStringLiteral("0.00"), valor("TAXA_DESCONTO"))
                                    + QStringLiteral("%"));
        lblDescAcresc->setText(money(valor("VALOR_DESCONTO")));
    } else {
        lblDescrDescAcresc->clear();
        lblDescAcresc->clear();
    }
    // GravarTotaisNota stores these three without working them out again, so this method must run
    // after the last change to items or amounts and before the save.
    vValorBruto = bruto;
    vValorLiquido = total;
    vDescontoItem = descontoItens;
}

// Stores the totals last left by CalcularTotaisNota, with the taxes of each item when the law
// computes them, and sends the nota to the server. It ends with the nota in edit mode again.
void TfNotaFiscal::GravarTotaisNota()
{
    ClientDataSet *nf = nota();
    // A nota whose STATUS_NOTA is "S" is left untouched, items included.
    if (!nf->active() || nf->isEmpty() || texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("S"))
        return;
    if (!nf->isEditing())
        nf->edit();
    // Each item keeps the taxes the law gives it within the nota, with its shares of the
    // nota's own amounts, so the grid, the reports and the NF-e agree.
    if (tributosPelaLei()) {
        TNotaFiscal calculo;
        calcularTributos(calculo);
        // The results are matched to the items by position: entry i here belongs to ItensNF[i],
        // from which the item's ID is taken below.
        const std::vector<TItemNF::Valores> valores = calculo.CalcularItens();
        const int idNota = nf->fieldByName(QStringLiteral("ID"))->asInteger();
        for (size_t i = 0; i < valores.size(); ++i) {
            const TItemNF::Valores &v = valores[i];
            NotaFiscalItensDados::TributosItem t;
            t.baseICMS = v.bcIcmsOp.toDouble();
            t.valorICMS = v.vlIcmsOp.toDouble();
            t.baseICMSST = v.bcIcmsSt.toDouble();
            t.valorICMSST = v.vlIcmsSt.toDouble();
            t.valorIPI = v.vlIpi.toDouble();
            t.valorPIS = v.vlPis.toDouble();
            t.valorCOFINS = v.vlCofins.toDouble();
            const TItemNF &item = calculo.ItensNF[int(i)];
            NotaFiscalItensDados::GravarTributosItem(idNota, item.Item, t);
            // The values in braces go by position: base, interstate rate, poverty fund,
            // destination's share, origin's share. Their order must follow the fields of the
            // structure that receives them.
            if (item.Difal)
                NotaFiscalItensDados::GravarDifalItem(
                    idNota, item.Item,
                    {v.bcUFDest.toDouble(), item.AliquotaInterestadual, v.vlFcpUFDest.toDouble(),
                     v.vlIcmsUFDest.toDouble(), v.vlIcmsUFRemet.toDouble()});
        }
    }
    set(nf, "DESCONTO_ITENS", dec2(vDescontoItem));
    set(nf, "VALOR_TOTAL_PRODUTOS", dec2(vValorBruto));
    set(nf, "VALOR_TOTAL_NOTA", dec2(vValorLiquido));
    // Entries 0 to 2 are stored as their own number; no selection or any later entry is stored as
    // "9", the freight code for a nota that needs no carrier in ValidarNota.
    const int frete = cbModalidadeFrete->currentIndex();
    set(nf, "FRETE_POR_CONTA", frete >= 0 && frete <= 2 ? QString::number(frete) : QStringLiteral("9"));
    nf->post();
    // post() just closes the edit in memory; applyUpdates sends it, tolerating no error, and
    // returns how many there were. On failure the nota goes back to edit mode so the user's data
    // stays open, and the abort keeps the caller from carrying on as if it were saved.
    if (nf->applyUpdates(0) > 0) {
        nf->edit();
        abortSilently();
    }
    nf->edit();
}

// Puts the tax burden in the nota's columns but does not post them: that is left to the caller.
// With a discount or surcharge it reads VALOR_TOTAL_PRODUTOS and VALOR_TOTAL_NOTA, which
// GravarTotaisNota fills, so the totals have to be stored first.
void TfNotaFiscal::GravarImpostosIBPT(int iIDNota)
{
    ClientDataSet *nf = nota();
    double nacional = 0, importado = 0, estadual = 0, municipal = 0;
    QString versao;
    cargaTributaria(iIDNota, nacional, importado, estadual, municipal, versao);
    if (campo("VALOR_DESCONTO") > 0 || campo("VALOR_ACRESCIMO") > 0) {
        // The burden follows the nota's net total; a nota without products keeps it.
        const double produtos = campo("VALOR_TOTAL_PRODUTOS");
        // Each amount is turned into a percentage of the products and applied to the nota's total.
        // With products of 200, a total of 180 and a burden of 20, the share is 10% and the burden
        // becomes 18.
        const double totalNota = campo("VALOR_TOTAL_NOTA");
        if (produtos != 0) {
            // The loop goes over pointers so that the four variables themselves are changed, not
            // copies of them.
            for (double *a : {&nacional, &importado, &estadual, &municipal})
                *a = totalNota * (*a / produtos * 100) / 100;
        }
    }
    if (!nf->isEditing())
        nf->edit();
    set(nf, "TOTAL_IBPT_NACIONAL_FEDERAL", nacional);
    set(nf, "TOTAL_IBPT_IMPORTADO_FEDERAL", importado);
    set(nf, "TOTAL_IBPT_ESTADUAL", estadual);
    set(nf, "TOTAL_IBPT_MUNICIPAL", municipal);
    set(nf, "VERSAO_IBPT", versao);
}

// --- prints --------------------------------------------------------------------------------------

void TfNotaFiscal::ac_imprimirExecute()
{
    ClientDataSet *nf = nota();
    // If no nota is found below, the filter asks for ID -1 and the user gets the message that
    // there are no records.
    int id = -1;
    QDate data;
    // On the search page the nota printed is the current row of the list; on the other pages it is
    // the one open for entry, provided it already has an ID.
    if (Paginas->currentWidget() == pagConsulta) {
        ClientDataSet *c = consulta();
        if (c->active() && !c->isEmpty()) {
            id = c->fieldByName(QStringLiteral("ID"))->asInteger();
            data = c->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate();
        }
    } else if (nf->active() && !nf->isEmpty() && !nf->fieldByName(QStringLiteral("ID"))->isNull()) {
        id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
        data = nf->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate();
    }
    TfParamRelDinamico escolha(this);
    escolha.rgTipoParam->setItems({QStringLiteral("Impressão \"Espelho da Nota\""),
                                   QStringLiteral("Impressão \"Dados para Conferência\""),
                                   QStringLiteral("Impressão \"Listagem Simples\"")});
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    const int layout = escolha.rgTipoParam->itemIndex();

    Espera espera(this, QStringLiteral("Selecionando Itens..."));
    // The report is selected by period, so the issue date is given as both its start and its end;
    // the ID then narrows it to the one nota.
    if (!DMRelClient->SelecionaRelNotaFiscalItem(data, data, QStringLiteral(" and NF.ID = %1").arg(id))) {
        espera.fecha();
        Messages::information(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    espera.informa(QStringLiteral("Totalizar..."));
    CalcularTotaisNota();
    TfRelNotaFiscal rel(this);
    espera.informa(QStringLiteral("Selecionando Faturas..."));
    ClientDataSet *r = DMRelClient->cdsRelNotaFiscalItem;
    // The key of the instalments comes from the report's row and not from nota(), because a print
    // from the search page may concern another nota than the one open. When there are none, the
    // list is left without lines.
    if (payablesData().SelecionarLancamento_Pagar_Notas(texto(r, "NUMERO"), texto(r, "SERIE"),
                                                    r->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger(),
                                                    clientSession().idEmpresa_DM)) {
        ClientDataSet *pagar = payablesData().cdsLancamento_A_Pagar;
        for (pagar->first(); !pagar->eof(); pagar->next()) {
            rel.rlFaturas->Lines << QStringLiteral("Vencimento: %1    -   Valor: R$ %2")
                                        .arg(pagar->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asString(),
                                             Format::formatFloat(QStringLiteral("#,##0.00"),
                                                                 pagar->fieldByName(QStringLiteral("VALOR"))->asFloat()));
        }
    }
    espera.fecha();
    // Layout 1 is the checking data, 2 the simple listing, and anything else the mirror of the
    // nota, following the order of the options above. The reference points into rel, which must
    // live until the preview returns.
    const Report::Definition &escolhido =
        layout == 1 ? rel.RLReportConferencia : layout == 2 ? rel.RLListagemSimples : rel.RLReport;
    TfRelNotaFiscal::Previsualizar(escolhido, this);
}

void TfNotaFiscal::sbRelResumoPeriodoClick()
{
    // Being a local object, it is also destroyed when one of the aborts below leaves the method.
    ScreenProgressGuard espera;
    // Option 1 searches by fields and has no period to print, so the report refuses it before
    // looking at the dates.
    if (rgTipoPesquisa->itemIndex() == 1) {
        Messages::warning(QStringLiteral("Atenção... Relatório para consulta do tipo Período e não Campos."));
        abortSilently();
    }
    // Equal dates are accepted and give the report of a single day.
    if (dtpInicio->date() > dtpFinal->date()) {
        Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        abortSilently();
    }
    // With no filter from an earlier search the report is limited to the current company. The text
    // stays in the member, so later uses of sSqlFiltro find it there.
    if (sSqlFiltro.isEmpty())
        sSqlFiltro = QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    invoicingData().RelNotaFiscal(dtpInicio->date(), dtpFinal->date(), QStringLiteral(" ") + sSqlFiltro,
                            vTipo_Operacao, true);
    AtualizarTotaisConsulta();
    ClientDataSet *rel = invoicingData().cdsNotaFiscalRel;
    if (!rel->active() || rel->isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelNotaFiscalResumidoPeriodo relatorio(this);
    relatorio.RLPeriodo->Caption = QStringLiteral("Período de : %1 à %2")
                                       .arg(dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy")),
                                            dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy")));
    // Ended by hand here, since the guard would otherwise last until the method returns, after the
    // preview is closed.
    EncerrarScreenProgress();
    relatorio.PreviewModal(this);
}

// Prints the labels of a packing list. The nota comes from the open packing list when it has one,
// otherwise from the nota on screen; with neither, -1 is passed.
void TfNotaFiscal::spbImprimirClick()
{
    ClientDataSet *rom = warehouseData().cdsProduto_Romaneio;
    ClientDataSet *nf = nota();
    int idNota = -1;
    // The column is probed with findField before it is read, as the dataset may be open without
    // it; the nota on screen is then used instead.
    if (rom->active() && !rom->isEmpty() && rom->findField(QStringLiteral("ID_NOTAFISCAL")))
        idNota = rom->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->asInteger();
    else if (nf->active() && !nf->isEmpty())
        idNota = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    if (warehouseData().RelEtiquetaRomaneioPorNF(idNota, clientSession().idEmpresa_DM)) {
        TfrmRelEtiquetaRomaneio etiquetas(this);
        etiquetas.PreviewModal(this);
    } else {
        Messages::warning(QStringLiteral("Ocorreu um problema ao localizar os dados para impressão!"));
    }
}
