/*
 * Runs the screen that edits the SMS provider accounts, working on one dataset shared through
 * customersData(). The plain columns go through boxes made with criarCampo, while the password and
 * the logo have no such box: a typed password reaches SENHA sealed when the row is saved, and the
 * logo is read from IMAGEM and drawn by mostraLogo. Changing the logo needs a row already in edit
 * mode. The two provider buttons load the shown row's account into a fresh TSMS, and the password
 * change writes its own result back to the row.
 */
#include "customers/messaging/CadEmpresas_SMS.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "customers/CustomersData.h"
#include "customers/messaging/SMS.h"
#include "data/StoredSecrets.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Largest logo file accepted, in bytes. The test is "greater than", so 101999 bytes pass and
// 102000 are refused, a little under 100 * 1024 = 102400.
constexpr qint64 kMaxLogoBytes = 101999;

// Every method fetches the dataset here, and the form base gets the same pointer through
// setDsPrinc, so they all see one current row and one edit state.
ClientDataSet *empresas()
{
    return customersData().cdsEmpresas_SMS;
}

} // namespace

// Grid, GroupBox1, PaginaExtra and the ac_ actions are used here without being created, so the
// base constructor must have built them first.
TfCadEmpresas_SMS::TfCadEmpresas_SMS(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadEmpresas_SMS"));
    setWindowTitle(QStringLiteral("Sms Corporativo"));
    ClientDataSet *ds = empresas();
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOME"),
                                   QStringLiteral("USUARIO"), QStringLiteral("LOTE"),
                                   QStringLiteral("SALDO")},
                                  {QStringLiteral("ID"), QStringLiteral("Empresa"),
                                   QStringLiteral("Usuário"), QStringLiteral("Lote"),
                                   QStringLiteral("Saldo")});
    GroupBox1->setTitle(QStringLiteral("  Dados da Empresa de SMS : "));
    auto *g = new QGridLayout(GroupBox1);
    DBEditID = criarCampo(GroupBox1, "DBEditID", ds, "ID");
    DBEditNome = criarCampo(GroupBox1, "DBEditNome", ds, "NOME");
    DBEditUsuario = criarCampo(GroupBox1, "DBEditUsuario", ds, "USUARIO");
    DBEditLote = criarCampo(GroupBox1, "DBEditLote", ds, "LOTE");
    DBEditSaldo = criarCampo(GroupBox1, "DBEditSaldo", ds, "SALDO");
    // These three are for reading only; of the boxes made with criarCampo, the user and the batch
    // stay open to typing.
    for (QLineEdit *e : {DBEditID, DBEditNome, DBEditSaldo})
        e->setReadOnly(true);
    DBEditNome->setToolTip(QStringLiteral("definido pelo desenvolvedor"));
    DBEditUsuario->setMaxLength(12);
    // Made without a dataset or column, unlike its neighbours: what is typed stays in the box
    // until ac_salvarExecute seals it into SENHA.
    edtSenha = new QLineEdit(GroupBox1);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    // This is where the upper limit of 12 is kept; ac_salvarExecute checks only the lower one.
    edtSenha->setMaxLength(12);
    edtSenha->setPlaceholderText(QStringLiteral("vazia: mantém a senha gravada"));
    imgLogo = new QLabel(GroupBox1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(200, 90);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setAlignment(Qt::AlignCenter);
    // The buttons stay usable while the record is only shown: the logo buttons tell what mode
    // they need, the provider buttons work on the shown account.
    auto *painel = new QWidget(GroupBox1->parentWidget());
    painel->setObjectName(QStringLiteral("pnlBotoes"));
    auto *botoes = new QHBoxLayout(painel);
    botoes->setContentsMargins(0, 0, 0, 0);
    // Each call appends to the row layout, so the order of the calls below is the order of the
    // buttons from left to right.
    auto botao = [painel, botoes](const char *name, const QString &texto) {
        auto *b = new QPushButton(texto, painel);
        botoes->addWidget(b);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnInserirLogo = botao("btnInserirLogo", QStringLiteral("INSERIR LOGO"));
    btnExcluirLogo = botao("btnExcluirLogo", QStringLiteral("EXCLUIR LOGO"));
    btnAtualizarSaldo = botao("btnAtualizarSaldo", QStringLiteral("Atualizar Saldo"));
    btnAlterarSenha = botao("btnAlterarSenha", QStringLiteral("Alterar Senha no WebService"));
    const QList<std::pair<QString, QWidget *>> linhas{
        {QStringLiteral("Código :"), DBEditID},     {QStringLiteral("Empresa :"), DBEditNome},
        {QStringLiteral("Usuário :"), DBEditUsuario}, {QStringLiteral("Senha :"), edtSenha},
        {QStringLiteral("Lote :"), DBEditLote},     {QStringLiteral("Saldo :"), DBEditSaldo}};
    // The index in the list is the grid row: "Código" is on row 0 and "Saldo" on row 5.
    for (int i = 0; i < linhas.size(); ++i) {
        g->addWidget(new QLabel(linhas[i].first, GroupBox1), i, 0);
        g->addWidget(linhas[i].second, i, 1);
    }
    botoes->addStretch(1);
    // The logo spans rows 0 to 5 beside the six fields. Another entry in linhas would need a
    // longer span here and a higher stretch row below.
    g->addWidget(imgLogo, 0, 2, 6, 1);
    // The panel goes directly under the group box: with the box at index 1, it is inserted at 2.
    // If the parent's layout is not a QVBoxLayout the cast gives null and the panel is put in no
    // layout.
    if (auto *conteudo = qobject_cast<QVBoxLayout *>(GroupBox1->parentWidget()->layout()))
        conteudo->insertWidget(conteudo->indexOf(GroupBox1) + 1, painel);
    g->setColumnStretch(1, 1);
    // Row 6 is empty and takes the spare height, which keeps the fields together at the top.
    g->setRowStretch(6, 1);
    PaginaExtra->setVisible(false);

    Handlers::connect(btnInserirLogo, &QPushButton::clicked, this, [this] { btnInserirLogoClick(); });
    Handlers::connect(btnExcluirLogo, &QPushButton::clicked, this, [this] { btnExcluirLogoClick(); });
    Handlers::connect(btnAtualizarSaldo, &QPushButton::clicked, this, [this] { btnAtualizarSaldoClick(); });
    Handlers::connect(btnAlterarSenha, &QPushButton::clicked, this, [this] { btnAlterarSenhaClick(); });
    // The provider rows are only edited: neither added, deleted nor printed here.
    for (QAction *a : {ac_incluir, ac_excluir, ac_imprimir})
        Handlers::withdraw(a);
}

// The extra page is hidden again after the base has run, so that nothing the base does on showing
// leaves it visible.
void TfCadEmpresas_SMS::FormShow()
{
    TfFormBase::FormShow();
    PaginaExtra->setVisible(false);
}

void TfCadEmpresas_SMS::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // The stored password is never shown back: an empty box keeps it.
    edtSenha->clear();
    mostraLogo();
    DBEditUsuario->setFocus();
}

