/*
 * Edits user profiles together with one permission row per main-window action, each row carrying
 * six flags stored as "V" or "F". The profile goes through the form base's dataset, while the rows
 * live in the dataset returned by permissoes(). Opening the record page or starting a new profile
 * adds rows for actions that lack one; the buttons and grid clicks then change flags in the
 * dataset, and ac_salvarExecute checks the profile's texts before the base saves. FormShow
 * refreshes the action list that row creation depends on.
 */
#include "shell/users/CadPerfil.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "core/Mensagem.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The order is tied to the entries of cboxCampo, since marcarEscolhida uses the combo's index to
// pick from this list. Moving or adding a name means doing the same there, with "Tudo" kept last.
const QStringList kFlagsPerfil{"PERMISSAO", "CONSULTAR", "INSERIR",
                               "ALTERAR", "EXCLUIR", "IMPRIMIR"};

// The flag columns show a picture: allowed for "V", denied for anything else.
class FlagDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool allowed = index.data(Qt::DisplayRole).toString() == QLatin1String("V");
        // The letter has been read into allowed by now; clearing the text lets the style draw the
        // cell's background and selection without it, and the icon goes on top.
        opt.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter);
        const QIcon icon = QApplication::style()->standardIcon(
            allowed ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
        // Leaves a pixel above and below in low rows and stops at 16: a row 14 high gets a
        // 12-pixel icon, one 30 high gets 16.
        const int side = qMin(16, option.rect.height() - 2);
        const QRect r(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2,
                      side, side);
        icon.paint(painter, r);
    }
};

// Drops the mnemonic marks, so "&Clientes" is stored as "Clientes". The removal works on a local
// copy and leaves the action's own text alone.
QString plainCaption(const QAction *a)
{
    QString caption = a->text();
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// The actions given here are only the starting list; FormShow replaces them when the main window's
// hook is set. The pointers are not owned by this screen.
TfCadPerfil::TfCadPerfil(QWidget *owner, const QList<QAction *> &acoes)
    : TfFormBase(owner), FAcoes(acoes)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadPerfil"));
    setWindowTitle(QStringLiteral("Perfil do Usuário"));
    ClientDataSet *perfil = DMClient->cdsPerfil;
    perfil->fieldByName(QStringLiteral("PKIDPERFIL"))->setDisplayLabel(QStringLiteral("ID"));
    perfil->fieldByName(QStringLiteral("NOME"))->setDisplayLabel(QStringLiteral("Nome Perfil"));
    perfil->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(perfil);
    Grid->dataModel()->setColumns({QStringLiteral("PKIDPERFIL"), QStringLiteral("NOME"),
                                   QStringLiteral("DESCRICAO")});

    GroupBox1->setTitle(QStringLiteral("  Dados do Perfil  "));
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *dados = new QFormLayout;
    layout->addLayout(dados);
    DBEditNome = new QLineEdit(GroupBox1);
    DBEditNome->setObjectName(QStringLiteral("DBEditNome"));
    setUpperCaseInput(DBEditNome);
    FieldBinding::bind(DBEditNome, perfil, QStringLiteral("NOME"));
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    FieldBinding::bind(DBEditDescricao, perfil, QStringLiteral("DESCRICAO"));
    dados->addRow(QStringLiteral("Nome do Perfil"), DBEditNome);
    dados->addRow(QStringLiteral("Descrição do Perfil"), DBEditDescricao);

    auto *faixa = new QHBoxLayout;
    layout->addLayout(faixa);
    faixa->addWidget(new QLabel(QStringLiteral("Permissões do Perfil "), GroupBox1));
    faixa->addWidget(new QLabel(QStringLiteral("Coluna :"), GroupBox1));
    cboxCampo = new QComboBox(GroupBox1);
    cboxCampo->setObjectName(QStringLiteral("cboxCampo"));
    // Entries 0 to 5 match kFlagsPerfil one for one; "Tudo", at 6, lies past its end and stands
    // for all the flags.
    cboxCampo->addItems({QStringLiteral("Permissão"), QStringLiteral("Consultar"),
                         QStringLiteral("Inserir"), QStringLiteral("Alterar"),
                         QStringLiteral("Excluir"), QStringLiteral("Imprimir"),
                         QStringLiteral("Tudo")});
    faixa->addWidget(cboxCampo);
    auto button = [&](const char *name, const QString &caption, const QString &hint,
                      void (TfCadPerfil::*fn)()) {
        auto *b = new QPushButton(caption, GroupBox1);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // The member pointer is captured by value because the click comes long after this
        // constructor's locals are gone.
        Handlers::connect(b, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
        faixa->addWidget(b);
        return b;
    };
    BtnCheck = button("BtnCheck", QString(),
                      QStringLiteral("Marca a coluna selecionado com (acesso total)"),
                      &TfCadPerfil::BtnCheckClick);
    BtnCheck->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BtnUncheck = button("BtnUncheck", QString(),
                        QStringLiteral("Marca a coluna selecionado com (sem acesso)"),
                        &TfCadPerfil::BtnUncheckClick);
    BtnUncheck->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BtnInvert = button("BtnInvert", QString(), QStringLiteral("Inverte a marcação"),
                       &TfCadPerfil::BtnInvertClick);
    BtnInvert->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BtnDefault = button("BtnDefault", QStringLiteral("Carregar Padrão"),
                        QStringLiteral("Carrega todos os menus de forma padrão..."),
                        &TfCadPerfil::BtnDefaultClick);
    faixa->addStretch(1);

    auto *itens = new QGroupBox(QStringLiteral("  Itens do Perfil  "), GroupBox1);
    auto *itensLayout = new QVBoxLayout(itens);
    DBGrid2 = new DataGrid(itens);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSet(permissoes());
    DBGrid2->dataModel()->setColumns(
        {QStringLiteral("CATEGORIA"), QStringLiteral("CAPTION"), QStringLiteral("PERMISSAO"),
         QStringLiteral("CONSULTAR"), QStringLiteral("INSERIR"), QStringLiteral("ALTERAR"),
         QStringLiteral("EXCLUIR"), QStringLiteral("IMPRIMIR")},
        {QStringLiteral("Categoria"), QStringLiteral("Descrição do Menu"),
         QStringLiteral("Permissão"), QStringLiteral("Consultar"), QStringLiteral("Inserir"),
         QStringLiteral("Alterar"), QStringLiteral("Excluir"), QStringLiteral("Imprimir")});
    // One delegate serves all flag columns. A view does not take ownership of its delegates, so
    // the grid is made its parent to have it deleted along.
    auto *flags = new FlagDelegate(DBGrid2);
    for (const QString &f : kFlagsPerfil)
        DBGrid2->setItemDelegateForColumn(DBGrid2->dataModel()->columnOf(f), flags);
    // This is a plain Qt connection, so the handler is passed through Handlers::run explicitly,
    // where the buttons use Handlers::connect.
    connect(DBGrid2, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        Handlers::run([&] { DBGrid2CellClick(index.row(), index.column()); });
    });
    ligaGrid(DBGrid2);
    itensLayout->addWidget(DBGrid2);
    layout->addWidget(itens, 1);
}

