/*
 * Builds the screen for this workstation's own settings (receipt, NF-e and SAT, two receipt
 * printers, folders, label printer) and moves them between its controls and ConfigCaminhos.ini in
 * the program folder. The constructor creates the controls and their defaults; the first showing
 * fills the lookup lists and then loads the file through ac_cancelarExecute, so Cancelar and the
 * initial load are the same code. ac_salvarExecute writes the controls back key by key, and both
 * methods must agree on section names, key names and value formats. The two printers share one
 * builder and one set of handlers, told apart by the Impressora struct passed in. Test buttons
 * work on what is on the screen, saved or not.
 */
#include "shell/settings/ConfiguracoesLocais.h"
#include "core/ScreenRights.h"

#include "shell/settings/ConfigurarImpDR700.h"
#include "core/DeviceHooks.h"
#include "core/ScreenRegistry.h"
#include "core/PartyLookups.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/devices/Mp2032.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/NumberSpinBox.h"
#include "products/registry/TaxData.h"
#include "core/ImpTermica.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSysInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The exact text stored for most yes/no keys. Loading compares with kSim alone, so a missing key,
// an empty value or other text reads as unticked.
const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");

// Gives the SIM/NÃO form that ac_cancelarExecute compares with kSim. The file holds three flag
// formats: this one, the S/N of sn() and the 1/0 of LIMPARMEMORIA; a key must be written in the
// format it is read in.
QString simNao(const QCheckBox *box)
{
    return box->isChecked() ? kSim : kNao;
}

// The one-letter form, used for the three flags of the VendasExternas section. Loading compares
// with "S", so writing one of these keys through simNao() would make it read back as unticked.
QString sn(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// Written next to the model number as MODELO_NOME. The position is the model number: 2 gives
// "MP-2500". The order must match the radio items in buildImpressora and the names in
// mostraImpressora.
const QStringList kNomesModelo = {QStringLiteral("Nenhuma"), QStringLiteral("MP-20"),
                                  QStringLiteral("MP-2500"), QStringLiteral("DR-700")};

// A general setting of the selected company, as text.
QString configuracaoGeralCarregada(const char *campo)
{
    // Three cases lead to an empty text: no client module, a dataset that is closed or has no row,
    // and a field that does not exist. Callers depend on how empty behaves: toInt() turns it into
    // 0, and a test for "different from N" succeeds.
    ClientDataSet *cfg = DMClient ? DMClient->cdsConfiguracoesGerais : nullptr;
    if (!cfg || !cfg->active() || cfg->isEmpty())
        return {};
    const Field *f = cfg->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

// Builds an editable port list, since a port may also be a device path, a file or a network
// address that is not among the items. The text is therefore what gets loaded and saved, not the
// index.
QComboBox *portaCombo(QWidget *parent, const char *name, const QStringList &itens)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(itens);
    // Adding items to an empty combo selects the first one, so the selection is removed here.
    // Otherwise LPT1 would appear chosen before anything was loaded.
    c->setCurrentIndex(-1);
    c->setMinimumWidth(180);
    c->setToolTip(QStringLiteral("Nome da porta (LPT1, COM1, USB), caminho de um dispositivo ou "
                                 "arquivo (/dev/ttyUSB0, /tmp/cupom.txt) ou endereço:porta de uma "
                                 "impressora de rede (192.168.0.50:9100)."));
    return c;
}

// The button belongs to the parent given, which deletes it. Names must be plain Latin-1, as they
// are converted with fromLatin1 here and in the other small builders.
QPushButton *botao(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A maxLength of 0, the default, leaves Qt's own limit in place instead of setting a limit of
// zero, which would block typing.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The inner line edit gets its own object name, so "edtDirRemessa" also yields
// "edtDirRemessa_edit" and the two widgets can be found separately. The limit of 255 characters is
// the one ac_salvarExecute applies again to the NF-e folder.
PathEdit *pasta(QWidget *parent, const char *name)
{
    auto *p = new PathEdit(PathEdit::Mode::Folder, parent);
    p->setObjectName(QString::fromLatin1(name));
    p->edit()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_edit"));
    p->setMaxLength(255);
    return p;
}

// The index kept in a list key: applied only when it names an entry.
void aplicaIndice(QComboBox *combo, const QString &valor)
{
    // toInt returns 0 for unreadable text as well, so the flag is what separates a stored "0" from
    // an empty key. With the five label models, "4" selects the last one, while "5", "-1" and an
    // empty value leave the current selection, which is how the constructor's defaults survive a
    // file without these keys.
    bool ok = false;
    const int i = valor.trimmed().toInt(&ok);
    if (ok && i >= 0 && i < combo->count())
        combo->setCurrentIndex(i);
}

} // namespace

// Builds all tabs first, then connects the tab signal, sets defaults and hides what does not
// apply. Nothing is read from the settings file or the database lists here; that waits for
// FormShow.
TfConfiguracoesLocais::TfConfiguracoesLocais(QWidget *owner) : TfBase(owner)
{
    setObjectName(QStringLiteral("fConfiguracoesLocais"));
    setWindowTitle(QStringLiteral("Configurações Locais"));

    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    pgcConfiguracoes = new QTabWidget(Corpo);
    pgcConfiguracoes->setObjectName(QStringLiteral("pgcConfiguracoes"));
    corpo->addWidget(pgcConfiguracoes);

    // Each tab scrolls when the window is smaller than its controls.
    auto aba = [this](QWidget *conteudo, const char *name, const QString &caption) {
        // The scroll area, not the content, becomes the tab page, and it is what gets returned.
        // The tab members therefore hold scroll areas, which is what setCurrentWidget and the
        // comparison with widget(index) below need. setWidget takes ownership of the content.
        auto *rolagem = new QScrollArea;
        rolagem->setObjectName(QString::fromLatin1(name));
        // Lets the content grow with the window; without it the controls would stay at their
        // initial size inside a larger tab.
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidget(conteudo);
        pgcConfiguracoes->addTab(rolagem, caption);
        return rolagem;
    };
    tabCupomVenda = aba(buildCupomVenda(), "tabCupomVenda", QStringLiteral("Cupom Venda"));
    tabNFe = aba(buildNFe(), "tabNFe", QStringLiteral("NF-e"));
    rgMarcaModeloImpressora = nullptr;
    tabImpressoras = aba(buildImpressora(Impressora1, QString()), "tabImpressoras",
                         QStringLiteral("Impressoras"));
    tab2Impressora = aba(buildImpressora(Impressora2, QStringLiteral("2")), "tab2Impressora",
                         QStringLiteral("2ª Impressora"));
    // Further names for the radio groups that buildImpressora created inside the two structs, so
    // they can be taken only after both tabs are built.
    rgMarcaModeloImpressora = Impressora1.rgModelo;
    rgMarcaModeloImpressora2 = Impressora2.rgModelo;
    tabCobranca = aba(buildCobranca(), "tabCobranca", QStringLiteral("Cobrança"));
    tabImobiliaria = aba(buildImobiliaria(), "tabImobiliaria", QStringLiteral("Imobiliária"));
    tabImpEtiqueta = aba(buildImpEtiqueta(), "tabImpEtiqueta",
                         QStringLiteral("Impressora de Etiquetas"));
    // Refreshes the NF-e tab each time it is entered, because its controls depend on a general
    // setting that may have changed since the last visit. The signal fires only on a change of
    // tab, so FormShow makes the first call itself.
    connect(pgcConfiguracoes, &QTabWidget::currentChanged, this, [this](int index) {
        if (pgcConfiguracoes->widget(index) == tabNFe)
            Handlers::run([this] { tabNFeShow(); });
    });

    // FormCreate
    pgcConfiguracoes->setCurrentWidget(tabCupomVenda);
    // The file name is appended directly, so the folder path has to end with a separator. Reading
    // and writing both go through this one member, which must be set before ac_cancelarExecute
    // runs.
    sArquivoIni = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");
    tbtnIncluir->setVisible(false);
    tbtnAlterar->setVisible(false);
    tbtnExcluir->setVisible(false);
    // The settings file is only loaded (Cancelar) and written (Salvar): the other operations'
    // keys do nothing here either.
    for (QAction *semUso : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar})
        Handlers::withdraw(semUso);
    // Sample text for the authentication test, dated when the form is created. It is neither
    // loaded from the settings file nor saved to it.
    const QString teste = QStringLiteral("Autencicacao ")
                          + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    Impressora1.edtTextoAutenticacao->setText(teste);
    Impressora2.edtTextoAutenticacao->setText(teste);
    // Starting choices for the label printer. For model and DPI they remain in force when the file
    // has no valid index, since aplicaIndice then changes nothing.
    cbDPI->setCurrentIndex(0);
    cbModeloEtq->setCurrentIndex(1);
    cbPortaEtq->setCurrentIndex(0);
    // The radio groups were set to "Nenhuma" before their signal was connected, so no handler has
    // run yet. These calls draw the first pictures and hide the test tabs.
    MostraImpressoraSelecionada();
    MostraImpressoraSelecionada2();
}

