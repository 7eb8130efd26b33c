/*
 * Prints labels through the global DMTuca and checks the exact bytes sent to the printer. The port
 * is normally a plain file in the test's folder, so a print can be read back and compared with
 * golden files; one test uses a loopback network printer instead. Settings go through set() into
 * ConfigCaminhos.ini and are picked up by the next print, so the usual order is set(),
 * clearPort(), print, printed(). SetUp writes a full set of valid settings, and a test changes
 * just what it is about.
 */
#include "products/warehouse/WarehouseData.h"
#include "support/UserInput.h"
#include "support/LoopbackRawPrinter.h"
#include "support/TestDatabase.h"

#include "shell/settings/ConfiguracoesLocais.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "products/labels/DMTuca.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kSecao = QStringLiteral("ConfiguracaoImpEtiqueta");

// A file that cannot be opened gives an empty array, the same as an empty file. Where that
// difference matters, the test asks QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LabelPrinter : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Created once the database fixture is up and deleted before it is torn down.
        DMTuca = new TDMTuca();
        // Must be filled before PORTA is saved below. MODELO 3 selects zpl, as the index into
        // kLinguagens shows, so tests that leave it alone expect ZPL commands.
        port = m_dir.filePath("etiquetas.prn");
        set("DPI", "0");
        set("MODELO", "3");
        set("PORTA", port);
        set("LIMPARMEMORIA", "1");
        set("TEMPERATURA", "10");
        set("VELOCIDADE", "-1");
        set("BACKFEED", "0");
        set("UNIDADE", "0");
        set("AVANCO", "");
        set("COPIAS", "");
    }
    void TearDown() override
    {
        delete DMTuca;
        DatabaseTest::TearDown();
    }
    void set(const char *key, const QString &value)
    {
        IniFile::write(ProgramFolder::path() + "ConfigCaminhos.ini", kSecao,
                       QLatin1String(key), value);
    }
    QByteArray printed() { return readAll(port); }
    void clearPort() { QFile::remove(port); }

    QString port;

    // The label data of one romaneio row, as the label query gives it.
    void romaneioRow()
    {
        // The query selects constants from rdb$database, Firebird's one-row system table, so the
        // dataset gets exactly one row without any romaneio stored. The dataset is closed before
        // its text is changed.
        ClientDataSet *ds = warehouseData().cdsRelEtiquetaRomaneio;
        ds->close();
        ds->setCommandText(
            "select cast('MALHARIA SUL' as varchar(50)) as NOMEFANTASIA,"
            " cast('TECIDO MALHA PENTEADA' as varchar(2000)) as DESCRICAOLONGA,"
            " cast('1234' as varchar(9)) as NUMERO, cast('1' as varchar(3)) as SERIE,"
            " cast('25' as varchar(30)) as NR_ARMAZ_LOTE, 2 as NR_ARMAZ_SUBLOTE,"
            " cast('ROLO' as varchar(20)) as DESCRICAO,"
            " cast('FIOS & CIA' as varchar(50)) as NOMEFORNECEDOR,"
            " cast(10.5 as numeric(18,6)) as SALDO, cast(1.6 as numeric(18,10)) as LARGURA,"
            " cast(30 as numeric(18,10)) as COMPRIMENTO, cast('AZUL' as varchar(20)) as COR,"
            " cast(3 as numeric(18,6)) as QUANTIDADE, cast('KG' as varchar(20)) as UNIEMB,"
            " 7 as ID, cast('7891234567895' as varchar(20)) as CODBAR,"
            " cast('MP-30' as varchar(30)) as REFFABRICANTE"
            " from rdb$database");
        // The new text has no parameters, so those of an earlier text are dropped before opening.
        ds->clearParams();
        ds->open();
    }
};

// Indexed by MODELO. Models start at 1, so entry 0 is just a filler.
const char *const kLinguagens[] = {"", "ppla", "pplb", "zpl", "epl2"};

} // namespace

