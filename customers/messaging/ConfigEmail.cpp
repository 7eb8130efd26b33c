/*
 * Loads the mail settings from their file into the boxes when the dialog is first shown, and
 * writes them back on request. Testing and sending take the server, account and message from the
 * boxes, not from the file, so settings can be tried before they are saved. The mail work itself
 * is done by the functions of Email.h, which return a bool that the handlers turn into status
 * text. The developer's button is apart: it uses an account read from its own settings and takes
 * only the message from the boxes.
 */
#include "customers/messaging/ConfigEmail.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "customers/messaging/Email.h"
#include "customers/messaging/ListaAnexos.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using NamedWidgets::nomeado;


// Only builds and connects the widgets. The boxes stay empty until FormShow fills them.
TfConfigEmail::TfConfigEmail(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fConfigEmail"));
    setWindowTitle(QStringLiteral("CONFIGURA E-MAIL - Testar"));
    resize(820, 640);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // nomeado hands back the widget it is given, so each box is created, named and assigned in one
    // step.
    auto linha = [this](const char *name) { return nomeado(new QLineEdit(this), name); };
    edtUsuario = linha("edtUsuario");
    edtSenha = linha("edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    edtServidor = linha("edtServidor");
    edtPorta = linha("edtPorta");
    edtPorta->setMaximumWidth(90);
    edtRemetente = linha("edtRemetente");
    edtDestinatario = linha("edtDestinatario");
    edtAssunto = linha("edtAssunto");
    mmMensagem = nomeado(new QPlainTextEdit(this), "mmMensagem");
    chkAutenticacao = nomeado(new QCheckBox(QStringLiteral("Meu servidor requer autenticação."), this),
                              "chkAutenticacao");
    form->addRow(QStringLiteral("Usuário :"), edtUsuario);
    form->addRow(QStringLiteral("Senha :"), edtSenha);
    form->addRow(QStringLiteral("Servidor SMTP :"), edtServidor);
    form->addRow(QStringLiteral("Porta :"), edtPorta);
    form->addRow(QString(), chkAutenticacao);
    form->addRow(QStringLiteral("Remetente :"), edtRemetente);
    form->addRow(QStringLiteral("Destinatário :"), edtDestinatario);
    form->addRow(QStringLiteral("Assunto :"), edtAssunto);
    form->addRow(QStringLiteral("Mensagem :"), mmMensagem);
    // The form takes the spare height; the attachment list below it is capped at 90 pixels.
    layout->addLayout(form, 1);
    auto *anexos = new QHBoxLayout;
    btnAnexar = nomeado(new QPushButton(QStringLiteral("Anexar Arquivo(s)"), this), "btnAnexar");
    // Holds the paths of the files to attach: btnAnexar adds to it, and btnEnviarClick reads it
    // through arquivos().
    lbAnexos = new ListaAnexos(this);
    lbAnexos->setMaximumHeight(90);
    anexos->addWidget(btnAnexar, 0, Qt::AlignTop);
    anexos->addWidget(lbAnexos, 1);
    layout->addLayout(anexos);
    auto *botoes = new QHBoxLayout;
    btnGravar = nomeado(new QPushButton(QStringLiteral("&Gravar Config."), this), "btnGravar");
    btnTestarNet = nomeado(new QPushButton(QStringLiteral("Tetar Conexão Net."), this), "btnTestarNet");
    btnTestarEmail = nomeado(new QPushButton(QStringLiteral("Testar Informações do e-mail"), this),
                             "btnTestarEmail");
    btnEnviar = nomeado(new QPushButton(QStringLiteral("&Enviar"), this), "btnEnviar");
    btnTeste = nomeado(new QPushButton(QStringLiteral("Teste Desenvolvedor"), this), "btnTeste");
    btnFechar = nomeado(new QPushButton(QStringLiteral("&Fechar"), this), "btnFechar");
    // The order of this list is the order on screen. The stretch after it pushes the close button
    // to the right edge, away from the buttons that act.
    for (QPushButton *b : {btnGravar, btnTestarNet, btnTestarEmail, btnEnviar, btnTeste})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    StatusBar = nomeado(new QStatusBar(this), "StatusBar");
    layout->addWidget(StatusBar);
    // The developer's button sends through an account of its own settings; without one it
    // has nothing to send with.
    btnTeste->setVisible(ContaTesteDesenvolvedor::ler().existe());

    Handlers::connect(btnAnexar, &QPushButton::clicked, this, [this] { lbAnexos->anexarArquivos(); });
    Handlers::connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    Handlers::connect(btnTestarNet, &QPushButton::clicked, this, [this] { btnTestarNetClick(); });
    Handlers::connect(btnTestarEmail, &QPushButton::clicked, this, [this] { btnTestarEmailClick(); });
    Handlers::connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    Handlers::connect(btnTeste, &QPushButton::clicked, this, [this] { btnTesteClick(); });
    Handlers::connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

// Qt sends a show event each time the dialog appears, also after it was hidden. The flag limits
// the loading to the first one, so text typed but not saved survives.
void TfConfigEmail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        // Set before the load, so a show event arriving while it runs cannot start a second one.
        m_mostrado = true;
        Handlers::run([this] { FormShow(); });
    }
}

