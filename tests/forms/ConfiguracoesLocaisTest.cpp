/*
 * Exercises the workstation's settings screen and three printer dialogs against an INI file in the
 * fixture's directory. A typical test writes keys, opens the screen so that they load into its
 * controls, acts on those controls, saves with F6 and reads the file back. The file therefore has
 * to be written before the screen is opened. The printer tests set the port to an ordinary file
 * and compare the bytes that arrive, or to a device path that does not open to get the failure
 * messages.
 */
#include "FormsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/FormSession.h"
#include "shell/settings/CabecalhoImpressoraTermica.h"
#include "shell/settings/ConfigMP20.h"
#include "shell/settings/ConfigurarImpDR700.h"
#include "shell/settings/ConfiguracoesLocais.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

namespace {

// One INI entry as text. The same type serves as input for write() and as the expectation checked
// after a save.
struct Key
{
    QString secao, chave, valor;
};

// Reads raw bytes, without text mode, so line ends come back as they were written. A file that
// cannot be opened gives an empty array, which then fails the caller's comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ConfiguracoesLocais : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The screen's own action, as a supervisor's profile allows it.
        permit("ac_config_parametros_locais", "IEACP");
        // The screens are given no path, so this name and directory must be the ones they use
        // themselves; otherwise write() and read() would work on a file that no screen sees.
        ini = m_dir.filePath("ConfigCaminhos.ini");
        // These rows give the lookups something to resolve the file's keys against: ICMS 7 is
        // shown as its rate, seller 4 as a name, and payment form 9 serves FORMA_PAGTO.
        db().execute("insert into ICMS (ID, PORCICMS) values (7, 18)");
        db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) "
                     "values (4, 1, 'MARIA VENDEDORA', -1)");
        db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, ATIVO, "
                     "DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
                     "values (9, 1, 'A VISTA', 'E', 'S', current_timestamp, 'S', 0)");
    }

    // Sets the given keys and leaves others in the file alone, so a caller that needs a clean
    // start removes the file first.
    void write(const std::vector<Key> &keys)
    {
        IniFile file(ini);
        for (const Key &k : keys)
            file.writeString(k.secao, k.chave, k.valor);
        // ASSERT leaves only this helper: the calling test goes on after a failed save.
        ASSERT_TRUE(file.save());
    }

    // Goes to the file by its path, so it sees what was saved and not what the controls show. A
    // missing key reads as empty text, just like a blank one.
    QString read(const QString &secao, const QString &chave) { return IniFile::read(ini, secao, chave); }

    std::unique_ptr<TfConfiguracoesLocais> openScreen()
    {
        auto screen = std::make_unique<TfConfiguracoesLocais>();
        screen->resize(1100, 700);
        showWindow(screen.get());
        return screen;
    }

    // Typed into a box on its page, as the user opens the page and types.
    static void typeOnPage(QWidget *box, const QString &text)
    {
        // A box on a page that is not current is hidden, so its page has to come forward before
        // the keys are sent.
        openPageOf(box);
        UserInput::type(box, text);
    }
    static void clickOnPage(QWidget *widget)
    {
        openPageOf(widget);
        UserInput::clickOn(widget);
    }
    // A box ticked or unticked with the space bar, on its page.
    static void toggleOnPage(QCheckBox *box)
    {
        openPageOf(box);
        // The space bar flips the present state, so the result depends on what was loaded: a box
        // that the file ticked ends unticked.
        UserInput::press(box, Qt::Key_Space);
    }

    QString ini;
};

