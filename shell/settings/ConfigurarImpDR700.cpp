/*
 * Builds a dialog that edits the DR700 section of ConfigCaminhos.ini in the program folder and
 * tries the printer out on a chosen port. The constructor creates the controls, wires the buttons
 * and then calls FormCreate, so the stored values replace the ones set while building. Saving
 * happens in bbOKClick alone. The status and print tests take the port from the combo box as it
 * stands, so a port can be tried before it is saved. Static initialisers at the end register the
 * screen and declare which button writes.
 */
#include "shell/settings/ConfigurarImpDR700.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "platform/Exceptions.h"
#include "platform/os/IniFile.h"
#include "platform/os/Processes.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/NumberSpinBox.h"
#include "core/ImpTermica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Loading and saving must use the same section name, so both take it from here.
const QString kSecaoDR700 = QStringLiteral("DR700");

} // namespace

// Looks for the tool by its full path in the program folder. The file name is appended directly,
// so ProgramFolder::path() has to end with a separator. An empty result from resolve counts as not
// installed: the user is told which program and folder were tried, and nothing is started.
void IniciarFerramentaDaruma()
{
    const QString programa = QStringLiteral("ToolDarumaNaoFiscal.exe");
    const QString encontrado = Processes::resolve(ProgramFolder::path() + programa);
    if (encontrado.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... O programa \"%1\" não está instalado na pasta "
                                         "do sistema (%2).")
                              .arg(programa, ProgramFolder::path()));
        return;
    }
    Processes::start(encontrado);
}

