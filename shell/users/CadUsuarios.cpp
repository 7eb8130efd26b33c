/*
 * Builds the user registry screen and keeps its hand-wired parts in step with two shared datasets,
 * the users and the companies linked to them. The form base drives the user record, and the
 * overrides here add defaults, checks and password hashing around its steps. Most inputs are bound
 * to fields; the password edit, the active radio buttons and the company combo are not, so code
 * here moves their values. The second tab loads the links of the current user when it is opened,
 * and its own toolbar saves them apart from the user. A state handler decides which of those
 * toolbar buttons can be used.
 */
#include "shell/users/CadUsuarios.h"
#include "core/ScreenRights.h"

#include "core/PasswordHash.h"
#include "core/ScreenRegistry.h"
#include "core/PartyLookups.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

TfCadUsuarios::TfCadUsuarios(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadUsuarios"));
    setWindowTitle(QStringLiteral("Usuário"));
    ClientDataSet *usuario = DMClient->cdsUsuario;
    setDsPrinc(usuario);
    usuario->fieldByName(QStringLiteral("ADMINISTRADOR"))
        ->setDisplayLabel(QStringLiteral("Administrador do Sistema"));
    usuario->fieldByName(QStringLiteral("IND_AUTORIZACAO"))
        ->setDisplayLabel(QStringLiteral("Autoriza Pagto."));
    usuario->fieldByName(QStringLiteral("AUDITOR_CAIXA"))->setDisplayLabel(QStringLiteral("Auditar Caixa"));
    // Only the first pair names its type. It deduces to two character pointers, and the plain
    // braces after it convert to the same type, so a new entry needs just its field name and
    // title.
    for (const auto &[campo, titulo] :
         {std::pair{"PKIDUSUARIO", "ID"}, {"NOME", "Nome"}, {"LOGIN", "Login"}, {"ATIVO", "Ativo"}})
        usuario->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    // The stored password is nothing a person reads (nor, by its name, an audit row).
    usuario->fieldByName(QStringLiteral("SENHA"))->setVisible(false);
    Grid->dataModel()->setColumns({QStringLiteral("PKIDUSUARIO"), QStringLiteral("NOME"),
                                   QStringLiteral("LOGIN"), QStringLiteral("ATIVO"),
                                   QStringLiteral("Perfil"), QStringLiteral("ADMINISTRADOR"),
                                   QStringLiteral("IND_AUTORIZACAO"),
                                   QStringLiteral("AUDITOR_CAIXA")});

    GroupBox1->setTitle(QStringLiteral("  Dados do Usuário  "));
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *dados = new QFormLayout;
    layout->addLayout(dados);
    DBEditUsuario = new QLineEdit(GroupBox1);
    DBEditUsuario->setObjectName(QStringLiteral("DBEditUsuario"));
    FieldBinding::bind(DBEditUsuario, usuario, QStringLiteral("NOME"));
    DBEditLogin = new QLineEdit(GroupBox1);
    DBEditLogin->setObjectName(QStringLiteral("DBEditLogin"));
    FieldBinding::bind(DBEditLogin, usuario, QStringLiteral("LOGIN"));
    EdtSenha = new QLineEdit(GroupBox1);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    // This is where the upper limit of 12 is kept: the edit takes no more characters than that.
    // ac_salvarExecute tests only the minimum of 6, so changing the limit means changing this line
    // and the texts that quote it.
    EdtSenha->setMaxLength(12);
    auto *senha = new QHBoxLayout;
    senha->addWidget(EdtSenha);
    senha->addWidget(new QLabel(QStringLiteral("Mínimo de 6 e máximo de 12 dígitos."), GroupBox1));
    // Edits as wide as what they hold, not the whole window.
    DBEditUsuario->setMaximumWidth(480);
    DBEditLogin->setMaximumWidth(200);
    EdtSenha->setMaximumWidth(200);
    dados->addRow(QStringLiteral("Nome"), DBEditUsuario);
    dados->addRow(QStringLiteral("Login"), DBEditLogin);
    dados->addRow(QStringLiteral("Senha"), senha);

    // Two buttons stand for one text field, "S" or "N", so no FieldBinding is used. The click
    // handlers below write the field and mostraAtivo reads it back.
    auto *ativo = new QGroupBox(QStringLiteral("  Ativo  "), GroupBox1);
    ativo->setObjectName(QStringLiteral("rgAtivo"));
    auto *ativoLayout = new QHBoxLayout(ativo);
    rbAtivoSim = new QRadioButton(QStringLiteral("Sim"), ativo);
    rbAtivoSim->setObjectName(QStringLiteral("rbAtivoSim"));
    rbAtivoNao = new QRadioButton(QStringLiteral("Não"), ativo);
    rbAtivoNao->setObjectName(QStringLiteral("rbAtivoNao"));
    ativoLayout->addWidget(rbAtivoSim);
    ativoLayout->addWidget(rbAtivoNao);
    ativoLayout->addStretch(1);
    // The clicked signal comes from the person's click and not from setChecked, so mostraAtivo can
    // set the buttons without writing to the dataset and starting an edit.
    for (QRadioButton *rb : {rbAtivoSim, rbAtivoNao}) {
        connect(rb, &QRadioButton::clicked, this, [this, rb] {
            Handlers::run([&] {
                ClientDataSet *ds = DsPrinc();
                // Without a row there is nothing to write to. An empty dataset is still accepted
                // while editing, because the first user being inserted may not count as a row yet.
                if (!ds->active() || (ds->isEmpty() && !ds->isEditing()))
                    return;
                // A click while browsing puts the row in edit first, since a field can be set only
                // on a row being edited. An insert or edit already under way is kept as it is.
                if (!ds->isEditing())
                    ds->edit();
                ds->fieldByName(QStringLiteral("ATIVO"))
                    ->setAsString(rb == rbAtivoSim ? QStringLiteral("S") : QStringLiteral("N"));
            });
        });
    }
    // The buttons are refreshed on three occasions: another row becomes current, the data is
    // loaded again, or the state changes. The last one covers a cancelled edit, where the row
    // stays the same but its value goes back.
    connect(usuario, &ClientDataSet::currentChanged, this, [this] { mostraAtivo(); });
    connect(usuario, &ClientDataSet::dataReset, this, [this] { mostraAtivo(); });
    connect(usuario, &ClientDataSet::stateChanged, this, [this] { mostraAtivo(); });
    layout->addWidget(ativo);

    DBCheckBoxAdministrador = new QCheckBox(QStringLiteral("Administrador - Acesso Geral"), GroupBox1);
    DBCheckBoxAdministrador->setObjectName(QStringLiteral("DBCheckBoxAdministrador"));
    FieldBinding::bind(DBCheckBoxAdministrador, usuario, QStringLiteral("ADMINISTRADOR"));
    DBCheckBoxAutoriza = new QCheckBox(QStringLiteral("Autoriza / Libera Pagamentos"), GroupBox1);
    DBCheckBoxAutoriza->setObjectName(QStringLiteral("DBCheckBoxAutoriza"));
    FieldBinding::bind(DBCheckBoxAutoriza, usuario, QStringLiteral("IND_AUTORIZACAO"));
    DBCheckBoxAuditor = new QCheckBox(QStringLiteral("Auditar Caixas"), GroupBox1);
    DBCheckBoxAuditor->setObjectName(QStringLiteral("DBCheckBoxAuditor"));
    FieldBinding::bind(DBCheckBoxAuditor, usuario, QStringLiteral("AUDITOR_CAIXA"));
    for (QCheckBox *c : {DBCheckBoxAdministrador, DBCheckBoxAutoriza, DBCheckBoxAuditor})
        layout->addWidget(c);

    auto *vendedor = new QGroupBox(QStringLiteral("  Vincular usuário ao vendedor  "), GroupBox1);
    auto *vendedorLayout = new QHBoxLayout(vendedor);
    DBLookupVendedor = new QComboBox(vendedor);
    DBLookupVendedor->setObjectName(QStringLiteral("DBLookupVendedor"));
    DBLookupVendedor->setMinimumWidth(300);
    DBLookupVendedor->setMaximumWidth(480);
    vendedorLayout->addWidget(DBLookupVendedor);
    vendedorLayout->addStretch(1);
    // The combo shows NOME from the seller list and stores the matching ID in ID_VENDEDOR.
    // FormShow reloads that list on each showing.
    FieldBinding::bindLookup(DBLookupVendedor, usuario, QStringLiteral("ID_VENDEDOR"),
                             partyLookups().cdsVendedor, QStringLiteral("ID"), QStringLiteral("NOME"));
    layout->addWidget(vendedor);
    auto *perfil = new QGroupBox(QStringLiteral("  Perfil do Usuário  "), GroupBox1);
    auto *perfilLayout = new QHBoxLayout(perfil);
    DBLookupPerfil = new QComboBox(perfil);
    DBLookupPerfil->setObjectName(QStringLiteral("DBLookupPerfil"));
    DBLookupPerfil->setMinimumWidth(300);
    DBLookupPerfil->setMaximumWidth(480);
    perfilLayout->addWidget(DBLookupPerfil);
    perfilLayout->addStretch(1);
    // Same pattern for the profile: NOME is shown and PKIDPERFIL goes into FKIDPERFIL, the field
    // ac_salvarExecute refuses to leave null.
    FieldBinding::bindLookup(DBLookupPerfil, usuario, QStringLiteral("FKIDPERFIL"),
                             DMClient->cdsPerfil, QStringLiteral("PKIDPERFIL"),
                             QStringLiteral("NOME"));
    layout->addWidget(perfil);

    // The companies the user may work in, on the second tab.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio),
                            QStringLiteral("Empresas Liberadas para este usuário"));
    auto *tab = new QVBoxLayout(tshHistorio);
    auto *sub = new QToolBar(tshHistorio);
    sub->setObjectName(QStringLiteral("ToolBarEmpresas"));
    // Makes one toolbar action and ties it to a method of this class. The toolbar owns the action,
    // so the member pointers filled below are valid only as long as the toolbar lives. The object
    // name is the same text that the rights table at the end of the file uses for the steps that
    // write.
    auto subAction = [&](const char *name, const QString &caption, void (TfCadUsuarios::*fn)()) {
        QAction *a = sub->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("Category", QStringLiteral("SubDB"));
        Handlers::onTriggered(a, this, fn);
        return a;
    };
    ac_subIncluir = subAction("ac_subIncluir", QStringLiteral("Incluir"),
                              &TfCadUsuarios::ac_subIncluirExecute);
    ac_subalterar = subAction("ac_subalterar", QStringLiteral("Alterar"),
                              &TfCadUsuarios::ac_subalterarExecute);
    ac_subexcluir = subAction("ac_subexcluir", QStringLiteral("Excluir"),
                              &TfCadUsuarios::ac_subexcluirExecute);
    ac_subcancelar = subAction("ac_subcancelar", QStringLiteral("Cancelar"),
                               &TfCadUsuarios::ac_subcancelarExecute);
    ac_subsalvar = subAction("ac_subsalvar", QStringLiteral("Salvar"),
                             &TfCadUsuarios::ac_subsalvarExecute);
    tab->addWidget(sub);
    auto *empresa = new QFormLayout;
    // Not bound to a field. FormShow fills it with company names carrying their ID as item data,
    // and ac_subsalvarExecute copies the chosen ID into the row.
    DBLookupEmpresa = new QComboBox(tshHistorio);
    DBLookupEmpresa->setObjectName(QStringLiteral("DBLookupEmpresa"));
    empresa->addRow(QStringLiteral("Empresa :"), DBLookupEmpresa);
    tab->addLayout(empresa);
    auto *liberadas = new QGroupBox(QStringLiteral("Empresas liberadas para esse usuário"), tshHistorio);
    auto *liberadasLayout = new QVBoxLayout(liberadas);
    GridEmpresas = new DataGrid(liberadas);
    GridEmpresas->setObjectName(QStringLiteral("GridEmpresas"));
    GridEmpresas->setDataSet(empresas());
    liberadasLayout->addWidget(GridEmpresas);
    tab->addWidget(liberadas, 1);
    connect(empresas(), &ClientDataSet::stateChanged, this,
            [this] { dsUsuario_EmpresasStateChange(); });
    // The links are loaded when the tab comes to the front, for whichever user is current at that
    // moment. Comparing the page widget and not the index keeps this working if the tabs are
    // reordered.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int index) {
        if (PaginaExtra->widget(index) == tshHistorio)
            Handlers::run([this] { tshHistorioShow(); });
    });
    // No state signal has reached the new handler yet, so the first call is made by hand to give
    // the buttons and the combo their starting state.
    dsUsuario_EmpresasStateChange();

    // The user screen always shows its extra pages.
    PaginaExtra->setVisible(true);
    DBCheckBoxAutoriza->setVisible(true);
}

