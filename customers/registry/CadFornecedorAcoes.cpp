// What the supplier registry does: search, insert, edit, view, the checks before a save, the
// documents' checks, the chart account, print and navigation.
#include "customers/registry/CadFornecedor.h"

#include "core/FormBaseConsulta.h"
#include "core/FormSupport.h"
#include "core/IntegraWeb_Korva_Municipios.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaFornecedor.h"
#include "customers/RelFichaFornec.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "data/ClientSession.h"
#include "data/PartyDocuments.h"
#include "data/ServerConnections.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"
#include "screens/ConsultaPlanoContas.h"
#include "screens/ReferenceRegistry.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Reads members through DMCRM_Client, so callers test that pointer first, as FormShow and
// releListas do. Both walk this list, so a CRM list added here is opened on showing and read again
// on closing.
QList<ClientDataSet *> crmListas()
{
    return {DMCRM_Client->cdsCRM_Canal_Contato, DMCRM_Client->cdsCRM_Ramo_Atividade,
            DMCRM_Client->cdsCRM_Ramo_Atuacao};
}

} // namespace

// The dataset belongs to partyLookups(), not to this form: whatever else uses it works on the same
// current record.
ClientDataSet *TfCadFornecedor::fornecedor() const
{
    return partyLookups().cdsFornecedor;
}

ClientDataSet *TfCadFornecedor::consulta() const
{
    return partyLookups().cdsConsFornecedor;
}

// Returns -1 when the list is closed or empty. Callers that need a chosen row test for a negative
// id before they load anything.
int TfCadFornecedor::idFornecedorConsulta() const
{
    ClientDataSet *c = consulta();
    return c->active() && !c->isEmpty() ? c->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
}

// Taken from the ID box rather than the dataset. Text that is empty or not a number gives 0, so
// "no supplier shown" (0) never equals "no row in the list" (-1) when navegou compares the two.
int TfCadFornecedor::idFornecedor() const
{
    return DBEditID->text().trimmed().toInt();
}

QString TfCadFornecedor::configuracao(const char *campo) const
{
    return AbasCliente::configuracaoGeral(campo);
}

// Does not return: the checks in ac_salvarExecute have no return of their own and rely on this
// call to end the save.
void TfCadFornecedor::recusa(const QString &texto, QWidget *foco, bool cadastroNaFrente)
{
    AbasCliente::recusa(PaginaExtra, tshCadastroExtra, texto, foco, cadastroNaFrente);
}

// --- showing and closing ------------------------------------------------------------------------

void TfCadFornecedor::FormShow()
{
    // Signals stay blocked until the fields are in place and the default is chosen, so that
    // filling the combo box does not set off its handlers.
    cbxCampos->blockSignals(true);
    for (ClientDataSet *lista : {referenceLookups().cdsPAIS, partyLookups().cdsFornecedorTipo})
        if (!lista->active())
            lista->open();
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    referenceLookups().SelecionaMuncipioCDS(QString());
    if (DMCRM_Client) {
        for (ClientDataSet *lista : crmListas())
            if (!lista->active())
                lista->open();
        abaAcompanhamento->listarCanais(false);
    }
    bNaoAbrirDsPrincipal = true;
    // The fields of the supplier search: their columns and the fields of the listed rows (the
    // municipality is listed by its name with accents, so it has none).
    using Kind = SearchCondition::Kind;
    setCamposPesquisa({{QStringLiteral("Código"), QStringLiteral("F.ID"), QStringLiteral("ID"), Kind::Number},
                       {QStringLiteral("Nome Fantasia"), QStringLiteral("F.NOMEFANTASIA"),
                        QStringLiteral("NOMEFANTASIA"), Kind::Text},
                       {QStringLiteral("CPF"), QStringLiteral("F.CPF"), QStringLiteral("CPF"), Kind::Document},
                       {QStringLiteral("Razão Social"), QStringLiteral("F.RAZAOSOCIAL"),
                        QStringLiteral("RAZAOSOCIAL"), Kind::Text},
                       {QStringLiteral("CNPJ"), QStringLiteral("F.CNPJ"), QStringLiteral("CNPJ"), Kind::Document},
                       {QStringLiteral("Municipio"), QStringLiteral("M.NOME"), QString(), Kind::Text}});
    TfFormBase::FormShow();
    // Position 1 is "Nome Fantasia" in the list above (0 is "Código"), the field a search starts
    // with. It is set after the base has shown the form.
    cbxCampos->setCurrentIndex(1);
    cbxCampos->blockSignals(false);
    mostraQuantidade();
}