TEST_F(ConfiguracoesLocais, SavingAndCancellingRoundTripEveryKeyOfTheFile)
{
    // The values have to agree with one another to survive a save. The model's name is written
    // from the chosen model, so 3 must go with DR-700 and 2 with MP-2500. USAR_AUTENTICACAO can
    // stay SIM only with a printer chosen, and the other SAT keys are written only while
    // USAR_NA_MAQUINA is SIM.
    const std::vector<Key> keys = {
        {"CupomVenda", "ID_ICMS", "7"},
        {"CupomVenda", "ID_CFOP", "5.102"},
        {"CupomVenda", "2ViasNaoFiscal", "SIM"},
        {"CupomVenda", "3ViasNaoFiscal", "NÃO"},
        {"NFe", "DiretorioNFe", "/srv/brenta/nfe"},
        {"ConfiguracaoImpressoras", "MODELO_ID", "3"},
        {"ConfiguracaoImpressoras", "MODELO_NOME", "DR-700"},
        {"ConfiguracaoImpressoras", "PORTA", "/dev/ttyUSB0"},
        {"ConfiguracaoImpressoras", "PORTA_AUTENTICACAO", "COM2"},
        {"ConfiguracaoImpressoras", "AUTENTICACAO", "R$ ID"},
        {"ConfiguracaoImpressoras", "USAR_AUTENTICACAO", "SIM"},
        {"ConfiguracaoImpressoras", "LINHAS", "7"},
        {"ConfiguracaoImpressoras2", "MODELO_ID2", "2"},
        {"ConfiguracaoImpressoras2", "MODELO_NOME2", "MP-2500"},
        {"ConfiguracaoImpressoras2", "PORTA2", "192.168.0.9:9100"},
        {"ConfiguracaoImpressoras2", "PORTA_AUTENTICACAO2", "LPT1"},
        {"ConfiguracaoImpressoras2", "AUTENTICACAO2", "CX2"},
        {"ConfiguracaoImpressoras2", "USAR_AUTENTICACAO2", "NÃO"},
        {"Cobranca", "DIR_REMESSA", "/srv/brenta/remessa"},
        {"Cobranca", "DIR_RETORNO", "/srv/brenta/retorno"},
        {"VendasExternas", "VENDEDOR", "4"},
        {"VendasExternas", "FORMA_PAGTO", "9"},
        {"VendasExternas", "FIXA_FORMA_PAGTO", "S"},
        {"VendasExternas", "PERMITE_DESCONTO", "N"},
        {"VendasExternas", "PERMITE_ACRESCIMO", "S"},
        {"VendasExternas", "NUM_ORCAMENTO", "1250"},
        {"SAT", "USAR_NA_MAQUINA", "SIM"},
        {"SAT", "ID_SAT", "3"},
        {"SAT", "CAMINHO_DLL", "/opt/sat/libsat.so"},
        {"SAT", "ID_KEY_EMPRESA", "KEY-EMPRESA"},
        {"SAT", "ID_KEY_SAT_CANCEL", "KEY-CANCEL"},
        {"IMOBILIARIA", "MODELOS_BASE", "/srv/modelos"},
        {"IMOBILIARIA", "CAMINHO_DOCS", "/srv/aluguel"},
        {"IMOBILIARIA", "CAMINHO_IMOVEL", "/srv/imovel"},
        {"ConfiguracaoImpEtiqueta", "MODELO", "3"},
        {"ConfiguracaoImpEtiqueta", "DPI", "1"},
        {"ConfiguracaoImpEtiqueta", "PORTA", "/tmp/etq.txt"},
        {"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", "0"},
        {"ConfiguracaoImpEtiqueta", "TEMPERATURA", "12"},
        {"ConfiguracaoImpEtiqueta", "VELOCIDADE", "4"},
        {"ConfiguracaoImpEtiqueta", "BACKFEED", "2"},
        {"ConfiguracaoImpEtiqueta", "UNIDADE", "0"},
        {"ConfiguracaoImpEtiqueta", "AVANCO", "3"},
        {"ConfiguracaoImpEtiqueta", "COPIAS", "2"},
    };
    write(keys);
    auto screen = openScreen();
    screen->resize(kPageArea);
    for (QWidget *tab : {screen->tabCupomVenda, screen->tabNFe, screen->tabImpressoras,
                         screen->tab2Impressora, screen->tabCobranca, screen->tabImobiliaria,
                         screen->tabImpEtiqueta}) {
        UserInput::clickTab(screen->pgcConfiguracoes, tab);
        screenshotIfAsked(screen.get(), "configuracoes-locais-" + tab->objectName());
    }
    // Loading is checked by itself, because a screen that neither loaded nor saved would also
    // leave the file as it was.
    EXPECT_EQ(screen->rgMarcaModeloImpressora->itemIndex(), 3);
    EXPECT_EQ(screen->Impressora1.seLinhas->value(), 7);
    EXPECT_EQ(screen->dblVendedor->currentText(), "MARIA VENDEDORA");
    // The lookup shows the row's rate and not its key: the file holds 7, and row 7 has PORCICMS
    // 18.
    EXPECT_EQ(screen->dblID_ICMS->currentText(), "18,00");
    EXPECT_FALSE(screen->chkLimparMemoria->isChecked());

    // Edits that "Cancelar" discards: the file's values come back into the controls.
    typeOnPage(screen->edtDirRemessa->edit(), "/outro");
    toggleOnPage(screen->chk2ViasNaoFiscal); // checked by the file: now unchecked
    clickOnPage(screen->rgMarcaModeloImpressora->button(0));
    // The second printer has its own controls and section, so cancelling has to restore it as
    // well.
    typeOnPage(screen->Impressora2.cbPorta->lineEdit(), "COM9");
    openPageOf(screen->cbModeloEtq);
    UserInput::choose(screen->cbModeloEtq, 0);
    typeOnPage(screen->edtCaminhoDLL->edit(), "/tmp/outra.so");
    // F5 has to come before F6. If cancelling missed a control, the save would write the discarded
    // edit, such as "/outro" in DIR_REMESSA, and the loop below would name that key.
    pressOnScreen(screen.get(), Qt::Key_F5);
    pressOnScreen(screen.get(), Qt::Key_F6);

    for (const Key &k : keys)
        EXPECT_EQ(read(k.secao, k.chave), k.valor) << qPrintable(k.secao + "/" + k.chave);
    EXPECT_TRUE(messages->contains("Parâmetros gravados com sucesso."));
}