ClientDataSet *TfCadUsuarios::empresas() const
{
    return DMClient->cdsUsuario_Empresas;
}

// Copies ATIVO to the two radio buttons. With no row, or a value other than "S" and "N", both end
// up unchecked.
void TfCadUsuarios::mostraAtivo()
{
    ClientDataSet *ds = DsPrinc();
    const QString v = ds && ds->active() && (!ds->isEmpty() || ds->isEditing())
                          ? ds->fieldByName(QStringLiteral("ATIVO"))->asString()
                          : QString();
    // Qt does not let the checked button of an exclusive group be unchecked from code. Going from
    // a user with "S" to one with no value would leave "Sim" marked, so exclusivity is lifted
    // while both are set and put back afterwards.
    rbAtivoSim->setAutoExclusive(false);
    rbAtivoNao->setAutoExclusive(false);
    rbAtivoSim->setChecked(v == QLatin1String("S"));
    rbAtivoNao->setChecked(v == QLatin1String("N"));
    rbAtivoSim->setAutoExclusive(true);
    rbAtivoNao->setAutoExclusive(true);
}

// Opens what the lookups read before the base shows the form, then reloads the sellers and refills
// the company combo. Profiles and companies already open are used as they stand.
void TfCadUsuarios::FormShow()
{
    // The lookups read the profiles and the companies.
    if (!DMClient->cdsPerfil->active())
        DMClient->cdsPerfil->open();
    if (!DMClient->cdsEmpresa->active())
        DMClient->cdsEmpresa->open();
    TfFormBase::FormShow();
    ClientDataSet *vendedor = partyLookups().cdsVendedor;
    // The seller list is shared through partyLookups, so another user of it may have left a filter
    // on. It is closed, unfiltered and opened again to offer the list without that filter.
    vendedor->close();
    vendedor->setFiltered(false);
    vendedor->open();
    // The combo is filled by hand on every showing, so the old items go first; otherwise each
    // showing would add the companies once more.
    DBLookupEmpresa->clear();
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    Field *id = empresa->fieldByName(QStringLiteral("ID"));
    Field *nome = empresa->fieldByName(QStringLiteral("NOMEFANTASIA"));
    for (int row = 0; row < empresa->recordCount(); ++row)
        DBLookupEmpresa->addItem(empresa->valueAt(row, nome).toString(), empresa->valueAt(row, id));
    // Qt selects the first item when one is added to an empty combo. Index -1 undoes that, and it
    // is also what ac_subsalvarExecute takes as "no company chosen".
    DBLookupEmpresa->setCurrentIndex(-1);
}

