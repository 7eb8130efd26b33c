// A shop's first day through the real program: the program runs as its own process on its own
// database file, with its wait-screen helper, on an X display of 1366x768 with a window
// manager, and is driven only by key presses and clicks. Every step leaves a screenshot (in
// build/scenario-shots, or the folder BRENTA_SCREENSHOTS names) and fails on a message box it
// did not expect.
#include "Scenario.h"

#include "support/FakeTaxAuthority.h"
#include "support/LoopbackHttpServer.h"
#include "support/PdfText.h"
#include "support/TestPki.h"
#include "platform/os/IniFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QJsonArray>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <tuple>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kMasterPassword = QStringLiteral("senha123");
const QString kCompany = QStringLiteral("LOJA DO DIA");
// A CNPJ with valid check digits.
const QString kCnpj = QStringLiteral("11222333000181");
// The product's EAN-13 barcode (check digit 5).
const QString kBarcode = QStringLiteral("7891234567895");

// Stops the scenario at the first step that failed: later steps would only repeat it.
#define STEP_OK() \
    do { \
        if (::testing::Test::HasFailure()) \
            return; \
    } while (0)

class ShopDay : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (const char *tool : {"Xvfb", "xdotool", "openbox"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                s_missing = QStringLiteral("%1 is not installed (scripts/install-deps.sh)")
                                .arg(QString::fromLatin1(tool));
        if (!s_missing.isEmpty())
            return;
        s_scenario = std::make_unique<Scenario>();
        QString error;
        if (!s_scenario->prepare(&error))
            s_missing = error;
    }

    static void TearDownTestSuite() { s_scenario.reset(); }

    void SetUp() override
    {
        if (!s_missing.isEmpty())
            FAIL() << s_missing.toStdString();
    }

    Scenario &s() { return *s_scenario; }

    // Logs in as MASTER when the program asks; the main window is up afterwards.
    void logIn()
    {
        s().waitWindow(QStringLiteral("Login"));
        STEP_OK();
        s().settle();
        // The login remembers the user of the last login on this computer.
        if (s().text(QStringLiteral("EdtUsuario")) != QLatin1String("MASTER")) {
            s().typeInto(QStringLiteral("EdtUsuario"), QString());
            s().key(QStringLiteral("ctrl+a"));
            s().type(QStringLiteral("MASTER"));
            s().key(QStringLiteral("Return"));
        }
        s().waitFocus(QStringLiteral("EdtSenha"));
        s().type(kMasterPassword);
        // Enter in the password logs in.
        s().key(QStringLiteral("Return"));
        passStartMessages();
    }

    // The messages a start shows on this machine until they are saved: the company's general
    // settings are missing. No Internet for the version check stops no one: the status line
    // says it, and a box of it fails the step.
    void passStartMessages()
    {
        s().waitWindow(QStringLiteral("KORVA - Brenta"));
        s().passBoxes({QStringLiteral("É necessário incluir as Configurações Gerais")});
    }

    // The program at its main window: a day that follows the first start finds it there; run
    // alone it starts the program on the database the first start left.
    void ensureMainWindow()
    {
        if (s().programPid() > 0 && s().visible(QStringLiteral("RibbonMenu"))) {
            // Alone on the screen: the earlier step finished its screens.
            const QString main = s().control(QStringLiteral("RibbonMenu")).value(QStringLiteral("win")).toString();
            const QStringList left = s().otherWindows(main);
            if (left.isEmpty())
                return;
            // An earlier step that failed halfway left a screen or a box up (a record in edit
            // mode asks before it goes): the day goes on from a fresh start, not from its
            // leftovers, so that one failure is not the cause of every one after it.
            s().shot(QStringLiteral("janelas-deixadas"));
            std::fprintf(stderr, "scenario: an earlier step left \"%s\" up: the program starts again\n",
                         qPrintable(left.join(QStringLiteral("\", \""))));
        }
        s().stop();
        s().start();
        const QString master = QStringLiteral("Senha do usuário MASTER");
        s().waitUntil([&] {
            return s().hasWindow(QStringLiteral("Login")) || s().hasWindow(master);
        }, 60000);
        if (s().hasWindow(master)) {
            s().waitFocus(QStringLiteral("EdtNovaSenha"));
            s().type(kMasterPassword);
            s().key(QStringLiteral("Return"));
            s().type(kMasterPassword);
            s().key(QStringLiteral("Return"));
            passStartMessages();
        } else {
            logIn();
        }
    }

    // A registry in a window of its own ("Abrir as telas separadas", on by default): F1 adds a
    // row, F6 saves it, Esc closes the window.
    void openRegistry(const QString &action, const QString &title)
    {
        s().action(action);
        s().waitWindow(title);
        s().settle();
        s().noBox(action);
    }

    // A report's preview saved as PDF through its "Salvar como" ("Documento PDF", the menu's
    // last entry) and the file dialog, as a user saves it; answers the text of the file (empty
    // when none was written).
    QString savePreview(const QString &name)
    {
        const QString file = QDir(s().home()).filePath(name);
        if (!s().waitUntil([&] { return s().visible(QStringLiteral("btnSalvar")); }, 30000)) {
            s().shot(QStringLiteral("sem-visualizacao"));
            ADD_FAILURE() << "no report preview";
            return {};
        }
        s().shot(QStringLiteral("visualizacao-") + name);
        s().click(QStringLiteral("btnSalvar"));
        s().settle();
        s().key(QStringLiteral("Up"));
        s().key(QStringLiteral("Return"));
        s().waitWindow(QStringLiteral("Salvar como"));
        s().settle();
        s().key(QStringLiteral("ctrl+a"));
        s().type(file);
        s().key(QStringLiteral("Return"));
        s().waitUntil([&] { return QFileInfo(file).size() > 0; }, 30000);
        s().settle();
        s().key(QStringLiteral("Escape")); // the preview
        s().settle();
        return pdfTextOf(file);
    }

    // Esc closes a registry window that is not editing (from its record page, the first Esc
    // goes back to the list); the next step waits until it is gone. A screen opened as a page
    // of the main window (before the settings open them apart, and the settings themselves)
    // closes the same way, its tab gone. Each Esc waits until the window that takes it holds
    // the keyboard: after a box, the window manager gives it back in its own time.
    void closeWindow(const QString &title)
    {
        const bool page = !s().hasWindow(title) && s().hasTab(title);
        const QString holder = page ? QStringLiteral("KORVA - Brenta") : title;
        const auto open = [&] { return page ? s().hasTab(title) : s().hasWindow(title); };
        if (!open()) {
            ADD_FAILURE() << "no window or page titled " << title.toStdString() << " to close";
            return;
        }
        bool closed = false;
        for (int i = 0; i < 2 && !closed; ++i) {
            // A window the window manager did not give the keyboard back to is clicked to the
            // front, as a person does who sees it is not the one in front.
            if (!s().waitActive(holder, 5000) && !s().bringToFront(holder)) {
                s().shot(QStringLiteral("janela-sem-teclado"));
                ADD_FAILURE() << holder.toStdString() << " did not get the keyboard";
            }
            s().key(QStringLiteral("Escape"));
            closed = s().waitUntil([&] { return !open(); }, 10000);
        }
        if (!closed)
            ADD_FAILURE() << title.toStdString() << " did not close";
        s().settle();
    }

    static std::unique_ptr<Scenario> s_scenario;
    static QString s_missing;
};

std::unique_ptr<Scenario> ShopDay::s_scenario;
QString ShopDay::s_missing;