TEST_F(LabelPrinter, EachLanguagePrintsTheTestsAndTheRomaneioLabelAsTheGoldenFiles)
{
    struct Job
    {
        const char *name;
        std::function<void()> run;
    } jobs[] = {
        {"simples", [] { DMTuca->TesteEtqSimples(); }},
        {"3colunas", [] { DMTuca->TesteEtqCarreiras3Colunas(); }},
        {"bloco", [] { DMTuca->TesteEtqBloco(); }},
        {"romaneio", [] { DMTuca->Modelo1ColunaEmpresaFornecedor(); }},
    };
    // Opened once; the romaneio job prints this same row for all four models.
    romaneioRow();
    const QDir golden(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/labels"));
    for (int modelo = 1; modelo <= 4; ++modelo) {
        set("MODELO", QString::number(modelo));
        for (const Job &job : jobs) {
            // Model 2 with the job "bloco" gives "pplb-bloco.prn". Four models and four jobs need
            // sixteen golden files.
            const QString name = QStringLiteral("%1-%2.prn").arg(kLinguagens[modelo], job.name);
            SCOPED_TRACE(name.toStdString());
            // Without this, a job that prints nothing would be compared with the output of the job
            // before it.
            clearPort();
            job.run();
            const QByteArray got = printed();
            EXPECT_EQ(got, readAll(golden.filePath(name)));
            // On a difference the bytes received are kept in the temp folder, to be compared with
            // the golden file or to replace it after a wanted change.
            if (got != readAll(golden.filePath(name))) {
                QFile out(QDir::temp().filePath("brenta-" + name));
                if (out.open(QIODevice::WriteOnly))
                    out.write(got);
            }
            // Nothing stays gathered or open between prints.
            EXPECT_FALSE(DMTuca->TucaETQ.Ativo());
        }
    }
}

TEST_F(LabelPrinter, ANetworkPrinterGetsTheSameStreamOnItsRawPort)
{
    // A PORTA of the form host:port goes to the network instead of a file. The model is still 3,
    // hence the zpl golden file.
    LoopbackRawPrinter printer;
    set("PORTA", QStringLiteral("127.0.0.1:%1").arg(printer.port()));
    DMTuca->TesteEtqSimples();
    EXPECT_EQ(printer.received(),
              readAll(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/labels/zpl-simples.prn")));
}

TEST_F(LabelPrinter, CopiesFeedAndMemoryFollowTheSavedSettings)
{
    romaneioRow();
    set("COPIAS", "3");
    // The unary plus turns each lambda into a plain function pointer; the list needs its elements
    // to be of one type.
    for (auto run : {+[] { DMTuca->TesteEtqSimples(); }, +[] { DMTuca->TesteEtqCarreiras3Colunas(); },
                     +[] { DMTuca->Modelo1ColunaEmpresaFornecedor(); }}) {
        clearPort();
        run();
        EXPECT_EQ(printed().count("^PQ3\r\n"), 1);
    }
    // A block: each label carries the copies, the block goes once.
    clearPort();
    DMTuca->TesteEtqBloco();
    EXPECT_EQ(printed().count("^PQ3\r\n"), 3);
    EXPECT_EQ(printed().count("^XA\r\n"), 3);

    // A null value means that the key is deleted. "clears" tells whether the memory command is
    // expected, and "feed" is the expected feed command, empty for none.
    struct Case
    {
        const char *key, *value;
        bool clears;
        QByteArray feed;
    } cases[] = {
        {"LIMPARMEMORIA", nullptr, true, {}}, // no key at all
        {"LIMPARMEMORIA", "", true, {}},
        {"LIMPARMEMORIA", "0", false, {}},
        {"AVANCO", "x", true, {}},
        {"AVANCO", "2", true, "~TA016"},
        // The back-feed only sets the mode, never the feed; the unit is always millimetres.
        {"BACKFEED", "1", true, {}},
        {"UNIDADE", "2", true, {}},
    };
    // UNIDADE is not put back between cases. It is changed by the last row, so a row added after
    // it would run with UNIDADE 2.
    for (const Case &c : cases) {
        // A null pointer must not be appended to a std::string, so it is replaced by "(none)".
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "(none)"));
        set("LIMPARMEMORIA", "1");
        set("AVANCO", "");
        set("BACKFEED", "0");
        if (c.value) {
            set(c.key, c.value);
        } else {
            // set() can only write a value, so a missing key needs the deletion and a save.
            IniFile ini(ProgramFolder::path() + "ConfigCaminhos.ini");
            ini.deleteKey(kSecao, c.key);
            ini.save();
        }
        clearPort();
        DMTuca->TesteEtqSimples();
        const QByteArray out = printed();
        // ^ID is the ZPL command that deletes stored objects, here everything in the printer's R:
        // memory.
        EXPECT_EQ(out.contains("^IDR:*.*"), c.clears);
        // AVANCO 2 is 2 mm: 2 x 203 / 25.4 = 15.98, rounded to 16 dots, hence "~TA016". The text
        // "x" gives no feed and no error.
        EXPECT_EQ(out.contains("~TA"), !c.feed.isEmpty());
        if (!c.feed.isEmpty()) {
            EXPECT_TRUE(out.contains(c.feed));
        }
        EXPECT_TRUE(out.contains("^FO24,24^A0N,60,60^FR")); // 3 mm, 3 mm at 203 dpi
    }
}

TEST_F(LabelPrinter, ABadSettingSendsNothing)
{
    struct Case
    {
        const char *key, *value;
    } cases[] = {
        {"MODELO", "x"}, {"MODELO", "9"}, {"MODELO", "0"}, {"MODELO", ""},
        {"DPI", ""},     {"DPI", "7"},    {"TEMPERATURA", "quente"}, {"VELOCIDADE", ""},
        {"BACKFEED", "a"},
    };
    // Valid values are written back after each case, so the next one fails by its own setting
    // alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        set(c.key, c.value);
        clearPort();
        EXPECT_THROW(DMTuca->TesteEtqSimples(), Error);
        // The port file must not even be created, so the settings have to be checked before the
        // port is opened.
        EXPECT_FALSE(QFile::exists(port));
        set("MODELO", "3");
        set("DPI", "0");
        set("TEMPERATURA", "10");
        set("VELOCIDADE", "-1");
        set("BACKFEED", "0");
    }
    // A port that cannot be opened: nothing printed, and the next print works again.
    set("PORTA", m_dir.filePath("no/folder/etq.prn"));
    EXPECT_THROW(DMTuca->TesteEtqBloco(), Error);
    set("PORTA", port);
    DMTuca->TesteEtqBloco();
    // Exactly the count of one block; anything kept from the failed print would raise it.
    EXPECT_EQ(printed().count("^XZ\r\n"), 4);
}