TEST_F(ConfiguracoesLocais, SavingFollowsTheRulesOfEachKey)
{
    // Two SAT rows, so that a case can load key 5 and then choose 8.
    for (const char *sat : {"5", "8"})
        db().execute(QStringLiteral("insert into SAT (ID, DESCRICAO) values ('%1', 'SAT CAIXA %1')").arg(sat));
    // One row of the table below: file is written before the screen opens, change checks or alters
    // the loaded screen, and expected is read back after F6.
    struct Case
    {
        const char *name;
        std::vector<Key> file;
        std::function<void(TfConfiguracoesLocais &)> change;
        std::vector<Key> expected;
    };
    // In the printer case the file says SIM for both printers. The first has model 0, so its box
    // loads ticked but NÃO is saved; the second has model 2 and keeps SIM. Neither name is in the
    // file, so both are written from the model.
    const std::vector<Case> cases = {
        {"NÃO leaves the boxes unchecked",
         {{"CupomVenda", "2ViasNaoFiscal", "NÃO"}, {"CupomVenda", "3ViasNaoFiscal", "NÃO"}},
         [](TfConfiguracoesLocais &s) {
             EXPECT_FALSE(s.chk2ViasNaoFiscal->isChecked());
             EXPECT_FALSE(s.chk3ViasNaoFiscal->isChecked());
         },
         {{"CupomVenda", "2ViasNaoFiscal", "NÃO"}, {"CupomVenda", "3ViasNaoFiscal", "NÃO"}}},
        {"an unchecked SAT box writes only its flag",
         {{"SAT", "USAR_NA_MAQUINA", "NÃO"}, {"SAT", "ID_SAT", "5"}, {"SAT", "CAMINHO_DLL", "/a.so"}},
         [](TfConfiguracoesLocais &s) {
             // With the box unticked, neither the new SAT nor the new path may reach the file: 5
             // and /a.so are expected to stay.
             UserInput::chooseKey(s.dblID_SAT, "8");
             typeOnPage(s.edtCaminhoDLL->edit(), "/b.so");
         },
         {{"SAT", "USAR_NA_MAQUINA", "NÃO"}, {"SAT", "ID_SAT", "5"}, {"SAT", "CAMINHO_DLL", "/a.so"}}},
        {"no printer never authenticates; the second printer follows its own box",
         {{"ConfiguracaoImpressoras", "MODELO_ID", "0"},
          {"ConfiguracaoImpressoras", "USAR_AUTENTICACAO", "SIM"},
          {"ConfiguracaoImpressoras2", "MODELO_ID2", "2"},
          {"ConfiguracaoImpressoras2", "USAR_AUTENTICACAO2", "SIM"}},
         [](TfConfiguracoesLocais &s) { EXPECT_TRUE(s.Impressora1.chkUsarAutenticacao->isChecked()); },
         {{"ConfiguracaoImpressoras", "USAR_AUTENTICACAO", "NÃO"},
          {"ConfiguracaoImpressoras", "MODELO_NOME", "Nenhuma"},
          {"ConfiguracaoImpressoras2", "USAR_AUTENTICACAO2", "SIM"},
          {"ConfiguracaoImpressoras2", "MODELO_NOME2", "MP-2500"}}},
        {"LIMPARMEMORIA 0 unchecks", {{"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", "0"}},
         [](TfConfiguracoesLocais &s) { EXPECT_FALSE(s.chkLimparMemoria->isChecked()); },
         {{"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", "0"}}},
        {"LIMPARMEMORIA 1 checks", {{"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", "1"}},
         [](TfConfiguracoesLocais &s) { EXPECT_TRUE(s.chkLimparMemoria->isChecked()); },
         {{"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", "1"}}},
        {"a blank LIMPARMEMORIA leaves the box as it was",
         {{"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", ""}},
         [](TfConfiguracoesLocais &s) {
             EXPECT_TRUE(s.chkLimparMemoria->isChecked()); // as created
             toggleOnPage(s.chkLimparMemoria);
             // F5 loads the file again, and its blank key must not tick the box. The box stays as
             // the toggle left it, so the save then writes 0.
             pressOnScreen(&s, Qt::Key_F5);
             EXPECT_FALSE(s.chkLimparMemoria->isChecked());
         },
         {{"ConfiguracaoImpEtiqueta", "LIMPARMEMORIA", "0"}}},
        {"without VendasExternas no seller or payment form is written", {},
         [](TfConfiguracoesLocais &s) {
             // An index of -1 means that no row is chosen.
             EXPECT_EQ(s.dblVendedor->currentIndex(), -1);
             EXPECT_EQ(s.dblFormaPagto->currentIndex(), -1);
         },
         {{"VendasExternas", "VENDEDOR", ""}, {"VendasExternas", "FORMA_PAGTO", ""},
          {"VendasExternas", "FIXA_FORMA_PAGTO", "N"}}},
        {"a model that is no number counts as no printer and the rest still loads",
         {{"ConfiguracaoImpressoras", "MODELO_ID", "X"}, {"Cobranca", "DIR_REMESSA", "/srv/r"}},
         [](TfConfiguracoesLocais &s) { EXPECT_EQ(s.edtDirRemessa->text(), "/srv/r"); },
         {{"ConfiguracaoImpressoras", "MODELO_ID", "0"}, {"Cobranca", "DIR_REMESSA", "/srv/r"}}},
    };
    for (const Case &c : cases) {
        // Names the case in each failure message, since all of them share the same lines.
        SCOPED_TRACE(c.name);
        // Without this, keys saved by the previous case would be loaded into the next one.
        QFile::remove(ini);
        write(c.file);
        // A new screen for each case, because the blank LIMPARMEMORIA case depends on the state in
        // which the box is created.
        auto screen = openScreen();
        c.change(*screen);
        pressOnScreen(screen.get(), Qt::Key_F6);
        for (const Key &k : c.expected)
            EXPECT_EQ(read(k.secao, k.chave), k.valor) << qPrintable(k.secao + "/" + k.chave);
        // read() cannot tell a missing key from a blank one, so the case that starts with no keys
        // also checks that VENDEDOR was not created.
        if (c.file.empty()) {
            EXPECT_FALSE(IniFile(ini).valueExists("VendasExternas", "VENDEDOR"));
        }
    }
    // Messages gather over all the cases. Model 0 is a valid choice and brings no warning, so the
    // one counted here belongs to the model "X".
    EXPECT_EQ(messages->count("é inválido e foi considerado \"Nenhuma Impressora\""), 1);
}

