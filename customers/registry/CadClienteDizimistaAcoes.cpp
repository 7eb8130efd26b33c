// What the customer registry does: search, insert, edit, the checks before a save, the copies
// of addresses and of the customer into the other companies, view, print and navigation.
#include "customers/registry/CadClienteDizimista.h"

#include "core/FormBaseConsulta.h"
#include "core/FormSupport.h"
#include "core/IntegraWeb_Korva_Municipios.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/ImportaClientes.h"
#include "customers/registry/RelClientes.h"
#include "customers/registry/RelFichaCliente.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "data/DMServer.h"
#include "data/PartyDocuments.h"
#include "data/ServerConnections.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Null, empty and blanks-only text all count as empty, while a field whose text is "0" counts as
// filled. The address defaults and copies rely on this to tell a given municipality from a missing
// one.
bool campoVazio(const Field *f)
{
    return f->isNull() || f->asString().trimmed().isEmpty();
}

// The columns one address copy carries, by their names in the main address.
const char *const kColunasEndereco[] = {"ENDERECO", "ENDERECONUM", "BAIRRO", "COMPLEMENTO",
                                        "CEP", "UF", "ID_MUNICIPIO"};

} // namespace

ClientDataSet *TfCadClienteDizimista::cliente() const
{
    return customersData().cdsCliente;
}

ClientDataSet *TfCadClienteDizimista::consulta() const
{
    return customersData().cdsConsCliente;
}

// Takes the ID from the list's current row, not from the customer loaded on the data page. A
// closed or empty list gives -1, which is why callers test for a negative value before they load
// anything.
int TfCadClienteDizimista::idClienteConsulta() const
{
    ClientDataSet *c = consulta();
    return c->active() && !c->isEmpty() ? c->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
}

// Reads the ID box rather than the dataset. A blank or non-numeric box gives 0, so the history
// pages are handed 0, not -1, when no customer is shown.
int TfCadClienteDizimista::idClienteTela() const
{
    return DBEditID->text().trimmed().toInt();
}

// The setting comes back as text: flags are compared with "S" or "N", and IDs go through toInt(),
// where a blank setting becomes 0.
QString TfCadClienteDizimista::configuracao(const char *campo) const
{
    return AbasCliente::configuracaoGeral(campo);
}

// The slot is a local static, built on the first call. Areas may therefore register in it while
// the library's static objects are still being initialised, whatever the order of the source
// files.
Extension<ClientDataSet *(bool)> &customerVipDiscounts()
{
    static Extension<ClientDataSet *(bool)> slot;
    return slot;
}

Extension<bool()> &customerRegistryAtPointOfSale()
{
    static Extension<bool()> slot;
    return slot;
}

Extension<void(QWidget *, int, const ClientDataSet &)> &customerCreditAnalysis()
{
    static Extension<void(QWidget *, int, const ClientDataSet &)> slot;
    return slot;
}

// Gives null when no area filled the slot, so a caller that uses the list has to test it first.
// The flag is passed on unchanged: true selects the active discounts again, false just asks for
// the list.
ClientDataSet *TfCadClienteDizimista::descontosVip(bool selecionarAtivos)
{
    const auto descontos = customerVipDiscounts().one();
    return descontos ? descontos(selecionarAtivos) : nullptr;
}

// With nobody in the slot the answer is false, so the registry accepts new customers itself.
bool TfCadClienteDizimista::pontoDeVenda()
{
    const auto pdv = customerRegistryAtPointOfSale().one();
    return pdv && pdv();
}

// Declared [[noreturn]]: control leaves by exception, so the statements after a refusal never run
// and callers need no return of their own.
void TfCadClienteDizimista::recusa(const QString &texto, QWidget *foco, bool cadastroNaFrente)
{
    AbasCliente::recusa(PaginaExtra, tshCadastroExtra, texto, foco, cadastroNaFrente);
}

// --- showing and closing ------------------------------------------------------------------------

