// The nota screen's record actions: include with the exit number's reservation, alter,
// cancel, delete and save.
#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "core/Mensagem.h"
#include "core/WaitScreenProgram.h"
#include "data/DMClient.h"
#include "data/DMServer2.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "products/registry/TaxData.h"
#include "screens/JanelasFechamento.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using notafiscal::kAtencao;
using notafiscal::set;
using JanelasFechamento::janelaEspera;

namespace {

// A drawn number is tried this many times when other workstations keep taking it first.
constexpr int kTentativasNumero = 20;

} // namespace

// Lets registrarNumeroDigitado leave alone a number that is already recorded for this series and
// model, which includes the one reservarNumero recorded itself.
bool TfNotaFiscal::numeroReservado(const QString &numero, const QString &serie) const
{
    // Compared as numbers: "42" and "00000042" are one number.
    return invoicingData().NumeroRegistrado(numero, serie, kModeloNFe);
}

// Leaves its result in NUMERO and SERIE of the nota, so the row must already be in insert when it
// is called. An empty NUMERO on return means that no number was reserved.
void TfNotaFiscal::reservarNumero()
{
    // The next number of the company's main series, recorded at once; a number another
    // workstation recorded first is refused by the table's key and the next one is drawn.
    ClientDataSet *nf = nota();
    // The settings are read again at each reservation, for the present company, and a company
    // without a settings row ends up with an empty series.
    DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    const QString serie = geral->active() && !geral->isEmpty()
                              ? geral->fieldByName(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"))->asString().trimmed()
                              : QString();
    // Without a series nothing is drawn: the user is told where to set it.
    const int tentativas = VendaFiscal::AvisarSemSerie(serie) ? 0 : kTentativasNumero;
    // With no series the count is 0, the loop does not run and control falls to the end, where the
    // nota is left without a number.
    for (int tentativa = 0; tentativa < tentativas; ++tentativa) {
        // A series with nothing recorded starts at 1. Otherwise the last number is read as an
        // integer, so "00000041" gives 41 and the next is 42.
        qint64 proximo = 1;
        if (invoicingData().SelecionaSequencialNFe(serie, kModeloNFe)) {
            proximo = DMServer2->sdsSequencial_Nfe->fieldByName(QStringLiteral("NUM_NOTA"))
                          ->asString().trimmed().toLongLong() + 1;
        }
        const QString numero = FormatarNumeroNota(QString::number(proximo));
        // This insert is what reserves the number. Reading the last one reserves nothing: two
        // workstations can both read 41 and both draw 42, the first insert wins and the other goes
        // round again, reads 42 and tries 43.
        if (invoicingData().NFe_Inserir_Sequencia(numero, serie, kModeloNFe)) {
            set(nf, "NUMERO", numero);
            set(nf, "SERIE", serie);
            return;
        }
        // Only a collision is worth another draw; any other failure leaves the loop at once.
        if (!invoicingData().numberTakenElsewhere())
            break; // told by the sequence: drawing again would fail again
    }
    // Nothing could be reserved: the nota keeps no number and the user types one.
    set(nf, "NUMERO", QString());
    set(nf, "SERIE", serie);
}

// Called by ac_salvarExecute as its last step, for outgoing notas. When the user kept the reserved
// number it is found as recorded and nothing is done.
void TfNotaFiscal::registrarNumeroDigitado()
{
    // A number typed over the reserved one is recorded as used; the reserved one stays used.
    ClientDataSet *nf = nota();
    const QString numero = nf->fieldByName(QStringLiteral("NUMERO"))->asString().trimmed();
    const QString serie = nf->fieldByName(QStringLiteral("SERIE"))->asString().trimmed();
    // Text that is not a number converts to 0 and is dropped by the same test as zero and negative
    // numbers.
    if (numero.isEmpty() || numero.toLongLong() <= 0 || numeroReservado(numero, serie))
        return;
    invoicingData().NFe_Inserir_Sequencia(numero, serie, kModeloNFe);
}

// Clears what the previous nota left, starts the insert through the base class, fills in the
// defaults and prepares the screen. An outgoing nota also gets its number here, before anything is
// saved.
void TfNotaFiscal::ac_incluirExecute()
{
    ScreenProgressGuard espera;
    // Selecting by -1 is the way to get header and items with no rows, so nothing of the nota
    // shown before stays under the new one.
    invoicingData().SelecionaNotaFiscalID(-1);
    invoicingData().SelecionaNotaFiscalItem(-1);
    partyLookups().LocalizaTransportadora(QStringLiteral(" and ativo = 'S' "));
    // Marks of the previous nota's partner never reach a new one.
    bNotaImportacao = false;
    bCalcularDifal = false;
    sUFFornecedor.clear();
    sPessoaFornecedor.clear();
    sIEFornecedor.clear();
    // The base class opens the new row; every default set below is written into it and so has to
    // come after this call.
    TfFormBase::ac_incluirExecute();
    ClientDataSet *nf = nota();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    pgcItens->setCurrentWidget(tbsIncluirItem);
    habilitarCabecalho(true);
    btnFecharNota->setVisible(true);
    btnReabrirNota->setVisible(false);
    ImageValidadorOK->setVisible(false);
    ImageValidadorNao->setVisible(true);
    EditNomeFornecedor->clear();
    EditCPFCNPJ->clear();
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsDifal), false);

    // Read once, so that the dates and the time of the nota agree even if midnight passes during
    // the filling.
    const QDateTime agora = QDateTime::currentDateTime();
    set(nf, "TIPO_OPERACAO", vTipo_Operacao);
    set(nf, "ID_EMPRESA", DMClient->idEmpresa_DM);
    set(nf, "ID_FORNECEDOR", 0);
    set(nf, "ID_CFOP", QStringLiteral("5.102"));
    set(nf, "ID_TRANSPORTADORA", 0);
    set(nf, "ID_USUARIO", IDUsuario);
    set(nf, "ID_ECF", 0);
    set(nf, "DATA_EMISSAO", agora.date());
    set(nf, "DATA_ENTRADA_SAIDA", agora.date());
    set(nf, "HORA_ENTRADA_SAIDA", agora.time());
    // Amounts start as 0 and not as null, so a nota without freight or discount holds a number in
    // each of these fields.
    for (const char *zero : {"VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL_NOTA", "VALOR_DESCONTO", "TAXA_DESCONTO",
                             "DESCONTO_ITENS", "VALOR_ACRESCIMO", "TAXA_ACRESCIMO", "BASE_CALC_ICMS",
                             "VALOR_ICMS", "BASE_CALC_ICMS_ST", "VALOR_ICMS_ST", "VALOR_IPI", "VALOR_PIS",
                             "VALOR_COFINS", "VALOR_FRETE", "VALOR_SEGURO", "OUTRAS_DESPESAS_ACESSORIAS",
                             "TOTAL_IMPOSTO_IMPORT", "TOTAL_BASE_IMPOSTO_IMPORT"})
        set(nf, zero, 0);
    set(nf, "FRETE_POR_CONTA", QStringLiteral("9"));
    // Given the same code as the field just set, so that the freight part of the screen agrees
    // with the record.
    mostrarFrete(QStringLiteral("9"));
    set(nf, "DATA_ALT", agora.date());

    DMClient->Selecionar_Config_NFe(QStringLiteral(" and ID_EMPRESA=%1").arg(DMClient->idEmpresa_DM));
    ClientDataSet *cfgNFe = DMClient->cdsNFE_Configuracao;
    // A company with no NF-e settings row, or with the field blank, ends up with TIPO_NOTA "1";
    // otherwise the configured value is used.
    const QString processo = cfgNFe->active() && !cfgNFe->isEmpty()
                                 ? cfgNFe->fieldByName(QStringLiteral("PROCESSO_EMISSAO"))->asString().trimmed()
                                 : QString();
    set(nf, "TIPO_NOTA", processo.isEmpty() ? QStringLiteral("1") : processo);
    dbFinalidadeChange();

    if (vTipo_Operacao == QStringLiteral("S")) {
        // From this call the number is taken, even though the nota is not saved yet.
        // ac_cancelarExecute gives it back, but only if the company's setting says so. The CFOP
        // set two lines on replaces the default "5.102" given above.
        reservarNumero();
        sbEmitirNFe->setEnabled(false);
        set(nf, "ID_CFOP", QStringLiteral("6.102"));
        spImportaXML->setVisible(false);
        TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
        set(nf, "UF_EMBARQUE", cfg->Emit_UF());
        set(nf, "LOCAL_EMBARQUE", cfg->Emit_Logradouro() + QStringLiteral(" nº") + cfg->Emit_Logra_numero());
        set(nf, "NFE_SITUACAO", QStringLiteral("E"));
    } else {
        set(nf, "NUMERO", QStringLiteral("0"));
        set(nf, "SERIE", QStringLiteral("0"));
        // An incoming nota starts with number and series "0", with nothing drawn from the
        // company's sequence.
        spImportaXML->setVisible(false);
    }
    set(nf, "INDICADOR_FORMA_PAGAMENTO", QStringLiteral("0"));
    // Setting the index in code does not run cBoxTipoFormaPagamentoChange, which is why the field
    // is set separately just before.
    cbTipoFormaPagto->setCurrentIndex(0);
    set(nf, "STATUS_NOTA", QStringLiteral("E"));
    set(nf, "REGIME_SIMPLES", QStringLiteral("N"));
    set(nf, "XMLNFEGERADO", QStringLiteral("N"));
    set(nf, "XMLNFEENVIADO", QStringLiteral("N"));
    CalcularTotaisNota();
    sModoItem = QStringLiteral("I");
    DBEditIDFornecedor->setFocus();
    // The filter is taken off before the list is loaded, so a filter left by earlier use does not
    // narrow the CFOPs offered.
    taxData().cdsCFOP->setFiltered(false);
    taxData().SelecionaListaCFOP();
    if (vTipo_Operacao == QStringLiteral("E")) {
        mostrarAbasImportacao(false);
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsRomaneio), true);
    }
    AjustarTelaStatusNota();
    // Repeated after AjustarTelaStatusNota, so that emission is off for a new nota whatever that
    // call left.
    sbEmitirNFe->setEnabled(false);
    gravaLogNota(QStringLiteral("I"), QStringLiteral("Incluir"));
}