TfConfigurarImpDR700::TfConfigurarImpDR700(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fConfigurarImpDR700"));
    setWindowTitle(QStringLiteral("Configuração Impressora DARUMA DR700"));
    // Has to be set before FormCreate runs at the end of the constructor, as that reads from this
    // path.
    sArquivoIni = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");
    setMinimumWidth(560);

    auto *layout = new QVBoxLayout(this);
    auto *config = new QGroupBox(QStringLiteral("  Impressora Térmica  "), this);
    auto *form = new QFormLayout(config);
    cbPorta = new QComboBox(config);
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    // Being editable lets the user type a device path or a host:port address. It also lets
    // setCurrentText show a text that is not in the list, which a fixed list would ignore.
    cbPorta->setEditable(true);
    cbPorta->addItems({QStringLiteral("LPT1"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                       QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
                       QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
                       QStringLiteral("COM9"), QString()});
    // Holds only until FormCreate puts the stored PORTA in its place.
    cbPorta->setCurrentText(QStringLiteral("DEFAULT"));
    cbPorta->setMinimumWidth(180);
    cbPorta->setToolTip(QStringLiteral("Nome da porta (LPT1, COM1), caminho de um dispositivo ou "
                                       "arquivo, ou endereço:porta de uma impressora de rede."));
    form->addRow(QStringLiteral("Porta de Comunicação :"), cbPorta);
    seLinhas = new WholeNumberSpinBox(config);
    seLinhas->setObjectName(QStringLiteral("seLinhas"));
    seLinhas->setRange(0, 20);
    auto *linhas = new QHBoxLayout;
    linhas->addWidget(seLinhas);
    linhas->addWidget(new QLabel(QStringLiteral("( 0 à 20 )"), config));
    linhas->addStretch(1);
    form->addRow(QStringLiteral("Linhas para acionar a guilhotina :"), linhas);
    chkUsar = new QCheckBox(QStringLiteral("Usar / Definir como Produto DUAL"), config);
    chkUsar->setObjectName(QStringLiteral("chkUsar"));
    chkUsar->setChecked(true);
    form->addRow(chkUsar);
    layout->addWidget(config);

    auto *teste = new QGroupBox(QStringLiteral("  Teste da Impressora  "), this);
    auto *t = new QFormLayout(teste);
    edtArquivo = new PathEdit(PathEdit::Mode::File, teste, QStringLiteral("Texto (*.txt)"));
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    btnImprimirArquivo = new QPushButton(QStringLiteral("Imprimir Arquivo ao lado."), teste);
    btnImprimirArquivo->setObjectName(QStringLiteral("btnImprimirArquivo"));
    auto *a = new QHBoxLayout;
    a->addWidget(edtArquivo, 1);
    a->addWidget(btnImprimirArquivo);
    t->addRow(QStringLiteral("Arquivo :"), a);
    edtTexto = new QLineEdit(QStringLiteral("Teste de impressão - Brenta"), teste);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    btnImprimirTexto = new QPushButton(QStringLiteral("Imprimir Texto ao lado."), teste);
    btnImprimirTexto->setObjectName(QStringLiteral("btnImprimirTexto"));
    auto *x = new QHBoxLayout;
    x->addWidget(edtTexto, 1);
    x->addWidget(btnImprimirTexto);
    t->addRow(QStringLiteral("Texto :"), x);
    btnStatus = new QPushButton(QStringLiteral("Verificar o Status da Impressora."), teste);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    btnChamaDaruma = new QPushButton(QStringLiteral("Chama Sistema Daruma"), teste);
    btnChamaDaruma->setObjectName(QStringLiteral("btnChamaDaruma"));
    auto *b = new QHBoxLayout;
    b->addWidget(btnStatus);
    b->addWidget(btnChamaDaruma);
    b->addStretch(1);
    t->addRow(b);
    layout->addWidget(teste);

    criarBotoesOkCancelar(this, layout, bbOK, bbCancelar, [this] { bbOKClick(); });
    Handlers::connect(btnStatus, &QPushButton::clicked, this, [this] { btnStatusClick(); });
    Handlers::connect(btnImprimirArquivo, &QPushButton::clicked, this,
                      [this] { btnImprimirArquivoClick(); });
    Handlers::connect(btnImprimirTexto, &QPushButton::clicked, this,
                      [this] { btnImprimirTextoClick(); });
    Handlers::connect(btnChamaDaruma, &QPushButton::clicked, this, [this] { btnChamaDarumaClick(); });
    installEnterAsTab(this);
    // Comes last because FormCreate fills the port, line count and check box created above.
    Handlers::run([this] { FormCreate(); });
}

void TfConfigurarImpDR700::FormCreate()
{
    cbPorta->setCurrentText(IniFile::read(sArquivoIni, kSecaoDR700, QStringLiteral("PORTA")));
    // Text that is not a number, or an empty value, becomes 0, and the spin box clamps the rest to
    // its 0 to 20 range. A stored 35 is shown as 20, and OK would then write 20 back.
    seLinhas->setValue(
        IniFile::read(sArquivoIni, kSecaoDR700, QStringLiteral("LINHAS")).trimmed().toInt());
    // Only the exact text SIM ticks the box. An empty value, "sim" or "NÃO" clears it, even though
    // the constructor had ticked it.
    chkUsar->setChecked(IniFile::read(sArquivoIni, kSecaoDR700, QStringLiteral("USAR"))
                        == QStringLiteral("SIM"));
}

void TfConfigurarImpDR700::bbOKClick()
{
    // The right to write is demanded before the first key is touched. The "bbOK" key also appears
    // in registrarEscrita and in the declaration at the end, so the three should change together.
    ScreenRights::exigirEscrita(this, "bbOK");
    // The && chain stops at the first write that fails, and keys already written stay. If LINHAS
    // fails, PORTA is new while USAR keeps its old value. The SIM written here must match the text
    // FormCreate compares with.
    const bool ok = IniFile::write(sArquivoIni, kSecaoDR700, QStringLiteral("PORTA"),
                                   cbPorta->currentText())
                    && IniFile::write(sArquivoIni, kSecaoDR700, QStringLiteral("LINHAS"),
                                      QString::number(seLinhas->value()))
                    && IniFile::write(sArquivoIni, kSecaoDR700, QStringLiteral("USAR"),
                                      chkUsar->isChecked() ? QStringLiteral("SIM")
                                                           : QStringLiteral("NÃO"));
    // Throwing here skips both the record of the change and the success message, so these follow
    // only when all three writes succeeded.
    if (!ok)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(sArquivoIni));
    ScreenRights::registrarEscrita(this, "bbOK", QStringLiteral("CONFIG_IMPRESSORA"),
                                   QStringLiteral("Configuração da impressora térmica gravada em %1")
                                       .arg(sArquivoIni));
    Messages::information(QStringLiteral("Dados registrados com sucesso."));
}

void TfConfigurarImpDR700::btnStatusClick()
{
    if (TImpTermica::Impressao_Direto_StatusImpressora(cbPorta->currentText()))
        Messages::information(QStringLiteral("OK... Impressora Ligada."));
}

void TfConfigurarImpDR700::btnImprimirArquivoClick()
{
    // Read once, so that the status check and the printing use the same port.
    const QString porta = cbPorta->currentText();
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        Messages::warning(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    TImpTermica::Impressao_Direto_ImprimirArquivo(porta, edtArquivo->text(), false);
}

void TfConfigurarImpDR700::btnImprimirTextoClick()
{
    // Needs no status check first: the print call's own result tells whether to warn.
    if (!TImpTermica::Impressao_Direto_ImprimirLinha(cbPorta->currentText(), edtTexto->text(), false))
        Messages::warning(QStringLiteral("Atenção... Impressora Desligada."));
}

void TfConfigurarImpDR700::btnChamaDarumaClick()
{
    IniciarFerramentaDaruma();
}

// The variable exists for its initialiser, which registers the dialog during static
// initialisation.
static const bool registeredTfConfigurarImpDR700 = ScreenRegistry::add<TfConfigurarImpDR700>();
// The printer's settings are written to the workstation's settings file (its tests write
// nothing).
static const bool escritasTfConfigurarImpDR700 = ScreenRights::declararEscritas(
    "TfConfigurarImpDR700", {{QStringLiteral("bbOK"), ScreenRights::Operacao::Alterar}});