void TfCadFornecedor::FormClose()
{
    // Other screens choose from these lists: they see what changed here.
    ReferenceRegistry::fechaRelendo(*this, [this] { TfFormBase::FormClose(); },
                                    [this] { releListas(); });
}

// The placed pages reread their lists first, then the registry its own. Closing before opening is
// what forces a fresh read: FormShow opens only lists that are not active, so without this it
// would keep the old rows.
void TfCadFornecedor::releListas()
{
    for (const Pagina &pagina : std::as_const(m_paginas))
        if (pagina.releListas)
            pagina.releListas();
    partyLookups().cdsFornecedorTipo->close();
    partyLookups().cdsFornecedorTipo->open();
    clientSession().cdsConfiguracoesGerais->close();
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    fornecedor()->setPacketRecords(-1);
    consulta()->setPacketRecords(-1);
    if (DMCRM_Client) {
        for (ClientDataSet *lista : crmListas()) {
            lista->close();
            lista->open();
        }
    }
}

// --- search ---------------------------------------------------------------------------------------

void TfCadFornecedor::bbLocalizarClick()
{
    // abortSilently ends the click here, so the lines below can count on a chosen field that has a
    // column to search.
    const CampoPesquisa *campo = campoPesquisaAtual();
    if (!campo || campo->coluna.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o campo necessário."));
        cbxCampos->setFocus();
        abortSilently();
    }
    // Nothing typed lists every supplier.
    QString condicao = condicaoPesquisa();
    // The text becomes " and 1=1", true for every row, so the leading "and" added below still has
    // a condition after it.
    if (condicao.isEmpty())
        condicao = QStringLiteral("1=1");
    // Suppliers belong to every company: no company and no depositor condition.
    m_ultimaConsulta = QStringLiteral(" and ") + condicao;
    bool achou = false;
    {
        // The block ends the wait window before the message below is shown, whether or not
        // something was found.
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        achou = partyLookups().LocalizaFornecedor(m_ultimaConsulta);
    }
    // Finding nothing is not an abort: the focus goes back to the search text and the quantity is
    // still refreshed below.
    if (!achou) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
    mostraQuantidade();
}

// --- tabs and toolbar ----------------------------------------------------------------------------

void TfCadFornecedor::ConfigurarBotoesCadastro()
{
    barraCadastro(this);
    // The follow-ups' and the payables' own buttons obey the same rights.
    const std::pair<QPushButton *, bool> botoesDasAbas[] = {
        {abaAcompanhamento->sbInseirAcomapanhamento, NivelIncluir},
        {abaAcompanhamento->sbAlterarAcompanhamento, NivelAlterar},
        {abaAcompanhamento->sbExcluirAcompanhamento, NivelExcluir}, {sbInserirAReceber, NivelIncluir},
        {sbAlterarAReceber, NivelAlterar},       {sbExluirAReceber, NivelExcluir},
        {sbPagarContasAPagar, NivelIncluir},     {sbEstornarPagamento, NivelIncluir},
    };
    // The rights are copied into the table on each call, so the method has to run again for a
    // change of rights to show. The payables' buttons are made by the page placed in that tab,
    // which must therefore be in place before this runs.
    for (const auto &[botao, nivel] : botoesDasAbas)
        botao->setVisible(nivel);
}

void TfCadFornecedor::ConfigurarBotoesHistorico()
{
    barraHistorico(this);
}

