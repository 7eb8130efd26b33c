/*
 * Edits the port, the extra text and the use flag of the authentication printer, and tries the
 * printer out. The constructor only builds controls; the values come from the file on the first
 * show, through showEvent(), FormShow() and RetornaDadosINI(), with m_loaded guarding against a
 * second read. bbOKClick() writes the three keys back. The two test buttons work on the port now
 * in cbPorta, saved or not, and write nothing to the file.
 */
#include "shell/settings/ConfigMP20.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "platform/Exceptions.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "core/ImpTermica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The section that RetornaDadosINI() reads and bbOKClick() writes; both must use the same name for
// a saved setting to come back.
const QString kSecao = QStringLiteral("MP20");

} // namespace

TfConfigMP20::TfConfigMP20(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fConfigMP20"));
    setWindowTitle(QStringLiteral("Configuração Impressora Bematech MP 20"));
    sArquivoIni = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");
    setMinimumWidth(520);

    auto *layout = new QVBoxLayout(this);
    auto *config = new QGroupBox(QStringLiteral("  Impressora de Autenticação  "), this);
    auto *form = new QFormLayout(config);
    cbPorta = new QComboBox(config);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    // Editable because a port may be a device path or a network address that is not in the list.
    // It also lets setCurrentText() in RetornaDadosINI() show a stored value that matches no item.
    cbPorta->setEditable(true);
    cbPorta->addItems({QStringLiteral("LPT1"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                       QStringLiteral("COM3"), QStringLiteral("USB")});
    // Adding items to an empty combo selects the first one. Clearing the selection keeps LPT1 from
    // looking like a configured port before the file is read.
    cbPorta->setCurrentIndex(-1);
    cbPorta->setMinimumWidth(180);
    cbPorta->setToolTip(QStringLiteral("Nome da porta (LPT1, COM1, USB), caminho de um dispositivo "
                                       "ou arquivo, ou endereço:porta de uma impressora de rede."));
    form->addRow(QStringLiteral("Porta de Comunicação"), cbPorta);
    edtAutDescr = new QLineEdit(config);
    edtAutDescr->setObjectName(QStringLiteral("edtAutDescr"));
    edtAutDescr->setMaxLength(8);
    edtAutDescr->setMaximumWidth(120);
    auto *aut = new QHBoxLayout;
    aut->addWidget(edtAutDescr);
    aut->addWidget(new QLabel(QStringLiteral("Dddmmaaa-Hhhmmss R$0,00 ID0"), config));
    aut->addStretch(1);
    form->addRow(QStringLiteral("Complemento Autenticação :"), aut);
    chkUsar = new QCheckBox(QStringLiteral("Usar / Definir Impressora para Autenticar pagamentos."),
                            config);
    chkUsar->setObjectName(QStringLiteral("chkUsar"));
    form->addRow(chkUsar);
    layout->addWidget(config);

    auto *teste = new QGroupBox(QStringLiteral("  Teste da Impressora  "), this);
    auto *t = new QFormLayout(teste);
    edtTextoAutenticacao = new QLineEdit(teste);
    edtTextoAutenticacao->setObjectName(QStringLiteral("edtTextoAutenticacao"));
    t->addRow(QStringLiteral("Texto de teste :"), edtTextoAutenticacao);
    btnAutenticarDocumento = new QPushButton(QStringLiteral("Autenticar &Documento"), teste);
    btnAutenticarDocumento->setObjectName(QStringLiteral("btnAutenticarDocumento"));
    btnStatus = new QPushButton(QStringLiteral("Status da impressora"), teste);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    auto *b = new QHBoxLayout;
    b->addWidget(btnAutenticarDocumento);
    b->addWidget(btnStatus);
    b->addStretch(1);
    t->addRow(b);
    memoStatus = new QPlainTextEdit(teste);
    memoStatus->setObjectName(QStringLiteral("memoStatus"));
    memoStatus->setReadOnly(true);
    memoStatus->setMaximumHeight(70);
    t->addRow(memoStatus);
    layout->addWidget(teste);

    criarBotoesOkCancelar(this, layout, bbOK, bbCancelar, [this] { bbOKClick(); });
    Handlers::connect(btnAutenticarDocumento, &QPushButton::clicked, this,
                      [this] { btnAutenticarDocumentoClick(); });
    Handlers::connect(btnStatus, &QPushButton::clicked, this, [this] { btnStatusClick(); });
    installEnterAsTab(this);
}

void TfConfigMP20::showEvent(QShowEvent *event)
{
    // The base class handles the event first. This runs on every show of the dialog, so whatever
    // must happen once is guarded inside FormShow().
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfConfigMP20::FormShow()
{
    // The test text is rebuilt on each show with the current day, so a text typed there does not
    // outlast hiding and showing the dialog again, unlike the three settings.
    edtTextoAutenticacao->setText(QStringLiteral("Autencicacao ")
                                  + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    // The file is read when the dialog first shows; later activations (after a test
    // message, say) keep what the user typed.
    if (!m_loaded)
        RetornaDadosINI();
}

void TfConfigMP20::RetornaDadosINI()
{
    // Set here and not in FormShow(), so that a direct call of this public slot also counts as the
    // load and a later show does not read over the user's typing.
    m_loaded = true;
    cbPorta->setCurrentText(IniFile::read(sArquivoIni, kSecao, QStringLiteral("PORTA")));
    edtAutDescr->setText(IniFile::read(sArquivoIni, kSecao, QStringLiteral("AUTDESCR")));
    // The comparison is exact: "SIM" checks the box, while "NÃO", "sim" or an empty value leave it
    // unchecked. bbOKClick() writes the same two words.
    chkUsar->setChecked(IniFile::read(sArquivoIni, kSecao, QStringLiteral("USAR"))
                        == QStringLiteral("SIM"));
}

void TfConfigMP20::bbOKClick()
{
    ScreenRights::exigirEscrita(this, "bbOK");
    // The chain stops at the first failed write. If AUTDESCR fails, PORTA has already been written
    // and USAR is not tried.
    const bool ok = IniFile::write(sArquivoIni, kSecao, QStringLiteral("PORTA"), cbPorta->currentText())
                    && IniFile::write(sArquivoIni, kSecao, QStringLiteral("AUTDESCR"), edtAutDescr->text())
                    && IniFile::write(sArquivoIni, kSecao, QStringLiteral("USAR"),
                                      chkUsar->isChecked() ? QStringLiteral("SIM")
                                                           : QStringLiteral("NÃO"));
    // Thrown before the log entry and accept(), so after a failure the dialog stays open with the
    // typed values.
    if (!ok)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(sArquivoIni));
    ScreenRights::registrarEscrita(this, "bbOK", QStringLiteral("CONFIG_IMPRESSORA"),
                                   QStringLiteral("Configuração da impressora de autenticação gravada em %1")
                                       .arg(sArquivoIni));
    accept();
}

void TfConfigMP20::btnAutenticarDocumentoClick()
{
    // The port is taken from the combo and not from the file, so a new port can be tried before it
    // is saved.
    const QString porta = cbPorta->currentText();
    // The status is asked first, and the line is sent only on a positive answer; otherwise the
    // user gets the warning.
    if (TImpTermica::Impressao_Direto_StatusImpressora(porta))
        TImpTermica::Impressao_Direto_ImprimirLinha(porta, edtTextoAutenticacao->text(), false);
    else
        Messages::warning(QStringLiteral("Atenção... Impressora Desligada."));
}

void TfConfigMP20::btnStatusClick()
{
    if (!TImpTermica::Impressao_Direto_StatusImpressora(cbPorta->currentText()))
        return;
    // The line is appended, so the memo keeps the results of earlier tests while the dialog lives.
    memoStatus->appendPlainText(QStringLiteral("OK... Impressora ligada."));
    Messages::information(QStringLiteral("OK... Impressora Ligada."));
}

// The initializer runs during static initialization and enters the dialog in the screen registry;
// the constant itself is not read here.
static const bool registeredTfConfigMP20 = ScreenRegistry::add<TfConfigMP20>();
// The printer's settings are written to the workstation's settings file (its tests write
// nothing).
static const bool escritasTfConfigMP20 = ScreenRights::declararEscritas(
    "TfConfigMP20", {{QStringLiteral("bbOK"), ScreenRights::Operacao::Alterar}});