// The code in this screen takes these rows to be those of the selected profile: it neither filters
// them by PKIDPERFIL nor fills that field in when appending.
ClientDataSet *TfCadPerfil::permissoes() const
{
    return DMClient->cdsPerfil_Permissao;
}

// Asks for the actions again at each showing, so that actions created since the constructor ran
// are included. Without a hook the earlier list stays in use.
void TfCadPerfil::FormShow()
{
    TfFormBase::FormShow();
    if (FormSession::mainWindowActionsHook)
        FAcoes = FormSession::mainWindowActionsHook();
}

void TfCadPerfil::ac_incluirExecute()
{
    // The record page shows before the new row exists: the profile that was selected must not
    // get rows added meanwhile.
    m_incluindo = true;
    // The flag has to be cleared on failure too; left set, it would stop pagCadastroShow from
    // completing the rows of profiles opened later.
    try {
        TfFormBase::ac_incluirExecute();
    } catch (...) {
        m_incluindo = false;
        throw;
    }
    m_incluindo = false;
    // The new profile's rows: every action enabled and consult-only.
    CompletarPermissoes();
    DBEditNome->setFocus();
}

// Gives an existing profile rows for actions it does not know yet. During a new record this is
// skipped, and ac_incluirExecute does it once the row exists.
void TfCadPerfil::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    if (!m_incluindo)
        CompletarPermissoes();
}