// Undoes mostraAbasEdicao; it runs after a completed save and after a cancel.
void TfCadFornecedor::ConfigurarAbas()
{
    for (int i = 0; i < PaginaExtra->count(); ++i)
        PaginaExtra->setTabVisible(i, true);
}

// Depends on the tab order: positions 0 and 1 are "Cadastro" and "Dados Adicionais", so hiding
// starts at 2. Callers bring tshCadastroExtra to the front first, because a QTabWidget moves to
// another tab when its current one is hidden.
void TfCadFornecedor::mostraAbasEdicao()
{
    // While a supplier is typed only its own two tabs show.
    for (int i = 2; i < PaginaExtra->count(); ++i)
        PaginaExtra->setTabVisible(i, false);
}

void TfCadFornecedor::tshCadastroExtraShow()
{
    ConfigurarBotoesCadastro();
}

void TfCadFornecedor::tbsDadosAdicinaisShow()
{
    GboxInfoConjuge->setVisible(true);
}

// --- person type, documents ---------------------------------------------------------------------

void TfCadFornecedor::dbrgTipoPessoaChange()
{
    TipoPessoaHabilitaEdit();
}

void TfCadFornecedor::TipoPessoaHabilitaEdit()
{
    // Index 0 is a person (saved as "F") and 1 a company (saved as "J"). With no choice, -1, the
    // boxes stay as they were. Only the enabling changes; text already typed in a disabled box is
    // kept.
    const int tipo = dbrgTipoPessoa->itemIndex();
    if (tipo == 0) {
        DBEditCPF->setEnabled(true);
        DBEditRG->setEnabled(true);
        DBEditCNPJ->setEnabled(false);
    } else if (tipo == 1) {
        DBEditCPF->setEnabled(false);
        DBEditRG->setEnabled(false);
        DBEditCNPJ->setEnabled(true);
    }
}

// An invalid document does not come back as false: it warns, returns the focus and leaves through
// abortSilently. Each path that does return gives true, including those where nothing was checked.
bool TfCadFornecedor::documentoValido(QLineEdit *edit, bool cnpj)
{
    // The look-up's wait window takes the focus for a moment: that exit is not a new one.
    if (m_verificandoDocumento || !fornecedor()->isEditing())
        return true;
    m_verificandoDocumento = true;
    // Clears the flag however the method is left, the abort below included; if it stayed set,
    // later exits would skip the check.
    const auto fim = qScopeGuard([this] { m_verificandoDocumento = false; });
    // The punctuation is dropped first, so "000.000.000-00" becomes eleven zeros, the count of
    // zeros equals the length and the document is accepted as not given.
    const QString d = Format::onlyDigits(edit->text());
    // Nothing typed, or the zeros of a supplier without the document: nothing to check.
    if (d.isEmpty() || d.count(QLatin1Char('0')) == d.size())
        return true;
    bool valido = false;
    // A validator that throws counts as an invalid document, so the user gets the same warning
    // instead of an error.
    try {
        valido = cnpj ? ValidaCNPJ(edit->text()) : ValidaCPF(edit->text());
    } catch (const Error &) {
        valido = false;
    }
    if (!valido) {
        Messages::warning(cnpj ? QStringLiteral("Atenção.. o CNPJ digitado é inválido.")
                               : QStringLiteral("Atenção.. o CPF digitado é inválido."));
        edit->setFocus();
        abortSilently();
    }
    // A duplicate only warns, once for the document typed: the focus comes back to the box for
    // the user to see it, and leaving the box again with the same document goes on (warned and
    // sent back on every exit, the user could reach no other box, nor the save it allows).
    if (edit->text() == m_duplicadoAvisado)
        return true;
    if (partyLookups().LocalizaDocPessoaDinamico(QStringLiteral("FORNECEDOR"), QStringLiteral("ID,NOMEFANTASIA"),
                                                 cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"),
                                                 edit->text(), idFornecedor(), QStringLiteral(" "))) {
        // Kept as typed, so the same number with other punctuation is looked up again. One value
        // serves both the CPF and the CNPJ box, and starting an insert or an edit clears it.
        m_duplicadoAvisado = edit->text();
        edit->setFocus();
    }
    return true;
}