// A new installation: the database made by brenta-db, the first start asks for the company,
// the program starts itself again and asks MASTER's first password.
TEST_F(ShopDay, FirstStartSetsUpTheCompanyAndRestarts)
{
    if (s().fromCopy())
        GTEST_SKIP() << "the day starts on a database set up before (BRENTA_SCENARIO_FROM)";
    s().start();
    s().waitWindow(QStringLiteral("Cadastro da Empresa"));
    STEP_OK();
    s().shot(QStringLiteral("empresa"));
    // The trade name has the focus; Enter goes on to the legal name, which takes a copy of it
    // that typing replaces.
    s().waitFocus(QStringLiteral("DBEditNome"));
    s().type(kCompany);
    s().key(QStringLiteral("Return"));
    s().type(kCompany + QStringLiteral(" COMERCIO LTDA"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditRazao")), kCompany + QStringLiteral(" COMERCIO LTDA"));
    s().typeInto(QStringLiteral("DBEditCNPJ"), kCnpj);
    EXPECT_EQ(s().text(QStringLiteral("DBEditCNPJ")), QStringLiteral("11.222.333/0001-81"));
    s().typeInto(QStringLiteral("DBEditEndereco"), QStringLiteral("RUA DAS FLORES"));
    s().typeInto(QStringLiteral("DBEditNumero"), QStringLiteral("100"));
    s().typeInto(QStringLiteral("DBEditCEP"), QStringLiteral("17800000"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditCEP")), QStringLiteral("17.800-000"));
    s().typeInto(QStringLiteral("DBEditBairro"), QStringLiteral("CENTRO"));
    s().choose(QStringLiteral("dblIDMunicipio"), QStringLiteral("Adamantina"));
    // The phone's area code has two digits and the number eight: all ten are kept.
    s().typeInto(QStringLiteral("DBEditFone1"), QStringLiteral("1835221234"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditFone1")), QStringLiteral("(18)3522-1234"));
    s().shot(QStringLiteral("empresa-preenchida"));
    s().noBox(QStringLiteral("empresa"));
    STEP_OK();
    const qint64 first = s().programPid();
    s().click(QStringLiteral("btnProximo"));
    // The program starts again by itself and opens the database its first run let go.
    ASSERT_TRUE(s().waitUntil([&] { return s().programPid() != first && s().programPid() > 0; },
                              60000))
        << "the program did not start again after the company setup";
    s().waitWindow(QStringLiteral("Senha do usuário MASTER"));
    STEP_OK();
    s().shot(QStringLiteral("senha-master"));
    s().waitFocus(QStringLiteral("EdtNovaSenha"));
    s().type(kMasterPassword);
    s().key(QStringLiteral("Return"));
    s().type(kMasterPassword);
    s().key(QStringLiteral("Return"));
    passStartMessages();
    s().shot(QStringLiteral("janela-principal"));
}

// The shop's day: what it registers, sells, settles and prints.
TEST_F(ShopDay, ADayOfTheShop)
{
    ensureMainWindow();
    STEP_OK();

    // The chart of accounts the general settings need: one account for income, one for
    // expenses.
    s().action(QStringLiteral("ac_pcad_planoconta"));
    s().waitUntil([&] { return s().visible(QStringLiteral("Grid")); }, 10000);
    for (const auto &[conta, descricao, sinal] :
         {std::tuple{QStringLiteral("0101000000"), QStringLiteral("RECEITAS"), QStringLiteral("rgSinal_1")},
          std::tuple{QStringLiteral("0102000000"), QStringLiteral("DESPESAS"), QStringLiteral("rgSinal_2")}}) {
        s().key(QStringLiteral("F1"));
        s().waitFocus(QStringLiteral("DBEditConta"));
        s().type(conta);
        s().key(QStringLiteral("Return"));
        s().type(descricao);
        s().tick(sinal);
        s().tick(QStringLiteral("rgTipo_0"));
        s().shot(QStringLiteral("plano-de-contas"));
        s().key(QStringLiteral("F6"));
        s().settle();
        s().noBox(QStringLiteral("plano-de-contas"));
        STEP_OK();
    }
    s().key(QStringLiteral("Escape"));
    s().settle();

    // General settings: the company has none yet; Alterar makes them.
    s().action(QStringLiteral("ac_config_paramgerais"));
    s().waitUntil([&] { return s().visible(QStringLiteral("edtSenhaMaster")); }, 10000);
    s().key(QStringLiteral("F2"));
    s().expectBox(QStringLiteral("Pode iniciar as alterações"));
    s().clickTab(QStringLiteral("Configura Plano de Contas"));
    for (const QString &combo :
         {QStringLiteral("dblPlanoContaReceber"), QStringLiteral("dblPlanoContaChequeDev"),
          QStringLiteral("dblPlanoContaVendaAVista"), QStringLiteral("dblPlanoContaVendaAPrazo"),
          QStringLiteral("dblPlanoContaOSVista"), QStringLiteral("dblPlanoContaOSPrazo")})
        s().choose(combo, QStringLiteral("RECEITAS"));
    s().choose(QStringLiteral("dblPlanoContaPagar"), QStringLiteral("DESPESAS"));
    s().clickTab(QStringLiteral("Gerais"));
    s().typeInto(QStringLiteral("edtSenhaMaster"), QStringLiteral("654321"));
    s().typeInto(QStringLiteral("edtConfirmaSenha"), QStringLiteral("654321"));
    s().clickButton(QStringLiteral("Validar Senha"));
    s().shot(QStringLiteral("configuracoes-gerais"));
    s().key(QStringLiteral("F6"));
    s().expectBox(QStringLiteral("Informações salvas com sucesso"));
    STEP_OK();
    closeWindow(QStringLiteral("Configurações Gerais"));

    // What a product needs: a brand, a sector with its sub-sector, an NCM code, an ICMS rate
    // and a supplier. Registries now open in windows of their own.
    openRegistry(QStringLiteral("ac_pcad_produtomarca"), QStringLiteral("Marca do Produto"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditDescricao"));
    s().type(QStringLiteral("GENERICA"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("marca"));
    s().shot(QStringLiteral("marca"));
    closeWindow(QStringLiteral("Marca do Produto"));
    STEP_OK();

    openRegistry(QStringLiteral("ac_pcad_produtosetor"), QStringLiteral("Setor do Produto"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditDescricao"));
    s().type(QStringLiteral("VESTUARIO"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("setor"));
    // Its sub-sectors are kept on the sector's record page.
    s().key(QStringLiteral("F4"));
    s().click(QStringLiteral("sbIncluirSubSetor"));
    s().typeInto(QStringLiteral("DBEditSubSetorDescricao"), QStringLiteral("CAMISETAS"));
    s().click(QStringLiteral("sbSalvarSubSetor"));
    s().settle();
    s().noBox(QStringLiteral("subsetor"));
    s().shot(QStringLiteral("setor"));
    closeWindow(QStringLiteral("Setor do Produto"));
    STEP_OK();

    openRegistry(QStringLiteral("ac_pcad_produto_ncm_sh"), QStringLiteral("NCM/SH do Produto"));
    s().key(QStringLiteral("F1"));
    s().typeInto(QStringLiteral("DBEditNCM"), QStringLiteral("61091000"));
    s().typeInto(QStringLiteral("DBEditDescricao"), QStringLiteral("CAMISETAS DE MALHA DE ALGODAO"));
    s().key(QStringLiteral("F6"));
    // No tax-burden table is loaded on a new database: the code is kept without it, once said.
    s().passBoxes({QStringLiteral("sem referência do IBPT")});
    s().shot(QStringLiteral("ncm"));
    closeWindow(QStringLiteral("NCM/SH do Produto"));
    STEP_OK();

    openRegistry(QStringLiteral("ac_pcad_icms"), QStringLiteral("ICMS"));
    s().key(QStringLiteral("F1"));
    s().typeInto(QStringLiteral("DBEditPorcICMS"), QStringLiteral("18"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("icms"));
    closeWindow(QStringLiteral("ICMS"));
    STEP_OK();

    openRegistry(QStringLiteral("ac_cad_fornecedor"), QStringLiteral("Fornecedor"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().typeInto(QStringLiteral("DBEditNome"), QStringLiteral("MALHARIA MODELO"));
    s().key(QStringLiteral("Return"));
    s().type(QStringLiteral("MALHARIA MODELO LTDA"));
    s().typeInto(QStringLiteral("DBEditCNPJ"), QStringLiteral("11444777000161"));
    s().typeInto(QStringLiteral("DBEditCEP"), QStringLiteral("17800000"));
    s().choose(QStringLiteral("dblIDMunicipio"), QStringLiteral("Adamantina"));
    s().shot(QStringLiteral("fornecedor"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("fornecedor"));
    closeWindow(QStringLiteral("Fornecedor"));
    STEP_OK();

    // The product: its barcode scanned into the code the registry proposes, its prices typed
    // into boxes that show 0,00 (a click chooses the value, so 18,90 is not 180,90).
    openRegistry(QStringLiteral("ac_cad_produto"), QStringLiteral("Produto"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditCodigoBarra"));
    s().type(kBarcode);
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("codigo-de-barra"));
    s().typeInto(QStringLiteral("DBEditDescrECF"), QStringLiteral("CAMISETA BRANCA"));
    s().key(QStringLiteral("Return"));
    // The long description took a copy of the short one, chosen so that typing replaces it.
    s().typeInto(QStringLiteral("DBEditDescricaoLonga"), QStringLiteral("CAMISETA BRANCA DE MALHA"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditDescricaoLonga")), QStringLiteral("CAMISETA BRANCA DE MALHA"));
    s().typeInto(QStringLiteral("edtEstoquePRCompra"), QStringLiteral("10,00"));
    s().typeInto(QStringLiteral("edtEstoquePRCusto"), QStringLiteral("12,50"));
    s().typeInto(QStringLiteral("edtEstoquePRVenda"), QStringLiteral("18,90"));
    s().key(QStringLiteral("Tab"));
    EXPECT_EQ(s().text(QStringLiteral("edtEstoquePRVenda")), QStringLiteral("18,90"));
    // A Simples Nacional shop is proposed its CSOSN; the NCM waits to be chosen.
    s().clickTab(QStringLiteral("Tributação"));
    s().settle();
    EXPECT_TRUE(s().text(QStringLiteral("dblID_CSOSN")).startsWith(QStringLiteral("102 - ")))
        << s().text(QStringLiteral("dblID_CSOSN")).toStdString();
    EXPECT_EQ(s().text(QStringLiteral("dblID_NCM_SH")), QString());
    s().choose(QStringLiteral("dblID_NCM_SH"), QStringLiteral("6109"));
    s().shot(QStringLiteral("produto-tributacao"));
    s().clickTab(QStringLiteral("Cadastro"));
    // The supplier saves the product first, with its NCM.
    s().typeInto(QStringLiteral("edtCodigoFornecedor"), QStringLiteral("1"));
    s().click(QStringLiteral("sbInserirFornecedor"));
    s().expectBox(QStringLiteral("Fornecedor incluido com sucesso."));
    s().shot(QStringLiteral("produto"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("produto"));
    closeWindow(QStringLiteral("Produto"));
    STEP_OK();

    // The goods arrive: ten shirts into stock by their barcode.
    openRegistry(QStringLiteral("ac_proc_entrada"), QStringLiteral("Entrada Estoque Manual"));
    s().waitFocus(QStringLiteral("EditCodigoBarra"));
    s().type(kBarcode);
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("edtQtdeASerBaixada"));
    s().type(QStringLiteral("10"));
    s().key(QStringLiteral("Tab"));
    EXPECT_EQ(s().text(QStringLiteral("edtSaldoAtualizado")), QStringLiteral("10,0"));
    s().shot(QStringLiteral("entrada-estoque"));
    s().click(QStringLiteral("bbGravar"));
    s().waitUntil([&] { return !s().hasWindow(QStringLiteral("Entrada Estoque Manual")); }, 10000);
    s().settle();
    s().noBox(QStringLiteral("entrada-estoque"));
    STEP_OK();

    // A customer with a birth date typed digit by digit into its masked box.
    openRegistry(QStringLiteral("ac_cliente"), QStringLiteral("Cliente"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().typeInto(QStringLiteral("DBEditNome"), QStringLiteral("MARIA DA SILVA"));
    s().typeInto(QStringLiteral("DBEditCPF"), QStringLiteral("52998224725"));
    s().typeInto(QStringLiteral("DBEditNascimento"), QStringLiteral("01011990"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditNascimento")), QStringLiteral("01/01/1990"));
    s().typeInto(QStringLiteral("DBEditCEP"), QStringLiteral("17800000"));
    s().typeInto(QStringLiteral("DBEditEndereco"), QStringLiteral("RUA DAS PALMEIRAS"));
    s().choose(QStringLiteral("dblIDMunicipio"), QStringLiteral("Adamantina"));
    s().choose(QStringLiteral("DBComboSexo"), QStringLiteral("Fem"));
    s().choose(QStringLiteral("DBComboEstCivil"), QStringLiteral("Sol"));
    s().choose(QStringLiteral("dblVendedor"), QStringLiteral("VENDEDOR"));
    s().shot(QStringLiteral("cliente"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("cliente"));
    closeWindow(QStringLiteral("Cliente"));
    STEP_OK();

    // Payment types (cash, and store credit that becomes receivables) and a cash condition;
    // the instalment conditions come with the database.
    openRegistry(QStringLiteral("ac_pcad_tipopagamento"), QStringLiteral("Tipos de Pagamentos/Recebimento"));
    for (const auto &[descricao, caixa, nfce] :
         {std::tuple{QStringLiteral("DINHEIRO"), QStringLiteral("DBCheckBoxSomarCaixa"), QStringLiteral("Din")},
          std::tuple{QStringLiteral("CREDIARIO"), QStringLiteral("DBCheckBoxGerarReceber"), QStringLiteral("Cr")}}) {
        s().key(QStringLiteral("F1"));
        s().waitFocus(QStringLiteral("DBEditDescricao"));
        s().type(descricao);
        s().tick(caixa);
        s().choose(QStringLiteral("DBLookupNFCePagto"), nfce);
        s().key(QStringLiteral("F6"));
        s().settle();
        s().noBox(QStringLiteral("tipo-pagamento"));
    }
    closeWindow(QStringLiteral("Tipos de Pagamentos/Recebimento"));
    STEP_OK();
    openRegistry(QStringLiteral("ac_pcad_formapagto"), QStringLiteral("Forma de Pagamento"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditDescricao"));
    s().type(QStringLiteral("A VISTA"));
    s().typeInto(QStringLiteral("DBEditQtdParcelas"), QStringLiteral("1"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("forma-pagamento"));
    closeWindow(QStringLiteral("Forma de Pagamento"));
    STEP_OK();

    // The day's cash book.
    openRegistry(QStringLiteral("ac_mov_caixa_tesouraria"), QStringLiteral("Caixa"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().key(QStringLiteral("F6"));
    s().expectBox(QStringLiteral("Caixa salvo com sucesso"));
    s().shot(QStringLiteral("caixa-aberto"));
    closeWindow(QStringLiteral("Caixa"));
    STEP_OK();

    // A counter sale to the consumer by barcode and Enter, closed in cash.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditIDCliente")), QStringLiteral("0"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("consumidor"));
    EXPECT_EQ(s().text(QStringLiteral("EditNomeCliente")), QStringLiteral("CONSUMIDOR"));
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    s().typeInto(QStringLiteral("EdtCodigoBarra"), kBarcode);
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("codigo-de-barra-venda"));
    EXPECT_EQ(s().text(QStringLiteral("editItemValorItem")), QStringLiteral("18,90"));
    s().click(QStringLiteral("btGravarItem"));
    s().settle();
    s().noBox(QStringLiteral("gravar-item"));
    s().shot(QStringLiteral("venda-item"));
    STEP_OK();
    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    s().shot(QStringLiteral("pagamento"));
    STEP_OK();
    // In cash: the type, the amount (the balance is proposed) and Enter, then "Sim".
    s().choose(QStringLiteral("ComboTipoPagamento"), QStringLiteral("DIN"));
    s().click(QStringLiteral("EditValorPago"));
    EXPECT_EQ(s().text(QStringLiteral("EditValorPago")), QStringLiteral("18,90"));
    s().key(QStringLiteral("Return"));
    s().click(QStringLiteral("botaoSim"));
    s().settle();
    s().shot(QStringLiteral("pagamento-fim"));
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    s().shot(QStringLiteral("venda-fechada"));
    EXPECT_EQ(s().cell(QStringLiteral("Grid"), 0, QStringLiteral("Fechado")), QStringLiteral("Sim"));
    STEP_OK();

    // Its receipt, to PDF.
    s().click(QStringLiteral("tbtnImprimir"));
    s().waitWindow(QStringLiteral("Escolha o Parâmetro :"));
    s().click(QStringLiteral("bbOK"));
    const QString recibo = savePreview(QStringLiteral("recibo.pdf"));
    EXPECT_TRUE(recibo.contains(QStringLiteral("CAMISETA BRANCA"))) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains(QStringLiteral("18,90"))) << recibo.toStdString();
    s().noBox(QStringLiteral("recibo"));
    STEP_OK();

    // A sale to the customer in instalments: an entry and one instalment 30 days later, as
    // store credit that becomes two receivables of 9,45.
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().type(QStringLiteral("1"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("cliente-da-venda"));
    EXPECT_EQ(s().text(QStringLiteral("EditNomeCliente")), QStringLiteral("MARIA DA SILVA"));
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("E1 -"));
    s().typeInto(QStringLiteral("EdtCodigoBarra"), kBarcode);
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("codigo-de-barra-prazo"));
    s().click(QStringLiteral("btGravarItem"));
    s().settle();
    s().noBox(QStringLiteral("gravar-item-prazo"));
    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    s().choose(QStringLiteral("ComboTipoPagamento"), QStringLiteral("CRED"));
    s().click(QStringLiteral("EditValorPago"));
    s().key(QStringLiteral("Return"));
    s().click(QStringLiteral("botaoSim"));
    s().settle();
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    s().shot(QStringLiteral("venda-a-prazo"));
    STEP_OK();

    // The first instalment is paid in cash at the counter, from the sale's receivables.
    int linha = -1;
    for (int r = 0; r < s().rows(QStringLiteral("Grid")); ++r)
        if (s().cell(QStringLiteral("Grid"), r, QStringLiteral("ID")) == QLatin1String("2"))
            linha = r;
    ASSERT_GE(linha, 0) << "the instalment sale is not listed";
    s().clickCell(QStringLiteral("Grid"), linha, 0);
    s().key(QStringLiteral("F4"));
    s().clickTab(QStringLiteral("Contas à Receber"));
    s().settle();
    EXPECT_EQ(s().rows(QStringLiteral("GridReceber")), 2);
    s().shot(QStringLiteral("contas-a-receber"));
    s().clickCell(QStringLiteral("GridReceber"), 0, 0);
    s().click(QStringLiteral("sbPagarAReceber"));
    s().waitWindow(QStringLiteral("Pagar / Baixar Contas à Receber"));
    s().choose(QStringLiteral("dblTipoPagamento"), QStringLiteral("DIN"));
    s().shot(QStringLiteral("baixa"));
    s().click(QStringLiteral("bbGravar"));
    // Into the cash book (the first choice).
    s().waitUntil([&] { return s().visible(QStringLiteral("rgTipoParam")); }, 10000);
    s().shot(QStringLiteral("baixa-destino"));
    s().click(QStringLiteral("bbOK"));
    s().expectBox(QStringLiteral("Registro Pago / Baixado com sucesso."));
    s().passBoxes({}, 1500);
    s().shot(QStringLiteral("baixa-gravada"));
    EXPECT_EQ(s().cell(QStringLiteral("GridReceber"), 0, QStringLiteral("Total Pago")),
              QStringLiteral("9,45"));
    STEP_OK();
    closeWindow(QStringLiteral("Venda Cliente"));

    // The receivables: the period proposed runs to the end of next month; its end is typed over,
    // digit by digit, after a click into its box, and the instalment still open is listed.
    openRegistry(QStringLiteral("ac_mov_lancamentosareceber"), QStringLiteral("Contas à Receber"));
    EXPECT_GE(s().rows(QStringLiteral("Grid")), 1);
    const QDate fimDoAno(QDate::currentDate().year() + 1, 12, 31);
    s().typeInto(QStringLiteral("dtpFinal"), fimDoAno.toString(QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(s().text(QStringLiteral("dtpFinal")), fimDoAno.toString(QStringLiteral("dd/MM/yyyy")));
    s().click(QStringLiteral("bbLocalizar"));
    s().settle();
    s().noBox(QStringLiteral("contas-a-receber-periodo"));
    EXPECT_EQ(s().rows(QStringLiteral("Grid")), 2);
    s().shot(QStringLiteral("contas-a-receber-periodo"));
    closeWindow(QStringLiteral("Contas à Receber"));
    STEP_OK();

    // The cash book of the day shows the cash sale and the instalment received.
    openRegistry(QStringLiteral("ac_mov_caixa_tesouraria"), QStringLiteral("Caixa"));
    s().key(QStringLiteral("F4"));
    s().settle();
    s().shot(QStringLiteral("caixa-do-dia"));
    // The day's sales by payment type, and the receivables paid into the cash book.
    auto valorDe = [&](const QString &grade, const QString &tipo) {
        for (int r = 0; r < s().rows(grade); ++r)
            if (s().cell(grade, r, QStringLiteral("Tipo de Pagamento")) == tipo)
                return s().cell(grade, r, QStringLiteral("Valor"));
        return QStringLiteral("(no row %1)").arg(tipo);
    };
    EXPECT_EQ(valorDe(QStringLiteral("GridPagamentosVenda"), QStringLiteral("DINHEIRO")),
              QStringLiteral("18,90"));
    EXPECT_EQ(valorDe(QStringLiteral("GridPagamentosVenda"), QStringLiteral("CREDIARIO")),
              QStringLiteral("18,90"));
    EXPECT_EQ(valorDe(QStringLiteral("GridPagamentosContasReceber"), QStringLiteral("DINHEIRO")),
              QStringLiteral("9,45"));
    EXPECT_EQ(s().rows(QStringLiteral("GridPagamentosContasReceber")), 1);
    closeWindow(QStringLiteral("Caixa"));
    STEP_OK();
}

// The counter with a scanner and the keyboard alone: two products registered in a row, each
// by scanning its barcode over the code the registry proposes, then a sale of three scanned
// items, each recorded by the one Enter after its scan, paid in cash with Enter on every step.
TEST_F(ShopDay, TheCounterScansAndSellsWithTheKeyboardAlone)
{
    ensureMainWindow();
    STEP_OK();

    const QString meia = QStringLiteral("7891234500014"), bone = QStringLiteral("7891234500021");
    openRegistry(QStringLiteral("ac_cad_produto"), QStringLiteral("Produto"));
    for (const auto &[codigo, descricao, preco] :
         {std::tuple{meia, QStringLiteral("MEIA ESPORTIVA"), QStringLiteral("12,90")},
          std::tuple{bone, QStringLiteral("BONE DE ALGODAO"), QStringLiteral("25,00")}}) {
        // F1 leaves the focus in the barcode with the proposed code chosen: the scan replaces it.
        s().key(QStringLiteral("F1"));
        s().waitFocus(QStringLiteral("DBEditCodigoBarra"));
        s().type(codigo);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("DBEditDescrECF"));
        EXPECT_EQ(s().text(QStringLiteral("DBEditCodigoBarra")), codigo);
        s().noBox(QStringLiteral("produto-leitura"));
        s().type(descricao);
        s().key(QStringLiteral("Return"));
        // The counter sells nothing of a zero purchase price.
        s().typeInto(QStringLiteral("edtEstoquePRCompra"), QStringLiteral("6,00"));
        s().typeInto(QStringLiteral("edtEstoquePRCusto"), QStringLiteral("8,00"));
        s().typeInto(QStringLiteral("edtEstoquePRVenda"), preco);
        s().key(QStringLiteral("Tab"));
        s().clickTab(QStringLiteral("Tributação"));
        s().choose(QStringLiteral("dblID_NCM_SH"), QStringLiteral("6109"));
        s().clickTab(QStringLiteral("Cadastro"));
        s().typeInto(QStringLiteral("edtCodigoFornecedor"), QStringLiteral("1"));
        s().click(QStringLiteral("sbInserirFornecedor"));
        s().expectBox(QStringLiteral("Fornecedor incluido com sucesso."));
        s().shot(QStringLiteral("produto-lido"));
        s().key(QStringLiteral("F6"));
        s().settle();
        s().noBox(QStringLiteral("produto-lido"));
        STEP_OK();
    }
    closeWindow(QStringLiteral("Produto"));
    STEP_OK();
    // Five of each into stock, by their barcodes (the counter sells nothing of a zero stock).
    for (const QString &codigo : {meia, bone}) {
        openRegistry(QStringLiteral("ac_proc_entrada"), QStringLiteral("Entrada Estoque Manual"));
        s().waitFocus(QStringLiteral("EditCodigoBarra"));
        s().type(codigo);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("edtQtdeASerBaixada"));
        s().type(QStringLiteral("5"));
        s().key(QStringLiteral("Tab"));
        s().click(QStringLiteral("bbGravar"));
        s().waitUntil([&] { return !s().hasWindow(QStringLiteral("Entrada Estoque Manual")); }, 10000);
        s().settle();
        s().noBox(QStringLiteral("entrada-estoque-lido"));
        STEP_OK();
    }

    // The sale: the consumer, the cash condition, then Enter walks on to the barcode box.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    for (int i = 0; i < 8 && s().focused() != QLatin1String("EdtCodigoBarra"); ++i) {
        s().key(QStringLiteral("Return"));
        s().settle();
    }
    s().waitFocus(QStringLiteral("EdtCodigoBarra"));
    s().noBox(QStringLiteral("venda-cabecalho"));
    STEP_OK();
    // Each item: the scan (its code and Enter) leads to the quantity, whose Enter records the
    // line and gives the barcode box back for the next scan.
    for (const QString &codigo : {meia, bone, meia}) {
        s().type(codigo);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("editItemQuantidade"));
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("EdtCodigoBarra"));
        s().noBox(QStringLiteral("venda-leitura"));
        STEP_OK();
    }
    s().shot(QStringLiteral("venda-tres-leituras"));
    EXPECT_EQ(s().rows(QStringLiteral("GridItens")), 3);

    // The payment: the type typed, Enter takes the balance proposed, Enter on "Sim".
    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    STEP_OK();
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    s().type(QStringLiteral("DIN"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("EditValorPago"));
    // 12,90 + 25,00 + 12,90 = 50,80
    EXPECT_EQ(s().text(QStringLiteral("EditValorPago")), QStringLiteral("50,80"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("botaoSim"));
    s().shot(QStringLiteral("pagamento-pergunta"));
    s().key(QStringLiteral("Return"));
    s().settle();
    // Where the dialog stays to show its end, Enter on "Finalizar e Fechar" closes it.
    if (s().hasWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"))
        && s().focused() == QLatin1String("btnFimSair"))
        s().key(QStringLiteral("Return"));
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    EXPECT_FALSE(s().hasWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda")));
    s().shot(QStringLiteral("venda-teclado-fechada"));
    int fechada = -1;
    for (int r = 0; r < s().rows(QStringLiteral("Grid")); ++r)
        if (s().cell(QStringLiteral("Grid"), r, QStringLiteral("ID")) == QLatin1String("3"))
            fechada = r;
    ASSERT_GE(fechada, 0) << "the keyboard's sale is not listed";
    EXPECT_EQ(s().cell(QStringLiteral("Grid"), fechada, QStringLiteral("Fechado")), QStringLiteral("Sim"));
    closeWindow(QStringLiteral("Venda Cliente"));
}

// A quote of the new shop becomes a sale and its document is issued, after a sale's preview
// was tried before the shop had a series: the program says where the series is set, and once
// it is set the preview takes its number under it and is aborted. The quote asks for no
// carrier, proposes the customer's seller and refuses a scan that lands in its commission; the
// sale it becomes takes the next sale key and the series' next number. A closed sale's NFC-e
// key says where the NFC-e is switched on, and reaches the NFC-e emission once it is.
TEST_F(ShopDay, AQuoteBecomesASaleAndTheCounterReachesItsNFCe)
{
    ensureMainWindow();
    STEP_OK();
    auto linhaDaVenda = [&](const QString &id) {
        for (int r = 0; r < s().rows(QStringLiteral("Grid")); ++r)
            if (s().cell(QStringLiteral("Grid"), r, QStringLiteral("ID")) == id)
                return r;
        return -1;
    };

    // The first sale's preview, before the shop has a series: the user is told where to set
    // it, and the sale's NFC-e key where the NFC-e is switched on.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    int venda = linhaDaVenda(QStringLiteral("1"));
    ASSERT_GE(venda, 0) << "the first sale is not listed";
    s().clickCell(QStringLiteral("Grid"), venda, 0);
    s().key(QStringLiteral("F4"));
    s().settle();
    s().clickTab(QStringLiteral("Informações Adicionais NFe"));
    s().settle();
    EXPECT_TRUE(s().visible(QStringLiteral("lblEmissorNaoConfigurado")));
    s().shot(QStringLiteral("venda-sem-emissor"));
    s().click(QStringLiteral("btnPreVisualizar"));
    s().expectBox(QStringLiteral("\"Série NF-e Principal\""));
    s().key(QStringLiteral("F8"));
    s().expectBox(QStringLiteral("\"Usar NFC-e na venda ao Cliente\""));
    STEP_OK();
    closeWindow(QStringLiteral("Venda Cliente"));
    STEP_OK();

    // The series, and the preview of this workstation's own DANFE.
    s().action(QStringLiteral("ac_config_paramgerais"));
    s().waitUntil([&] { return s().visible(QStringLiteral("edtSenhaMaster")); }, 10000);
    s().key(QStringLiteral("F2"));
    s().expectBox(QStringLiteral("Pode iniciar as alterações"));
    s().clickTab(QStringLiteral("Cadastro de Notas (E/S)"));
    s().typeInto(QStringLiteral("edtSerieNFe"), QStringLiteral("1"));
    s().tick(QStringLiteral("rgFormaVisualizarPreDanfe_1"));
    s().shot(QStringLiteral("configuracoes-serie"));
    s().key(QStringLiteral("F6"));
    s().expectBox(QStringLiteral("Informações salvas com sucesso"));
    STEP_OK();
    closeWindow(QStringLiteral("Configurações Gerais"));

    // The preview again: the number is taken under the series; the window finds what the
    // consumer's document misses and the user closes it. The aborted preview made no document:
    // its number goes back to the series, and the sale has none.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    venda = linhaDaVenda(QStringLiteral("1"));
    ASSERT_GE(venda, 0);
    s().clickCell(QStringLiteral("Grid"), venda, 0);
    s().key(QStringLiteral("F4"));
    s().settle();
    s().clickTab(QStringLiteral("Informações Adicionais NFe"));
    s().click(QStringLiteral("btnPreVisualizar"));
    // The window's Fechar is there all along: the preview has ended when the program has
    // nothing left to do, as a person sees who waits for the window to stop moving.
    s().settle();
    ASSERT_TRUE(s().visible(QStringLiteral("bbFechar"))) << "the preview did not end";
    s().shot(QStringLiteral("previa-abortada"));
    s().click(QStringLiteral("bbFechar"));
    s().settle();
    s().passBoxes({QStringLiteral("Atenção")}, 2000);
    s().clickTab(QStringLiteral("Dados Cupom"));
    s().settle();
    EXPECT_EQ(s().text(QStringLiteral("DBEditNUMERO")).trimmed(), QString());
    closeWindow(QStringLiteral("Venda Cliente"));
    STEP_OK();

    // The quote: the customer by code, the seller proposed, no carrier; a scan that lands in
    // the commission is refused there; the line by its scan; closed in cash.
    openRegistry(QStringLiteral("ac_mov_orcamento"), QStringLiteral("Orçamento Cliente"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().type(QStringLiteral("1"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("orcamento-cliente"));
    EXPECT_FALSE(s().text(QStringLiteral("dblID_Vendedor")).isEmpty());
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    // The header's boxes are walked with Tab, past the carrier (none is registered) to the
    // commission, where the next scan lands.
    for (int i = 0; i < 8 && s().focused() != QLatin1String("DBEditComissao"); ++i) {
        s().key(QStringLiteral("Tab"));
        s().settle();
    }
    s().waitFocus(QStringLiteral("DBEditComissao"));
    s().type(kBarcode);
    s().key(QStringLiteral("Return"));
    // Thirteen digits are more than the commission column holds: refused as the box takes it.
    s().expectBox(QStringLiteral("O valor informado em \"Comissão\" passa do limite do campo"));
    STEP_OK();
    s().typeInto(QStringLiteral("EdtCodigoBarra"), kBarcode);
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("editItemQuantidade"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("orcamento-item"));
    EXPECT_EQ(s().rows(QStringLiteral("GridItens")), 1);
    s().shot(QStringLiteral("orcamento"));
    STEP_OK();
    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    STEP_OK();
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    s().type(QStringLiteral("DIN"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("EditValorPago"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("botaoSim"));
    s().key(QStringLiteral("Return"));
    s().settle();
    if (s().hasWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"))
        && s().focused() == QLatin1String("btnFimSair"))
        s().key(QStringLiteral("Return"));
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("ORÇAMENTO GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    s().shot(QStringLiteral("orcamento-fechado"));
    STEP_OK();

    // Into a sale, from the quote's own page: the next sale key (three sales before it) and
    // the series' next number.
    s().clickCell(QStringLiteral("Grid"), 0, 0);
    s().key(QStringLiteral("F4"));
    s().settle();
    s().click(QStringLiteral("tbtnAuxiliar"));
    s().expectBox(QStringLiteral("Transferência para o Cupom de Venda Nº 4 , efetuado com sucesso."));
    s().passBoxes({}, 1500);
    STEP_OK();
    closeWindow(QStringLiteral("Orçamento Cliente"));
    STEP_OK();

    // The NFC-e switched on for the company: its documents' folders are made in the
    // installation, and nothing where the program was started.
    const QStringList partida = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    openRegistry(QStringLiteral("ac_config_empresa"), QStringLiteral("Empresa"));
    s().key(QStringLiteral("F2"));
    s().settle();
    s().passBoxes({}, 1500);
    s().clickTab(QStringLiteral("Configurações NF-e / NFC-e ( Funcional Vendas )"));
    s().settle();
    s().tick(QStringLiteral("DBRadioGroup_Usar_NFCe_0"));
    s().shot(QStringLiteral("empresa-nfce"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().passBoxes({QStringLiteral("sucesso")}, 2000);
    closeWindow(QStringLiteral("Empresa"));
    EXPECT_TRUE(QDir(s().home()).exists(QStringLiteral("XML/Cancelado")));
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), partida);
    STEP_OK();

    // The sale of the quote: closed in cash, its document previewed with its own number, and
    // its NFC-e reached by F8.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    venda = linhaDaVenda(QStringLiteral("4"));
    ASSERT_GE(venda, 0) << "the quote's sale is not listed";
    s().clickCell(QStringLiteral("Grid"), venda, 0);
    s().key(QStringLiteral("F2"));
    s().settle();
    s().noBox(QStringLiteral("venda-do-orcamento"));
    // The first number of the series: the aborted preview gave its number back.
    EXPECT_EQ(s().text(QStringLiteral("DBEditNUMERO")).trimmed(), QStringLiteral("00000001"));
    EXPECT_EQ(s().text(QStringLiteral("DBEditSERIE")).trimmed(), QStringLiteral("1"));
    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    STEP_OK();
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    s().type(QStringLiteral("DIN"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("EditValorPago"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("botaoSim"));
    s().key(QStringLiteral("Return"));
    s().settle();
    if (s().hasWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"))
        && s().focused() == QLatin1String("btnFimSair"))
        s().key(QStringLiteral("Return"));
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    s().shot(QStringLiteral("venda-do-orcamento-fechada"));
    STEP_OK();
    s().clickTab(QStringLiteral("Informações Adicionais NFe"));
    s().settle();
    EXPECT_TRUE(s().visible(QStringLiteral("sbEmitirNFCe")));
    EXPECT_FALSE(s().visible(QStringLiteral("lblEmissorNaoConfigurado")));
    s().shot(QStringLiteral("venda-nfce"));
    s().key(QStringLiteral("F8"));
    // The sale's number was drawn for an NF-e, before the NFC-e was switched on: the NFC-e
    // gives it back to the NF-e's sequence and takes one of its own, asking nothing, then runs as
    // this workstation allows (here, without the fiscal integrator and certificate, it says what
    // it misses).
    s().settle();
    s().shot(QStringLiteral("emissao-nfce"));
    // Each thing the workstation misses has its message, then "Operação abortada", and the
    // process window closes itself: the messages are read as they come, however slowly, and
    // the sale's window is closed only once that window is gone (an Esc sent before would go
    // to it or to a message).
    // They are answered with Enter, as a clerk at the keyboard does.
    auto mensagem = [&] {
        for (const QJsonValue &w : s().ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray())
            if (w.toObject().contains(QStringLiteral("message")))
                return w.toObject().value(QStringLiteral("message")).toString();
        return QString();
    };
    const bool processoFechado = s().waitUntil(
        [&] {
            if (const QString texto = mensagem(); !texto.isEmpty()) {
                EXPECT_TRUE(texto.contains(QStringLiteral("Antes faça as configurações necessárias"))
                            || texto.contains(QStringLiteral("Atenção")))
                    << texto.toStdString();
                s().answerWithKey(QStringLiteral("Return"));
                return false;
            }
            return !s().hasWindow(QStringLiteral("Processo - NF-e"));
        },
        60000);
    EXPECT_TRUE(processoFechado) << "the NFC-e's process window did not close";
    s().settle();
    EXPECT_TRUE(mensagem().isEmpty()) << mensagem().toStdString();
    // The sale's window has the keyboard back, with no click: Esc takes its sale's page back
    // to the list, and Esc again closes it.
    s().key(QStringLiteral("Escape"));
    EXPECT_TRUE(s().waitUntil([&] { return s().visible(QStringLiteral("Grid")); }, 3000))
        << "Esc after the NFC-e did nothing";
    closeWindow(QStringLiteral("Venda Cliente"));
}

// The counter's NFC-e goes to the tax authority, here a stand-in on this computer that applies
// the authority's rules and answers as it does. The installer leaves the authority's addresses
// and certificate authorities on the workstation; the shop switches to the system's own
// emission, gives its state registration, its certificate and its CSC, registers two cards,
// and sells 81,80 to a customer paid with a debit card of 30,00, a credit card of 20,00 and
// 50,00 in cash: the NFC-e is authorised with the change given, 18,20, and each card's group.
TEST_F(ShopDay, ASalePaidWithTwoCardsAndChangeHasItsNFCeAuthorised)
{
    ensureMainWindow();
    STEP_OK();
    FakeTaxAuthority sefaz;
    sefaz.answerAsAnAuthority();
    sefaz.writeServiceTable(QDir(s().home()).filePath(QStringLiteral("VODiDIvOravirod.ini")));
    IniFile locais(QDir(s().home()).filePath(QStringLiteral("ConfigCaminhos.ini")));
    locais.writeString(QStringLiteral("NFe"), QStringLiteral("ArquivoCAs"), TestPki::files().caCert);
    locais.writeString(QStringLiteral("Internet"), QStringLiteral("TesteConexao"),
                       sefaz.url(QStringLiteral("NfeStatusServico")));
    ASSERT_TRUE(locais.save());
    // A box's text chosen and typed over.
    const auto sobrescrever = [&](const QString &caixa, const QString &texto) {
        s().click(caixa);
        s().key(QStringLiteral("ctrl+a"));
        s().type(texto);
        s().settle();
    };

    s().action(QStringLiteral("ac_config_paramgerais"));
    s().waitUntil([&] { return s().visible(QStringLiteral("edtSenhaMaster")); }, 10000);
    s().key(QStringLiteral("F2"));
    s().expectBox(QStringLiteral("Pode iniciar as alterações"));
    s().clickTab(QStringLiteral("Cadastro de Notas (E/S)"));
    s().tick(QStringLiteral("rgFormaEmitirNFe_1"));
    s().key(QStringLiteral("F6"));
    s().expectBox(QStringLiteral("Informações salvas com sucesso"));
    STEP_OK();
    closeWindow(QStringLiteral("Configurações Gerais"));

    openRegistry(QStringLiteral("ac_config_empresa"), QStringLiteral("Empresa"));
    s().key(QStringLiteral("F2"));
    s().settle();
    s().passBoxes({}, 1500);
    s().clickTab(QStringLiteral("Cadastro"));
    sobrescrever(QStringLiteral("DBEditInscEstadual"), QStringLiteral("110042490114"));
    s().clickTab(QStringLiteral("Configura Dados NF-e"));
    s().choose(QStringLiteral("cbVersaoProcessoEmissao"), QStringLiteral("4.00"));
    sobrescrever(QStringLiteral("edt_caminho_salvar_xml"), QDir(s().home()).filePath(QStringLiteral("xml")));
    sobrescrever(QStringLiteral("DBEditCSCToken"), QStringLiteral("000001"));
    sobrescrever(QStringLiteral("DBEditCSC"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    s().shot(QStringLiteral("empresa-dados-nfe"));
    s().clickTab(QStringLiteral("Configurações NF-e Tuca"));
    sobrescrever(QStringLiteral("DBEditCertSenha"), QString::fromLatin1(TestPki::kSenha));
    sobrescrever(QStringLiteral("edt_caminho_certificado_digital"), TestPki::files().companyPfx);
    sobrescrever(QStringLiteral("edt_caminho_schema"),
                 QDir(qEnvironmentVariable("BRENTA_BIN_DIR")).filePath(QStringLiteral("Schemas")));
    s().choose(QStringLiteral("cbSSLLib"), QStringLiteral("libOpenSSL"));
    s().choose(QStringLiteral("cbCryptLib"), QStringLiteral("cryOpenSSL"));
    s().choose(QStringLiteral("cbHttpLib"), QStringLiteral("httpOpenSSL"));
    s().choose(QStringLiteral("cbXmlSignLib"), QStringLiteral("xsLibXml2"));
    s().choose(QStringLiteral("cbSSLType"), QStringLiteral("LT_all"));
    s().shot(QStringLiteral("empresa-nfe-tuca"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().passBoxes({QStringLiteral("sucesso")}, 2000);
    closeWindow(QStringLiteral("Empresa"));
    STEP_OK();

    // The cards, each with its NFC-e payment means and brand.
    openRegistry(QStringLiteral("ac_pcad_tipopagamento"), QStringLiteral("Tipos de Pagamentos/Recebimento"));
    // The means are found by their first letters, credit before debit in the list.
    for (const auto &[descricao, abaixo, nfce, bandeira] :
         {std::tuple{QStringLiteral("VISA DEBITO"), 1, QStringLiteral("Cartão de Débito"), QStringLiteral("Visa")},
          std::tuple{QStringLiteral("MASTERCARD"), 0, QStringLiteral("Cartão de Crédito"),
                     QStringLiteral("Master")}}) {
        s().key(QStringLiteral("F1"));
        s().waitFocus(QStringLiteral("DBEditDescricao"));
        s().type(descricao);
        s().click(QStringLiteral("DBLookupNFCePagto"));
        s().settle();
        s().type(QStringLiteral("Cart"));
        for (int i = 0; i < abaixo; ++i)
            s().key(QStringLiteral("Down"));
        s().key(QStringLiteral("Return"));
        s().settle();
        EXPECT_EQ(s().text(QStringLiteral("DBLookupNFCePagto")), nfce);
        s().choose(QStringLiteral("DBLookupNFCeBandeira"), bandeira);
        s().key(QStringLiteral("F6"));
        s().settle();
        s().noBox(QStringLiteral("tipo-pagamento-cartao"));
    }
    closeWindow(QStringLiteral("Tipos de Pagamentos/Recebimento"));
    STEP_OK();

    // A customer whose address the document carries whole.
    openRegistry(QStringLiteral("ac_cliente"), QStringLiteral("Cliente"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().typeInto(QStringLiteral("DBEditNome"), QStringLiteral("JOSE DE SOUZA"));
    s().typeInto(QStringLiteral("DBEditCPF"), QStringLiteral("11144477735"));
    s().typeInto(QStringLiteral("DBEditNascimento"), QStringLiteral("15061985"));
    s().typeInto(QStringLiteral("DBEditCEP"), QStringLiteral("17800000"));
    s().typeInto(QStringLiteral("DBEditEndereco"), QStringLiteral("RUA DAS PALMEIRAS"));
    s().typeInto(QStringLiteral("DBEditNumero"), QStringLiteral("45"));
    s().typeInto(QStringLiteral("DBEditBairro"), QStringLiteral("CENTRO"));
    s().choose(QStringLiteral("dblIDMunicipio"), QStringLiteral("Adamantina"));
    s().choose(QStringLiteral("DBComboSexo"), QStringLiteral("Mas"));
    s().choose(QStringLiteral("DBComboEstCivil"), QStringLiteral("Sol"));
    s().choose(QStringLiteral("dblVendedor"), QStringLiteral("VENDEDOR"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("cliente-nfce"));
    closeWindow(QStringLiteral("Cliente"));
    STEP_OK();

    // The sale: 18,90 + 12,90 + 25,00 + 25,00 = 81,80.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().type(QStringLiteral("2"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("cliente-venda-nfce"));
    EXPECT_EQ(s().text(QStringLiteral("EditNomeCliente")), QStringLiteral("JOSE DE SOUZA"));
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    for (const QString &codigo : {kBarcode, QStringLiteral("7891234500014"), QStringLiteral("7891234500021"),
                                  QStringLiteral("7891234500021")}) {
        s().typeInto(QStringLiteral("EdtCodigoBarra"), codigo);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("editItemQuantidade"));
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("EdtCodigoBarra"));
        s().noBox(QStringLiteral("venda-nfce-item"));
        STEP_OK();
    }
    // Each payment: its type by its first letters, its amount over the balance proposed,
    // Enter and "Sim".
    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    STEP_OK();
    for (const auto &[tipo, valor] : {std::pair{QStringLiteral("VISA"), QStringLiteral("30,00")},
                                      std::pair{QStringLiteral("MASTER"), QStringLiteral("20,00")},
                                      std::pair{QStringLiteral("DIN"), QStringLiteral("50,00")}}) {
        s().waitFocus(QStringLiteral("ComboTipoPagamento"));
        s().type(tipo);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("EditValorPago"));
        s().key(QStringLiteral("ctrl+a"));
        s().type(valor);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("botaoSim"));
        s().key(QStringLiteral("Return"));
        s().settle();
    }
    // The change is shown; Enter on "Finalizar e Fechar".
    s().waitFocus(QStringLiteral("btnFimSair"));
    s().shot(QStringLiteral("pagamento-troco-cartoes"));
    s().key(QStringLiteral("Return"));
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    STEP_OK();

    // Its NFC-e, from the sale's page; the process window says when the document is
    // authorised, and is closed.
    s().clickTab(QStringLiteral("Informações Adicionais NFe"));
    s().settle();
    s().key(QStringLiteral("F8"));
    // "Fechar" is enabled all along: the document's end is the window's line of success.
    const bool terminou = s().waitUntil(
        [&] {
            s().passBoxes({QStringLiteral("Impressora")}, 500);
            return s().visible(QStringLiteral("lbl_ok"));
        },
        90000);
    s().shot(QStringLiteral("nfce-autorizada"));
    ASSERT_TRUE(terminou) << "the NFC-e's process did not end";
    const QString situacao = s().text(QStringLiteral("lbl_RespostaSEFAZ"));
    EXPECT_TRUE(situacao.contains(QStringLiteral("Autorizado o uso da NF-e"))) << situacao.toStdString();
    s().click(QStringLiteral("bbFechar"));
    s().settle();
    s().passBoxes({QStringLiteral("Impressora")}, 1500);
    const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    const QString xml = QString::fromUtf8(pedidos[0].body);
    EXPECT_EQ(FakeTaxAuthority::findingsOfDocuments(pedidos[0].body), QStringList());
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<detPag><tPag>04</tPag><vPag>30.00</vPag><card><tpIntegra>2</tpIntegra><tBand>01</tBand>"
        "</card></detPag><detPag><tPag>03</tPag><vPag>20.00</vPag><card><tpIntegra>2</tpIntegra>"
        "<tBand>02</tBand></card></detPag><detPag><tPag>01</tPag><vPag>50.00</vPag></detPag>"
        "<vTroco>18.20</vTroco>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<vNF>81.80</vNF>"))) << xml.toStdString();
    closeWindow(QStringLiteral("Venda Cliente"));
}

// The counter's everyday consumers reach their NFC-e, with the workstation's Internet probe
// answering nothing (the authority does, and that is what counts): a walk-in consumer (the
// default customer, without a document) buys 12,90 and hands over 20,00, and gets an NFC-e
// without a recipient and 7,10 of change; the customer who brought back a piece of 25,00 (an
// exchange, which leaves him 25,00 of credit) buys 12,90 + 25,00 + 25,00 = 62,90, uses the
// credit and pays 40,00 in cash: the NFC-e is worth 62,90 and is paid with 25,00 of store
// credit and 40,00 in cash, with 2,10 of change. Both are authorised.
TEST_F(ShopDay, TheWalkInConsumerAndTheCustomersCreditReachTheirNFCe)
{
    ensureMainWindow();
    STEP_OK();
    FakeTaxAuthority sefaz;
    sefaz.answerAsAnAuthority();
    sefaz.writeServiceTable(QDir(s().home()).filePath(QStringLiteral("VODiDIvOravirod.ini")));
    IniFile locais(QDir(s().home()).filePath(QStringLiteral("ConfigCaminhos.ini")));
    locais.writeString(QStringLiteral("NFe"), QStringLiteral("ArquivoCAs"), TestPki::files().caCert);
    locais.writeString(QStringLiteral("Internet"), QStringLiteral("TesteConexao"),
                       QStringLiteral("https://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    ASSERT_TRUE(locais.save());
    const QString jose = QStringLiteral("7891234500021"); // 25,00
    const QString caneca = QStringLiteral("7891234500014"); // 12,90
    // Scans each code into the sale or exchange being typed. The day's earlier sales may have
    // taken a product's last pieces: the clerk reads the stock warning and goes on with OK.
    const QStringList avisoDeEstoque{QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA")};
    const auto escanear = [&](const QStringList &codigos) {
        for (const QString &codigo : codigos) {
            s().typeInto(QStringLiteral("EdtCodigoBarra"), codigo);
            s().key(QStringLiteral("Return"));
            s().passBoxes(avisoDeEstoque, 300);
            s().waitFocus(QStringLiteral("editItemQuantidade"));
            s().key(QStringLiteral("Return"));
            s().passBoxes(avisoDeEstoque, 300);
            s().waitFocus(QStringLiteral("EdtCodigoBarra"));
            s().noBox(QStringLiteral("item-") + codigo);
        }
    };
    // The sale's NFC-e from its page: the request the authority got.
    const auto emitir = [&](const QString &passo) {
        s().clickTab(QStringLiteral("Informações Adicionais NFe"));
        s().settle();
        const int antes = sefaz.received(QStringLiteral("NfeAutorizacao")).size();
        s().key(QStringLiteral("F8"));
        const bool terminou = s().waitUntil(
            [&] {
                s().passBoxes({QStringLiteral("Impressora")}, 500);
                return s().visible(QStringLiteral("lbl_ok"));
            },
            90000);
        s().shot(passo);
        EXPECT_TRUE(terminou) << "the NFC-e's process did not end";
        const QString situacao = s().text(QStringLiteral("lbl_RespostaSEFAZ"));
        EXPECT_TRUE(situacao.contains(QStringLiteral("Autorizado o uso da NF-e"))) << situacao.toStdString();
        s().click(QStringLiteral("bbFechar"));
        s().settle();
        s().passBoxes({QStringLiteral("Impressora")}, 1500);
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        if (pedidos.size() != antes + 1) {
            ADD_FAILURE() << "the authority got " << pedidos.size() - antes << " documents";
            return QString();
        }
        EXPECT_EQ(FakeTaxAuthority::findingsOfDocuments(pedidos.last().body), QStringList());
        return QString::fromUtf8(pedidos.last().body);
    };
    // The payment: cash by its first letters, the amount handed over, "Sim", and the change.
    const auto pagarEmDinheiro = [&](const QString &valor) {
        s().key(QStringLiteral("F12"));
        s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
        s().waitFocus(QStringLiteral("ComboTipoPagamento"));
        s().type(QStringLiteral("DIN"));
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("EditValorPago"));
        s().key(QStringLiteral("ctrl+a"));
        s().type(valor);
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("botaoSim"));
        s().key(QStringLiteral("Return"));
        s().waitFocus(QStringLiteral("btnFimSair"));
        s().shot(QStringLiteral("troco-") + valor);
        s().key(QStringLiteral("Return"));
        s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                       QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                      4000);
    };

    // The walk-in consumer: the default customer, 0.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().key(QStringLiteral("ctrl+a"));
    s().type(QStringLiteral("0"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("consumidor"));
    EXPECT_EQ(s().text(QStringLiteral("EditNomeCliente")), QStringLiteral("CONSUMIDOR"));
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    escanear({caneca});
    STEP_OK();
    pagarEmDinheiro(QStringLiteral("20,00"));
    STEP_OK();
    const QString consumidor = emitir(QStringLiteral("nfce-consumidor"));
    EXPECT_FALSE(consumidor.contains(QStringLiteral("<dest>"))) << consumidor.toStdString();
    EXPECT_TRUE(consumidor.contains(QStringLiteral("<vNF>12.90</vNF>"))) << consumidor.toStdString();
    EXPECT_TRUE(consumidor.contains(QStringLiteral(
        "<detPag><tPag>01</tPag><vPag>20.00</vPag></detPag><vTroco>7.10</vTroco>")))
        << consumidor.toStdString();
    closeWindow(QStringLiteral("Venda Cliente"));
    STEP_OK();

    // The exchange: a piece of 25,00 back, kept as the customer's credit.
    openRegistry(QStringLiteral("ac_mov_trocas"), QStringLiteral("TROCAS/DEVOLUÇÕES"));
    s().key(QStringLiteral("F1"));
    // The shop has named no return CFOP: the exchange says so and takes the usual one.
    s().expectBox(QStringLiteral("Informar a CFOP de Devolução"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().type(QStringLiteral("2"));
    s().key(QStringLiteral("Return"));
    // The exchange's customer sets its CFOP again; the notice was told once for the exchange.
    s().settle();
    s().noBox(QStringLiteral("troca-cliente"));
    escanear({jose});
    STEP_OK();
    s().key(QStringLiteral("F12"));
    s().passBoxes({QStringLiteral("Impressora Termica não selecionada"),
                   QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO")},
                  4000);
    s().shot(QStringLiteral("troca-fechada"));
    closeWindow(QStringLiteral("TROCAS/DEVOLUÇÕES"));
    STEP_OK();

    // The sale paid partly with the credit.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().type(QStringLiteral("2"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("cliente-haver"));
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    escanear({caneca, jose, jose});
    STEP_OK();
    s().typeInto(QStringLiteral("DBEditTOTALTROCA"), QString());
    s().key(QStringLiteral("ctrl+a"));
    s().type(QStringLiteral("25,00"));
    s().key(QStringLiteral("Tab"));
    s().settle();
    s().noBox(QStringLiteral("venda-haver"));
    s().shot(QStringLiteral("venda-com-haver"));
    STEP_OK();
    pagarEmDinheiro(QStringLiteral("40,00"));
    STEP_OK();
    const QString comHaver = emitir(QStringLiteral("nfce-haver"));
    EXPECT_TRUE(comHaver.contains(QStringLiteral("<vNF>62.90</vNF>"))) << comHaver.toStdString();
    EXPECT_TRUE(comHaver.contains(QStringLiteral(
        "<detPag><tPag>05</tPag><vPag>25.00</vPag></detPag><detPag><tPag>01</tPag><vPag>40.00"
        "</vPag></detPag><vTroco>2.10</vTroco>")))
        << comHaver.toStdString();
    closeWindow(QStringLiteral("Venda Cliente"));
}

// The shop collects the open instalment through its bank: the bank and its account with
// collection typed in, the folder of remittance files set on this computer, the instalment
// handed to the bank in a CNAB 400 remittance and its boleto saved as PDF.
TEST_F(ShopDay, TheOpenInstalmentGoesToTheBankAsABoleto)
{
    ensureMainWindow();
    STEP_OK();
    const QString remessas = QDir(s().home()).filePath(QStringLiteral("remessas"));

    openRegistry(QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Configurações Locais"));
    s().key(QStringLiteral("F2"));
    s().passBoxes({QStringLiteral("Pode iniciar as alterações")}, 1500);
    s().clickTab(QStringLiteral("Cobrança"));
    s().typeInto(QStringLiteral("edtDirRemessa_edit"), remessas);
    s().shot(QStringLiteral("configuracoes-locais-cobranca"));
    s().key(QStringLiteral("F6"));
    s().expectBox(QStringLiteral("Parâmetros gravados com sucesso."));
    closeWindow(QStringLiteral("Configurações Locais"));
    STEP_OK();

    openRegistry(QStringLiteral("ac_pcad_banco"), QStringLiteral("Bancos"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().typeInto(QStringLiteral("DBEditCodigo"), QStringLiteral("237"));
    s().typeInto(QStringLiteral("DBEditNome"), QStringLiteral("BRADESCO"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("banco"));
    closeWindow(QStringLiteral("Bancos"));
    STEP_OK();

    // The account and its collection agreement: Bradesco, carteira 09, CNAB 400.
    openRegistry(QStringLiteral("ac_pcad_contasbancarias"), QStringLiteral("Contas Bancárias"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().choose(QStringLiteral("DBLookupBanco"), QStringLiteral("BRADESCO"));
    s().typeInto(QStringLiteral("DBEditAgencia"), QStringLiteral("1234"));
    s().typeInto(QStringLiteral("DBEditAgenciaDigito"), QStringLiteral("5"));
    s().typeInto(QStringLiteral("DBEditNumConta"), QStringLiteral("12345"));
    s().typeInto(QStringLiteral("DBEditNumContaDigito"), QStringLiteral("6"));
    s().typeInto(QStringLiteral("DBEditCorrentista"), kCompany);
    s().choose(QStringLiteral("DBLookupPlanoConta"), QStringLiteral("RECEITAS"));
    s().typeInto(QStringLiteral("DBEditConvenio"), QStringLiteral("1234567"));
    s().shot(QStringLiteral("conta-bancaria"));
    s().clickTab(QStringLiteral("Cobrança"));
    s().typeInto(QStringLiteral("DBEditCARTEIRA"), QStringLiteral("09"));
    s().typeInto(QStringLiteral("DBEditCODIGO_CEDENTE"), QStringLiteral("4567890"));
    s().typeInto(QStringLiteral("DBEditESPECIE_DOC"), QStringLiteral("DM"));
    s().choose(QStringLiteral("DBComboPadraoCNAB"), QStringLiteral("C400"));
    s().choose(QStringLiteral("DBComboAceite"), QStringLiteral("N"));
    s().choose(QStringLiteral("DBComboTipoCarteira"), QStringLiteral("Reg"));
    s().choose(QStringLiteral("DBLookupTipoPagto"), QStringLiteral("DIN"));
    s().typeInto(QStringLiteral("DBEditMENS_LOCAL_PAGTO"), QStringLiteral("PAGAVEL EM QUALQUER BANCO"));
    s().shot(QStringLiteral("conta-bancaria-cobranca"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("conta-bancaria"));
    closeWindow(QStringLiteral("Contas Bancárias"));
    STEP_OK();

    // The instalment sale's open instalment, ticked on its receivables page.
    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    int venda = -1;
    for (int r = 0; r < s().rows(QStringLiteral("Grid")); ++r)
        if (s().cell(QStringLiteral("Grid"), r, QStringLiteral("ID")) == QLatin1String("2"))
            venda = r;
    ASSERT_GE(venda, 0) << "the instalment sale is not listed";
    s().clickCell(QStringLiteral("Grid"), venda, 0);
    s().key(QStringLiteral("F4"));
    s().clickTab(QStringLiteral("Contas à Receber"));
    s().settle();
    int aberta = -1, marca = -1;
    const QJsonArray titulos =
        s().ask(QStringLiteral("rows GridReceber")).value(QStringLiteral("headers")).toArray();
    for (int c = 0; c < titulos.size(); ++c)
        if (titulos[c].toString() == QLatin1String("Gerar Boleto"))
            marca = c;
    for (int r = 0; r < s().rows(QStringLiteral("GridReceber")); ++r)
        if (s().cell(QStringLiteral("GridReceber"), r, QStringLiteral("Total Pago")) != QLatin1String("9,45"))
            aberta = r;
    ASSERT_GE(aberta, 0) << "no open instalment";
    ASSERT_GE(marca, 0);
    s().clickCell(QStringLiteral("GridReceber"), aberta, marca);
    s().settle();
    s().noBox(QStringLiteral("marcar-parcela"));

    // The remittance: the account chosen in its look-up, the bank confirmed.
    s().click(QStringLiteral("btnGerarRemessa"));
    s().waitWindow(QStringLiteral("Consulta de Contas Correntes"));
    STEP_OK();
    s().settle();
    int conta = -1;
    for (int r = 0; r < s().rows(QStringLiteral("Grid")); ++r)
        if (s().cell(QStringLiteral("Grid"), r, QStringLiteral("Banco")) == QLatin1String("BRADESCO"))
            conta = r;
    ASSERT_GE(conta, 0) << "the account is not in the look-up";
    s().shot(QStringLiteral("remessa-conta"));
    // A double click on the account's row chooses it.
    s().doubleClickCell(QStringLiteral("Grid"), conta, 0);
    s().expectBox(QStringLiteral("Deseja definir todos os vencimentos para o banco: BRADESCO"),
                  QStringLiteral("Sim"));
    s().passBoxes({}, 3000);
    s().shot(QStringLiteral("remessa-gerada"));
    STEP_OK();
    const QStringList arquivos = QDir(remessas).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1) << arquivos.join(QLatin1Char(' ')).toStdString();
    QFile remessa(QDir(remessas).filePath(arquivos.first()));
    ASSERT_TRUE(remessa.open(QIODevice::ReadOnly));
    const QByteArray cabecalho = remessa.readLine();
    // A CNAB 400 header: 400 characters and the line's end; the bank's code at 77-79.
    EXPECT_EQ(cabecalho.size(), 402) << cabecalho.toStdString();
    EXPECT_TRUE(cabecalho.startsWith("01REMESSA01COBRANCA")) << cabecalho.toStdString();
    EXPECT_EQ(cabecalho.mid(76, 3), "237") << cabecalho.toStdString();

    // Its boleto, to PDF: the barcode holds the bank, the currency and the 9,45 due.
    s().click(QStringLiteral("sbImprimirBoleto"));
    const QString boleto = savePreview(QStringLiteral("boleto.pdf"));
    s().noBox(QStringLiteral("boleto"));
    EXPECT_TRUE(boleto.contains(QStringLiteral("MARIA DA SILVA"))) << boleto.toStdString();
    const QString pdf = QDir(s().home()).filePath(QStringLiteral("boleto.pdf"));
    const QString imagem = QDir(s().home()).filePath(QStringLiteral("boleto"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                       QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, imagem});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("-q"), QStringLiteral("--raw"), imagem + QStringLiteral(".png")});
    zbar.waitForFinished(60000);
    const QStringList lidos =
        QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lidos.size(), 1) << lidos.join(QLatin1Char(' ')).toStdString();
    const QString barras = lidos.first();
    EXPECT_EQ(barras.size(), 44) << barras.toStdString();
    EXPECT_TRUE(barras.startsWith(QStringLiteral("2379"))) << barras.toStdString();
    EXPECT_EQ(barras.mid(9, 10), QStringLiteral("0000000945")) << barras.toStdString();
    closeWindow(QStringLiteral("Venda Cliente"));
}

// The shop orders more shirts from its supplier by scanning one, counts its stock and posts
// the count, and prints its customer list.
TEST_F(ShopDay, APurchaseOrderAStockCountAndAReport)
{
    ensureMainWindow();
    STEP_OK();

    // A purchase order: the supplier by its code, a line by the product's barcode at the
    // company's purchase price, closed in cash.
    openRegistry(QStringLiteral("ac_pedido_compras"), QStringLiteral("Pedido Fornecedor"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().typeInto(QStringLiteral("DBEditIDFornecedor"), QStringLiteral("1"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("pedido-fornecedor"));
    EXPECT_TRUE(s().text(QStringLiteral("edtNomeFornecedor")).contains(QStringLiteral("MALHARIA")))
        << s().text(QStringLiteral("edtNomeFornecedor")).toStdString();
    const QJsonArray transportadoras = s().ask(QStringLiteral("items DBLCBoxTransportadora"))
                                           .value(QStringLiteral("items"))
                                           .toArray();
    if (!transportadoras.isEmpty() && s().text(QStringLiteral("DBLCBoxTransportadora")).isEmpty())
        s().choose(QStringLiteral("DBLCBoxTransportadora"), transportadoras.first().toString());
    if (s().text(QStringLiteral("DBLCBoxCFOP")).trimmed().isEmpty())
        s().typeInto(QStringLiteral("DBLCBoxCFOP"), QStringLiteral("1102"));
    s().typeInto(QStringLiteral("EdtCodigoBarra"), kBarcode);
    s().key(QStringLiteral("Return"));
    s().settle();
    s().noBox(QStringLiteral("pedido-codigo-de-barra"));
    EXPECT_EQ(s().text(QStringLiteral("edtPrecoUnitario")), QStringLiteral("10,00"));
    s().typeInto(QStringLiteral("edtQuantidade"), QStringLiteral("12"));
    s().key(QStringLiteral("Tab"));
    s().click(QStringLiteral("btGravarItem"));
    s().settle();
    s().noBox(QStringLiteral("pedido-item"));
    // Twelve at 10,00: the proposed quantity of 1 gave way to what was typed.
    EXPECT_EQ(s().rows(QStringLiteral("GridItens")), 1);
    EXPECT_EQ(s().cell(QStringLiteral("GridItens"), 0, QStringLiteral("Qtde.")), QStringLiteral("12,00"));
    EXPECT_EQ(s().cell(QStringLiteral("GridItens"), 0, QStringLiteral("Sub-Total Liquido")),
              QStringLiteral("120,00"));
    s().shot(QStringLiteral("pedido-compra"));
    STEP_OK();
    s().click(QStringLiteral("sbFecharCupom"));
    s().expectBox(QStringLiteral("PEDIDO GRAVADO E FECHADO COM SUCESSO"));
    s().passBoxes({}, 1500);
    s().shot(QStringLiteral("pedido-fechado"));
    closeWindow(QStringLiteral("Pedido Fornecedor"));
    STEP_OK();

    // The stock count: eight shirts were left after the two sales; seven are found, each
    // scanned once, and the count is posted.
    openRegistry(QStringLiteral("ac_proc_balanco"), QStringLiteral("Balanço"));
    s().key(QStringLiteral("F1"));
    s().settle();
    s().click(QStringLiteral("EdtCodigoBarra"));
    for (int i = 0; i < 7; ++i) {
        s().type(kBarcode);
        s().key(QStringLiteral("Return"));
        s().settle();
    }
    s().noBox(QStringLiteral("balanco-leitura"));
    EXPECT_EQ(s().rows(QStringLiteral("GridItens")), 1);
    s().shot(QStringLiteral("balanco"));
    s().key(QStringLiteral("F12"));
    s().expectBox(QStringLiteral("Este processo é irreversível"), QStringLiteral("Sim"));
    s().expectBox(QStringLiteral("Balanço Gravado e Fechado com sucesso."));
    s().passBoxes({}, 1500);
    s().shot(QStringLiteral("balanco-fechado"));
    closeWindow(QStringLiteral("Balanço"));
    STEP_OK();

    // The customer list, to PDF.
    s().action(QStringLiteral("ac_rel_basicos_clientes"));
    s().waitWindow(QStringLiteral("Parâmetros Relatório - Clientes"));
    s().settle();
    s().noBox(QStringLiteral("relatorio-clientes"));
    STEP_OK();
    s().shot(QStringLiteral("relatorio-clientes"));
    s().click(QStringLiteral("bbVisualizar"));
    const QString clientes = savePreview(QStringLiteral("clientes.pdf"));
    EXPECT_TRUE(clientes.contains(QStringLiteral("MARIA DA SILVA"))) << clientes.toStdString();
    s().noBox(QStringLiteral("relatorio-clientes-pdf"));
    closeWindow(QStringLiteral("Parâmetros Relatório - Clientes"));
}

// A sale is never closed on a payment that is not there: a type the sale's condition does not
// take, typed, is refused in the list; a payment in cheque whose cheques are not typed takes the
// payment again, and given up there the sale stays open. The sale's window opens with its
// title bar on the screen.
TEST_F(ShopDay, ASaleIsNeverClosedOnAPaymentThatIsNotThere)
{
    ensureMainWindow();
    STEP_OK();
    openRegistry(QStringLiteral("ac_pcad_tipopagamento"), QStringLiteral("Tipos de Pagamentos/Recebimento"));
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditDescricao"));
    s().type(QStringLiteral("CHEQUE"));
    s().tick(QStringLiteral("DBCheckBoxChamaCheque"));
    s().choose(QStringLiteral("DBLookupNFCePagto"), QStringLiteral("Che"));
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("tipo-pagamento-cheque"));
    closeWindow(QStringLiteral("Tipos de Pagamentos/Recebimento"));
    STEP_OK();

    openRegistry(QStringLiteral("ac_mov_cupom"), QStringLiteral("Venda Cliente"));
    const QJsonObject lista = s().control(QStringLiteral("Grid"));
    const QPoint dentro = s().onScreen(lista, -lista.value(QStringLiteral("wx")).toInt(),
                                       -lista.value(QStringLiteral("wy")).toInt());
    EXPECT_GT(dentro.y(), 0) << "the sale's window has its title bar above the screen";
    s().key(QStringLiteral("F1"));
    s().waitFocus(QStringLiteral("DBEditIDCliente"));
    s().key(QStringLiteral("Return"));
    s().settle();
    s().choose(QStringLiteral("dblID_FormaPagamento"), QStringLiteral("A VISTA"));
    for (int i = 0; i < 8 && s().focused() != QLatin1String("EdtCodigoBarra"); ++i) {
        s().key(QStringLiteral("Return"));
        s().settle();
    }
    s().waitFocus(QStringLiteral("EdtCodigoBarra"));
    s().type(kBarcode); // the shirts the stock count left
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("editItemQuantidade"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("EdtCodigoBarra"));
    s().noBox(QStringLiteral("venda-cheque"));
    STEP_OK();

    s().key(QStringLiteral("F12"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    // "A VISTA" takes no receivables: the store credit typed is refused, in the list (the
    // letters typed after the refused one go to its box). Its box answered with Enter, and
    // once more with a click on its OK, leaves the keyboard in the list, where the clerk's next
    // word goes at once.
    const QString recusado =
        QStringLiteral("\"CREDIARIO\" não é aceito pela Forma de Pagamento \"A VISTA\"");
    s().type(QStringLiteral("CRED"));
    s().expectBox(recusado);
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    s().shot(QStringLiteral("pagamento-tipo-recusado"));
    s().type(QStringLiteral("CR"));
    s().expectBox(recusado, QStringLiteral("OK"), Scenario::Answer::Click);
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    s().type(QStringLiteral("CHE"));
    // The clerk looks at the list before the Enter.
    EXPECT_TRUE(s().waitUntil(
        [this] { return s().text(QStringLiteral("ComboTipoPagamento")) == QLatin1String("CHEQUE"); },
        15000))
        << "the list shows \"" << s().text(QStringLiteral("ComboTipoPagamento")).toStdString()
        << "\" after \"CHE\"";
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("EditValorPago"));
    s().key(QStringLiteral("Return"));
    s().waitFocus(QStringLiteral("botaoSim"));
    s().key(QStringLiteral("Return"));
    s().waitWindow(QStringLiteral("Cadastro de Cheques Cliente na Venda"));
    s().settle();
    s().shot(QStringLiteral("cheques-da-venda"));
    STEP_OK();
    // Leaving the cheques takes the payment again; given up there, the sale stays open.
    s().key(QStringLiteral("Escape"));
    s().expectBox(QStringLiteral("Os cheques do pagamento não foram cadastrados"));
    s().waitWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    s().waitFocus(QStringLiteral("ComboTipoPagamento"));
    s().key(QStringLiteral("Escape"));
    s().expectBox(QStringLiteral("Operação de Fechamento Cancelada."));
    s().settle();
    s().noBox(QStringLiteral("venda-cheque-cancelada"));
    EXPECT_FALSE(s().hasWindow(QStringLiteral("Efetua Pagamento para Encerrar Venda")));
    EXPECT_TRUE(s().visible(QStringLiteral("btnFecharCupom"))) << "the sale is not open";
    s().shot(QStringLiteral("venda-cheque-aberta"));
    STEP_OK();
    // The clerk leaves the open sale for later as a person leaves a record being typed: saved
    // (F6), so that Esc goes back to the list without asking to throw the typing away; the list
    // shows it open.
    s().key(QStringLiteral("F6"));
    s().settle();
    s().noBox(QStringLiteral("venda-cheque-salva"));
    s().key(QStringLiteral("Escape"));
    const bool naLista = s().waitUntil(
        [&] { return s().visible(QStringLiteral("Grid")) || s().boxUp(); }, 30000);
    if (s().boxUp()) {
        s().shot(QStringLiteral("venda-cheque-esc"));
        ADD_FAILURE() << "Esc on the open sale's page asked: " << s().boxText().toStdString();
        // Out of the way as a person does who typed nothing there: what is left is not theirs.
        s().expectBox(QString(), QStringLiteral("Sim"));
    }
    ASSERT_TRUE(naLista && s().waitUntil([&] { return s().visible(QStringLiteral("Grid")); }))
        << "the sale's page did not go back to its list";
    const int linhas = s().rows(QStringLiteral("Grid"));
    ASSERT_GT(linhas, 0);
    EXPECT_EQ(s().cell(QStringLiteral("Grid"), linhas - 1, QStringLiteral("Fechado")), QStringLiteral("Não"));
    closeWindow(QStringLiteral("Venda Cliente"));
}

// The day ends: the day's sales report lists the sales closed at the counter, and the cash is
// counted and closed with the difference its label names, the drawer less what the movements
// explain.
TEST_F(ShopDay, TheDayEndsWithItsSalesReportAndTheCashClosed)
{
    ensureMainWindow();
    STEP_OK();

    // "Vendas Cliente" with what it proposes: today, every customer and seller, closed sales,
    // the simple listing.
    s().action(QStringLiteral("ac_rel_basicos_vendas"));
    s().waitWindow(QStringLiteral("Parâmetros Relatório - Cupom de Venda"));
    s().settle();
    s().noBox(QStringLiteral("relatorio-vendas"));
    STEP_OK();
    s().shot(QStringLiteral("relatorio-vendas"));
    s().click(QStringLiteral("bbVisualizar"));
    const QString vendas = savePreview(QStringLiteral("vendas.pdf"));
    s().noBox(QStringLiteral("relatorio-vendas-pdf"));
    for (const QString &cliente : {QStringLiteral("CONSUMIDOR"), QStringLiteral("MARIA DA SILVA")})
        EXPECT_TRUE(vendas.contains(cliente)) << vendas.toStdString();
    closeWindow(QStringLiteral("Parâmetros Relatório - Cupom de Venda"));
    STEP_OK();

    // The drawer is counted: the difference is the drawer and the debits less the opening
    // balance and the credits, "( B - A = )".
    openRegistry(QStringLiteral("ac_mov_caixa_tesouraria"), QStringLiteral("Caixa"));
    s().key(QStringLiteral("F2"));
    s().settle();
    s().noBox(QStringLiteral("caixa-alterar"));
    s().typeInto(QStringLiteral("DBEditDinheiro"), QStringLiteral("30,00"));
    s().key(QStringLiteral("Tab"));
    s().settle();
    auto valor = [&](const char *caixa) {
        return QString(s().text(QString::fromLatin1(caixa))).remove(QLatin1Char('.'))
            .replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    const double gaveta = valor("editSomaGaveta"), abertura = valor("DBEditSaldoInicial");
    const double creditos = valor("editReposicaoCaixa"), debitos = valor("editSangriaCaixa");
    EXPECT_EQ(gaveta, 30.00);
    EXPECT_GT(creditos, 0); // the cash sale and the instalment received
    const QString esperada = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                 .toString(gaveta + debitos - (abertura + creditos), 'f', 2);
    EXPECT_EQ(s().text(QStringLiteral("editDiferencaCaixa")), esperada);
    s().shot(QStringLiteral("caixa-conferencia"));
    s().key(QStringLiteral("F6"));
    s().passBoxes({QStringLiteral("Caixa salvo com sucesso")});
    s().click(QStringLiteral("tbtnAuxiliar"));
    s().expectBox(QStringLiteral("CAIXA FECHADO COM SUCESSO"));
    s().passBoxes({}, 1500);
    s().shot(QStringLiteral("caixa-fechado"));
    closeWindow(QStringLiteral("Caixa"));
}

// Every top-level window any process of the program showed during the day (the program, the
// one it restarted into, the wait-screen helper), at the largest size it took, frame
// included, fits the screen.
TEST_F(ShopDay, NoWindowOfTheDayIsLargerThanTheScreen)
{
    const QDir folder(QDir(s().desktop().probeFolder()).filePath(QStringLiteral("windows")));
    int windows = 0;
    for (const QFileInfo &f : folder.entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString &line : QString::fromUtf8(file.readAll()).split(
                 QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int width = line.section(QLatin1Char(' '), 0, 0).toInt();
            const int height = line.section(QLatin1Char(' '), 1, 1).toInt();
            EXPECT_LE(width, Desktop::kWidth) << line.toStdString();
            EXPECT_LE(height, Desktop::kHeight) << line.toStdString();
            ++windows;
        }
    }
    // The day shows dozens of windows: none seen means the probe did not watch.
    EXPECT_GT(windows, 10);
}

} // namespace