// All checks come before the base's save and leave with a plain return, so a refused save posts
// nothing and the user can go on typing.
void TfCadEmpresas_SMS::ac_salvarExecute()
{
    ClientDataSet *ds = empresas();
    const auto atencao = [](const QString &texto) {
        Messages::warning(QStringLiteral("Atenção...\n") + texto);
    };
    // The stored password is sealed: an empty box keeps it, a typed one replaces it.
    const bool guardada = !ds->fieldByName(QStringLiteral("SENHA"))->asString().isEmpty();
    const QString digitada = edtSenha->text();
    // An empty box is refused only when no password is stored yet; a typed one needs at least 6
    // characters. So "abc12" is refused, "abc123" passes, and an empty box passes on an account
    // that has a password.
    if (digitada.isEmpty() ? !guardada : digitada.size() < 6) {
        atencao(QStringLiteral("A Senha deve ter no minomo 6 digitos e máximo 12 digitos."));
        return;
    }
    if (ds->fieldByName(QStringLiteral("USUARIO"))->asString().trimmed().isEmpty()) {
        atencao(QStringLiteral("O Nome do Usuário não pode ser em branco."));
        DBEditUsuario->setFocus();
        return;
    }
    // Six spaces satisfy the length test above, so a password made only of blanks has to be caught
    // here.
    if (!digitada.isEmpty() && digitada.trimmed().isEmpty()) {
        atencao(QStringLiteral("A Senha não pode ser em branco."));
        edtSenha->setFocus();
        return;
    }
    if (ds->isEditing() && !digitada.isEmpty()) {
        try {
            // Set before the base's save so that the sealed text goes out with the other columns.
            // If sealing fails the save is given up, with SENHA as it was.
            ds->fieldByName(QStringLiteral("SENHA"))->setAsString(StoredSecrets::seal(digitada));
        } catch (const Error &e) {
            atencao(e.message());
            return;
        }
    }
    TfFormBase::ac_salvarExecute();
    // The typed password does not stay on the form after the save. If the base throws, this is not
    // reached and the text remains for another try.
    edtSenha->clear();
}