void TfCadUsuarios::ac_incluirExecute()
{
    PaginaExtra->setVisible(true);
    // The base starts the new record, so it has to run before the flags below are set; earlier
    // they would land on no row or on the wrong one.
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = DsPrinc();
    ds->fieldByName(QStringLiteral("ADMINISTRADOR"))->setAsString(QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("IND_AUTORIZACAO"))->setAsString(QStringLiteral("N"));
    // The edit is unbound and does not follow the record, so text typed for another user would
    // still be there.
    EdtSenha->clear();
    DBEditUsuario->setFocus();
}

void TfCadUsuarios::ac_alterarExecute()
{
    PaginaExtra->setVisible(true);
    TfFormBase::ac_alterarExecute();
    EdtSenha->clear();
    DBEditUsuario->setFocus();
}

void TfCadUsuarios::ac_visualizarExecute()
{
    PaginaExtra->setVisible(true);
    TfFormBase::ac_visualizarExecute();
}

void TfCadUsuarios::GridDblClick()
{
    PaginaExtra->setVisible(true);
    TfFormBase::GridDblClick();
}

// Checks the input, stores the password hash and the date in the row being edited, then lets the
// base save. Each failed check relies on abortSilently not returning; if it did, the code would
// run on to the save.
void TfCadUsuarios::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    const QString senha = EdtSenha->text();
    // Counts characters, blanks included: "12345" is refused and "123456" passes. Six blanks pass
    // here too and are stopped by the trimmed test further down.
    if (senha.size() < 6) {
        Messages::warning(QStringLiteral("Atenção...\nA Senha deve ter no minomo 6 digitos e "
                                         "máximo 12 digitos."));
        abortSilently();
    }
    // Retyping the password a user already has keeps its stored form, so the audit row tells
    // a real change from a save that only had to repeat it.
    Field *senhaGravada = ds->fieldByName(QStringLiteral("SENHA"));
    // Filled by verify. A wrong password gets a new hash, and so does a right one for which this
    // flag comes back true; only a right one with the flag false keeps the stored text. After a
    // later check aborts, pressing save again verifies against the hash already placed in the row.
    bool antiga = false;
    if (!PasswordHash::verify(senha, senhaGravada->asString(), &antiga) || antiga)
        senhaGravada->setAsString(PasswordHash::hash(senha));
    ds->fieldByName(QStringLiteral("DT_ALT"))->setAsDate(QDate::currentDate());
    // The trim serves the test only: a name of blanks is refused, while blanks around a real name
    // stay in the field.
    if (ds->fieldByName(QStringLiteral("NOME"))->asString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nO Nome do Usuário não pode ser em branco."));
        DBEditUsuario->setFocus();
        abortSilently();
    }
    if (ds->fieldByName(QStringLiteral("LOGIN"))->asString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nO Login não pode ser em branco."));
        DBEditLogin->setFocus();
        abortSilently();
    }
    if (senha.trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nA Senha não pode ser em branco."));
        EdtSenha->setFocus();
        abortSilently();
    }
    if (ds->fieldByName(QStringLiteral("FKIDPERFIL"))->isNull()) {
        Messages::warning(QStringLiteral("Atenção...\nO Perfil não pode ser em branco."));
        DBLookupPerfil->setFocus();
        abortSilently();
    }
    TfFormBase::ac_salvarExecute();
    // Reached only when the base save returns normally. If it leaves early, the typed password
    // stays in the edit for another try.
    EdtSenha->clear();
}