// --- building -------------------------------------------------------------------------------

QWidget *TfConfiguracoesLocais::buildCupomVenda()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);

    auto *fiscal = new QGroupBox(QStringLiteral("  Cupom de Venda  "), w);
    auto *grade = new QGridLayout(fiscal);
    dblID_ICMS = new LookupCombo(fiscal);
    dblID_ICMS->setObjectName(QStringLiteral("dblID_ICMS"));
    edtID_ICMS = edit(fiscal, "edtID_ICMS");
    edtID_ICMS->setReadOnly(true);
    edtID_ICMS->setMaximumWidth(80);
    grade->addWidget(new QLabel(QStringLiteral("ID ICMS - Praticado no Cupom de Venda "), fiscal), 0, 0);
    grade->addWidget(dblID_ICMS, 0, 1);
    grade->addWidget(edtID_ICMS, 0, 2);
    // The combo shows the ICMS percentage, so the ID it stands for is mirrored in the read-only
    // field beside it. That field matters beyond display: ac_salvarExecute takes ID_ICMS from it
    // and not from the combo.
    connect(dblID_ICMS, &LookupCombo::keyChanged, this,
            [this] { edtID_ICMS->setText(dblID_ICMS->keyText()); });

    dblID_CFOP = new LookupCombo(fiscal);
    dblID_CFOP->setObjectName(QStringLiteral("dblID_CFOP"));
    lblDescricaoCFOP = new QLabel(fiscal);
    lblDescricaoCFOP->setObjectName(QStringLiteral("lblDescricaoCFOP"));
    grade->addWidget(new QLabel(QStringLiteral("ID CFOP - Praticado no Cupom de Venda "), fiscal), 1, 0);
    grade->addWidget(dblID_CFOP, 1, 1);
    grade->addWidget(lblDescricaoCFOP, 1, 2, 1, 2);
    // The CFOP combo shows only the ID, so the long description is taken from the same list row
    // and shown beside it. ac_cancelarExecute sets this label again after loading the key.
    connect(dblID_CFOP, &LookupCombo::keyChanged, this, [this] {
        lblDescricaoCFOP->setText(dblID_CFOP->listValue(QStringLiteral("DESCRICAOLONGA")).toString());
    });
    grade->setColumnStretch(3, 1);

    chk2ViasNaoFiscal = new QCheckBox(
        QStringLiteral("Emitir duas vias do Cupom na Impressora não Fiscal"), fiscal);
    chk2ViasNaoFiscal->setObjectName(QStringLiteral("chk2ViasNaoFiscal"));
    chk3ViasNaoFiscal = new QCheckBox(
        QStringLiteral("Emitir Três vias do Cupom na 2ª Impressora não Fiscal"), fiscal);
    chk3ViasNaoFiscal->setObjectName(QStringLiteral("chk3ViasNaoFiscal"));
    grade->addWidget(chk2ViasNaoFiscal, 2, 0, 1, 4);
    grade->addWidget(chk3ViasNaoFiscal, 3, 0, 1, 4);
    layout->addWidget(fiscal);

    gbVendasExternas = new QGroupBox(QStringLiteral("  Modulo Vendas Externas  "), w);
    gbVendasExternas->setObjectName(QStringLiteral("gbVendasExternas"));
    auto *externas = new QFormLayout(gbVendasExternas);
    dblVendedor = new LookupCombo(gbVendasExternas);
    dblVendedor->setObjectName(QStringLiteral("dblVendedor"));
    dblVendedor->setMaximumWidth(420);
    externas->addRow(QStringLiteral("Vendedor Principal:"), dblVendedor);
    chkFixaFormaPagto = new QCheckBox(QStringLiteral("Usar Forma de Pagamento padrão:"), gbVendasExternas);
    chkFixaFormaPagto->setObjectName(QStringLiteral("chkFixaFormaPagto"));
    dblFormaPagto = new LookupCombo(gbVendasExternas);
    dblFormaPagto->setObjectName(QStringLiteral("dblFormaPagto"));
    dblFormaPagto->setMaximumWidth(420);
    externas->addRow(chkFixaFormaPagto, dblFormaPagto);
    chkPermiteDesconto = new QCheckBox(QStringLiteral("Permitir Desconto na venda"), gbVendasExternas);
    chkPermiteDesconto->setObjectName(QStringLiteral("chkPermiteDesconto"));
    chkPermiteAcrescimo = new QCheckBox(QStringLiteral("Permitir acréscimo na venda"), gbVendasExternas);
    chkPermiteAcrescimo->setObjectName(QStringLiteral("chkPermiteAcrescimo"));
    externas->addRow(chkPermiteDesconto);
    externas->addRow(chkPermiteAcrescimo);
    // Limited to eight characters but not to digits; the text is saved exactly as typed.
    edtNumOrcamento = edit(gbVendasExternas, "edtNumOrcamento", 8);
    edtNumOrcamento->setMaximumWidth(120);
    auto *orcamento = new QHBoxLayout;
    orcamento->addWidget(edtNumOrcamento);
    orcamento->addWidget(new QLabel(QStringLiteral("* 0 (zero) para não incrementar"), gbVendasExternas));
    orcamento->addStretch(1);
    externas->addRow(QStringLiteral("Próximo número de orçamento:"), orcamento);
    layout->addWidget(gbVendasExternas);
    layout->addStretch(1);
    return w;
}

// Builds the NF-e folder, SAT and integrator groups. Which of them is usable depends on the
// general settings, so visibility and enabling are left to tabNFeShow rather than decided here.
QWidget *TfConfiguracoesLocais::buildNFe()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *nfe = new QFormLayout;
    edtDiretorioNFe = pasta(w, "edtDiretorioNFe");
    edtDiretorioNFe->setDialogTitle(QStringLiteral("Salvar arquivos gerados da NF-e em"));
    nfe->addRow(QStringLiteral("Salvar arquivos gerados da NF-e em"), edtDiretorioNFe);
    layout->addLayout(nfe);

    gbSAT = new QGroupBox(QStringLiteral("  S@T CF-e  "), w);
    gbSAT->setObjectName(QStringLiteral("gbSAT"));
    auto *sat = new QFormLayout(gbSAT);
    chkUsarSAT = new QCheckBox(QStringLiteral("Usar S@T CF-e nessa máquina"), gbSAT);
    chkUsarSAT->setObjectName(QStringLiteral("chkUsarSAT"));
    sat->addRow(chkUsarSAT);
    dblID_SAT = new LookupCombo(gbSAT);
    dblID_SAT->setObjectName(QStringLiteral("dblID_SAT"));
    dblID_SAT->setMaximumWidth(420);
    sat->addRow(QStringLiteral("Selecione o equipamento SAT conectado nessa máquina"), dblID_SAT);
    // The filter accepts both Windows and Unix library names, as the same screen serves both
    // platforms.
    edtCaminhoDLL = new PathEdit(PathEdit::Mode::File, gbSAT, QStringLiteral("DLL File (*.dll *.so)"));
    edtCaminhoDLL->setObjectName(QStringLiteral("edtCaminhoDLL"));
    edtCaminhoDLL->button()->setObjectName(QStringLiteral("sbCaminhoDLL"));
    sat->addRow(QStringLiteral("DLL do SAT"), edtCaminhoDLL);
    btnTestarSAT = botao(gbSAT, "btnTestarSAT", QStringLiteral("Testar SAT"));
    btnTestarSAT->setIcon(AppLook::icon(QStringLiteral("system-run")));
    auto *teste = new QHBoxLayout;
    teste->addWidget(btnTestarSAT);
    teste->addStretch(1);
    sat->addRow(teste);
    Handlers::connect(btnTestarSAT, &QPushButton::clicked, this, [this] { btnTestarSATClick(); });
    layout->addWidget(gbSAT);

    gbConfigVinco = new QGroupBox(QStringLiteral("  Configurações Vinco  "), w);
    gbConfigVinco->setObjectName(QStringLiteral("gbConfigVinco"));
    auto *vinco = new QFormLayout(gbConfigVinco);
    edtIdKeyEmpresa = edit(gbConfigVinco, "edtIdKeyEmpresa");
    edtIdKeySatCancel = edit(gbConfigVinco, "edtIdKeySatCancel");
    vinco->addRow(QStringLiteral("ID Key S@T"), edtIdKeyEmpresa);
    vinco->addRow(QStringLiteral("ID Key S@T Cancelamento"), edtIdKeySatCancel);
    layout->addWidget(gbConfigVinco);
    layout->addStretch(1);
    return w;
}