void TfCadFornecedor::DBEditCPFExit()
{
    documentoValido(DBEditCPF, false);
}

void TfCadFornecedor::DBEditCNPJExit()
{
    documentoValido(DBEditCNPJ, true);
}

void TfCadFornecedor::DBEditNomeExit()
{
    ClientDataSet *ds = fornecedor();
    if (!ds->isEditing())
        return;
    // The trade name is copied only into a blank legal name, so changing the trade name later does
    // not overwrite a legal name already there.
    Field *razao = ds->fieldByName(QStringLiteral("RAZAOSOCIAL"));
    if (razao->asString().trimmed().isEmpty())
        razao->setValue(ds->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString());
}

void TfCadFornecedor::dblIDMunicipioExit()
{
    ClientDataSet *ds = fornecedor();
    if (!ds->isEditing())
        return;
    // A chosen municipality decides the state and replaces what was typed in UF; without one, the
    // typed UF stays. Either way the value now in the record is what gets validated below.
    const QVariant municipio = ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value();
    if (!municipio.isNull())
        ds->fieldByName(QStringLiteral("UF"))
            ->setValue(referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF")));
    // This only warns and moves the focus to the UF box; unlike an invalid CPF or CNPJ, it does
    // not abort.
    if (!ValidaUF(ds->fieldByName(QStringLiteral("UF"))->asString())) {
        Messages::warning(QStringLiteral("Atenção...\nO UF digitado é inválido."));
        DBEditUF->setFocus();
    }
}

// --- chart account --------------------------------------------------------------------------------

void TfCadFornecedor::MostrarDescricaoPlanoContas(int idPlanoConta)
{
    // The supplier is shared; the account belongs to the company looking at it.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA=%1 and id = %2").arg(clientSession().idEmpresa_DM).arg(idPlanoConta),
        QStringLiteral(" Order By ID "));
    // When the current company has no such account the box is emptied, so the description of the
    // supplier shown before does not linger.
    ClientDataSet *contas = financeLookups().cdsPlano_Conta;
    edtDescricaoPlanoContas->setText(contas->active() && !contas->isEmpty()
                                         ? contas->fieldByName(QStringLiteral("DESCRICAO"))->asString()
                                         : QString());
}

void TfCadFornecedor::bbLocalizaPlanoContasClick()
{
    TfConsultaPlanoContas consultaContas(this);
    ModalRunner::exec(&consultaContas);
    // The dialog leaves its chosen row in this shared dataset, which is read after the dialog
    // closes and closed at the end whether or not the user confirmed.
    ClientDataSet *contas = financeLookups().cdsConsPlanoContas;
    if (consultaContas.Confirmou) {
        if (contas->active() && !contas->isEmpty()) {
            ClientDataSet *ds = fornecedor();
            // Only a record being browsed has to be put in edit; one already in insert or edit
            // keeps its state and what was typed. Choosing an account while viewing therefore
            // starts an edit.
            if (ds->state() == DataSetState::Browse)
                ds->edit();
            ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))
                ->setValue(contas->fieldByName(QStringLiteral("ID"))->asInteger());
            // The chosen row already carries the description, so MostrarDescricaoPlanoContas and
            // its query are not needed here.
            edtDescricaoPlanoContas->setText(contas->fieldByName(QStringLiteral("DESCRICAO"))->asString());
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    contas->close();
}

void TfCadFornecedor::sbIntegraWebKorva_MunicipiosClick()
{
    TfIntegraWeb_Korva_Municipios consultaWeb(this);
    ModalRunner::exec(&consultaWeb);
}

// --- insert, edit, view, save, cancel -------------------------------------------------------------