// Guard for the logo buttons. Its callers test no result: they rely on abortSilently not
// returning.
void TfCadEmpresas_SMS::exigeEdicao()
{
    if (!empresas()->isEditing()) {
        Messages::warning(QStringLiteral(
            "Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração."));
        abortSilently();
    }
}

// Draws from the field, not from the chosen file, so the label shows what the row holds. Empty or
// undecodable bytes give a null pixmap, which blanks the label. Others are fitted into 200 x 90
// with their proportions kept: 400 x 100 becomes 200 x 50.
void TfCadEmpresas_SMS::mostraLogo()
{
    QPixmap p;
    p.loadFromData(empresas()->fieldByName(QStringLiteral("IMAGEM"))->asBytes());
    imgLogo->setPixmap(p.isNull() ? QPixmap()
                                  : p.scaled(imgLogo->size(), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
}

void TfCadEmpresas_SMS::btnInserirLogoClick()
{
    // Asked before the file dialog opens, so that nobody picks a picture that cannot be stored.
    exigeEdicao();
    QFileDialog dialog(window(), QStringLiteral("Logo da Empresa de SMS"), QString(),
                       QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ModalRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QFile arquivo(dialog.selectedFiles().constFirst());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler a imagem %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
    const QByteArray bytes = arquivo.readAll();
    if (bytes.size() > kMaxLogoBytes) {
        Messages::warning(QStringLiteral("Atenção... \nTamanho da imagem excedeu 100Kb"));
        abortSilently();
    }
    // The file's own bytes are stored, not the scaled picture. Nothing is posted here: the logo
    // waits in the open row for the save.
    empresas()->fieldByName(QStringLiteral("IMAGEM"))->setValue(bytes);
    mostraLogo();
}

void TfCadEmpresas_SMS::btnExcluirLogoClick()
{
    exigeEdicao();
    // The field is emptied first; mostraLogo then finds no picture and blanks the label.
    empresas()->fieldByName(QStringLiteral("IMAGEM"))->clear();
    mostraLogo();
}

void TfCadEmpresas_SMS::btnAtualizarSaldoClick()
{
    ClientDataSet *ds = empresas();
    if (!ds->active() || ds->isEmpty())
        return;
    TSMS sms;
    // Fills the account inside sms from the current row. The object lives for one click, so no
    // account is carried over to the next row.
    lerContaSms(sms.Empresa(), ds);
    // The balance goes into the box's text; this method does not assign the SALDO field.
    DBEditSaldo->setText(Format::formatFloat(QStringLiteral("0.00"), sms.VerCredito()));
}

// The steps run in a fixed order: right, current account, new password, sealing, provider, and
// last the row. Each failure before the provider's answer leaves both sides with the old password.
void TfCadEmpresas_SMS::btnAlterarSenhaClick()
{
    // The name must be the one declared for this screen at the end of the file.
    ScreenRights::exigirEscrita(this, "btnAlterarSenha");
    ClientDataSet *ds = empresas();
    if (!ds->active() || ds->isEmpty())
        return;
    TSMS sms;
    lerContaSms(sms.Empresa(), ds);
    QString nova;
    // A cancelled input sends nothing and keeps the password.
    if (!Messages::passwordQuery(QStringLiteral("Alterar Senha"), QStringLiteral("Nova Senha: "), nova))
        return;
    // Sealed first: a password the account could not keep is not changed at the provider.
    QString selada;
    try {
        selada = StoredSecrets::seal(nova);
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro: ") + e.message());
        return;
    }
    sms.Empresa().SenhaNova = nova;
    if (!sms.AlterarSenha()) {
        // The provider kept the old password: so does the account.
        Messages::warning(QStringLiteral("Ocorreu um erro ao alterar a senha!"));
        return;
    }
    Messages::information(QStringLiteral("Senha Alterada com sucesso!"));
    try {
        // The row may already be open for editing, and then it is not opened again; the post takes
        // in whatever else was changed in it.
        if (!ds->isEditing())
            ds->edit();
        ds->fieldByName(QStringLiteral("SENHA"))->setAsString(selada);
        ds->post();
        ds->applyUpdates(0);
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

// The constants exist for their initialisers, which register the screen and its writing steps
// during static initialisation. The class and button names are plain strings, so a renamed class
// or button must be changed here too.
static const bool registeredTfCadEmpresas_SMS = ScreenRegistry::add<TfCadEmpresas_SMS>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadEmpresas_SMS = ScreenRights::declararEscritas(
    "TfCadEmpresas_SMS",
    {
        {QStringLiteral("btnAlterarSenha"), ScreenRights::Operacao::Alterar},
    });