// Builds the tab of either printer and fills the struct with its widgets. An empty suffix means
// the first printer; "2" makes the second one's object names, so nome("tsMP20") gives "tsMP20" or
// "tsMP202". The suffix also chooses the captions and the radio handler, so another value would be
// treated as the second printer.
QWidget *TfConfiguracoesLocais::buildImpressora(Impressora &imp, const QString &sufixo)
{
    const bool primeira = sufixo.isEmpty();
    auto nome = [&](const char *base) { return QString::fromLatin1(base) + sufixo; };
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *topo = new QGroupBox(primeira ? QStringLiteral("1ª Impressora - Principal")
                                        : QStringLiteral("2ª Impressora"),
                               w);
    auto *grade = new QGridLayout(topo);

    imp.rgModelo = new RadioGroup(primeira ? QStringLiteral("  Marca / Modelo de Impressora :   ")
                                           : QStringLiteral("  Marca / Modelo da 2ª Impressora :   "),
                                  topo);
    imp.rgModelo->setObjectName(primeira ? QStringLiteral("rgMarcaModeloImpressora")
                                         : QStringLiteral("rgMarcaModeloImpressora2"));
    // The item position is the model number kept in MODELO_ID, and the test tab for model m is at
    // index m - 1. Reordering or inserting items changes the meaning of files already saved and
    // must be matched in kNomesModelo, mostraImpressora and the 0 to 3 check in
    // ac_cancelarExecute.
    imp.rgModelo->setItems({QStringLiteral("Nenhuma Impressora"),
                            QStringLiteral("BEMATECH - MP 20 Matricial"),
                            QStringLiteral("BEMATECH - MP 2500 TH Térmica"),
                            QStringLiteral("DARUMA    - DR 700 Térmica")});
    // Set before the signal is connected further down. The handler would reach mostraImpressora,
    // which uses the test tabs, and those do not exist yet at this point.
    imp.rgModelo->setItemIndex(0);
    grade->addWidget(imp.rgModelo, 0, 0, 4, 1);
    imp.imgImpressora = new QLabel(topo);
    imp.imgImpressora->setObjectName(nome("imgImpressora"));
    imp.imgImpressora->setAlignment(Qt::AlignCenter);
    imp.imgImpressora->setMinimumSize(150, 110);
    imp.imgImpressora->setFrameShape(QFrame::StyledPanel);
    grade->addWidget(imp.imgImpressora, 0, 1, 4, 1);

    const QStringList portas = {QStringLiteral("LPT1"), QStringLiteral("USB"), QStringLiteral("COM1"),
                                QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
                                QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"),
                                QStringLiteral("COM8"), QStringLiteral("COM9")};
    auto *campos = new QFormLayout;
    // The first printer's name has no digit and the second's ends in 2, the same pattern nome()
    // gives. Literals are used here because portaCombo takes a plain character pointer.
    imp.cbPorta = portaCombo(topo, primeira ? "cbPorta" : "cbPorta2", portas);
    campos->addRow(primeira ? QStringLiteral("Selecionar a Porta de Comunicação : ")
                            : QStringLiteral("Selecionar a Porta de Comunicação 2ª Imp.: "),
                   imp.cbPorta);
    imp.cbPortaAutenticacao = portaCombo(topo, primeira ? "cbPortaAutenticacao" : "cbPortaAutenticacao2",
                                         portas);
    campos->addRow(primeira
                       ? QStringLiteral("Selecionar a Porta de Comunicação individual para Autenticação : ")
                       : QStringLiteral("Selecionar a Porta de Comunicação individual para Autenticação 2ª Imp.: "),
                   imp.cbPortaAutenticacao);
    imp.edtAutenticacao = edit(topo, primeira ? "edtAutenticacao" : "edtAutenticacao2", 8);
    imp.edtAutenticacao->setMaximumWidth(120);
    auto *aut = new QHBoxLayout;
    aut->addWidget(imp.edtAutenticacao);
    aut->addWidget(new QLabel(QStringLiteral("Dddmmaaa-Hhhmmss R$0,00 ID0"), topo));
    aut->addStretch(1);
    campos->addRow(QStringLiteral("Complemento Autenticação :"), aut);
    imp.chkUsarAutenticacao = new QCheckBox(
        QStringLiteral("Usar / Definir Impressora para Autenticar pagamentos. ( se não, então "
                       "imprime documento de Recibo )"),
        topo);
    imp.chkUsarAutenticacao->setObjectName(primeira ? QStringLiteral("chkUsarAutenticacao")
                                                    : QStringLiteral("chkUsarAutenticacao2"));
    campos->addRow(imp.chkUsarAutenticacao);
    grade->addLayout(campos, 0, 2, 4, 1);
    grade->setColumnStretch(2, 1);
    layout->addWidget(topo);

    imp.pgcImpressora = new QTabWidget(w);
    imp.pgcImpressora->setObjectName(nome("pgcImpressora"));

    // MP-20: authentication printer.
    imp.tsMP20 = new QWidget;
    imp.tsMP20->setObjectName(nome("tsMP20"));
    {
        auto *l = new QFormLayout(imp.tsMP20);
        // The temporary string behind qPrintable lives until the end of this statement, and edit()
        // copies the name into a QString before that, so the pointer must not be kept.
        imp.edtTextoAutenticacao = edit(imp.tsMP20, qPrintable(nome("edtTextoAutenticacao")));
        l->addRow(QStringLiteral("Texto de teste :"), imp.edtTextoAutenticacao);
        imp.btnAutenticarDocumento = botao(imp.tsMP20, qPrintable(nome("btnAutenticarDocumento")),
                                           QStringLiteral("Autenticar &Documento"));
        imp.btnStatusMP20 = botao(imp.tsMP20, qPrintable(nome("btnStatusMP20")),
                                  QStringLiteral("Status da impressora"));
        auto *b = new QHBoxLayout;
        b->addWidget(imp.btnAutenticarDocumento);
        b->addWidget(imp.btnStatusMP20);
        b->addStretch(1);
        l->addRow(b);
        // Read-only log of successful status checks; StatusMP20 appends to it, so earlier lines
        // stay.
        imp.memoStatusMP20 = new QPlainTextEdit(imp.tsMP20);
        imp.memoStatusMP20->setObjectName(nome("memoStatusMP20"));
        imp.memoStatusMP20->setReadOnly(true);
        imp.memoStatusMP20->setMaximumHeight(70);
        l->addRow(imp.memoStatusMP20);
    }
    // MP-2500: the vendor library's sequence.
    imp.tsMP2500 = new QWidget;
    imp.tsMP2500->setObjectName(nome("tsMP2500"));
    {
        auto *l = new QFormLayout(imp.tsMP2500);
        imp.edtTextoMP2500 = edit(imp.tsMP2500, qPrintable(nome("edtTextoMP2500")));
        imp.edtTextoMP2500->setText(QStringLiteral("Teste de impressão - Brenta"));
        imp.btnImprimirTextoMP2500 = botao(imp.tsMP2500, qPrintable(nome("btnImprimirTextoMP2500")),
                                           QStringLiteral("Imprimir Texto ao lado."));
        auto *t = new QHBoxLayout;
        t->addWidget(imp.edtTextoMP2500, 1);
        t->addWidget(imp.btnImprimirTextoMP2500);
        l->addRow(QStringLiteral("Texto :"), t);
        imp.btnStatusMP2500 = botao(imp.tsMP2500, qPrintable(nome("btnStatusMP2500")),
                                    QStringLiteral("Verificar o Status da Impressora."));
        auto *b = new QHBoxLayout;
        b->addWidget(imp.btnStatusMP2500);
        b->addStretch(1);
        l->addRow(b);
    }
    // DR-700: raw text to the port.
    imp.tsDR700 = new QWidget;
    imp.tsDR700->setObjectName(nome("tsDR700"));
    {
        auto *l = new QFormLayout(imp.tsDR700);
        // Only the first printer has a cutter line count. seLinhas is not created for the second
        // one, so loading and saving may touch it through Impressora1 alone.
        if (primeira) {
            imp.seLinhas = new WholeNumberSpinBox(imp.tsDR700);
            imp.seLinhas->setObjectName(QStringLiteral("seLinhas"));
            imp.seLinhas->setRange(0, 20);
            auto *linhas = new QHBoxLayout;
            linhas->addWidget(imp.seLinhas);
            linhas->addWidget(new QLabel(QStringLiteral("( 0 à 20 )"), imp.tsDR700));
            linhas->addStretch(1);
            l->addRow(QStringLiteral("Linhas para acionar a guilhotina :"), linhas);
        }
        imp.edtArquivoDR700 = new PathEdit(PathEdit::Mode::File, imp.tsDR700, QStringLiteral("Texto (*.txt)"));
        imp.edtArquivoDR700->setObjectName(nome("edtArquivoDR700"));
        imp.btnImprimirArquivoDR700 = botao(imp.tsDR700, qPrintable(nome("btnImprimirArquivoDR700")),
                                            QStringLiteral("Imprimir Arquivo ao lado."));
        auto *a = new QHBoxLayout;
        a->addWidget(imp.edtArquivoDR700, 1);
        a->addWidget(imp.btnImprimirArquivoDR700);
        l->addRow(QStringLiteral("Arquivo :"), a);
        imp.edtTextoDR700 = edit(imp.tsDR700, qPrintable(nome("edtTextoDR700")));
        imp.edtTextoDR700->setText(QStringLiteral("Teste de impressão - Brenta"));
        imp.btnImprimirTextoDR700 = botao(imp.tsDR700, qPrintable(nome("btnImprimirTextoDR700")),
                                          QStringLiteral("Imprimir Texto ao lado."));
        auto *t = new QHBoxLayout;
        t->addWidget(imp.edtTextoDR700, 1);
        t->addWidget(imp.btnImprimirTextoDR700);
        l->addRow(QStringLiteral("Texto :"), t);
        imp.btnStatusDR700 = botao(imp.tsDR700, qPrintable(nome("btnStatusDR700")),
                                   QStringLiteral("Verificar o Status da Impressora."));
        imp.btnChamaDaruma = botao(imp.tsDR700, qPrintable(nome("btnChamaDaruma")),
                                   QStringLiteral("Chama Sistema Daruma"));
        auto *b = new QHBoxLayout;
        b->addWidget(imp.btnStatusDR700);
        b->addWidget(imp.btnChamaDaruma);
        b->addStretch(1);
        l->addRow(b);
    }
    // The order is fixed: mostraImpressora addresses these pages by number, 0 for model 1, 1 for
    // model 2 and 2 for model 3. addTab also takes over the pages, which were created without a
    // parent.
    imp.pgcImpressora->addTab(imp.tsMP20, QStringLiteral("Bematech MP-20"));
    imp.pgcImpressora->addTab(imp.tsMP2500, QStringLiteral("Bematech MP-2500"));
    imp.pgcImpressora->addTab(imp.tsDR700, QStringLiteral("Daruma DR-700"));
    layout->addWidget(imp.pgcImpressora);
    layout->addStretch(1);

    // The button lambdas keep this pointer, so the struct passed in must live as long as the
    // buttons. The constructor passes Impressora1 and Impressora2, never a local copy.
    Impressora *p = &imp;
    // primeira is captured by value because this lambda runs long after buildImpressora has
    // returned; a reference to the local would dangle.
    connect(imp.rgModelo, &RadioGroup::itemIndexChanged, this, [this, primeira] {
        Handlers::run([&] {
            if (primeira)
                rgMarcaModeloImpressoraClick();
            else
                rgMarcaModeloImpressora2Click();
        });
    });
    Handlers::connect(imp.btnAutenticarDocumento, &QPushButton::clicked, this,
                      [this, p] { AutenticarDocumento(*p); });
    Handlers::connect(imp.btnStatusMP20, &QPushButton::clicked, this, [this, p] { StatusMP20(*p); });
    Handlers::connect(imp.btnImprimirTextoMP2500, &QPushButton::clicked, this,
                      [this, p] { ImprimirTextoMP2500(*p); });
    Handlers::connect(imp.btnStatusMP2500, &QPushButton::clicked, this, [this, p] { StatusMP2500(*p); });
    Handlers::connect(imp.btnStatusDR700, &QPushButton::clicked, this, [this, p] { StatusDR700(*p); });
    Handlers::connect(imp.btnImprimirArquivoDR700, &QPushButton::clicked, this,
                      [this, p] { ImprimirArquivoDR700(*p); });
    Handlers::connect(imp.btnImprimirTextoDR700, &QPushButton::clicked, this,
                      [this, p] { ImprimirTextoDR700(*p); });
    // Takes no printer, so the button does the same on both tabs.
    Handlers::connect(imp.btnChamaDaruma, &QPushButton::clicked, this, [this] { ChamaSistemaDaruma(); });
    return w;
}