// Adds only what is missing, matching rows to actions by object name, so flags already set are
// kept and a second call adds nothing for actions that have their row.
void TfCadPerfil::CompletarPermissoes()
{
    ClientDataSet *rows = permissoes();
    ClientDataSet *perfil = DsPrinc();
    // An empty dataset is still acceptable while editing: the very first profile, not yet posted,
    // must get its rows as well.
    if (!perfil || !perfil->active() || (perfil->isEmpty() && !perfil->isEditing()))
        return;
    if (!rows->active())
        rows->open();
    for (QAction *a : FAcoes) {
        if (!a || rows->locate(QStringLiteral("NOME"), a->objectName()))
            continue;
        const QString caption = plainCaption(a);
        // The try covers a single action, so one that fails is reported and the loop goes on with
        // the next.
        try {
            rows->append();
            rows->fieldByName(QStringLiteral("NOME"))->setAsString(a->objectName());
            rows->fieldByName(QStringLiteral("CAPTION"))->setAsString(caption);
            rows->fieldByName(QStringLiteral("CATEGORIA"))
                ->setAsString(a->property("Category").toString());
            rows->fieldByName(QStringLiteral("PERMISSAO"))->setAsString(QStringLiteral("V"));
            rows->fieldByName(QStringLiteral("CONSULTAR"))->setAsString(QStringLiteral("V"));
            for (const char *f : {"INSERIR", "ALTERAR", "EXCLUIR", "IMPRIMIR"})
                rows->fieldByName(QString::fromLatin1(f))->setAsString(QStringLiteral("F"));
            rows->post();
        } catch (const Error &e) {
            // A failed post can leave the new row open in edit state; it is cancelled so that the
            // next append does not start on top of it.
            if (rows->isEditing())
                rows->cancel();
            Messages::error(QStringLiteral("Erro ao selecionar Menus Add... :%1\n%2")
                                .arg(caption, e.message()));
        }
    }
    // locate and append have moved the current row, so the grid is put back at the top.
    rows->first();
}

// Starts the profile's permissions over with every flag at "F", unlike CompletarPermissoes, which
// allows access and consulting on the rows it adds. Rows go first from the database, then from the
// dataset, and are then built anew from FAcoes.
void TfCadPerfil::RecriarPermissoes()
{
    ClientDataSet *rows = permissoes();
    if (!rows->active())
        rows->open();
    const int id = DsPrinc()->fieldByName(QStringLiteral("PKIDPERFIL"))->asInteger();
    // Runs at once rather than with the profile's save. It comes before the dataset is touched, so
    // if it throws the rows on screen are still there.
    DMClient->ExecutaSQL_Exception(
        QStringLiteral("Delete from PERFIL_PERMISSAO Where PKIDPERFIL = %1").arg(id));
    // The rows are gone from the database already: they leave without a pending delete.
    rows->setLogChanges(false);
    // Keeps the grid from following each single deletion; every way out of the block has to enable
    // it again.
    rows->disableControls();
    try {
        rows->first();
        while (!rows->isEmpty())
            rows->deleteRecord();
    } catch (...) {
        // Both switches are restored before rethrowing. With the change log left off, later edits
        // would not be recorded as pending.
        rows->enableControls();
        rows->setLogChanges(true);
        throw;
    }
    rows->enableControls();
    // Logging must be back on before the loop below, because the new rows, unlike the deletions,
    // still have to be written by the save.
    rows->setLogChanges(true);
    for (QAction *a : FAcoes) {
        if (!a)
            continue;
        const QString caption = plainCaption(a);
        try {
            // No lookup by name is needed here as in CompletarPermissoes, since the dataset was
            // just emptied.
            rows->append();
            rows->fieldByName(QStringLiteral("NOME"))->setAsString(a->objectName());
            rows->fieldByName(QStringLiteral("CAPTION"))->setAsString(caption);
            rows->fieldByName(QStringLiteral("CATEGORIA"))
                ->setAsString(a->property("Category").toString());
            for (const QString &f : kFlagsPerfil)
                rows->fieldByName(f)->setAsString(QStringLiteral("F"));
            rows->post();
        } catch (const Error &e) {
            if (rows->isEditing())
                rows->cancel();
            Messages::error(QStringLiteral("Erro ao selecionar Menus:%1\n%2").arg(caption, e.message()));
        }
    }
    rows->first();
}