void TfCadFornecedor::ac_incluirExecute()
{
    ClientDataSet *ds = fornecedor();
    if (!ds->active())
        ds->open();
    // A document accepted after a warning on the previous supplier must warn again on this one.
    m_duplicadoAvisado.clear();
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    auto valor = [ds](const char *campo, const QVariant &v) {
        ds->fieldByName(QString::fromLatin1(campo))->setValue(v);
    };
    // The defaults come after the base insert, because the fields can only be set on the new row.
    valor("OPTSIMPLE", QStringLiteral("N"));
    valor("PF_PJ", QStringLiteral("J"));
    // A setting that is blank or not a number gives 0. If no supplier type has that key the combo
    // box has no current row, and ac_salvarExecute refuses the record until a type is chosen.
    valor("ID_FORNECEDORTIPO", configuracao("FORNECEDOR_TIPO_PADRAO").toInt());
    valor("ID_RAMO_ATIVIDADE", 0);
    valor("ID_RAMO_ATUACAO", 0);
    valor("NAO_ENVIA_EMAIL", QStringLiteral("N"));
    valor("NAO_ENVIA_SMS", QStringLiteral("N"));
    valor("ID_PAIS", 1);
    valor("ID_PLANO_CONTA", 0);
    MostrarDescricaoPlanoContas(0);
    TipoPessoaHabilitaEdit();
    dblFornecedorTipo->setFocus();
    mostraAbasEdicao();
}

void TfCadFornecedor::carregaFornecedorDaConsulta()
{
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs);
    partyLookups().SelecionaFornecedorID(idFornecedorConsulta());
}

void TfCadFornecedor::ac_alterarExecute()
{
    // From the search page the row chosen in the list is loaded first; from the data page the
    // supplier already shown is the one edited.
    if (Paginas->currentWidget() == pagConsulta) {
        if (idFornecedorConsulta() < 0) {
            Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
            abortSilently();
        }
        carregaFornecedorDaConsulta();
    }
    m_duplicadoAvisado.clear();
    TfFormBase::ac_alterarExecute();
    // When the base did not start the edit, the tabs and the focus stay as they are; hiding tabs
    // here would leave them hidden with no save or cancel to follow.
    if (!fornecedor()->isEditing())
        return;
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    TipoPessoaHabilitaEdit();
    mostraAbasEdicao();
    DBEditNome->setFocus();
    MostrarDescricaoPlanoContas(fornecedor()->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->asInteger());
}

void TfCadFornecedor::ac_visualizarExecute()
{
    if (Paginas->currentWidget() == pagConsulta && idFornecedorConsulta() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    {
        // The base passes through the history tab on its way: nothing is loaded there.
        m_montado = false;
        const auto fim = qScopeGuard([this] { m_montado = true; });
        TfFormBase::ac_visualizarExecute();
    }
    if (Paginas->currentWidget() != pagCadastro)
        return;
    carregaFornecedorDaConsulta();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // Called directly because setCurrentWidget signals nothing when that tab is already in front,
    // and the toolbar would then keep its former buttons.
    tshCadastroExtraShow();
    TipoPessoaHabilitaEdit();
    ClientDataSet *ds = fornecedor();
    MostrarDescricaoPlanoContas(ds->active() && !ds->isEmpty()
                                    ? ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->asInteger()
                                    : 0);
}

void TfCadFornecedor::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    // The base cancel runs first, then the tabs hidden for the edit come back.
    ConfigurarAbas();
}

