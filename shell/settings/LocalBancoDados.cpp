/*
 * Collects three paths and writes two of them, the main and the fiscal-archive database, into the
 * connection file that the third one names. The find buttons fill the edits through pickFile, but
 * the text can also be typed, which is how a server prefix gets in. Próximo runs GravaIni first
 * and goes on to the restart notice, accept and terminate only if that returned normally; a
 * missing path or a failed save leaves by exception with the dialog still open. Abortar asks
 * first, then rejects and terminates without writing anything.
 */
#include "shell/settings/LocalBancoDados.h"

#include "core/Mensagem.h"
#include "platform/Exceptions.h"
#include "platform/os/IniFile.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit *editCaminho(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(480);
    return e;
}

// The edit and button arrive as children of the dialog; adding them to this box's layout makes the
// box their parent. The hint, when given, takes row 1 across both columns.
QGroupBox *group(QWidget *parent, const QString &caption, QLineEdit *e, QPushButton *find,
                 const QString &hint = QString())
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QGridLayout(box);
    layout->addWidget(e, 0, 0);
    layout->addWidget(find, 0, 1);
    if (!hint.isEmpty()) {
        auto *label = new QLabel(hint, box);
        label->setWordWrap(true);
        layout->addWidget(label, 1, 0, 1, 2);
    }
    return box;
}

// Holds accented letters in a plain char array, so it has to be decoded with fromUtf8 before it
// reaches a label.
const char *const kDatabaseHint =
    "Servidor: informe \"localhost:\" antes do caminho (exemplo: "
    "localhost/3050:/var/lib/korva/KORVA.FDB). Estação cliente: informe o endereço IP do "
    "servidor antes do caminho (exemplo: 192.168.1.2/3050:/var/lib/korva/KORVA.FDB).";

} // namespace

// CustomizeWindowHint with only the title hint drops the default title bar buttons, so the window
// offers no close button beside Próximo and Abortar.
TFLocalBancoDados::TFLocalBancoDados(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FLocalBancoDados"));
    setWindowTitle(QStringLiteral("Localize o o arquivo do banco de dados"));

    auto *top = new QLabel(
        QStringLiteral("O Banco de Dados não foi encontrado, por favor localize o arquivo KORVA.FDB"),
        this);
    top->setObjectName(QStringLiteral("lblTopo"));
    QFont bold = top->font();
    bold.setBold(true);
    top->setFont(bold);

    edtdbx = editCaminho(this, "edtdbx");
    sbdbx = button(this, "sbdbx", QStringLiteral("Localizar Arquivo dbxconnections.ini"));
    edtDBNFE = editCaminho(this, "edtDBNFE");
    sbDBNFE = button(this, "sbDBNFE", QStringLiteral("Localizar Arquivo DBNFE.FDB"));
    edtKORVA = editCaminho(this, "edtKORVA");
    sbKORVA = button(this, "sbKORVA", QStringLiteral("Localizar Arquivo KORVA.FDB"));
    btnProximo = button(this, "btnProximo", QStringLiteral("Próximo"));
    sbAbortar = button(this, "sbAbortar", QStringLiteral("Abortar"));
    // QDialog makes its push buttons auto-default, so Enter could press them. These two end the
    // program, hence the opt-out, while installEnterAsTab gives Enter its use in moving between
    // fields.
    btnProximo->setAutoDefault(false);
    sbAbortar->setAutoDefault(false);

    const QString hint = QString::fromUtf8(kDatabaseHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(group(this,
                            QStringLiteral("  Local do arquivo dbxconnections.ini (Por padrão ele "
                                           "localiza-se junto com o executavel so programa)  "),
                            edtdbx, sbdbx));
    layout->addWidget(
        group(this, QStringLiteral("  Local do arquivo DBNFE.FDB  "), edtDBNFE, sbDBNFE, hint));
    layout->addWidget(
        group(this, QStringLiteral("  Local do arquivo KORVA.FDB  "), edtKORVA, sbKORVA, hint));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnProximo);
    buttons->addWidget(sbAbortar);
    layout->addLayout(buttons);

    Handlers::connect(sbdbx, &QPushButton::clicked, this, [this] { sbdbxClick(); });
    Handlers::connect(sbDBNFE, &QPushButton::clicked, this, [this] { sbDBNFEClick(); });
    Handlers::connect(sbKORVA, &QPushButton::clicked, this, [this] { sbKORVAClick(); });
    Handlers::connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    Handlers::connect(sbAbortar, &QPushButton::clicked, this, [this] { sbAbortarClick(); });
    installEnterAsTab(this);
}

// Replaces the whole text of the edit, so a prefix such as "localhost/3050:" typed earlier is lost
// and has to be entered again after picking. Cancelling keeps the old text.
void TFLocalBancoDados::pickFile(QLineEdit *target, const QString &title, const QString &filter)
{
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The check for an empty list must come before constFirst, which may not be called on one.
    if (ModalRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    target->setText(dialog.selectedFiles().constFirst());
}

void TFLocalBancoDados::sbdbxClick()
{
    pickFile(edtdbx, QStringLiteral("Localize o arquivo dbxconnections.ini"),
             QStringLiteral("Ini File (*.INI *.ini)"));
}

void TFLocalBancoDados::sbDBNFEClick()
{
    pickFile(edtDBNFE, QStringLiteral("Localize o arquivo DBNFE.FDB"),
             QStringLiteral("Firebird (*.FDB *.fdb)"));
}

void TFLocalBancoDados::sbKORVAClick()
{
    pickFile(edtKORVA, QStringLiteral("Localize o arquivo KORVA.FDB"),
             QStringLiteral("Firebird (*.FDB *.fdb)"));
}

// Checks only that each path was given, not that it exists or opens, since a database path may
// belong to another machine.
void TFLocalBancoDados::GravaIni()
{
    if (edtdbx->text().isEmpty()) {
        Messages::warning(QStringLiteral("Por favor selecione o arquivo dbxconnection.ini"));
        abortSilently();
    }
    if (edtKORVA->text().isEmpty()) {
        Messages::warning(QStringLiteral("Por favor selecione o arquivo KORVA.FDB"));
        abortSilently();
    }
    if (edtDBNFE->text().isEmpty()) {
        Messages::warning(QStringLiteral("Por favor selecione o arquivo DBNFE.FDB"));
        abortSilently();
    }
    IniFile ini(edtdbx->text());
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("database"), edtKORVA->text());
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("database"), edtDBNFE->text());
    // save() reports failure through its result; throwing here keeps btnProximoClick from
    // announcing a restart with nothing stored.
    if (!ini.save())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(edtdbx->text()));
}

void TFLocalBancoDados::btnProximoClick()
{
    GravaIni();
    Messages::bringApplicationToFront();
    TfrmMensagem mensagem;
    mensagem.lblMensagem->setText(
        QStringLiteral("Atenção...O sistema será fechado por favor inicie novamente."));
    mensagem.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    mensagem.sLabel009Mens->setText(QString());
    // The notice runs modally, so the user needs this button to acknowledge it before the program
    // closes.
    mensagem.BBOK->setVisible(true);
    ModalRunner::exec(&mensagem);
    accept();
    AppLifecycle::terminate();
    // Ends the click handler here, after the dialog has closed and termination was requested.
    abortSilently();
}

void TFLocalBancoDados::sbAbortarClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja realmente abortar a configuração da Conexão ?")))
        return;
    reject();
    AppLifecycle::terminate();
}