// Works from the query list or from the open nota, and naLista decides which of the two supplies
// the ID, the status and the situation. All refusals come before the base class starts the edit,
// so a refused nota is not left in edit.
void TfNotaFiscal::ac_alterarExecute()
{
    ClientDataSet *c = consulta();
    const bool naLista = Paginas->currentWidget() == pagConsulta;
    if (naLista && (!c->active() || c->isEmpty())) {
        Messages::warning(kAtencao + QStringLiteral(" Nenhum registro a ser alterado."));
        // No return follows, so the method relies on abortSilently leaving by an exception; the
        // code below reads the current row and needs one.
        abortSilently();
    }
    ScreenProgressGuard espera;
    const int id = naLista ? idConsulta() : nota()->fieldByName(QStringLiteral("ID"))->asInteger();
    if (naLista)
        invoicingData().SelecionaNotaFiscalID(id);
    const QString status = naLista ? c->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed()
                                   : nota()->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed();
    // "V" is refused here and in ac_excluirExecute alike, so such a nota can be neither altered
    // nor deleted through these actions.
    if (status == QStringLiteral("V")) {
        Messages::warning(kAtencao + QStringLiteral(" Nota válidada, não pode ser alterado."));
        abortSilently();
    }
    // A nota whose NF-e was cancelled stays as its cancellation left it.
    const QString situacao = naLista ? c->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed()
                                     : nota()->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed();
    if (situacao == QStringLiteral("C")) {
        Messages::warning(kAtencao + QStringLiteral(" Nota CANCELADO!, não pode ser alterado."));
        abortSilently();
    }
    // The nota is opened on the page only once it has passed the checks; a refusal leaves the user
    // on the list.
    if (naLista)
        abrirNota(id);
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    pgcItens->setCurrentWidget(tbsIncluirItem);
    habilitarCabecalho(true);
    // The header is being altered, but the item area starts ready to include an item.
    sModoItem = QStringLiteral("I");
    DBEditIDFornecedor->setFocus();
    taxData().SelecionaListaCFOP();
    mostrarFrete(nota()->fieldByName(QStringLiteral("FRETE_POR_CONTA"))->asString());
    // An "EX" partner makes the nota an import again.
    bNotaImportacao = false;
    // The state is read only if the partner was found; otherwise the nota is not treated as an
    // import. Blanks and case do not matter: " ex" counts as "EX".
    if (partyLookups().SelecionaFornecedorID(nota()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger())
        && partyLookups().cdsFornecedor->fieldByName(QStringLiteral("UF"))->asString().trimmed().toUpper()
                           == QStringLiteral("EX")) {
        bNotaImportacao = true;
        // On an import these three amounts are typed by hand, so their boxes are unlocked.
        for (QLineEdit *e : {DBEditBaseICMS, DBEditValorICMS, DBEditValorIPI})
            e->setReadOnly(false);
    }
    gravaLogNota(QStringLiteral("U"), QStringLiteral("Alterar"));
}