// Can also be called directly: setting the flag here keeps the first show event from loading
// again. Each call rereads the file and replaces whatever is in the boxes.
void TfConfigEmail::FormShow()
{
    m_mostrado = true;
    const ConfigEmail c = ConfigEmail::ler();
    edtUsuario->setText(c.usuario);
    edtSenha->setText(c.senha);
    edtServidor->setText(c.servidor);
    edtPorta->setText(c.porta);
    edtRemetente->setText(c.remetente);
    edtDestinatario->setText(c.destinatario);
    edtAssunto->setText(c.assunto);
    mmMensagem->setPlainText(c.mensagem);
    // Only a capital "S", with or without blanks around it, ticks the box; "s" and "N" leave it
    // clear.
    chkAutenticacao->setChecked(c.autenticacao.trimmed() == QLatin1String("S"));
}

void TfConfigEmail::btnGravarClick()
{
    // Comes before anything is read or written, so a user without the right leaves the file as it
    // was. The name must match the one declared at the end of the file.
    ScreenRights::exigirEscrita(this, "btnGravar");
    // Every field of the structure is filled from the boxes, because gravar writes all of them:
    // one left out here would be saved empty. The texts go in as typed, whereas the test and send
    // handlers trim the account data.
    ConfigEmail c;
    c.usuario = edtUsuario->text();
    c.senha = edtSenha->text();
    c.servidor = edtServidor->text();
    c.porta = edtPorta->text();
    c.remetente = edtRemetente->text();
    c.destinatario = edtDestinatario->text();
    c.assunto = edtAssunto->text();
    c.mensagem = mmMensagem->toPlainText();
    c.autenticacao = chkAutenticacao->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // A failed write is reported with the file's path; only a successful one is entered in the
    // record of writes.
    if (!c.gravar())
        Messages::error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(ConfigEmail::arquivo()));
    else
        ScreenRights::registrarEscrita(this, "btnGravar", QStringLiteral("CONFIG_EMAIL"),
                                       QStringLiteral("Configuração de e-mail gravada em %1")
                                           .arg(ConfigEmail::arquivo()));
    mmMensagem->setPlainText(mmMensagem->toPlainText().trimmed());
}

// Looks at this machine's network interfaces and proxy variables and contacts no server. With a
// network card up and no proxy it shows "Conectado... Conexão por LAN."
void TfConfigEmail::btnTestarNetClick()
{
    QString texto;
    const bool conectado = EstadoConexaoInternet(texto);
    Messages::information((conectado ? QStringLiteral("Conectado... ") : QStringLiteral("Desconectado... "))
                          + texto);
}

void TfConfigEmail::btnTestarEmailClick()
{
    // Logs in and sends no message. TestarContaSMTP has its own warnings for most failures, but a
    // failed connection is silent there, so the text below is all the user sees of it.
    const bool ok = TestarContaSMTP(edtServidor->text().trimmed(), edtPorta->text().trimmed(),
                                    edtUsuario->text().trimmed(), edtSenha->text().trimmed());
    const QString texto = ok ? QStringLiteral("Teste: E-mail configurado com sucesso... ")
                             : QStringLiteral("Teste: Dados do E-mail inválidos. verifique configurações e ou conexão ");
    StatusBar->showMessage(texto);
    Messages::information(texto);
}

void TfConfigEmail::btnEnviarClick()
{
    // Keeps a second click from starting the same message again while this one is being sent.
    btnEnviar->setEnabled(false);
    StatusBar->showMessage(QStringLiteral("Aguarde... Autenticando conexão para o envio. "));
    // Lets the disabled button and the waiting text be painted before the send, which holds this
    // thread until it has a result.
    QApplication::processEvents();
    const QString remetente = edtRemetente->text().trimmed();
    // The sender's address also serves as the display name. The two zeros pick entry 0 of the MIME
    // table, text/plain, for the body and for the attachments; false asks for no read receipt.
    const bool ok = EnviarEmailSMTP(edtServidor->text().trimmed(), edtPorta->text().trimmed(),
                                    edtUsuario->text().trimmed(), edtSenha->text().trimmed(),
                                    remetente, remetente, edtDestinatario->text().trimmed(),
                                    edtAssunto->text(), mmMensagem->toPlainText(), 0, 0, false,
                                    lbAnexos->arquivos());
    StatusBar->showMessage(ok ? QStringLiteral("E-mail enviado com sucesso... ")
                              : QStringLiteral("E-mail não enviado. verifique configurações e ou conexão "));
    btnEnviar->setEnabled(true);
}

void TfConfigEmail::btnTesteClick()
{
    // Read again at the click: the button's visibility was settled when the dialog was built, and
    // the file may have changed since.
    const ContaTesteDesenvolvedor c = ContaTesteDesenvolvedor::ler();
    if (!c.existe())
        return;
    // Body type 1 is text/html, so the message box is sent as HTML here, while btnEnviarClick
    // sends it as plain text. The empty list means no attachments, whatever lbAnexos holds.
    const bool ok = EnviarEmailSMTP(c.servidor, c.porta, c.usuario, c.senha, c.remetente,
                                    c.remetente, c.destinatario, QStringLiteral("Teste Email"),
                                    mmMensagem->toPlainText(), 1, 0, false, {});
    StatusBar->showMessage(ok ? QStringLiteral("E-mail enviado com sucesso... ")
                              : QStringLiteral("E-mail não enviado. verifique configurações e ou conexão "));
}

// Both constants exist for their initialisers, which run during static initialisation. The strings
// must follow the class and button names.
static const bool registeredTfConfigEmail = ScreenRegistry::add<TfConfigEmail>();
// The mail settings are written to the program's settings file.
static const bool escritasTfConfigEmail = ScreenRights::declararEscritas(
    "TfConfigEmail", {{QStringLiteral("btnGravar"), ScreenRights::Operacao::Alterar}});
