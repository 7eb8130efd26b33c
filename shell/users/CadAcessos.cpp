/*
 * Edits the access table through one dataset, DMClient2's cdsAcessos, which feeds both the grid
 * and the bound fields of the record page. The constructor makes the bindings, and FormShow then
 * opens the user list, lets the base show the screen and fills the screen-name combo from the
 * rows. Saving is left to the form base and followed by another FormShow, so that the combo picks
 * up new names. The statics at the end register the screen when the program loads, before any
 * instance exists.
 */
#include "shell/users/CadAcessos.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Field names, used both as grid columns and as the list of columns drawn as check boxes. A flag
// added here reaches the grid only; the record page needs its own check() call in the constructor.
const QStringList kFlags{"INCLUIR", "EXCLUIR", "ALTERAR", "CONSULTAR", "IMPRIMIR"};

} // namespace

TfCadAcessos::TfCadAcessos(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadAcessos"));
    setWindowTitle(QStringLiteral("Acessos"));
    ClientDataSet *acessos = DMClient2->cdsAcessos;
    acessos->fieldByName(QStringLiteral("USUARIOID"))->setDisplayLabel(QStringLiteral("ID Usuário"));
    acessos->fieldByName(QStringLiteral("FORMULARIO"))
        ->setDisplayLabel(QStringLiteral("Formulário ( Tela )"));
    acessos->fieldByName(QStringLiteral("USUARIO"))->setDisplayLabel(QStringLiteral("Nome do Usuário"));
    setDsPrinc(acessos);
    Grid->dataModel()->setColumns(QStringList{QStringLiteral("USUARIOID"), QStringLiteral("USUARIO"),
                                              QStringLiteral("FORMULARIO")}
                                  + kFlags);
    for (const QString &f : kFlags)
        Grid->setCheckBoxColumn(f);

    GroupBox1->setTitle(QStringLiteral("  Dados do  Acesso  "));
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *dados = new QFormLayout;
    layout->addLayout(dados);
    DBComboBoxFormulario = new QComboBox(GroupBox1);
    DBComboBoxFormulario->setObjectName(QStringLiteral("DBComboBoxFormulario"));
    DBComboBoxFormulario->setEditable(true);
    // A typed name goes to the bound field but not into the combo's list, which is rebuilt from
    // the table's rows in FormShow.
    DBComboBoxFormulario->setInsertPolicy(QComboBox::NoInsert);
    // Kept as a member because FormShow refills the combo and must then bring the field's value
    // back.
    m_formulario = FieldBinding::bind(DBComboBoxFormulario, acessos, QStringLiteral("FORMULARIO"));
    DBLookupUsuario = new QComboBox(GroupBox1);
    DBLookupUsuario->setObjectName(QStringLiteral("DBLookupUsuario"));
    // The access row holds the user's key and the combo offers names: picking the user whose
    // PKIDUSUARIO is 7 puts 7 into USUARIOID.
    FieldBinding::bindLookup(DBLookupUsuario, acessos, QStringLiteral("USUARIOID"),
                             DMClient->cdsUsuario, QStringLiteral("PKIDUSUARIO"),
                             QStringLiteral("NOME"));
    dados->addRow(QStringLiteral("Formulário"), DBComboBoxFormulario);
    dados->addRow(QStringLiteral("Nome do Usuário"), DBLookupUsuario);

    auto *flags = new QHBoxLayout;
    layout->addLayout(flags);
    auto check = [&](const char *name, const QString &caption, const QString &field) {
        auto *box = new QCheckBox(caption, GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(box, acessos, field);
        flags->addWidget(box);
        return box;
    };
    DBCheckBoxIncluir = check("DBCheckBoxIncluir", QStringLiteral("Incluir"), QStringLiteral("INCLUIR"));
    DBCheckBoxAlterar = check("DBCheckBoxAlterar", QStringLiteral("Alterar"), QStringLiteral("ALTERAR"));
    DBCheckBoxExcluir = check("DBCheckBoxExcluir", QStringLiteral("Excluir"), QStringLiteral("EXCLUIR"));
    DBCheckBoxConsultar =
        check("DBCheckBoxConsultar", QStringLiteral("Consultar"), QStringLiteral("CONSULTAR"));
    DBCheckBoxImprimir =
        check("DBCheckBoxImprimir", QStringLiteral("Imprimir"), QStringLiteral("IMPRIMIR"));
    flags->addStretch(1);
    layout->addStretch(1);
}

// Runs on showing and again after each save, so its steps must bear repeating: the users are
// opened only when closed, and the combo is emptied before it is filled.
void TfCadAcessos::FormShow()
{
    // The user names come from the main module's users.
    if (!DMClient->cdsUsuario->active())
        DMClient->cdsUsuario->open();
    TfFormBase::FormShow();
    DMClient2->SelecionaFormularios();
    // Each screen name once, in the order the table gives them.
    QStringList nomes;
    ClientDataSet *acessos = DsPrinc();
    if (acessos->active()) {
        // Rows are read by number instead of stepping through the dataset. Screens A, B, A give
        // the list A, B.
        Field *formulario = acessos->fieldByName(QStringLiteral("FORMULARIO"));
        for (int row = 0; row < acessos->recordCount(); ++row) {
            const QString nome = acessos->valueAt(row, formulario).toString();
            if (!nomes.contains(nome))
                nomes << nome;
        }
    }
    DBComboBoxFormulario->clear();
    DBComboBoxFormulario->addItems(nomes);
    // Clearing an editable combo wipes its text, and adding items to an empty one selects the
    // first. Without this refresh the combo would show that first name instead of the current
    // record's.
    m_formulario->refresh();
}

// If the base's save throws, FormShow is skipped and the list stays as it was.
void TfCadAcessos::ac_salvarExecute()
{
    TfFormBase::ac_salvarExecute();
    // The list and the screen names show what was just saved.
    FormShow();
}

// The main window's ribbon opens this screen by its class name.
static const bool registeredTfCadAcessos = ScreenRegistry::add<TfCadAcessos>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadAcessos = ScreenRights::declararEscritas("TfCadAcessos", {});