void TfCadClienteDizimista::FormShow()
{
    // The field box stays mute until its list is filled and its default entry chosen at the end,
    // so these steps do not set off the handlers of its signals.
    cbxCampos->blockSignals(true);
    if (!referenceLookups().cdsPAIS->active())
        referenceLookups().cdsPAIS->open();
    // The reference lists are opened just when closed, so a list another screen already opened is
    // not read again here. The sellers are the exception and are selected anew each time.
    if (!customersData().cdsClienteTipo->active())
        customersData().cdsClienteTipo->open();
    // The company's sellers, whatever another screen left in the list.
    customersData().Seleciona_Vendedor(QStringLiteral(" "), QStringLiteral(" order by NOME "));
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    referenceLookups().SelecionaMuncipioCDS(QString());
    if (ClientDataSet *vip = descontosVip(false); vip && !vip->active())
        descontosVip(true);

    // The CRM module may be absent, and crmListas() reads through this pointer, so the test has to
    // come before the loop.
    if (DMCRM_Client) {
        for (ClientDataSet *lista : crmListas())
            if (!lista->active())
                lista->open();
        // The follow-up tab's channel filter: "Nenhum", then each channel.
        ClientDataSet *canais = DMCRM_Client->cdsCRM_Canal_Contato;
        // Position in this vector equals position in the filter box, with 0 first for "Nenhum".
        // Channels with IDs 4 and 9 give {0, 4, 9}, so entry 2 of the box means channel 9.
        // Clearing first keeps a second showing of the form from appending the channels twice.
        ListarCampoCanalContato.clear();
        ListarCampoCanalContato.append(0);
        for (int r = 0; r < canais->recordCount(); ++r)
            ListarCampoCanalContato.append(canais->valueAt(r, canais->fieldByName(QStringLiteral("ID"))).toInt());
    }

    bNaoAbrirDsPrincipal = true;
    // The fields of the customer search: their columns and the fields of the listed rows.
    using Kind = SearchCondition::Kind;
    // Each row pairs the caption with two names: the aliased column that goes into the SQL
    // condition and the field of the listed rows. They differ where the query joins tables: the
    // municipality is searched as M.NOME but listed as NOME_1, because NOME is the customer's own
    // name. The order matters too, since the default entry is chosen by index.
    static const struct
    {
        const char *titulo, *coluna, *campo;
        Kind tipo;
    } kCampos[] = {
        {"Código", "C.ID", "ID", Kind::Number},
        {"Nome do Cliente", "C.NOME", "NOME", Kind::Text},
        {"CPF", "C.CPF", "CPF", Kind::Document},
        {"RG", "C.RG", "RG", Kind::Text},
        {"Razão Social", "C.RAZAO", "RAZAO", Kind::Text},
        {"CNPJ", "C.CNPJ", "CNPJ", Kind::Document},
        {"Conjuge", "C.CONJUGE", "CONJUGE", Kind::Text},
        {"Municipio", "M.NOME", "NOME_1", Kind::Text},
        {"Nome Vendedor(a)", "V.NOME", "NOMEVENDEDOR", Kind::Text},
    };
    QList<CampoPesquisa> campos;
    for (const auto &c : kCampos)
        campos.append({QString::fromUtf8(c.titulo), QString::fromLatin1(c.coluna),
                       QString::fromLatin1(c.campo), c.tipo});
    setCamposPesquisa(campos);
    TfFormBase::FormShow();
    // Index 1 is "Nome do Cliente" in kCampos. A row inserted above it would change the field the
    // search starts with.
    cbxCampos->setCurrentIndex(1);
    cbxCampos->blockSignals(false);
    chkMostrarEmpresaCorrente->setChecked(true);
    mostraQuantidade();
}

void TfCadClienteDizimista::FormClose()
{
    TfScreenProgress_Fechar fechando(this);
    fechando.show();
    // Lets the event loop run for a moment so the progress window can be painted before the
    // closing and reopening below keeps the thread busy.
    EventWait::processEventsFor(EventWait::showPauseMs);
    TfFormBase::FormClose();
    // Other screens choose from these lists: they see what changed here.
    customersData().cdsVendedor->close();
    customersData().cdsVendedor->open();
    customersData().cdsClienteTipo->close();
    customersData().cdsClienteTipo->open();
    // Unlike the other lists, the settings are not simply reopened: they are selected again for
    // the session's company.
    clientSession().cdsConfiguracoesGerais->close();
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (DMCRM_Client) {
        for (ClientDataSet *lista : crmListas()) {
            lista->close();
            lista->open();
        }
    }
}

// Precondition: DMCRM_Client is not null. Both FormShow() and FormClose() test it before calling.
QList<ClientDataSet *> TfCadClienteDizimista::crmListas() const
{
    return {DMCRM_Client->cdsCRM_Canal_Contato, DMCRM_Client->cdsCRM_Ocupacao,
            DMCRM_Client->cdsCRM_Formacao, DMCRM_Client->cdsCRM_Grau_Escolar};
}

// --- search ---------------------------------------------------------------------------------------