// Builds the two folders for bank files. They are only stored and loaded here; nothing checks that
// a folder exists.
QWidget *TfConfiguracoesLocais::buildCobranca()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *form = new QFormLayout;
    edtDirRemessa = pasta(w, "edtDirRemessa");
    edtDirRetorno = pasta(w, "edtDirRetorno");
    form->addRow(QStringLiteral("Salvar arquivos de remessa em:"), edtDirRemessa);
    form->addRow(QStringLiteral("Diretório do arquivo de retorno:"), edtDirRetorno);
    layout->addLayout(form);
    layout->addStretch(1);
    return w;
}

// Builds the three document folders kept in the IMOBILIARIA section. Like the bank folders, they
// are saved exactly as entered.
QWidget *TfConfiguracoesLocais::buildImobiliaria()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *form = new QFormLayout;
    edtModelosBase = pasta(w, "edtModelosBase");
    edtCaminhoDocs = pasta(w, "edtCaminhoDocs");
    edtCaminhoImovel = pasta(w, "edtCaminhoImovel");
    form->addRow(QStringLiteral("MODELOS BASE salvo em:"), edtModelosBase);
    form->addRow(new QLabel(QStringLiteral("Observação: É aconselhável manter os modelos salvos em "
                                           "pasta compartilhada na rede."),
                            w));
    form->addRow(QStringLiteral("Diretorio para salvar os Novos Documentos do Alguel"), edtCaminhoDocs);
    form->addRow(QStringLiteral("Diretorio para salvar os Novos Documentos do Imóvel"), edtCaminhoImovel);
    layout->addLayout(form);
    layout->addStretch(1);
    return w;
}