// --- the user's companies ------------------------------------------------------------------------

void TfCadUsuarios::tshHistorioShow()
{
    ClientDataSet *ds = DsPrinc();
    // Takes the key of the current user, or 0 when there is no row, so the load is always given a
    // number. The test for editing lets a user still being inserted count as a row.
    const int id = ds->active() && (!ds->isEmpty() || ds->isEditing())
                       ? ds->fieldByName(QStringLiteral("PKIDUSUARIO"))->asInteger()
                       : 0;
    DMClient->LocalizaEmpresas_Usuario(id);
    // Called directly, so the buttons are right even if the load brings no change of state.
    dsUsuario_EmpresasStateChange();
}

void TfCadUsuarios::ac_subIncluirExecute()
{
    ClientDataSet *rows = empresas();
    // A row can be appended only to an open dataset, so the links are loaded first when the tab
    // has not done it.
    if (!rows->active())
        tshHistorioShow();
    rows->append();
    // The link gets its user at once. Its company is written only by ac_subsalvarExecute, from the
    // combo.
    rows->fieldByName(QStringLiteral("ID_USUARIO"))
        ->setAsInteger(DsPrinc()->fieldByName(QStringLiteral("PKIDUSUARIO"))->asInteger());
}

void TfCadUsuarios::ac_subalterarExecute()
{
    ClientDataSet *rows = empresas();
    // Both cases leave no current row to edit: links never loaded, and a user with no companies.
    if (!rows->active() || rows->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum registro a ser alterado!"));
        abortSilently();
    }
    rows->edit();
}