TEST_F(ConfiguracoesLocais, TheMp2500TextTestWritesEscPosAndTheCutToAFilePort)
{
    // A plain file serves as the port, so the bytes meant for the printer can be read back.
    const QString porta = m_dir.filePath("mp2500.prn");
    write({{"ConfiguracaoImpressoras", "MODELO_ID", "2"}, {"ConfiguracaoImpressoras", "PORTA", porta}});
    auto screen = openScreen();
    // The model decides which test page is offered: with model 2, page 1 is visible and page 0 is
    // hidden.
    EXPECT_TRUE(screen->Impressora1.pgcImpressora->isTabVisible(1));
    EXPECT_FALSE(screen->Impressora1.pgcImpressora->isTabVisible(0));
    openPageOf(screen->Impressora1.edtTextoMP2500);
    UserInput::type(screen->Impressora1.edtTextoMP2500, QString::fromUtf8("Teste ção"));
    clickOnPage(screen->Impressora1.btnImprimirTextoMP2500);
    // A print that works is silent, so any message here is an error and its text is added to the
    // failure.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();

    // The stream is made of the set-up commands, the text with five line ends, and the closing
    // commands with the cut. The text is in Windows-1252, where "ç" and "ã" take one byte each, so
    // UTF-8 output would not match.
    const QByteArray expected = QByteArray::fromHex("1b40 1b7410 1b2100")
                                + Cp1252::encode("Teste ção") + QByteArray("\r\n").repeated(5)
                                + QByteArray::fromHex("1b2100 1d5600");
    // Compared as spaced hex, so that a failure shows byte values instead of control characters.
    EXPECT_EQ(readAll(porta).toHex(' '), expected.toHex(' '));

    // The status button opens and closes the port and says so; a port that does not open
    // says that each step failed.
    clickOnPage(screen->Impressora1.btnStatusMP2500);
    EXPECT_TRUE(messages->contains("Porta iniciada com sucesso ! Retorno=1"));
    messages->clear();
    typeOnPage(screen->Impressora1.cbPorta->lineEdit(), "/dev/brenta-nenhuma-impressora");
    clickOnPage(screen->Impressora1.btnImprimirTextoMP2500);
    // A port that fails to open does not stop the sequence: printing, cutting and closing are
    // still tried, and each reports its own failure in that order.
    EXPECT_EQ(messages->texts(), (QStringList{"Iniciar Porta - Erro de comunicação! Retorno=0",
                                              "Erro de comunicação/Execução",
                                              "Guilhotina - Erro de comunicação! Retorno=0",
                                              "Fechar Porta - Erro de comunicação! Retorno=0"}));
}