// An empty coluna means all six flags. A modo of "V" or "F" is written as it is, and any other
// value inverts each flag by itself: V, F and blank become F, V and V.
void TfCadPerfil::MarcarColunaPermissao(const QString &coluna, const QString &modo)
{
    ClientDataSet *rows = permissoes();
    if (!rows->active() || rows->isEmpty())
        return;
    const QStringList colunas = coluna.isEmpty() ? kFlagsPerfil : QStringList{coluna};
    rows->disableControls();
    try {
        rows->first();
        while (!rows->eof()) {
            rows->edit();
            for (const QString &c : colunas) {
                Field *f = rows->fieldByName(c);
                if (modo == QLatin1String("V") || modo == QLatin1String("F"))
                    f->setAsString(modo);
                else
                    f->setAsString(f->asString() == QLatin1String("V") ? QStringLiteral("F")
                                                                         : QStringLiteral("V"));
            }
            // Each row is posted before moving on, so a failure midway leaves the earlier rows
            // changed in the dataset.
            rows->post();
            rows->next();
        }
    } catch (...) {
        rows->enableControls();
        throw;
    }
    rows->enableControls();
}

// Turns the combo's choice into a field name: index 3, "Alterar", gives ALTERAR, and index 6,
// "Tudo", gives the empty name that means all flags. Nothing happens when no entry is selected.
void TfCadPerfil::marcarEscolhida(const QString &modo)
{
    const int i = cboxCampo->currentIndex();
    if (i < 0)
        return;
    MarcarColunaPermissao(i >= kFlagsPerfil.size() ? QString() : kFlagsPerfil[i], modo);
}

void TfCadPerfil::BtnCheckClick()
{
    marcarEscolhida(QStringLiteral("V"));
}

void TfCadPerfil::BtnUncheckClick()
{
    marcarEscolhida(QStringLiteral("F"));
}

void TfCadPerfil::BtnInvertClick()
{
    // "I" is neither "V" nor "F", which is what sends MarcarColunaPermissao into its inverting
    // branch.
    marcarEscolhida(QStringLiteral("I"));
}

void TfCadPerfil::BtnDefaultClick()
{
    ClientDataSet *rows = permissoes();
    // The question is asked only when there are rows to lose; a closed or empty dataset goes
    // straight to the rebuild.
    if (rows->active() && !rows->isEmpty()) {
        if (!Messages::confirm(QStringLiteral("-> Este processo apaga todas as permissões.\n"
                                              "-> E recria todas novamente para serem refeitas.\n"
                                              "Deseja realmente continuar ?")))
            return;
    }
    RecriarPermissoes();
}

// Toggles the one flag under the click. Clicks on the category or caption columns are ignored
// because their fields are not in kFlagsPerfil.
void TfCadPerfil::DBGrid2CellClick(int row, int column)
{
    ClientDataSet *rows = permissoes();
    Field *f = DBGrid2->dataModel()->fieldAt(column);
    if (!f || !kFlagsPerfil.contains(f->fieldName()) || !rows->active() || row < 0)
        return;
    // Flags follow the rest of the record page: while its group box is disabled, nothing may
    // change.
    if (!GroupBox1->isEnabled())
        return;
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. The dataset has to
    // stand on the clicked record before edit(), or another row's flag would change.
    if (rows->recNo() != row + 1)
        rows->setRecNo(row + 1);
    rows->edit();
    // Anything other than "V" turns into "V", in line with the denied picture the delegate draws
    // for such values.
    f->setAsString(f->asString() == QLatin1String("V") ? QStringLiteral("F") : QStringLiteral("V"));
    rows->post();
}

// Checks the name, then the description, with blanks trimmed so that spaces alone do not count.
// Each failed check puts the focus on its field and leaves through abortSilently before the base's
// save.
void TfCadPerfil::ac_salvarExecute()
{
    ClientDataSet *perfil = DsPrinc();
    if (perfil->fieldByName(QStringLiteral("NOME"))->asString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o Nome do Perfil."));
        DBEditNome->setFocus();
        abortSilently();
    }
    if (perfil->fieldByName(QStringLiteral("DESCRICAO"))->asString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar a Descrição do Perfil."));
        DBEditDescricao->setFocus();
        abortSilently();
    }
    auto *espera = new TfrmMensagem(this);
    espera->lblMensagem->setText(QStringLiteral("Salvando permissões..."));
    espera->show();
    // The save below keeps the event loop busy, so pending events are handled first to let the
    // wait window appear.
    QApplication::processEvents();
    EventWait::processEventsFor(EventWait::showPauseMs);
    try {
        TfFormBase::ac_salvarExecute();
    } catch (...) {
        // The window is removed on failure as well; being a child of this screen, it would
        // otherwise stay up until the screen itself is destroyed.
        delete espera;
        throw;
    }
    delete espera;
}

// The main window's ribbon opens this screen by its class name.
static const bool registeredTfCadPerfil = ScreenRegistry::add<TfCadPerfil>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadPerfil = ScreenRights::declararEscritas("TfCadPerfil", {});