void TfCadClienteDizimista::bbLocalizarClick()
{
    const CampoPesquisa *campo = campoPesquisaAtual();
    if (!campo || campo->coluna.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o campo necessário."));
        cbxCampos->setFocus();
        // This has to leave the method, since campo may be null here and is dereferenced right
        // after the block.
        abortSilently();
    }
    const QString coluna = campo->coluna;
    // Nothing typed lists every customer.
    QString condicao = condicaoPesquisa();
    // The text continues an existing WHERE clause, so it begins with " and " and needs some
    // condition after it. With nothing typed and company 3 selected, m_ultimaConsulta becomes "
    // and 1=1 and C.ID_EMPRESA=3".
    if (condicao.isEmpty())
        condicao = QStringLiteral("1=1");
    // Always within the company selected at login.
    m_ultimaConsulta = QStringLiteral(" and ") + condicao
                       + QStringLiteral(" and C.ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM);
    // Read from the table of the column searched, in the order of the index that finds it.
    const auto primeira = PartyLookups::primeiraTabelaDe(coluna);
    bool achou = false;
    {
        // The inner block destroys the wait guard before the count and the message below, so the
        // guard spans just the search.
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        achou = customersData().LocalizaCliente(
            m_ultimaConsulta, QStringLiteral(" Order by ") + ordemPesquisa(), primeira);
    }
    mostraQuantidade();
    if (!achou) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

// --- tabs and toolbar ----------------------------------------------------------------------------

void TfCadClienteDizimista::ConfigurarBotoesCadastro()
{
    barraCadastro(this);
    m_importarVisivel = false;
    // The children's, the follow-ups' and the receivables' own buttons obey the same rights;
    // what settles, restructures, reverses or transfers follows the insert right.
    const std::pair<const char *, bool> botoesDasAbas[] = {
        {"SpeedButton2", NivelIncluir},           {"SpeedButton3", NivelAlterar},
        {"SpeedButton1", NivelExcluir},           {"sbInseirAcomapanhamento", NivelIncluir},
        {"sbAlterarAcompanhamento", NivelAlterar}, {"sbExcluirAcompanhamento", NivelExcluir},
        {"sbInserirAReceber", NivelIncluir},       {"sbAlterarAReceber", NivelAlterar},
        {"sbExluirAReceber", NivelExcluir},        {"sbPagarAReceber", NivelIncluir},
        {"sbRenegociar", NivelIncluir},            {"sbValorPresenteVPL", NivelIncluir},
        {"sbReajuste", NivelIncluir},              {"sbRefinanciamento", NivelIncluir},
        {"sbEstornarPagamento", NivelIncluir},     {"sbTransferirLote", NivelIncluir},
    };
    // The buttons are found by object name among the children of the tabs, so renaming one in its
    // page silently takes it out of this rule. A tab without its page has no such button, and the
    // null result is skipped.
    for (const auto &[nome, nivel] : botoesDasAbas) {
        if (auto *b = PaginaExtra->findChild<QPushButton *>(QString::fromLatin1(nome)))
            b->setVisible(nivel);
    }
}

void TfCadClienteDizimista::ConfigurarBotoesHistorico()
{
    barraHistorico(this);
    m_importarVisivel = false;
}

// The counterpart of mostraAbasEdicao(): it brings back the tabs hidden while a customer was being
// typed. Save and cancel both end with it.
void TfCadClienteDizimista::ConfigurarAbas()
{
    for (int i = 0; i < PaginaExtra->count(); ++i)
        PaginaExtra->setTabVisible(i, true);
    lblRenda->setVisible(true);
    DBEditRenda->setVisible(true);
    lblLimiteCredito->setVisible(true);
    DBEditLimiteCredito->setVisible(true);
    lblEmail1->setText(QStringLiteral("e-mail (NFe)"));
    PaginaExtra->repaint();
}

// Works by position: tabs 0 and 1 stay visible, tabs 2 to 14 are hidden, and a tab past 14 is left
// as it is. Inserting or moving a tab changes which ones this hides. ConfigurarAbas() undoes it.
void TfCadClienteDizimista::mostraAbasEdicao()
{
    // While a customer is typed only its own two tabs show; the vehicles keep their state.
    for (int i = 0; i <= 14 && i < PaginaExtra->count(); ++i)
        PaginaExtra->setTabVisible(i, i <= 1);
}

void TfCadClienteDizimista::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    ToolBar->setVisible(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

// Runs when the main tab comes to the front: the discounts are selected again, so changes made
// elsewhere since the last showing are picked up.
void TfCadClienteDizimista::tshCadastroExtraShow()
{
    ConfigurarBotoesCadastro();
    descontosVip(true);
    // Visibility follows the stored VIP field here, whereas dbCheckVIPClick() follows the check
    // box as the user toggles it. The dataset is tested first because the tab can be shown with no
    // customer loaded.
    dblDescontoVIP->setVisible(cliente()->active() && !cliente()->isEmpty()
                               && cliente()->fieldByName(QStringLiteral("VIP"))->asString()
                                      == QLatin1String("S"));
    gbFiador->setVisible(true);
}

void TfCadClienteDizimista::tbsDadosAdicionaisShow()
{
    ScreenProgressGuard espera;
    try {
        ConfigurarBotoesCadastro();
    } catch (const std::exception &) {
        Messages::warning(QStringLiteral("Erro no Estilo do botão...\nContate o Administrador do Sistema."));
    }
    // The store credit is a panel inside this tab, not a tab itself, so its page is registered
    // under the panel and has to be fed from here. The lookup is guarded because the page is
    // placed by registration and may not be there.
    if (m_historico.contains(pnlTrocaHaver))
        m_historico[pnlTrocaHaver].mostrar(idClienteTela());
    ClientDataSet *ds = cliente();
    // Only a customer being inserted gets its other addresses filled from the main one, and only
    // once the main municipality is known. Each target is tested by its own municipality, so an
    // address that already has one is not overwritten.
    if (ds->state() == DataSetState::Insert
        && !campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO")))) {
        if (campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO_COMERC"))))
            Clonar_Endereco_Comercial();
        if (campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO_COBR"))))
            Clonar_Endereco_Cobranca();
    }
}

// --- person type, documents, dates -----------------------------------------------------------------

void TfCadClienteDizimista::dbrgTipoPessoaChange()
{
    TipoPessoaHabilitaEdit();
}

// Index 0 is an individual and 1 a company. With nothing chosen (-1) neither branch runs and both
// document boxes keep their state.
void TfCadClienteDizimista::TipoPessoaHabilitaEdit()
{
    const int tipo = dbrgTipoPessoa->itemIndex();
    if (tipo == 0) {
        DBEditCPF->setEnabled(true);
        DBEditCNPJ->setEnabled(false);
    } else if (tipo == 1) {
        // A company has neither sex nor marital status: the lists take a neutral answer.
        ClientDataSet *ds = cliente();
        // The fields are written just while the record is being edited, so looking at a company
        // does not touch its data. The two boxes below are set in either case. The neutral answers
        // also let a company pass the checks on SEXO and ESTCIVIL in ValidarCamposObrigatorios().
        if (ds->isEditing()) {
            ds->fieldByName(QStringLiteral("SEXO"))->setValue(QStringLiteral("Masculino"));
            ds->fieldByName(QStringLiteral("ESTCIVIL"))->setValue(QStringLiteral("Solteiro(a)"));
        }
        DBComboSexo->setCurrentText(QStringLiteral("Masculino"));
        DBComboEstCivil->setCurrentText(QStringLiteral("Solteiro(a)"));
        DBEditCPF->setEnabled(false);
        DBEditCNPJ->setEnabled(true);
    }
}

// The result says whether the document may stand: false for an invalid one, true for a duplicate,
// which is only pointed out. Callers decide by verificaDuplicado whether the customers are
// searched at all.
bool TfCadClienteDizimista::documentoValido(QLineEdit *edit, bool cnpj, bool verificaDuplicado)
{
    // The look-up's wait window takes the focus for a moment: that exit is not a new one.
    if (m_verificandoDocumento)
        return true;
    m_verificandoDocumento = true;
    // The guard resets the flag on every way out, exceptions included. Left set, it would make
    // each later check answer true at once.
    const auto fim = qScopeGuard([this] { m_verificandoDocumento = false; });
    // The digits serve only the test for blanks and zeros. "000.000.000-00" becomes eleven digits,
    // eleven of them zero, and is accepted. The validators and the search receive the text as
    // typed, punctuation included.
    const QString d = Format::onlyDigits(edit->text());
    // Nothing typed, or the zeros some customers are registered with: nothing to check.
    if (d.isEmpty() || d.count(QLatin1Char('0')) == d.size())
        return true;
    bool valido = false;
    // A validator may throw instead of answering false. Either way the user gets the same warning.
    try {
        valido = cnpj ? ValidaCNPJ(edit->text()) : ValidaCPF(edit->text());
    } catch (const Error &) {
        valido = false;
    }
    if (!valido) {
        Messages::warning(cnpj ? QStringLiteral("Atenção... o CNPJ digitado é inválido.")
                               : QStringLiteral("Atenção... o CPF digitado é inválido."));
        edit->setFocus();
        return false;
    }
    if (verificaDuplicado) {
        // The search is kept to the session's company, so the same document registered in another
        // company is no duplicate.
        const QString complemento =
            (cnpj ? QStringLiteral(" and id_empresa = %1") : QStringLiteral(" and id_empresa =%1"))
                .arg(clientSession().idEmpresa_DM);
        // A duplicate only warns, once for the document typed: the focus comes back to the box
        // for the user to see it, and leaving the box again with the same document goes on.
        if (edit->text() != m_duplicadoAvisado
            && customersData().LocalizaDocPessoaDinamico(QStringLiteral("CLIENTE"), QStringLiteral("ID,NOME"),
                                                         cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"),
                                                         edit->text(), idClienteTela(), complemento)) {
            // Remembered before the focus moves: the next exit with the same text skips the search
            // and lets the user go on. Typing another document makes the comparison differ and
            // searches again. Starting an insert or an edit clears it.
            m_duplicadoAvisado = edit->text();
            edit->setFocus();
        }
    }
    return true;
}

// Leaving the box while merely viewing checks nothing, so a stored document that fails the rules
// does not hold up the user.
void TfCadClienteDizimista::DBEditCPFExit()
{
    if (cliente()->isEditing())
        documentoValido(DBEditCPF, false, true);
}

void TfCadClienteDizimista::DBEditCNPJExit()
{
    if (cliente()->isEditing())
        documentoValido(DBEditCNPJ, true, true);
}

// The spouse's CPF is validated but not searched for among the customers, so it may match another
// record without a warning.
void TfCadClienteDizimista::DBEditCPF_ConjugeExit()
{
    if (cliente()->isEditing())
        documentoValido(DBEditCPF_Conjuge, false, false);
}

// Answers true outside editing, so moving through a viewed record is never held back. On a bad
// date the focus returns to the box and the caller gets false.
bool TfCadClienteDizimista::dataValida(QLineEdit *edit)
{
    if (!cliente()->isEditing())
        return true;
    QString texto = edit->text();
    // The edit's blanks as the masked edit shows them.
    if (Format::onlyDigits(texto).isEmpty())
        texto = QStringLiteral("  /  /    ");
    if (ValidaData(texto))
        return true;
    edit->setFocus();
    return false;
}

// The age is refreshed only after the date passes, so a refused date leaves the previous age on
// the label.
void TfCadClienteDizimista::DBEditNascimentoExit()
{
    if (dataValida(DBEditNascimento))
        mostraIdade();
}

void TfCadClienteDizimista::DBEditDtNascConjugeExit()
{
    dataValida(DBEditDtNascConjuge);
}

void TfCadClienteDizimista::DBEditDtCasamentoExit()
{
    dataValida(DBEditDtCasamento);
}

// Reads the birth date from the dataset, not from the edit box. With no usable date the label is
// left alone, which is why ac_incluirExecute() resets it itself.
void TfCadClienteDizimista::mostraIdade()
{
    ClientDataSet *ds = cliente();
    if (!ds->active() || ds->isEmpty())
        return;
    const QDate nascimento = ds->fieldByName(QStringLiteral("DTNASCIMENTO"))->asDate();
    // The zero date (nothing recorded) leaves the label as it was.
    if (!nascimento.isValid() || nascimento == QDate(1899, 12, 30))
        return;
    lblIdade->setText(QString::number(CalculaIdade(QDate::currentDate(), nascimento))
                      + QStringLiteral(" ano(s) "));
}

void TfCadClienteDizimista::DBEditNomeExit()
{
    ClientDataSet *ds = cliente();
    if (!ds->isEditing())
        return;
    // The name is copied only into a blank RAZAO. After "Ana" has been copied, changing the name
    // to "Ana Lima" leaves RAZAO at "Ana".
    Field *razao = ds->fieldByName(QStringLiteral("RAZAO"));
    if (razao->asString().trimmed().isEmpty())
        razao->setValue(ds->fieldByName(QStringLiteral("NOME"))->asString());
}

void TfCadClienteDizimista::dblIDMunicipioExit()
{
    ClientDataSet *ds = cliente();
    if (!ds->isEditing())
        return;
    const QVariant municipio = ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value();
    // A chosen municipality decides the state and replaces whatever UF was typed. One that the
    // list does not hold gives an empty UF. With no municipality the typed UF stays, and in each
    // case the result is what the check below looks at.
    if (!municipio.isNull()) {
        const QString uf = referenceLookups().cdsMunicipio
                               ->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF"))
                               .toString();
        ds->fieldByName(QStringLiteral("UF"))->setValue(uf);
    }
    if (!ValidaUF(ds->fieldByName(QStringLiteral("UF"))->asString()))
        Messages::warning(QStringLiteral("Atenção...\nO UF digitado é inválido."));
}

// Takes the field names, so it can serve any of the addresses. A null municipality leaves the UF
// untouched, and unlike dblIDMunicipioExit() it does not check the UF it sets.
void TfCadClienteDizimista::municipioPadrao(const char *campoMunicipio, const char *campoUF)
{
    ClientDataSet *ds = cliente();
    if (!ds->isEditing())
        return;
    const QVariant municipio = ds->fieldByName(QString::fromLatin1(campoMunicipio))->value();
    if (municipio.isNull())
        return;
    ds->fieldByName(QString::fromLatin1(campoUF))
        ->setValue(referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF")));
}

// Goes by the check box, since the field may not hold the new answer yet at the moment of the
// click.
void TfCadClienteDizimista::dbCheckVIPClick()
{
    dblDescontoVIP->setVisible(dbCheckVIP->isChecked());
}

// --- address copies ------------------------------------------------------------------------------

void TfCadClienteDizimista::copiaEndereco(const char *de, const char *para)
{
    ClientDataSet *ds = cliente();
    if (!ds->active() || ds->isEmpty())
        return;
    // A copy asked for on a record that is only being viewed puts it into editing first. Nothing
    // is saved here: the changes wait for a save or a cancel.
    if (!ds->isEditing())
        ds->edit();
    // The arguments are suffixes of the column names, with "" for the main address. From "" to
    // "_COBR", CEP goes to CEP_COBR and UF to UF_COBR. Nulls are copied too, so a blank source
    // column clears its target.
    for (const char *coluna : kColunasEndereco) {
        const QString c = QString::fromLatin1(coluna);
        ds->fieldByName(c + QString::fromLatin1(para))->setValue(ds->fieldByName(c + QString::fromLatin1(de))->value());
    }
}

void TfCadClienteDizimista::Clonar_Endereco_Comercial()
{
    copiaEndereco("", "_COMERC");
}

void TfCadClienteDizimista::Clonar_Endereco_Cobranca()
{
    copiaEndereco("", "_COBR");
}

void TfCadClienteDizimista::sbClonarEnd_ComercialClick()
{
    Clonar_Endereco_Comercial();
}

void TfCadClienteDizimista::sbClonarEnd_CobrancaClick()
{
    Clonar_Endereco_Cobranca();
}

// The source here is the business address as it stands, not the main one, so a business address
// typed by hand reaches the billing address.
void TfCadClienteDizimista::sbClonarEndComercialParaCobrancaClick()
{
    copiaEndereco("_COMERC", "_COBR");
}

// --- insert, edit, save, cancel -----------------------------------------------------------------

void TfCadClienteDizimista::ac_incluirExecute()
{
    ClientDataSet *ds = cliente();
    if (!ds->active())
        ds->open();
    // Forgets the duplicate told for the previous record, so the same document typed for this
    // customer warns again.
    m_duplicadoAvisado.clear();
    TfFormBase::ac_incluirExecute();
    // A workstation connected as a point of sale registers its customers there.
    if (pontoDeVenda()) {
        Messages::warning(QStringLiteral("Não é permitido incluir Cliente. Utlize o Modulo PDV!"));
        ac_cancelarExecute();
        return;
    }
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    tbsDadosAdicionais->setEnabled(true);
    mostraAbasEdicao();

    auto valor = [ds](const char *campo, const QVariant &v) {
        ds->fieldByName(QString::fromLatin1(campo))->setValue(v);
    };
    // One reading of the clock serves both dates, so a customer registered at midnight cannot get
    // a change date and a registration date a day apart.
    const QDateTime agora = QDateTime::currentDateTime();
    valor("ID_PAIS", 1);
    valor("ATIVO", QStringLiteral("S"));
    valor("PF_PJ", QStringLiteral("F"));
    valor("DATA_ALT", agora);
    valor("DTCADASTRO", agora.date());
    valor("RENDA_FATURAMENTO", 0.0);
    valor("LIMITE_CREDITO", 0.0);
    // A blank setting becomes type 0. If the list of types has no such ID,
    // ValidarCamposObrigatorios() refuses the save until the user picks one.
    valor("ID_CLIENTETIPO", configuracao("CLIENTE_TIPO_PADRAO").toInt());
    for (const char *zero : {"ID_GRAU_ESCOLAR", "ID_FORMACAO", "ID_OCUPACAO", "ID_DESCONTO_VIP"})
        valor(zero, 0);
    valor("NAO_ENVIA_EMAIL", QStringLiteral("N"));
    valor("NAO_ENVIA_SMS", QStringLiteral("N"));
    valor("VIP", QStringLiteral("N"));
    // The default municipality goes into the main, billing and business addresses together, each
    // with the UF found for it. Since these targets then count as filled, the automatic address
    // copies for a new customer, which look for a blank municipality, do not run.
    if (configuracao("CLIENTE_MUNICIPIO_PADRAO") == QLatin1String("S")) {
        const int municipio = configuracao("CLIENTE_ID_MUNICIPIO_PADRAO").toInt();
        const QVariant uf = referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF"));
        for (const char *sufixo : {"", "_COBR", "_COMERC"}) {
            // qPrintable() points into a temporary that lives until the end of this statement.
            // valor() builds its own QString from it within the call, so the pointer must not be
            // kept beyond that.
            valor(qPrintable(QStringLiteral("ID_MUNICIPIO") + QString::fromLatin1(sufixo)), municipio);
            valor(qPrintable(QStringLiteral("UF") + QString::fromLatin1(sufixo)), uf);
        }
    }
    TipoPessoaHabilitaEdit();
    tshCadastroExtra->setEnabled(true);
    dbrgTipoPessoa->setFocus();
    // Written directly because mostraIdade() leaves the label alone when there is no birth date,
    // and the previous customer's age would remain.
    lblIdade->setText(QStringLiteral("0 ano(s) "));
}

void TfCadClienteDizimista::ac_alterarExecute()
{
    // From the search page the listed row is loaded first, so that the edit applies to the
    // customer chosen there. From the data page the customer already loaded is the one edited.
    if (Paginas->currentWidget() == pagConsulta) {
        if (idClienteConsulta() < 0) {
            Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
            return;
        }
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        customersData().SelecionaClienteID(idClienteConsulta());
    }
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    tbsDadosAdicionais->setEnabled(true);
    m_duplicadoAvisado.clear();
    TfFormBase::ac_alterarExecute();
    ClientDataSet *ds = cliente();
    // The base may return without entering editing. The defaults below write to fields, so they
    // need the editing state.
    if (!ds->isEditing())
        return;
    if (campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO_COBR")))) {
        const int municipio = configuracao("CLIENTE_ID_MUNICIPIO_PADRAO").toInt();
        const QVariant uf = referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF"));
        for (const char *sufixo : {"_COBR", "_COMERC"}) {
            ds->fieldByName(QStringLiteral("ID_MUNICIPIO") + QString::fromLatin1(sufixo))->setValue(municipio);
            ds->fieldByName(QStringLiteral("UF") + QString::fromLatin1(sufixo))->setValue(uf);
        }
    }
    TipoPessoaHabilitaEdit();
    mostraAbasEdicao();
    mostraIdade();
}

// In practice this returns true or does not return: each failed check leaves through recusa(). The
// order of the tests decides which message comes first. Some tests read the boxes and others the
// fields, so both must be up to date when it is called.
bool TfCadClienteDizimista::ValidarCamposObrigatorios()
{
    ClientDataSet *ds = cliente();
    auto texto = [ds](const char *campo) { return ds->fieldByName(QString::fromLatin1(campo))->asString().trimmed(); };
    // Tests for null alone, unlike texto(), which also treats blanks as missing.
    auto semValor = [ds](const char *campo) {
        const Field *f = ds->fieldByName(QString::fromLatin1(campo));
        return f->isNull();
    };
    if (dbrgTipoPessoa->itemIndex() < 0)
        recusa(QStringLiteral("Atenção...\nÉ necessário informar se é Pessoa Fisica ou Juridica."),
               dbrgTipoPessoa, true);
    // Required only when the setting is "S", and either document is enough. Counting digits keeps
    // the punctuation of an edit mask from passing as a value.
    if (configuracao("CLIENTE_CPFCNPJ") == QLatin1String("S")
        && Format::onlyDigits(DBEditCPF->text()).isEmpty()
        && Format::onlyDigits(DBEditCNPJ->text()).isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o CPF ou CNPJ."), nullptr, false);
    if (Format::onlyDigits(DBEditCEP->text()).isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), DBEditCEP, true);
    // A type that the types' list does not hold is no type (0, the setting's default, on a
    // database that has none yet).
    const auto semTipo = [&] {
        const Field *f = ds->fieldByName(QStringLiteral("ID_CLIENTETIPO"));
        ClientDataSet *tipos = customersData().cdsClienteTipo;
        // While the list of types is closed only null is refused. With it open, an ID of 0 against
        // types 1 and 2 finds nothing and counts as missing.
        return f->isNull()
               || (tipos->active()
                   && !tipos->lookup(QStringLiteral("ID"), f->asInteger(), QStringLiteral("ID")).isValid());
    };
    if (semTipo())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Tipo do Cliente."), dblClienteTipo, true);
    if (semValor("ID_MUNICIPIO"))
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."), dblIDMunicipio, true);
    if (semValor("ID_VENDEDOR"))
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Vendedor."), dblVendedor, false);
    if (texto("SEXO").isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Sexo."), DBComboSexo, true);
    if (texto("ESTCIVIL").isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Estado Civil."), DBComboEstCivil, true);
    if (texto("NOME").isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Nome."), DBEditNome, true);
    // Not tied to the person type, so a company needs a date here as well.
    if (Format::onlyDigits(DBEditNascimento->text()).isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar a Data de Nascimento."), DBEditNascimento, true);
    return true;
}

void TfCadClienteDizimista::ac_salvarExecute()
{
    ClientDataSet *ds = cliente();
    if (!ds->isEditing())
        return;
    // The result need not be tested, because a failed check leaves this method by exception.
    // Nothing below it has been written at that point, so the record is still in editing as the
    // user left it.
    ValidarCamposObrigatorios();
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    // Only index 1 stores "J". The case of nothing chosen has already been refused by the checks.
    ds->fieldByName(QStringLiteral("PF_PJ"))
        ->setValue(dbrgTipoPessoa->itemIndex() == 1 ? QStringLiteral("J") : QStringLiteral("F"));
    // Has to be read before the base saves, since the dataset leaves the insert state when the
    // record is posted. The address copies and the way the list is refreshed both depend on it.
    const bool novo = ds->state() == DataSetState::Insert;
    // The same copies as when "Dados Adicionais" is shown, repeated for the user who saves without
    // ever opening that tab. They must come before the base's save to be part of the record.
    if (novo && !campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO")))) {
        if (campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO_COMERC"))))
            Clonar_Endereco_Comercial();
        if (campoVazio(ds->fieldByName(QStringLiteral("ID_MUNICIPIO_COBR"))))
            Clonar_Endereco_Cobranca();
    }
    // Kept aside before the save, as the copy to other companies and the repositioning of the list
    // need it afterwards.
    const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    TfFormBase::ac_salvarExecute();

    const int empresa = clientSession().idEmpresa_DM;
    // With the setting at "N" the customer is copied from the session's company to the others.
    // This follows the base's save, so a save that throws copies nothing.
    if (configuracao("VER_CLIENTE_EMPRESA") == QLatin1String("N")) {
        customersData().ClonarClienteEmpresa(id, empresa);
        // The copy reads the customer's seller through the sellers' list: it lists the
        // company's sellers again.
        customersData().Seleciona_Vendedor(QStringLiteral(" "), QStringLiteral(" order by NOME "));
    }
    tbsDadosAdicionais->setEnabled(false);
    tshCadastroExtra->setEnabled(false);
    if (novo) {
        // A new customer may not match the last search, so the list is replaced by one that finds
        // just this record. For ID 57 in company 3 the condition is " and C.ID=57 and c.id_empresa
        // = 3", and it takes the place of the last search.
        m_ultimaConsulta = QStringLiteral(" and C.ID=%1 and c.id_empresa = %2").arg(id).arg(empresa);
        customersData().LocalizaCliente(m_ultimaConsulta, QString());
    } else {
        ClientDataSet *c = consulta();
        // An edited customer keeps the current search. Reopening reads the changed values but
        // loses the position, so the row is located again by ID; navigation and printing start
        // from that row.
        c->close();
        c->open();
        c->locate(QStringLiteral("ID"), id);
    }
    mostraQuantidade();
    ConfigurarAbas();
}

// Also the way out when an insert is refused at a point of sale, so it has to cope with an insert
// that has only just begun.
void TfCadClienteDizimista::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    ConfigurarAbas();
    tbsDadosAdicionais->setEnabled(false);
}

void TfCadClienteDizimista::ac_excluirExecute()
{
    // The customer chosen in the list is the one deleted: it is loaded first.
    if (Paginas->currentWidget() == pagConsulta) {
        if (idClienteConsulta() < 0) {
            Messages::information(QStringLiteral("Nenhum registro a ser Excluido."));
            return;
        }
        customersData().SelecionaClienteID(idClienteConsulta());
    }
    // With no customer loaded the ID is -1: the checks below are skipped and the request goes to
    // the base as it is.
    const int id = cliente()->active() && !cliente()->isEmpty()
                       ? cliente()->fieldByName(QStringLiteral("ID"))->asInteger()
                       : -1;
    // A customer with documents stays (the database refuses it too): inactivating retires it.
    if (id >= 0) {
        // The right to delete is demanded before the search for documents.
        exigirDireito(ScreenRights::Operacao::Excluir);
        // Gives the list of what holds the customer back; an empty list lets the deletion go on.
        // The company passed is the customer's own, not the session's.
        const QStringList segura = PartyDocuments::oQueSegura(
            *serverConnections().Conexao, PartyDocuments::Parte::Cliente, id,
            cliente()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger());
        if (!segura.isEmpty()) {
            Messages::warning(
                PartyDocuments::recusaDaExclusao(PartyDocuments::Parte::Cliente, segura));
            return;
        }
    }
    TfFormBase::ac_excluirExecute();
    // A deleted customer leaves the list too.
    ClientDataSet *c = consulta();
    // The base does not report whether it deleted, so this is judged by the effect: customer id is
    // no longer the one loaded. If 57 is still loaded after the call, the list is left alone. It
    // is read again only if it is open and still holds the row.
    if (id >= 0 && (cliente()->isEmpty() || cliente()->fieldByName(QStringLiteral("ID"))->asInteger() != id)
        && c->active() && c->locate(QStringLiteral("ID"), id)) {
        c->close();
        c->open();
        mostraQuantidade();
    }
}

// --- view and analysis -------------------------------------------------------------------------------

void TfCadClienteDizimista::ac_visualizarExecute()
{
    if (Paginas->currentWidget() == pagConsulta && idClienteConsulta() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    {
        // The base passes through the history tab on its way: nothing is shown there yet.
        m_montado = false;
        // Restores the flag even if the base throws.
        const auto fim = qScopeGuard([this] { m_montado = true; });
        TfFormBase::ac_visualizarExecute();
    }
    if (Paginas->currentWidget() == pagCadastro) {
        try {
            ScreenProgressGuard espera;
            EventWait::processEventsFor(EventWait::showPauseMs);
            // The base has already turned to the data page, and the customer is loaded only now.
            // If loading fails the message is shown and the tab is not changed.
            customersData().SelecionaClienteID(idClienteConsulta());
            mostraIdade();
        } catch (const AbortError &) {
            // An abort is not a loading failure, so it passes on to the caller without the error
            // message. This handler must stand before the general one to be reached.
            throw;
        } catch (const std::exception &) {
            Messages::error(QStringLiteral("Ocorreu um erro ao selecionar o cliente!"));
            return;
        }
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
    }
}

void TfCadClienteDizimista::GridDblClick()
{
    TfFormBase::GridDblClick();
    mostraIdade();
}

void TfCadClienteDizimista::sbAnaliseClienteClick()
{
    AnaliseClienteCompleta();
}

// Works on the list's current row, not on the customer of the data page, and hands the analysis
// the list itself. Where no analysis is registered the click does nothing.
void TfCadClienteDizimista::AnaliseClienteCompleta()
{
    if (idClienteConsulta() < 0) {
        Messages::warning(QStringLiteral("Atenção... \nNenhum Cliente a ser análisado."));
        return;
    }
    if (const auto analise = customerCreditAnalysis().one())
        analise(this, idClienteConsulta(), *consulta());
}

void TfCadClienteDizimista::tbtnAuxiliarClick()
{
    TfrmImportaClientes importa(this);
    // Importing adds customers: it follows the profile's insert right as Incluir does.
    importa.bPodeIncluir = NivelIncluir;
    ModalRunner::exec(&importa);
}

void TfCadClienteDizimista::sbIntegraWebKorva_MunicipiosClick()
{
    TfIntegraWeb_Korva_Municipios consulta(this);
    ModalRunner::exec(&consulta);
}

// --- print ----------------------------------------------------------------------------------------

void TfCadClienteDizimista::ac_imprimirExecute()
{
    ClientDataSet *lista = consulta();
    // Lives until the method returns, so it also spans the modal previews below.
    ListaSuspensa suspensa(lista);
    // What is printed depends on the page in front: the whole list from the search page, or the
    // sheet of one customer from the data page.
    if (Paginas->currentWidget() == pagConsulta) {
        if (!lista->active() || lista->isEmpty()) {
            Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
            return;
        }
        TfRelClientes relatorio(TfRelClientes::Layout::RLReportCompletaNascimento);
        relatorio.PreviewModal(this);
        return;
    }
    bool achou = false;
    {
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        // The sheet has its own data, selected here by the ID of the list's row. With no row the
        // ID passed is -1.
        achou = DMRelClient->SelecionaClienteID(idClienteConsulta());
    }
    if (!achou) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    TfRelFichaCliente ficha;
    ficha.PreviewModal(this);
}

// --- navigation ------------------------------------------------------------------------------------

void TfCadClienteDizimista::carregaClienteDaConsulta()
{
    // With an empty or closed list the customer already loaded stays on the data page.
    if (idClienteConsulta() >= 0)
        customersData().SelecionaClienteID(idClienteConsulta());
}

void TfCadClienteDizimista::atualizaAbaAtual()
{
    QWidget *aba = PaginaExtra->currentWidget();
    // "Dados Adicionais" is looked up by its store-credit panel, the key its page was registered
    // under. A tab without a page finds no entry and nothing is refreshed.
    const auto it = m_historico.constFind(aba == tbsDadosAdicionais ? pnlTrocaHaver : aba);
    if (it != m_historico.constEnd() && it->mostrar)
        it->mostrar(idClienteTela());
}

// The customer must be loaded first, because the age is read from the dataset and the page in
// front is refreshed by the ID on the screen. The wait window appears only while the main tab is
// in front.
void TfCadClienteDizimista::navegou()
{
    if (PaginaExtra->currentWidget() == tshCadastroExtra) {
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        carregaClienteDaConsulta();
    } else {
        carregaClienteDaConsulta();
    }
    mostraIdade();
    atualizaAbaAtual();
}

// The four navigation actions share one sequence: the base's own step, then the move in the list,
// then navegou(), which loads whatever row the list now stands on. Loading before the move would
// show the previous customer.
void TfCadClienteDizimista::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    if (consulta()->active())
        consulta()->first();
    navegou();
}

void TfCadClienteDizimista::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    if (consulta()->active())
        consulta()->prior();
    navegou();
}

void TfCadClienteDizimista::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    // A closed list is not moved. navegou() then loads nothing and just refreshes the age and the
    // page in front.
    if (consulta()->active())
        consulta()->next();
    navegou();
}

void TfCadClienteDizimista::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    if (consulta()->active())
        consulta()->last();
    navegou();
}