void TfCadFornecedor::ac_salvarExecute()
{
    ClientDataSet *ds = fornecedor();
    if (!ds->isEditing())
        return;
    // Null and blanks alone both count as not filled in.
    auto vazio = [ds](const char *campo) {
        const Field *f = ds->fieldByName(QString::fromLatin1(campo));
        return f->isNull() || f->asString().trimmed().isEmpty();
    };
    // Required only when the setting is "S", and either document is enough. Digits are counted
    // rather than text, so a box holding only the punctuation of its mask is empty. All these
    // checks come before the first field is written, so a refused save leaves the record as typed.
    if (configuracao("FORNECEDOR_CPFCNPJ") == QLatin1String("S")
        && Format::onlyDigits(DBEditCPF->text()).isEmpty()
        && Format::onlyDigits(DBEditCNPJ->text()).isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o CPF ou CNPJ."), nullptr, false);
    if (Format::onlyDigits(DBEditCEP->text()).isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), DBEditCEP, true);
    if (vazio("NOMEFANTASIA"))
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Nome Fantasia."), DBEditNome, true);
    if (vazio("RAZAOSOCIAL"))
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Razão Social."), DBEditRazao, true);
    // A key no list row has (a default type the settings no longer name) is no choice.
    if (vazio("ID_FORNECEDORTIPO") || dblFornecedorTipo->currentIndex() < 0)
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Tipo do Fornecedor."), dblFornecedorTipo, true);
    if (vazio("ID_MUNICIPIO") || dblIDMunicipio->currentIndex() < 0)
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."), dblIDMunicipio, true);
    if (DBEditIDPlanoConta->text().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Plano de Contas."), DBEditIDPlanoConta, true);

    // Read before the base save, which takes the record out of the insert state; afterwards a new
    // supplier could not be told from an edited one.
    const bool novo = ds->state() == DataSetState::Insert;
    // One reading of the clock serves both dates, so a first save around midnight cannot give them
    // different days.
    const QDateTime agora = QDateTime::currentDateTime();
    // The registration date is the day the supplier was first saved; later saves keep it.
    if (novo || vazio("DTCADASTRO"))
        ds->fieldByName(QStringLiteral("DTCADASTRO"))->setValue(agora.date());
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(agora);
    // The radio group decides what is saved: index 0 gives "F", and anything else, no choice
    // included, gives "J".
    ds->fieldByName(QStringLiteral("PF_PJ"))
        ->setValue(dbrgTipoPessoa->itemIndex() == 0 ? QStringLiteral("F") : QStringLiteral("J"));
    const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    TfFormBase::ac_salvarExecute();
    if (ds->isEditing())
        return; // the database refused the record
    // A new supplier may not match the last search, so the list is replaced by that supplier
    // alone, with a condition such as " and F.ID=57". After an edit the list is reopened instead
    // and the cursor put back on the same supplier, since reopening loses the position.
    if (novo) {
        m_ultimaConsulta = QStringLiteral(" and F.ID=%1").arg(id);
        partyLookups().LocalizaFornecedor(m_ultimaConsulta);
    } else {
        ClientDataSet *c = consulta();
        c->close();
        c->open();
        c->locate(QStringLiteral("ID"), id);
    }
    mostraQuantidade();
    ConfigurarAbas();
}

void TfCadFornecedor::ac_excluirExecute()
{
    // The supplier chosen in the list is the one deleted, not the one last shown: it is
    // loaded first.
    if (Paginas->currentWidget() == pagConsulta) {
        if (idFornecedorConsulta() < 0) {
            Messages::information(QStringLiteral("Nenhum registro a ser Excluido."));
            abortSilently();
        }
        partyLookups().SelecionaFornecedorID(idFornecedorConsulta());
    }
    ClientDataSet *ds = fornecedor();
    // With no record loaded the id is -1: the checks on rights and documents are skipped and the
    // base alone handles the request.
    const int id = ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    // A supplier with documents stays (the database refuses it too).
    if (id >= 0) {
        exigirDireito(ScreenRights::Operacao::Excluir);
        // The list names what holds the supplier; empty, the deletion goes on, otherwise its
        // entries make up the refusal shown.
        const QStringList segura =
            PartyDocuments::oQueSegura(*serverConnections().Conexao,
                                       PartyDocuments::Parte::Fornecedor, id, 0);
        if (!segura.isEmpty()) {
            Messages::warning(
                PartyDocuments::recusaDaExclusao(PartyDocuments::Parte::Fornecedor, segura));
            return;
        }
    }
    // Whether the record was deleted is worked out afterwards: an empty dataset or another current
    // id means it is gone. If the same id is still there, the list is not reopened and keeps its
    // position.
    TfFormBase::ac_excluirExecute();
    // A deleted supplier leaves the list too.
    if (id >= 0 && (ds->isEmpty() || ds->fieldByName(QStringLiteral("ID"))->asInteger() != id)) {
        ClientDataSet *c = consulta();
        c->close();
        c->open();
        mostraQuantidade();
    }
}

// --- print ----------------------------------------------------------------------------------------

void TfCadFornecedor::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = consulta();
    // Stays alive until the method returns, so it covers the previews as well as the loading.
    ListaSuspensa suspensa(lista);
    if (Paginas->currentWidget() == pagConsulta) {
        if (!lista->active() || lista->isEmpty()) {
            Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
            abortSilently();
        }
        // The search page prints the list of what was found; the data page goes on below to the
        // sheet of the one supplier shown.
        TfRelFichaFornec relatorio(TfRelFichaFornec::Layout::RLReportLista);
        relatorio.PreviewModal(this);
        return;
    }
    bool achou = false;
    {
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        // The sheet has its own data in DMRelClient, loaded by the id in the ID box, so it does
        // not print from the record held by fornecedor().
        achou = DMRelClient->SelecionaFornecedorID(idFornecedor());
    }
    if (!achou) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelFichaFornec ficha(TfRelFichaFornec::Layout::RLReport);
    ficha.PreviewModal(this);
}