TEST_F(LabelPrinter, TheLocalSettingsButtonsPrintTheSavedSettings)
{
    TfConfiguracoesLocais screen;
    screen.resize(1366, 768);
    screen.show();
    // The test buttons' page opened by its tab, and scrolled to them.
    QWidget *pagina = screen.btnEtqSimples;
    // Climbs from the button to the widget that is a page of the tab control. indexOf gives -1 for
    // other widgets, and the loop ends with null if no parent is a page.
    while (pagina && screen.pgcConfiguracoes->indexOf(pagina) < 0)
        pagina = pagina->parentWidget();
    ASSERT_NE(pagina, nullptr);
    QTabBar *abas = screen.pgcConfiguracoes->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {},
                      abas->tabRect(screen.pgcConfiguracoes->indexOf(pagina)).center());
    ASSERT_EQ(screen.pgcConfiguracoes->currentWidget(), pagina);
    qobject_cast<QScrollArea *>(pagina)->ensureWidgetVisible(screen.btnEtqBloco);
    ASSERT_TRUE(screen.btnEtqSimples->isEnabled());
    UserInput::clickOn(screen.btnEtqSimples);
    EXPECT_TRUE(printed().startsWith("^XA"));
    // A setting saved afterwards counts at the next print, without a restart.
    set("MODELO", "2");
    clearPort();
    UserInput::clickOn(screen.btnEtq3Colunas);
    // Model 2 is pplb, whose stream starts this way, whereas the zpl print above starts with ^XA.
    EXPECT_TRUE(printed().startsWith("\nN\n"));
    clearPort();
    UserInput::clickOn(screen.btnEtqBloco);
    // The block holds three labels, each with its own print command.
    EXPECT_EQ(printed().count("P1\n"), 3);
}