TEST_F(ConfiguracoesLocais, RawPortTestsPrintTheTextOrSayThePrinterIsOff)
{
    const QString porta = m_dir.filePath("dr700.prn");
    write({{"ConfiguracaoImpressoras", "MODELO_ID", "3"}, {"ConfiguracaoImpressoras", "PORTA", porta}});
    auto screen = openScreen();
    // A reference into the screen, valid only while the screen exists.
    TfConfiguracoesLocais::Impressora &imp = screen->Impressora1;
    typeOnPage(imp.edtTextoDR700, "Linha de teste");
    clickOnPage(imp.btnImprimirTextoDR700);
    QFile arquivo(m_dir.filePath("teste.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("um\r\ndois\r\n");
    // Closing writes the content out before the screen opens the file by name.
    arquivo.close();
    typeOnPage(imp.edtArquivoDR700->edit(), arquivo.fileName());
    clickOnPage(imp.btnImprimirArquivoDR700);
    screenshotIfAsked(screen.get(), "configuracoes-locais-dr700");
    // The second print is added after the first and does not replace it. Line ends arrive as a
    // bare line feed: "um\r\n" in the file becomes "um\n" at the port.
    EXPECT_EQ(readAll(porta), QByteArray("Linha de teste\num\ndois\n"));
    clickOnPage(imp.btnStatusDR700);
    // The exact list also shows that the two prints before it reported nothing.
    EXPECT_EQ(messages->texts(), QStringList{"OK... Impressora Ligada."});

    messages->clear();
    typeOnPage(imp.cbPorta->lineEdit(), "/dev/brenta-nenhuma-impressora");
    clickOnPage(imp.btnStatusDR700);
    clickOnPage(imp.btnImprimirTextoDR700);
    clickOnPage(imp.btnImprimirArquivoDR700);
    // Changing the model brings up the page with the MP-20 buttons, while the port typed above
    // stays in use.
    clickOnPage(screen->rgMarcaModeloImpressora->button(1));
    screenshotIfAsked(screen.get(), "configuracoes-locais-mp20");
    clickOnPage(imp.btnAutenticarDocumento);
    clickOnPage(imp.btnStatusMP20);
    // Five test buttons were clicked, but only four messages are expected: the DR-700's status,
    // text and file, and a single one from the MP-20 page, whose memo stays empty too.
    EXPECT_EQ(messages->texts(), (QStringList{"OK... Impressora Desligada ou não responde.",
                                              "Atenção... Impressora Desligada.",
                                              "Atenção... Impressora Desligada.",
                                              "Atenção... Impressora Desligada."}));
    EXPECT_TRUE(imp.memoStatusMP20->toPlainText().isEmpty());
    // The tests never change the file.
    EXPECT_EQ(read("ConfiguracaoImpressoras", "PORTA"), porta);

    messages->clear();
    // The DR-700's page comes back with its model.
    clickOnPage(screen->rgMarcaModeloImpressora->button(3));
    clickOnPage(imp.btnChamaDaruma);
    EXPECT_TRUE(messages->contains("\"ToolDarumaNaoFiscal.exe\" não está instalado"));
}

TEST_F(ConfiguracoesLocais, TheSatTestNeedsTheSystemsOwnFiscalStack)
{
    // The page takes FORMA_EMITIR_NFE from the session's copy of the settings, so that copy is
    // loaded before the screen opens.
    clientSession().SelecionaConfig_Gerais_Empresa(1);
    auto screen = openScreen();
    openPageOf(screen->tabNFe);
    // FORMA_EMITIR_NFE 0: the outside integrator.
    EXPECT_TRUE(screen->gbConfigVinco->isVisible());
    clickOnPage(screen->btnTestarSAT);
    EXPECT_TRUE(messages->contains("não está disponível neste sistema"));
    // The label tests wait for the label module.
    EXPECT_FALSE(screen->btnEtqSimples->isEnabled());

    db().execute("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1 where ID_EMPRESA = 1");
    // The update above goes straight to the table, so the session has to load the row again before
    // the page can see the 1.
    clientSession().SelecionaConfig_Gerais_Empresa(1);
    // The user leaves the page and comes back to it.
    UserInput::clickTab(screen->pgcConfiguracoes, screen->tabCupomVenda);
    // The choice is made when the page is entered. A click on the tab that is already current
    // would change nothing, hence the detour through tabCupomVenda.
    UserInput::clickTab(screen->pgcConfiguracoes, screen->tabNFe);
    EXPECT_FALSE(screen->gbConfigVinco->isVisible());
    // The system's own stack lists the SAT status (tests/fiscal/emission/ProgressoSATTest).
    EXPECT_TRUE(screen->btnTestarSAT->isEnabled());
}

TEST_F(ConfiguracoesLocais, ThePrinterDialogsKeepTheirOwnSections)
{
    // Saving them needs the right to change, which the ribbon's administrator has.
    FormSession::permissionsHook = [](const QString &) {
        // The form's name is ignored, so each dialog below gets all six rights.
        return FormSession::Levels{true, true, true, true, true, true};
    };
    // No MP20 section: everything empty.
    {
        // The block destroys the dialog before its keys are read and the next dialog opens.
        TfConfigMP20 dialog;
        dialog.show();
        EXPECT_EQ(dialog.cbPorta->currentText(), "");
        EXPECT_EQ(dialog.edtAutDescr->text(), "");
        EXPECT_FALSE(dialog.chkUsar->isChecked());
        // The combo is editable, so the port is typed into its line edit and need not be in the
        // list.
        UserInput::type(dialog.cbPorta->lineEdit(), "COM3");
        UserInput::type(dialog.edtAutDescr, "CAIXA1");
        UserInput::press(dialog.chkUsar, Qt::Key_Space);
        screenshotIfAsked(&dialog, "config-mp20");
        UserInput::clickOn(dialog.bbOK);
    }
    EXPECT_EQ(read("MP20", "PORTA"), "COM3");
    EXPECT_EQ(read("MP20", "AUTDESCR"), "CAIXA1");
    EXPECT_EQ(read("MP20", "USAR"), "SIM");

    {
        TfConfigurarImpDR700 dialog;
        dialog.show();
        EXPECT_FALSE(dialog.chkUsar->isChecked()); // loaded: no key is not "SIM"
        UserInput::type(dialog.cbPorta->lineEdit(), "COM4");
        UserInput::press(dialog.seLinhas, Qt::Key_A, Qt::ControlModifier); // its text selected
        // Replaces the selected number; without the selection the 5 would join the digits already
        // there.
        UserInput::typeText(dialog.seLinhas, "5");
        UserInput::clickOn(dialog.bbOK);
        EXPECT_TRUE(messages->contains("Dados registrados com sucesso."));
    }
    EXPECT_EQ(read("DR700", "PORTA"), "COM4");
    EXPECT_EQ(read("DR700", "LINHAS"), "5");
    // The box was never ticked, yet the key is written: the save records the flag in both states
    // and does not leave it out.
    EXPECT_EQ(read("DR700", "USAR"), "NÃO");

    {
        TFCabecalhoImpressoraTermica dialog;
        dialog.show();
        UserInput::type(dialog.edtCabecalho1, "  LOJA CENTRAL  ");
        UserInput::type(dialog.edtCabecalho5, "   Volte sempre");
        UserInput::typeText(dialog.memoRodape, "Obrigado!");
        UserInput::press(dialog.memoRodape, Qt::Key_Return);
        UserInput::typeText(dialog.memoRodape, "Trocas em 7 dias");
        screenshotIfAsked(&dialog, "cabecalho-impressora-termica");
        UserInput::clickOn(dialog.bbOK);
    }
    // The raw file is searched because the dialog opened again below shows the fifth line without
    // its leading blanks, so it could not tell whether they were stored.
    const QString texto = QString::fromLatin1(readAll(ini));
    EXPECT_TRUE(texto.contains("Cabecalho1=LOJA CENTRAL\r\n"));
    // Unlike the first header line, which is trimmed on both sides, the fifth keeps its three
    // leading blanks in the file.
    EXPECT_TRUE(texto.contains("Cabecalho5=   Volte sempre\r\n"));
    // An INI value holds a single line, so the footer's lines are joined with "|" in one key and
    // split again on loading.
    EXPECT_EQ(read("RodapeCupom", "Rodape1"), "Obrigado!|Trocas em 7 dias");
    // This dialog is never shown: its edits are already filled once it is constructed.
    TFCabecalhoImpressoraTermica again;
    EXPECT_EQ(again.memoRodape->toPlainText(), "Obrigado!\nTrocas em 7 dias");
    EXPECT_EQ(again.edtCabecalho5->text(), "Volte sempre");
}