void TfCadUsuarios::ac_subexcluirExecute()
{
    // The right is asked before anything is touched, so a refusal leaves the row in place.
    ScreenRights::exigirEscrita(this, "ac_subexcluir");
    ClientDataSet *rows = empresas();
    if (!rows->active() || rows->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum registro a ser alterado!"));
        abortSilently();
    }
    // deleteRecord changes the dataset and applyUpdates sends the change on at once, without
    // waiting for the user record to be saved.
    rows->deleteRecord();
    rows->applyUpdates(0);
}

void TfCadUsuarios::ac_subcancelarExecute()
{
    if (empresas()->active())
        empresas()->cancel();
}

void TfCadUsuarios::ac_subsalvarExecute()
{
    ScreenRights::exigirEscrita(this, "ac_subsalvar");
    ClientDataSet *rows = empresas();
    // Index -1 means nothing is chosen; currentData would then give an invalid value that toInt
    // turns into 0, a company nobody picked.
    if (DBLookupEmpresa->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Campo Empresa não pode ser nulo!"));
        DBLookupEmpresa->setFocus();
        abortSilently();
    }
    rows->fieldByName(QStringLiteral("ID_EMPRESA"))
        ->setAsInteger(DBLookupEmpresa->currentData().toInt());
    rows->applyUpdates(0);
}

// Lets only the steps that fit the state be used. While browsing, include, change and delete are
// on; while editing, save, cancel and the company combo are on; with the dataset closed, all six
// are off.
void TfCadUsuarios::dsUsuario_EmpresasStateChange()
{
    ClientDataSet *rows = empresas();
    const bool editing = rows->active() && rows->isEditing();
    // Browse is tested by name and not as "not editing", so a state that is neither one leaves
    // everything disabled.
    const bool browsing = rows->active() && rows->state() == DataSetState::Browse;
    ac_subIncluir->setEnabled(browsing);
    ac_subalterar->setEnabled(browsing);
    ac_subexcluir->setEnabled(browsing);
    ac_subsalvar->setEnabled(editing);
    ac_subcancelar->setEnabled(editing);
    DBLookupEmpresa->setEnabled(editing);
}

// The main window's ribbon opens this screen by its class name.
static const bool registeredTfCadUsuarios = ScreenRegistry::add<TfCadUsuarios>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadUsuarios = ScreenRights::declararEscritas(
    "TfCadUsuarios",
    {
        {QStringLiteral("ac_subexcluir"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("ac_subsalvar"), ScreenRights::Operacao::Alterar},
    });