// Collects what it needs from the nota, gives the number back if that applies, lets the base class
// cancel, and then refreshes the day's list. The values are copied first because the cancel may
// discard the row they come from.
void TfNotaFiscal::ac_cancelarExecute()
{
    ClientDataSet *nf = nota();
    DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    const bool devolve = geral->active() && !geral->isEmpty()
                         && geral->fieldByName(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO"))->asString()
                                == QStringLiteral("S");
    // Only a row still in insert qualifies. Once the header has been written, or when an existing
    // nota is being altered, the number belongs to a stored nota and must stay recorded.
    const bool inserindo = nf->active() && nf->state() == DataSetState::Insert;
    const QString numero = nf->active() ? nf->fieldByName(QStringLiteral("NUMERO"))->asString() : QString();
    const QString serie = nf->active() ? nf->fieldByName(QStringLiteral("SERIE"))->asString() : QString();
    const QDate dia = nf->active() ? nf->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate() : QDate();
    const int id = nf->active() ? nf->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    // Four things must hold: the setting is "S", the row is new, the nota is outgoing and it has a
    // number. If any one fails, the number stays used.
    if (devolve && inserindo && vTipo_Operacao == QStringLiteral("S") && !numero.trimmed().isEmpty())
        invoicingData().NFe_Ecluir_Sequencia(numero, serie, kModeloNFe);
    TfFormBase::ac_cancelarExecute();
    habilitarCabecalho(false);
    lblDescricaoProduto->clear();
    // After a cancelled insert there is often no nota left and the reload is skipped. Otherwise
    // the nota's own day is both start and end of the period, and the cursor returns to the nota.
    if (nf->active() && !nf->isEmpty() && dia.isValid()) {
        invoicingData().SelecionaNotaFiscalDia(dia, dia,
                                         QStringLiteral(" and Tipo_Operacao = '%1' ").arg(vTipo_Operacao));
        nf->locate(QStringLiteral("ID"), id);
    }
    sModoItem = QStringLiteral("I");
}

// Refuses closed notas and those the SEFAZ already knows, treats an unsaved one as a cancel, and
// deletes the others after a confirmation and the password check.
void TfNotaFiscal::ac_excluirExecute()
{
    ClientDataSet *c = consulta();
    ClientDataSet *nf = nota();
    const bool naLista = Paginas->currentWidget() == pagConsulta;
    if (naLista && (!c->active() || c->isEmpty())) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser Excluido."));
        abortSilently();
    }
    ClientDataSet *origem = naLista ? c : nf;
    if (origem->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed() == QStringLiteral("V")) {
        Messages::warning(QStringLiteral("Atenção... Nota válidado, não pode ser excluido."));
        abortSilently();
    }
    const QString situacao = origem->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed();
    // Only a blank situation or "E" passes; "A", "R" or any other letter stops the deletion.
    if (!situacao.isEmpty() && situacao != QStringLiteral("E")) {
        Messages::warning(QStringLiteral("Atenção... Nota com status do SEFAZ diferente de \"Em Digitação\", "
                                         "não pode ser excluido."));
        abortSilently();
    }
    const bool inserindo = nf->active() && nf->state() == DataSetState::Insert;
    if (inserindo) {
        // A nota not yet written is abandoned as a cancel does, its number given back by the
        // same setting.
        if (Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
            ac_cancelarExecute();
        return;
    }
    // Kept in a variable because the romaneio rows are deleted by this ID after the nota's row is
    // gone.
    const int id = naLista ? idConsulta() : nf->fieldByName(QStringLiteral("ID"))->asInteger();
    if (naLista)
        abrirNota(id);
    // Asked first: a No leaves the nota, its number and its romaneio rows as they were. After a
    // Yes every step runs in one transaction, so a failing step undoes them all.
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    if (!senhaParaExcluirConfirmada())
        return;
    // The field values are written out while the row still exists, as in "NUMERO:42 | SERIE:1 | ",
    // and logged after the deletion. Nested sets have no text of this kind and are left out.
    QString texto;
    for (Field *f : nf->fields()) {
        if (f->dataType() == FieldType::DataSet)
            continue;
        texto += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    {
        SqlTransaction tx(*serverConnections().Conexao);
        gravaLogNota(QStringLiteral("D"), QStringLiteral("Excluir"));
        // This removes the row only in memory; applyUpdates sends the deletion to the server. If
        // that fails, cancelUpdates brings the row back here, which undoing the transaction would
        // not do.
        nf->deleteRecord();
        if (nf->applyUpdates(0) > 0) {
            nf->cancelUpdates();
            abortSilently();
        }
        gravaLog(QStringLiteral("D"), texto);
        // Both the company and the nota's ID are needed in the condition, so rows of another
        // company with the same ID are not touched.
        if (!DMClient->ExecutaSQL_Exception(
                QStringLiteral("delete from produto_romaneio where id_empresa = :pa0 and id_notafiscal = :pa1"),
                {DMClient->idEmpresa_DM, id}))
            abortSilently();
        // Every earlier exit from this block leaves without the commit, and the closing messages
        // below come only after it.
        tx.commit();
    }
    bTela_Sofreu_Alteracoes = true;
    showPage(pagConsulta);
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
    sModoItem = QStringLiteral("I");
    bbLocalizarClick();
}

// Runs in a fixed order: take the pending text, validate, compute and store the totals, save
// through the base class, refresh the list, record a typed number. A failed validation aborts
// before anything is computed or saved.
void TfNotaFiscal::ac_salvarExecute()
{
    ClientDataSet *nf = nota();
    if (!emEdicao())
        return;
    // Saving by a shortcut can leave the focus in this box, with the typed amount not yet in the
    // record. It is taken from the text here, before the totals are computed, so that they include
    // it.
    if (DBEditOutrasDespesas->hasFocus())
        set(nf, "OUTRAS_DESPESAS_ACESSORIAS",
            Format::typedValue(DBEditOutrasDespesas->text()));
    // The header may have been written already (before its first item): the nota is new for as
    // long as it was included on this page.
    gravaLogNota(sInseriuAlterou == QStringLiteral("I") ? QStringLiteral("I") : QStringLiteral("U"),
                 QStringLiteral("Salvar"));
    {
        // The block bounds the life of the waiting window: it closes at the end of the block and
        // also when the validation aborts.
        auto validando = janelaEspera(QStringLiteral("Validando dados da Nota Fiscal..."), 0, this);
        EventWait::processEventsFor(qMin(EventWait::showPauseMs, 200));
        if (!ValidarNota())
            abortSilently();
        // The totals are worked out before they are stored, and both steps come before the save,
        // so the saved header carries the new amounts.
        CalcularTotaisNota();
        GravarTotaisNota();
    }
    // Read before the save, because the taxes are written under this ID and the saved nota is
    // looked up by it in the refreshed list.
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    {
        auto salvando = janelaEspera(QStringLiteral("Aguarde... salvando Nota Fiscal."), 14, this);
        set(nf, "INDICADOR_FORMA_PAGAMENTO", QString::number(qMax(0, cbTipoFormaPagto->currentIndex())));
        GravarImpostosIBPT(id);
        sModoItem = QStringLiteral("I");
        TfFormBase::ac_salvarExecute();
    }
    const QDate dia = nf->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDate();
    {
        std::unique_ptr<TfrmMensagem> atualizando =
            janelaEspera(QStringLiteral("Atualizando consulta Nota Fiscal..."), 0, this);
        habilitarCabecalho(false);
        AjustarTelaStatusNota();
        // The query period is moved to the issue date of the nota, since with the former period
        // the nota just saved might not be in the list.
        dtpInicio->setDate(dia);
        dtpFinal->setDate(dia);
        invoicingData().RelNotaFiscal_Resumido(dia, dia,
                                         QStringLiteral(" and NF.ID_EMPRESA = %1").arg(DMClient->idEmpresa_DM),
                                         vTipo_Operacao, true);
        consulta()->locate(QStringLiteral("ID"), id);
        AtualizarTotaisConsulta();
        lblDescricaoProduto->clear();
    }
    // Placed after the save, so a typed number is recorded as used only when the nota was really
    // saved. Incoming notas do not use the company's sequence.
    if (vTipo_Operacao == QStringLiteral("S"))
        registrarNumeroDigitado();
}
