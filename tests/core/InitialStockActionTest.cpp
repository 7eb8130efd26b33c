/*
 * Drives the action that gives a company its first stock, by clicks in the real main window on a
 * test database. The fixture writes catalogue rows and stock rows for other companies, the
 * scripted dialog picks one of those companies, and the tests read back the rows of company 1. A
 * message handler put in front of the scripted one checks that the closing message comes while the
 * wait window is still up.
 */
#include "StartupFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/ParamRelDinamico.h"
#include "core/ScreenProgress_Processos.h"
#include "data/ClientSession.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Passes the messages on to the test's script, noting those shown under the wait window.
class WaitWindowWitness : public Messages::Handler
{
public:
    // Lives in a scope of its own: the handler found here is put back by the destructor, so
    // messages after that scope no longer pass through this object. The script must outlive it, as
    // only a reference is kept.
    explicit WaitWindowWitness(ScriptedMessages &script) : m_script(script)
    {
        m_previous = Messages::setHandler(this);
    }
    ~WaitWindowWitness() override { Messages::setHandler(m_previous); }
    void show(Messages::Kind kind, const QString &text, const QString &title) override
    {
        // The test holds no pointer to the wait window, so it is looked for among the top-level
        // widgets at the moment of the message. Class, visibility, title and label text must all
        // match, or nothing is noted.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *espera = qobject_cast<TfScreenProgress_Processos *>(w);
            if (espera && espera->isVisible() && espera->windowTitle() == "Processando..."
                && espera->lblInformacao->text() == "Aguarde... Gerando estoque inicial da empresa")
                shownDuringWait << text;
        }
        m_script.show(kind, text, title);
    }
    bool confirm(const QString &text, const QString &title, bool defaultYes) override
    {
        return m_script.confirm(text, title, defaultYes);
    }
    bool input(const QString &title, const QString &prompt, QString &value, bool password) override
    {
        return m_script.input(title, prompt, value, password);
    }
    // Stays empty when the message comes after the wait window has closed, which makes the test's
    // comparison fail.
    QStringList shownDuringWait;

private:
    ScriptedMessages &m_script;
    Messages::Handler *m_previous = nullptr;
};

class InitialStockAction : public StartupTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the update below needs its database. With no
        // "where", the update reaches every row present by then.
        StartupTest::SetUp();
        // The company's fiscal library choices, as its registry saves them: without them the
        // start-up's issuer load tells that they are missing.
        db().execute("update NFE_CONFIGURACAO set SSLLIB = 1, CRYPTLIB = 1, HTTPLIB = 1, "
                     "XMLSIGNLIB = 1, SSLTYPE = 0");
    }
    // A product of the catalogue stocked by a company at a sale price.
    void stocked(int produto, int empresa, double prVenda)
    {
        // Product 10 is stocked for two companies, so the shared rows use "update or insert": a
        // second call rewrites them instead of clashing on the key.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
        db().execute("update or insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) "
                     "values (1, 1, 'GERAL')");
        db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA')");
        db().execute("update or insert into PRODUTO_NCM_SH (ID, NCM_SH) values (1, '6109.10.00')");
        db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
        db().execute("update or insert into PRODUTO (ID, CODBAR, DESCRICAOECF, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP) values (:pa0, :pa0, 'PRODUTO', 1, 1, 1, 1, 1, 0, 1, "
                     "'5.102')",
                     {produto});
        // A plain insert, so call this once for each pair of product and company.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (:pa0, :pa1, 5, :pa2, 1, "
                     "1, 'S')",
                     {empresa, produto, prVenda});
    }
    double prVenda(int produto, int empresa)
    {
        return scalar("select PRVENDA from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and "
                      "ID_EMPRESA = :pa1",
                      {produto, empresa})
            .toDouble();
    }
};

} // namespace

TEST_F(InitialStockAction, TheUserPicksTheCompanyWhosePricesTheNewStockTakes)
{
    TfPrincipal *w = startMainWindow();
    waitForLoader(w); // the ribbon shows once the start-up has read the data
    ASSERT_EQ(clientSession().idEmpresa_DM, 1);
    const int norte = addCompany("NORTE");
    const int sul = addCompany("SUL");
    // Product 10 has a different price in each company and product 11 exists only in SUL, so 25
    // and 7 in company 1 can come only from SUL.
    stocked(10, norte, 19.9);
    stocked(10, sul, 25);
    stocked(11, sul, 7);

    QStringList opcoes;
    // Must be set before the click that opens the dialog.
    onDialog["fParamRelDinamico"] = [&](QDialog *d) {
        auto *escolha = static_cast<TfParamRelDinamico *>(d);
        escolha->show();
        screenshotIfAsked(escolha, "estoque-inicial-empresa");
        for (int i = 0; i < escolha->rgTipoParam->count(); ++i)
            opcoes << escolha->rgTipoParam->itemText(i);
        // Buttons count from 0, so 1 is the second choice, "3 - SUL".
        UserInput::clickOn(escolha->rgTipoParam->button(1));
        UserInput::clickOn(escolha->bbOK);
        return int(QDialog::Accepted);
    };
    // Drops what the start-up may have said, since the whole list is compared below.
    messages->clear();
    {
        // The wait window is up while the stock is written: the closing message comes
        // while it shows.
        WaitWindowWitness witness(*messages);
        UserInput::clickButtonOf(w, w->action("ac_gerar_estoque"));
        EXPECT_EQ(witness.shownDuringWait, QStringList{"Estoque gerado com sucesso."});
    }
    // Hidden windows are listed too, so this asks that the wait window be destroyed, not just
    // hidden.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfScreenProgress_Processos *>(w)); // gone again
    EXPECT_EQ(opcoes, QStringList({"2 - NORTE", "3 - SUL"}));
    EXPECT_EQ(messages->texts(), QStringList{"Estoque gerado com sucesso."});
    EXPECT_DOUBLE_EQ(prVenda(10, 1), 25);
    EXPECT_DOUBLE_EQ(prVenda(11, 1), 7);

    // A second time is refused, whatever the source.
    messages->clear();
    UserInput::clickButtonOf(w, w->action("ac_gerar_estoque"));
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção... Estoque já inciado! Não é permitido iniciar novamente."});
    EXPECT_DOUBLE_EQ(prVenda(10, 1), 25);
}

TEST_F(InitialStockAction, CancellingTheChoiceWritesNothing)
{
    TfPrincipal *w = startMainWindow();
    waitForLoader(w); // the ribbon shows once the start-up has read the data
    const int norte = addCompany("NORTE");
    stocked(10, norte, 19.9);
    UserInput::clickButtonOf(w, w->action("ac_gerar_estoque")); // the default script cancels the dialog
    // Shows that the action got as far as the choice, so the zero below comes from the cancelling.
    EXPECT_TRUE(dialogs.contains("fParamRelDinamico"));
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_EMPRESA = 1"), 0);
}