// Builds the label printer settings and test buttons. Model, DPI and BackFeed are saved as list
// positions, so the order of those items is part of the file format; the port is saved as text and
// its list can be reordered freely.
QWidget *TfConfiguracoesLocais::buildImpEtiqueta()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *grupo = new QGroupBox(QStringLiteral("Configurações da Impressora"), w);
    auto *form = new QFormLayout(grupo);
    auto combo = [&](const char *name, const QStringList &itens) {
        auto *c = new QComboBox(grupo);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(itens);
        c->setMinimumWidth(180);
        return c;
    };
    cbModeloEtq = combo("cbModeloEtq", {QStringLiteral("etqNenhum"), QStringLiteral("etqPpla"),
                                        QStringLiteral("etqPplb"), QStringLiteral("etqZPLII"),
                                        QStringLiteral("etqEpl2")});
    cbDPI = combo("cbDPI", {QStringLiteral("dpi203"), QStringLiteral("dpi300"), QStringLiteral("dpi600")});
    const QString host = QSysInfo::machineHostName();
    cbPortaEtq = combo("cbPortaEtq",
                       {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("COM1"),
                        QStringLiteral("COM2"), QStringLiteral("COM3"),
                        QStringLiteral("\\\\%1\\ZEBRA").arg(host), QStringLiteral("\\\\%1\\ARGOX").arg(host),
                        QStringLiteral("Digite a porta"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                        QStringLiteral("LPT3"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"),
                        QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1"),
                        QStringLiteral("c:\\temp\\etq.txt"), QStringLiteral("/tmp/etq.txt")});
    // Allows a port outside the list. It also changes what setCurrentText does on loading: an
    // editable combo takes over the text as given, while a fixed one would ignore text it does not
    // contain.
    cbPortaEtq->setEditable(true);
    cbBackFeed = combo("cbBackFeed", {QStringLiteral("bfNone"), QStringLiteral("bfOn"), QStringLiteral("bfOff")});
    chkLimparMemoria = new QCheckBox(QStringLiteral("Limpar Memória"), grupo);
    chkLimparMemoria->setObjectName(QStringLiteral("chkLimparMemoria"));
    // Ticked from the start, and it stays so when the file has no LIMPARMEMORIA value, because
    // loading then skips the box.
    chkLimparMemoria->setChecked(true);
    edtTemperatura = edit(grupo, "edtTemperatura");
    // The starting values 10, -1, 0 and 1 of these four fields are repeated as fallbacks in
    // ac_cancelarExecute; the two places must be changed together.
    edtTemperatura->setText(QStringLiteral("10"));
    edtVelocidade = edit(grupo, "edtVelocidade");
    edtVelocidade->setText(QStringLiteral("-1"));
    edtVelocidade->setToolTip(QStringLiteral("Utilize '-1' para usar velocidade padrão da impressora"));
    edtAvanco = edit(grupo, "edtAvanco");
    edtAvanco->setText(QStringLiteral("0"));
    edtCopias = edit(grupo, "edtCopias");
    edtCopias->setText(QStringLiteral("1"));
    for (QLineEdit *e : {edtTemperatura, edtVelocidade, edtAvanco, edtCopias})
        e->setMaximumWidth(100);
    form->addRow(QStringLiteral("Modelo:"), cbModeloEtq);
    form->addRow(QStringLiteral("DPI Impressora:"), cbDPI);
    form->addRow(QStringLiteral("Porta:"), cbPortaEtq);
    form->addRow(chkLimparMemoria);
    form->addRow(QStringLiteral("Temperatura:"), edtTemperatura);
    form->addRow(QStringLiteral("Velocidade:"), edtVelocidade);
    form->addRow(QStringLiteral("BackFeed:"), cbBackFeed);
    form->addRow(QStringLiteral("Avanço Etq:"), edtAvanco);
    form->addRow(QStringLiteral("Nº Copias"), edtCopias);
    layout->addWidget(grupo);

    auto *testes = new QGroupBox(QStringLiteral("  Testes  "), w);
    auto *t = new QHBoxLayout(testes);
    btnEtqSimples = botao(testes, "btnEtqSimples", QStringLiteral("Etiqueta Simples"));
    btnEtq3Colunas = botao(testes, "btnEtq3Colunas", QStringLiteral("Etiqueta 3 Colunas"));
    btnEtqBloco = botao(testes, "btnEtqBloco", QStringLiteral("Bloco de Etiquetas"));
    for (QPushButton *b : {btnEtqSimples, btnEtq3Colunas, btnEtqBloco})
        t->addWidget(b);
    t->addStretch(1);
    layout->addWidget(testes);
    layout->addStretch(1);
    Handlers::connect(btnEtqSimples, &QPushButton::clicked, this, [this] { btnEtqSimplesClick(); });
    Handlers::connect(btnEtq3Colunas, &QPushButton::clicked, this, [this] { btnEtq3ColunasClick(); });
    Handlers::connect(btnEtqBloco, &QPushButton::clicked, this, [this] { btnEtqBlocoClick(); });
    return w;
}

// --- show, load and save ---------------------------------------------------------------------

void TfConfiguracoesLocais::showEvent(QShowEvent *event)
{
    // The base class handles the event first, before the once-only part below can return.
    TfBase::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Together with m_shown this keeps the load to the first real showing, so edits not
    // yet saved are not overwritten when the form is shown again.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // m_shown is already set at this point, so a failure in FormShow does not lead to a second
    // attempt at the next showing.
    Handlers::run([this] { FormShow(); });
}

void TfConfiguracoesLocais::FormShow()
{
    // Closing before opening makes the dataset fetch its rows again, so rates and CFOPs changed
    // elsewhere since the last use appear in the lists.
    ClientDataSet *icms = taxData().cdsICMS;
    icms->close();
    icms->open();
    ClientDataSet *cfop = taxData().cdsCFOP;
    cfop->close();
    cfop->open();
    // Lists the ICMS rows by percentage while keeping the ID as key. All lists have to be attached
    // before ac_cancelarExecute at the end, which selects entries by key.
    dblID_ICMS->setList(icms, QStringLiteral("ID"), QStringLiteral("PORCICMS"));
    dblID_CFOP->setList(cfop, QStringLiteral("ID"), QStringLiteral("ID"));

    taxData().SelecionaEquipamentosSat(QString());
    dblID_SAT->setList(taxData().cdsSAT, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    // The company number is formatted from a number, so it can be joined to the SQL text as it is.
    // The fragments here and below begin with "and", so they must follow an existing condition in
    // the query.
    const QString empresa = QString::number(DMClient->idEmpresa_DM);
    partyLookups().LocalizaVendedor(QStringLiteral(" and V.ID_EMPRESA=") + empresa
                                    + QStringLiteral(" Order By V.Nome "));
    dblVendedor->setList(partyLookups().cdsConsVendedor, QStringLiteral("ID"), QStringLiteral("NOME"));
    QString formas = QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' ");
    // Payment methods are limited to the current company unless the setting is exactly "N". A
    // missing row or empty field gives an empty text, which differs from "N", so the limit applies
    // then too.
    if (configuracaoGeralCarregada("VER_FORMPAGTO_EMPRESA") != QLatin1String("N"))
        formas += QStringLiteral(" AND ID_EMPRESA = ") + empresa;
    DMClient->SelectFormaPagamento(formas);
    dblFormaPagto->setList(DMClient->cdsFormaPagamento, QStringLiteral("ID"),
                           QStringLiteral("DESCRICAO"));

    for (int i = 0; i < pgcConfiguracoes->count(); ++i)
        pgcConfiguracoes->setTabVisible(i, true);
    // The label tests come with the label printer module.
    btnEtqSimples->setEnabled(bool(DeviceHooks::TesteEtqSimples));
    btnEtq3Colunas->setEnabled(bool(DeviceHooks::TesteEtqCarreiras3Colunas));
    // A button is enabled only when its hook has been set. The click handlers test the hook again
    // before calling it.
    btnEtqBloco->setEnabled(bool(DeviceHooks::TesteEtqBloco));
    // Called directly because the form opens on the receipt tab and no tab change has announced
    // the NF-e one. The load comes last, when the lists it selects from are ready.
    tabNFeShow();
    ac_cancelarExecute();
}

// Goes to the settings file for each key and keeps no copy, so Cancelar picks up changes made to
// the file by other means.
QString TfConfiguracoesLocais::ler(const QString &secao, const QString &chave) const
{
    return IniFile::read(sArquivoIni, secao, chave);
}

// Writes one key and throws when that fails. Inside ac_salvarExecute this ends the save at the
// first failure: keys before it are already in the file, later ones keep their old values, and the
// success message is not shown.
void TfConfiguracoesLocais::gravar(const QString &secao, const QString &chave,
                                   const QString &valor) const
{
    if (!IniFile::write(sArquivoIni, secao, chave, valor))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(sArquivoIni));
}

// Loads the file into the controls and so discards unsaved edits. FormShow uses it for the first
// load as well. How an absent key is treated differs by control: most text fields become empty,
// flags become unticked, and the list positions and label numbers keep or receive defaults.
void TfConfiguracoesLocais::ac_cancelarExecute()
{
    const QString cupom = QStringLiteral("CupomVenda");
    const QString idIcms = ler(cupom, QStringLiteral("ID_ICMS"));
    edtID_ICMS->setText(idIcms);
    // An empty text is turned into a null QVariant, meaning no selection, instead of being looked
    // up as a key. The CFOP and SAT combos are handled the same way.
    dblID_ICMS->setKey(idIcms.isEmpty() ? QVariant() : QVariant(idIcms));
    const QString idCfop = ler(cupom, QStringLiteral("ID_CFOP"));
    dblID_CFOP->setKey(idCfop.isEmpty() ? QVariant() : QVariant(idCfop));
    // Set explicitly so that the description matches the loaded key whether or not setKey has
    // signalled a change.
    lblDescricaoCFOP->setText(dblID_CFOP->listValue(QStringLiteral("DESCRICAOLONGA")).toString());
    chk2ViasNaoFiscal->setChecked(ler(cupom, QStringLiteral("2ViasNaoFiscal")) == kSim);
    chk3ViasNaoFiscal->setChecked(ler(cupom, QStringLiteral("3ViasNaoFiscal")) == kSim);

    edtDiretorioNFe->setText(ler(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe")));

    // A model that is not a number counts as no printer (a file written by hand); the rest
    // of the file still loads, so saving writes nothing the user did not see.
    auto modelo = [](const QString &valor, const QString &chave) {
        // Examples: "2" is accepted and returned; "7", "-1" and "abc" give a warning and 0; an
        // empty value gives 0 without a warning. The empty case is tested before the flag because
        // toInt fails on empty text too, and a workstation without a saved model would otherwise
        // be warned about it.
        bool ok = false;
        const int m = valor.trimmed().toInt(&ok);
        if (valor.trimmed().isEmpty())
            return 0;
        if (!ok || m < 0 || m > 3) {
            Messages::warning(QStringLiteral("Atenção... O modelo de impressora gravado em %1 (\"%2\") "
                                             "é inválido e foi considerado \"Nenhuma Impressora\".")
                                  .arg(chave, valor));
            return 0;
        }
        return m;
    };
    // The second printer lives in its own section, and its keys also carry a 2 at the end:
    // MODELO_ID here, MODELO_ID2 there.
    const QString imp1 = QStringLiteral("ConfiguracaoImpressoras");
    // A change of model runs the radio handler at once and redraws that printer; the two calls at
    // the end cover the case where the model stays the same.
    Impressora1.rgModelo->setItemIndex(modelo(ler(imp1, QStringLiteral("MODELO_ID")),
                                              QStringLiteral("MODELO_ID")));
    Impressora1.cbPorta->setCurrentText(ler(imp1, QStringLiteral("PORTA")));
    Impressora1.cbPortaAutenticacao->setCurrentText(ler(imp1, QStringLiteral("PORTA_AUTENTICACAO")));
    Impressora1.edtAutenticacao->setText(ler(imp1, QStringLiteral("AUTENTICACAO")));
    Impressora1.chkUsarAutenticacao->setChecked(ler(imp1, QStringLiteral("USAR_AUTENTICACAO")) == kSim);
    // Empty or unreadable text gives 0 from toInt. There is no counterpart for the second printer,
    // which has no such control.
    Impressora1.seLinhas->setValue(ler(imp1, QStringLiteral("LINHAS")).trimmed().toInt());

    const QString imp2 = QStringLiteral("ConfiguracaoImpressoras2");
    Impressora2.rgModelo->setItemIndex(modelo(ler(imp2, QStringLiteral("MODELO_ID2")),
                                              QStringLiteral("MODELO_ID2")));
    Impressora2.cbPorta->setCurrentText(ler(imp2, QStringLiteral("PORTA2")));
    Impressora2.cbPortaAutenticacao->setCurrentText(ler(imp2, QStringLiteral("PORTA_AUTENTICACAO2")));
    Impressora2.edtAutenticacao->setText(ler(imp2, QStringLiteral("AUTENTICACAO2")));
    Impressora2.chkUsarAutenticacao->setChecked(ler(imp2, QStringLiteral("USAR_AUTENTICACAO2")) == kSim);

    const QString cobranca = QStringLiteral("Cobranca");
    edtDirRemessa->setText(ler(cobranca, QStringLiteral("DIR_REMESSA")));
    edtDirRetorno->setText(ler(cobranca, QStringLiteral("DIR_RETORNO")));

    const QString externas = QStringLiteral("VendasExternas");
    // An empty seller key leaves the current selection untouched, as does an empty payment method
    // below. This pairs with saving, which writes these two keys only when something is selected.
    if (const QString v = ler(externas, QStringLiteral("VENDEDOR")); !v.isEmpty())
        dblVendedor->setKey(v);
    if (const QString v = ler(externas, QStringLiteral("FORMA_PAGTO")); !v.isEmpty())
        dblFormaPagto->setKey(v);
    chkFixaFormaPagto->setChecked(ler(externas, QStringLiteral("FIXA_FORMA_PAGTO")) == QLatin1String("S"));
    chkPermiteDesconto->setChecked(ler(externas, QStringLiteral("PERMITE_DESCONTO")) == QLatin1String("S"));
    chkPermiteAcrescimo->setChecked(ler(externas, QStringLiteral("PERMITE_ACRESCIMO")) == QLatin1String("S"));
    edtNumOrcamento->setText(ler(externas, QStringLiteral("NUM_ORCAMENTO")));

    const QString sat = QStringLiteral("SAT");
    chkUsarSAT->setChecked(ler(sat, QStringLiteral("USAR_NA_MAQUINA")) == kSim);
    const QString idSat = ler(sat, QStringLiteral("ID_SAT"));
    dblID_SAT->setKey(idSat.isEmpty() ? QVariant() : QVariant(idSat));
    edtCaminhoDLL->setText(ler(sat, QStringLiteral("CAMINHO_DLL")));
    edtIdKeyEmpresa->setText(ler(sat, QStringLiteral("ID_KEY_EMPRESA")));
    edtIdKeySatCancel->setText(ler(sat, QStringLiteral("ID_KEY_SAT_CANCEL")));

    const QString imob = QStringLiteral("IMOBILIARIA");
    edtModelosBase->setText(ler(imob, QStringLiteral("MODELOS_BASE")));
    edtCaminhoDocs->setText(ler(imob, QStringLiteral("CAMINHO_DOCS")));
    edtCaminhoImovel->setText(ler(imob, QStringLiteral("CAMINHO_IMOVEL")));

    const QString etq = QStringLiteral("ConfiguracaoImpEtiqueta");
    aplicaIndice(cbModeloEtq, ler(etq, QStringLiteral("MODELO")));
    aplicaIndice(cbDPI, ler(etq, QStringLiteral("DPI")));
    cbPortaEtq->setCurrentText(ler(etq, QStringLiteral("PORTA")));
    // Here an empty value means never saved and leaves the box as it is; after that, only "0"
    // unticks it and other text counts as ticked.
    if (const QString v = ler(etq, QStringLiteral("LIMPARMEMORIA")).trimmed(); !v.isEmpty())
        chkLimparMemoria->setChecked(v != QLatin1String("0"));
    // A workstation that never saved the label settings keeps the printer's defaults.
    auto texto = [&](QLineEdit *e, const char *chave, const char *padrao) {
        const QString v = ler(etq, QString::fromLatin1(chave));
        e->setText(v.isEmpty() ? QString::fromLatin1(padrao) : v);
    };
    texto(edtTemperatura, "TEMPERATURA", "10");
    texto(edtVelocidade, "VELOCIDADE", "-1");
    // An unsaved BackFeed keeps the first entry, bfNone, which the combo selected when its items
    // were added.
    aplicaIndice(cbBackFeed, ler(etq, QStringLiteral("BACKFEED")));
    texto(edtAvanco, "AVANCO", "0");
    texto(edtCopias, "COPIAS", "1");

    // Needed even though the radio groups signal changes: setting a group to the model it already
    // has is no change, and the picture and tabs must still match the loaded state.
    MostraImpressoraSelecionada();
    MostraImpressoraSelecionada2();
}

// Writes the screen back to the file, one key at a time, with no checks on the text entered. Each
// key must keep the section, name and format that ac_cancelarExecute reads.
void TfConfiguracoesLocais::ac_salvarExecute()
{
    const QString cupom = QStringLiteral("CupomVenda");
    gravar(cupom, QStringLiteral("ID_ICMS"), edtID_ICMS->text());
    gravar(cupom, QStringLiteral("ID_CFOP"), dblID_CFOP->keyText());
    gravar(cupom, QStringLiteral("2ViasNaoFiscal"), simNao(chk2ViasNaoFiscal));
    gravar(cupom, QStringLiteral("3ViasNaoFiscal"), simNao(chk3ViasNaoFiscal));

    gravar(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), edtDiretorioNFe->text().left(255));

    // A radio group with no item selected reports -1; it is stored as 0, no printer, so MODELO_ID
    // stays within what loading accepts.
    auto modelo = [](const Impressora &imp) { return qMax(0, imp.rgModelo->itemIndex()); };
    // Authentication is used only with a printer chosen.
    auto usarAutenticacao = [&](const Impressora &imp) {
        // With model 0 the file gets NÃO even if the box is ticked. The tick stays on the screen
        // until the next load, when it is cleared.
        return modelo(imp) == 0 ? kNao : simNao(imp.chkUsarAutenticacao);
    };
    const QString imp1 = QStringLiteral("ConfiguracaoImpressoras");
    gravar(imp1, QStringLiteral("MODELO_ID"), QString::number(modelo(Impressora1)));
    // The name is stored for readers of the file; loading here uses the number only. value()
    // returns an empty text for a position outside the list instead of failing.
    gravar(imp1, QStringLiteral("MODELO_NOME"), kNomesModelo.value(modelo(Impressora1)));
    gravar(imp1, QStringLiteral("PORTA"), Impressora1.cbPorta->currentText());
    gravar(imp1, QStringLiteral("PORTA_AUTENTICACAO"), Impressora1.cbPortaAutenticacao->currentText());
    gravar(imp1, QStringLiteral("AUTENTICACAO"), Impressora1.edtAutenticacao->text().trimmed());
    gravar(imp1, QStringLiteral("USAR_AUTENTICACAO"), usarAutenticacao(Impressora1));
    gravar(imp1, QStringLiteral("LINHAS"), QString::number(Impressora1.seLinhas->value()));

    const QString imp2 = QStringLiteral("ConfiguracaoImpressoras2");
    gravar(imp2, QStringLiteral("MODELO_ID2"), QString::number(modelo(Impressora2)));
    gravar(imp2, QStringLiteral("MODELO_NOME2"), kNomesModelo.value(modelo(Impressora2)));
    gravar(imp2, QStringLiteral("PORTA2"), Impressora2.cbPorta->currentText());
    gravar(imp2, QStringLiteral("PORTA_AUTENTICACAO2"), Impressora2.cbPortaAutenticacao->currentText());
    gravar(imp2, QStringLiteral("AUTENTICACAO2"), Impressora2.edtAutenticacao->text().trimmed());
    gravar(imp2, QStringLiteral("USAR_AUTENTICACAO2"), usarAutenticacao(Impressora2));

    const QString cobranca = QStringLiteral("Cobranca");
    gravar(cobranca, QStringLiteral("DIR_REMESSA"), edtDirRemessa->text());
    gravar(cobranca, QStringLiteral("DIR_RETORNO"), edtDirRetorno->text());

    const QString externas = QStringLiteral("VendasExternas");
    // Without a selection the key is not written, so the seller already in the file stays there.
    // The payment method follows the same rule.
    if (dblVendedor->currentIndex() >= 0)
        gravar(externas, QStringLiteral("VENDEDOR"), dblVendedor->keyText());
    if (dblFormaPagto->currentIndex() >= 0)
        gravar(externas, QStringLiteral("FORMA_PAGTO"), dblFormaPagto->keyText());
    gravar(externas, QStringLiteral("FIXA_FORMA_PAGTO"), sn(chkFixaFormaPagto));
    gravar(externas, QStringLiteral("PERMITE_DESCONTO"), sn(chkPermiteDesconto));
    gravar(externas, QStringLiteral("PERMITE_ACRESCIMO"), sn(chkPermiteAcrescimo));
    gravar(externas, QStringLiteral("NUM_ORCAMENTO"), edtNumOrcamento->text());

    const QString sat = QStringLiteral("SAT");
    // The SAT details are written only while SAT is in use on this machine. Otherwise only the
    // flag changes, so the equipment, library path and keys stored earlier remain in the file and
    // return on the next load; edits made to them with the box unticked are not saved.
    if (chkUsarSAT->isChecked()) {
        gravar(sat, QStringLiteral("USAR_NA_MAQUINA"), kSim);
        gravar(sat, QStringLiteral("ID_SAT"), dblID_SAT->keyText());
        gravar(sat, QStringLiteral("CAMINHO_DLL"), edtCaminhoDLL->text());
        gravar(sat, QStringLiteral("ID_KEY_EMPRESA"), edtIdKeyEmpresa->text());
        gravar(sat, QStringLiteral("ID_KEY_SAT_CANCEL"), edtIdKeySatCancel->text());
    } else {
        gravar(sat, QStringLiteral("USAR_NA_MAQUINA"), kNao);
    }

    const QString imob = QStringLiteral("IMOBILIARIA");
    gravar(imob, QStringLiteral("MODELOS_BASE"), edtModelosBase->text());
    gravar(imob, QStringLiteral("CAMINHO_DOCS"), edtCaminhoDocs->text());
    gravar(imob, QStringLiteral("CAMINHO_IMOVEL"), edtCaminhoImovel->text());

    const QString etq = QStringLiteral("ConfiguracaoImpEtiqueta");
    // Stored as a position, read back by aplicaIndice. An index of -1 would be refused there and
    // leave the current choice.
    gravar(etq, QStringLiteral("MODELO"), QString::number(cbModeloEtq->currentIndex()));
    gravar(etq, QStringLiteral("DPI"), QString::number(cbDPI->currentIndex()));
    gravar(etq, QStringLiteral("PORTA"), cbPortaEtq->currentText());
    // This flag uses 1 and 0, matching the comparison with "0" on loading.
    gravar(etq, QStringLiteral("LIMPARMEMORIA"),
           chkLimparMemoria->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    gravar(etq, QStringLiteral("TEMPERATURA"), edtTemperatura->text());
    gravar(etq, QStringLiteral("VELOCIDADE"), edtVelocidade->text());
    gravar(etq, QStringLiteral("BACKFEED"), QString::number(cbBackFeed->currentIndex()));
    // No control stands behind this key: it is written with a fixed value and not read back on
    // this screen.
    gravar(etq, QStringLiteral("UNIDADE"), QStringLiteral("0"));
    gravar(etq, QStringLiteral("AVANCO"), edtAvanco->text());
    gravar(etq, QStringLiteral("COPIAS"), edtCopias->text());

    MostraImpressoraSelecionada();
    MostraImpressoraSelecionada2();
    // Reached only when every gravar above succeeded, as a failed one throws.
    Messages::information(QStringLiteral("Parâmetros gravados com sucesso."));
}

// --- printers -------------------------------------------------------------------------------

void TfConfiguracoesLocais::rgMarcaModeloImpressoraClick()
{
    MostraImpressoraSelecionada();
}

void TfConfiguracoesLocais::rgMarcaModeloImpressora2Click()
{
    MostraImpressoraSelecionada2();
}

void TfConfiguracoesLocais::MostraImpressoraSelecionada()
{
    mostraImpressora(Impressora1);
}

void TfConfiguracoesLocais::MostraImpressoraSelecionada2()
{
    mostraImpressora(Impressora2);
}

// Shows the picture, name and test tab of the selected model, or no test tabs when there is none.
// The struct is const but holds pointers, so its widgets can still be changed.
void TfConfiguracoesLocais::mostraImpressora(const Impressora &imp)
{
    // Turns a selection of -1 into 0 and keeps the number within the four names below, so the
    // array access stays in bounds.
    const int m = qBound(0, imp.rgModelo->itemIndex(), 3);
    static const char *const nomes[] = {"Nenhuma Impressora", "Bematech MP-20",
                                        "Bematech MP-2500", "Daruma DR-700"};
    const QString nome = QString::fromUtf8(nomes[m]);
    // The theme's printer picture with the model's name under it.
    QPixmap figura(150, 100);
    // A new pixmap has undefined contents, so it is cleared before painting; transparent lets the
    // label's background show through.
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    const QPixmap icone = AppLook::icon(m == 0 ? QStringLiteral("process-stop")
                                               : QStringLiteral("printer"))
                              .pixmap(48, 48);
    // Centres the 48-pixel icon in the width of 150: (150 - 48) / 2 = 51. It covers heights 8 to
    // 56, and the name starts at 62, so the two do not overlap. A theme without the icon leaves
    // just the name.
    if (!icone.isNull())
        p.drawPixmap((150 - 48) / 2, 8, icone);
    QFont f = imp.imgImpressora->font();
    f.setBold(true);
    p.setFont(f);
    // Taken from the label's palette so that the name stays readable in light and dark themes.
    p.setPen(imp.imgImpressora->palette().color(QPalette::WindowText));
    p.drawText(QRect(0, 62, 150, 30), Qt::AlignCenter, nome);
    // Painting must be finished before the pixmap is handed to the label.
    p.end();
    imp.imgImpressora->setPixmap(figura);
    imp.imgImpressora->setToolTip(nome);
    // Shows only the page belonging to the model: for m = 2 pages 0 and 2 are hidden and page 1 is
    // selected below as m - 1. For m = 0 all three are hidden together with the tab widget itself,
    // and no page is selected, since the index would be -1.
    imp.pgcImpressora->setTabVisible(0, m == 1);
    imp.pgcImpressora->setTabVisible(1, m == 2);
    imp.pgcImpressora->setTabVisible(2, m == 3);
    imp.pgcImpressora->setVisible(m != 0);
    if (m != 0)
        imp.pgcImpressora->setCurrentIndex(m - 1);
}

// Prints the sample text on the port currently in the combo, after asking the printer for its
// status. Nothing is sent when the status check fails.
void TfConfiguracoesLocais::AutenticarDocumento(const Impressora &imp)
{
    const QString porta = imp.cbPorta->currentText();
    if (TImpTermica::Impressao_Direto_StatusImpressora(porta))
        TImpTermica::Impressao_Direto_ImprimirLinha(porta, imp.edtTextoAutenticacao->text(), false);
    else
        Messages::warning(QStringLiteral("Atenção... Impressora Desligada."));
}

// Tells of a successful check twice: as a line in the memo, which remains, and as a message.
void TfConfiguracoesLocais::StatusMP20(const Impressora &imp)
{
    if (!TImpTermica::Impressao_Direto_StatusImpressora(imp.cbPorta->currentText()))
        return;
    imp.memoStatusMP20->appendPlainText(QStringLiteral("OK... Impressora ligada."));
    Messages::information(QStringLiteral("OK... Impressora Ligada."));
}

// Runs the whole library sequence for one test: model, open port, optional print and cut, close
// port. The order matters, as text can only be sent while the port is open. There is no early
// return: a failing step shows its code and the sequence goes on, so the closing call is reached
// after an error too. A result of 1 means success for each call.
void TfConfiguracoesLocais::sequenciaMP2500(const Impressora &imp, bool imprimir)
{
    int r = Mp2032::ConfiguraModeloImpressora(8);
    if (r != 1)
        Messages::error(QStringLiteral("Modelo Impressora - Erro de comunicação! Retorno=%1").arg(r));
    r = Mp2032::IniciaPorta(imp.cbPorta->currentText().toLatin1());
    if (r == 1) {
        // Success is announced only for the status test, where opening the port is the whole
        // point; when printing, the paper shows the result.
        if (!imprimir)
            Messages::information(QStringLiteral("Porta iniciada com sucesso ! Retorno=%1").arg(r));
    } else {
        Messages::error(QStringLiteral("Iniciar Porta - Erro de comunicação! Retorno=%1").arg(r));
    }
    if (imprimir) {
        // The text is converted to Windows-1252 bytes so that accented letters take one byte each.
        // The five line ends feed the paper on before the cut, so the text is clear of the blade.
        const QByteArray texto = Cp1252::encode(imp.edtTextoMP2500->text())
                                 + QByteArrayLiteral("\r\n\r\n\r\n\r\n\r\n");
        r = Mp2032::FormataTX(texto, 2, 0, 0, 0, 0);
        // -2 is told apart because it means a rejected parameter rather than a failed
        // transmission; other results except 1 share the general message.
        if (r == -2)
            Messages::error(QStringLiteral("Parâmetro Inválido"), QStringLiteral("Erro!"));
        else if (r != 1)
            Messages::error(QStringLiteral("Erro de comunicação/Execução"), QStringLiteral("Erro!"));
        r = Mp2032::AcionaGuilhotina(1);
        if (r != 1)
            Messages::error(QStringLiteral("Guilhotina - Erro de comunicação! Retorno=%1").arg(r));
    }
    // Placed outside the printing block so that the status test closes the port as well and leaves
    // it free for the next test.
    r = Mp2032::FechaPorta();
    if (r != 1)
        Messages::error(QStringLiteral("Fechar Porta - Erro de comunicação! Retorno=%1").arg(r));
}

// Printing and status differ only in the flag given to the shared sequence, so changes to opening
// or closing the port are made once, there.
void TfConfiguracoesLocais::ImprimirTextoMP2500(const Impressora &imp)
{
    sequenciaMP2500(imp, true);
}

void TfConfiguracoesLocais::StatusMP2500(const Impressora &imp)
{
    sequenciaMP2500(imp, false);
}

// A status question to the port only; nothing is printed. Both answers are shown as information.
void TfConfiguracoesLocais::StatusDR700(const Impressora &imp)
{
    if (TImpTermica::Impressao_Direto_StatusImpressora(imp.cbPorta->currentText()))
        Messages::information(QStringLiteral("OK... Impressora Ligada."));
    else
        Messages::information(QStringLiteral("OK... Impressora Desligada ou não responde."));
}

// Checks the printer before sending the file, so a printer that does not answer leaves the file
// unsent. The path goes on as typed, without a test that the file exists.
void TfConfiguracoesLocais::ImprimirArquivoDR700(const Impressora &imp)
{
    const QString porta = imp.cbPorta->currentText();
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        Messages::warning(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    TImpTermica::Impressao_Direto_ImprimirArquivo(porta, imp.edtArquivoDR700->text(), false);
}

// Unlike the file test, this makes no status check first; the warning depends on the result of the
// print call itself.
void TfConfiguracoesLocais::ImprimirTextoDR700(const Impressora &imp)
{
    if (!TImpTermica::Impressao_Direto_ImprimirLinha(imp.cbPorta->currentText(),
                                                     imp.edtTextoDR700->text(), false))
        Messages::warning(QStringLiteral("Atenção... Impressora Desligada."));
}

void TfConfiguracoesLocais::ChamaSistemaDaruma()
{
    IniciarFerramentaDaruma();
}

// --- NF-e tab, SAT and label tests -------------------------------------------------------------

void TfConfiguracoesLocais::tabNFeShow()
{
    // A setting of 0 means the fiscal integrator. An empty or unreadable value also becomes 0, so
    // the integrator is assumed when no general settings are loaded.
    const bool integrador = configuracaoGeralCarregada("FORMA_EMITIR_NFE").toInt() == 0;
    // The integrator's keys are hidden in the other mode, but their fields stay filled and are
    // still saved when SAT is in use.
    gbConfigVinco->setVisible(integrador);
    // With the system's own fiscal stack the test needs the SAT module.
    btnTestarSAT->setEnabled(integrador || bool(DeviceHooks::testarSat));
}

void TfConfiguracoesLocais::btnTestarSATClick()
{
    // Read again at the click, since the setting may have changed after the tab was drawn. In
    // integrator mode tabNFeShow leaves the button enabled on purpose of this message, which tells
    // the user which setting allows the test.
    if (configuracaoGeralCarregada("FORMA_EMITIR_NFE").toInt() == 0) {
        Messages::warning(QStringLiteral("Atenção... O teste do S@T pelo integrador fiscal (\"Padrão "
                                         "Vinco\") não está disponível neste sistema.\nEscolha "
                                         "\"Padrão Tuca\" em \"Emitir NF-e\" das Configurações "
                                         "Gerais para testar o S@T."));
        return;
    }
    // Tested once more because an empty hook must not be called.
    if (DeviceHooks::testarSat)
        DeviceHooks::testarSat(this);
}

void TfConfiguracoesLocais::btnEtqSimplesClick()
{
    // The button is enabled according to this hook when the form opens; the test here covers a
    // hook removed since. The other two label tests follow the same pattern.
    if (DeviceHooks::TesteEtqSimples)
        DeviceHooks::TesteEtqSimples();
}

void TfConfiguracoesLocais::btnEtq3ColunasClick()
{
    if (DeviceHooks::TesteEtqCarreiras3Colunas)
        DeviceHooks::TesteEtqCarreiras3Colunas();
}

void TfConfiguracoesLocais::btnEtqBlocoClick()
{
    if (DeviceHooks::TesteEtqBloco)
        DeviceHooks::TesteEtqBloco();
}

// Runs during static initialisation, so the screen is registered before main starts and no other
// code has to name the class. The constant exists only to make that call happen.
static const bool registeredTfConfiguracoesLocais = ScreenRegistry::add<TfConfiguracoesLocais>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfConfiguracoesLocais = ScreenRights::declararEscritas("TfConfiguracoesLocais", {});