// --- navigation ------------------------------------------------------------------------------------

Extension<void(TfCadFornecedor &)> &supplierRegistryTabs()
{
    // Created on the first call, so an area registering its page while libraries load finds it
    // ready, whatever the order in which they load.
    static Extension<void(TfCadFornecedor &)> slot;
    return slot;
}

void TfCadFornecedor::setPagina(QWidget *aba, Pagina pagina)
{
    // Placing a page in a tab that already has one replaces the earlier page.
    m_paginas.insert(aba, std::move(pagina));
}

void TfCadFornecedor::GridNotasDblClick()
{
    // Without an invoices page the double click does nothing.
    if (abrirItensNotaAtual)
        abrirItensNotaAtual();
}

void TfCadFornecedor::atualizaAbaAtual()
{
    QWidget *aba = PaginaExtra->currentWidget();
    // The follow-up tab is built by the registry itself and is handled by name; other tabs are
    // looked up among the placed pages. Testing contains first matters, because operator[] on the
    // hash would add an empty entry for an unknown tab.
    if (aba == tbsAcompanharFornecedor)
        tbsAcompanharFornecedorShow();
    else if (m_paginas.contains(aba) && m_paginas[aba].mostrar)
        m_paginas[aba].mostrar();
    else
        ConfigurarBotoesHistorico();
}

void TfCadFornecedor::navegou()
{
    QWidget *aba = PaginaExtra->currentWidget();
    // The registration tab always reloads. On the others the query is spared when the list still
    // stands on the supplier shown: with 12 in both places nothing is loaded, with 15 in the list
    // and 12 in the box it is.
    if (aba == tshCadastroExtra || idFornecedorConsulta() != idFornecedor())
        carregaFornecedorDaConsulta();
    // Told after the load, so that a page asking for idFornecedor() gets the supplier moved to.
    if (m_paginas.contains(aba) && m_paginas[aba].navegou)
        m_paginas[aba].navegou();
}

void TfCadFornecedor::ac_nav_primeiroExecute()
{
    // The four navigation actions share this order: the base, then the list's cursor, then
    // navegou, which compares the new row with the supplier shown and would see the old row if it
    // ran earlier.
    TfFormBase::ac_nav_primeiroExecute();
    if (consulta()->active())
        consulta()->first();
    navegou();
}

void TfCadFornecedor::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    if (consulta()->active())
        consulta()->prior();
    navegou();
}

void TfCadFornecedor::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    if (consulta()->active())
        consulta()->next();
    navegou();
}

void TfCadFornecedor::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    // A closed list is not moved, but navegou still runs, with -1 as the id of the list's row.
    if (consulta()->active())
        consulta()->last();
    navegou();
}
