/*
 * Seeds rows on the maker's side and in the local test database, works the dialogs by mouse and
 * keyboard, then compares widget texts, recorded messages and local rows with what each case
 * expects. Whether a dialog finds itself online hangs on the SiteFabricante setting: set-up points
 * it at a loopback server that answers 200, and a test goes offline by pointing it at a closed
 * port. That switch has to come before the dialog is shown or activated, because the connection
 * state is already on screen right after. The fixture builds all of this anew for each test, so no
 * rows or settings carry over.
 */
#include "support/LoopbackHttpServer.h"
#include "support/MakerServices.h"
#include "support/TestDatabase.h"

#include "products/registry/AtualizaImpostoIBPT.h"
#include "core/IntegraWeb_Korva_Municipios.h"
#include "products/registry/IntegraWeb_Korva_NCM.h"
#include "core/MakerData.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EventWait.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The three look-up dialogs of the maker's database, driven as a user does, with the maker's
// web site answering unless a test takes it down.
class MakerLookupsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The pause is shared by the whole program, so its value is kept here and put back in
        // TearDown; otherwise later tests would run without it.
        m_pause = EventWait::showPauseMs;
        EventWait::showPauseMs = 0;
        maker = std::make_unique<MakerServices>();
        site.answer("/", 200, "Korva");
        setSite(site.url("/"));
    }
    void TearDown() override
    {
        maker.reset();
        EventWait::showPauseMs = m_pause;
        DatabaseTest::TearDown();
    }
    void setSite(const QString &url)
    {
        // A failed ASSERT in a void helper leaves only the helper: the test is marked as failed,
        // but a calling test body runs on.
        ASSERT_TRUE(IniFile::write(m_dir.filePath("dbxconnections.ini"), "DEFAULTS",
                                   "SiteFabricante", url));
    }
    void internetDown()
    {
        setSite(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    }
    void aLocalNcm(int id, const QString &ncm)
    {
        // ID_FISCO_IBPT starts at 0, which stands for no link, so any other value read later was
        // put there by the test or by the copy.
        db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) values "
                     "(:pa0, :pa1, 'LOCAL', 0)",
                     {id, ncm});
    }
    // The local IBPT table as text, one row per line (the change date aside).
    QStringList ibptTable()
    {
        QStringList rows;
        // The fixed order lets two readings be compared as whole lists, and puts the reference
        // row, with ID 0, ahead of the copied ones.
        QSqlQuery q = db().query("select ID, EX, TABELA, DESCRICAO, ALIQ_NACIONAL, ESTADUAL, "
                                 "VERSAO, CHAVE from FISCO_IBPT order by ID, EX, TABELA");
        while (q.next()) {
            QStringList values;
            // Columns 4 and 5 are the two rates, written with two decimals so that the text does
            // not depend on how a double prints; a null rate reads as 0.00. Trimming keeps column
            // padding out of the comparison.
            for (int i = 0; i < 8; ++i)
                values << (i == 4 || i == 5 ? QString::number(q.value(i).toDouble(), 'f', 2)
                                            : q.value(i).toString().trimmed());
            rows << values.join('|');
        }
        return rows;
    }
    int linkOf(const QString &ncm)
    {
        return scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where NCM_SH = :pa0", {ncm}).toInt();
    }
    // The event goes straight to the widget, so this also works on a dialog that was never shown,
    // as two of the IBPT tests need.
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void screenshotIfAsked(QWidget *window, const QString &name)
    {
        // With the variable unset or empty nothing is saved. The folder must already exist, since
        // saving an image does not create it.
        const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(name + ".png"));
    }

    std::unique_ptr<MakerServices> maker;
    LoopbackHttpServer site;

private:
    int m_pause = 0;
};

} // namespace

// --- the IBPT table ------------------------------------------------------------------------------

TEST_F(MakerLookupsTest, ACopyReplacesTheTableKeepsTheReferenceRowAndLinksTheNcmCodes)
{
    // The maker has no row for this code, so the copy must remove it rather than merely add to the
    // table.
    db().execute("insert into FISCO_IBPT (ID, EX, TABELA, DESCRICAO, VERSAO, CHAVE) values "
                 "(84713012, 0, 0, 'ANTIGA', '22.2.A', 'VELHA')");
    aLocalNcm(1, "0123.45.67");
    aLocalNcm(2, "2203.00.00");
    aLocalNcm(3, "8471.30.12");
    // The ID is a number, so NCM 0123.45.67, whose digits are 01234567, loses its leading zero and
    // must still be linked to 1234567.
    maker->anIbptRow(1234567, 0, 0, "PRODUTO DE SETE DIGITOS", 13.45);
    maker->anIbptRow(22030000, 0, 0, "Cerveja de malte", 20.1);
    // Same ID as the row above but another EX: both must go in, while the NCM link holds only the
    // ID they share.
    maker->anIbptRow(22030000, 1, 0, "Cerveja de malte (exceção 1)", 24.5);

    TfAtualizaImpostoIBPT janela;
    janela.show();
    // Called directly so that the checks below don't wait for the window system to activate the
    // window.
    janela.FormActivate();
    EXPECT_EQ(janela.edtVersao->text(), "23.1.B");
    EXPECT_EQ(janela.edtChave->text(), "A1B2C3");
    EXPECT_EQ(janela.edtQtdRegistros->text(), "3");
    EXPECT_EQ(janela.lbl_Mensagem->text(), "Conexão ativa");
    EXPECT_TRUE(janela.Image_Conectado->isVisible());

    click(janela.bbOK);
    // The count covers the three copied rows only; the table ends up with four, because the
    // reference row is added to them.
    EXPECT_EQ(janela.lbl_Progresso->text(), "Fim do processo. Incluido ( 0003 ) registros.");
    EXPECT_EQ(janela.Gauge->value(), 3);
    EXPECT_TRUE(janela.Image_IBPT->isVisible());
    EXPECT_TRUE(messages->shown().empty());
    screenshotIfAsked(&janela, "AtualizaImpostoIBPT");

    const QStringList first = ibptTable();
    ASSERT_EQ(first.size(), 4) << first.join('\n').toStdString();
    EXPECT_TRUE(first[0].startsWith("0|0|2|padrão para referencia DB"));
    EXPECT_EQ(first[1], "1234567|0|0|PRODUTO DE SETE DIGITOS|13.45|6.73|23.1.B|A1B2C3");
    EXPECT_EQ(linkOf("0123.45.67"), 1234567);
    EXPECT_EQ(linkOf("2203.00.00"), 22030000);
    EXPECT_EQ(linkOf("8471.30.12"), 0); // its old row went, nothing links to it now

    // A second copy gives the same table.
    click(janela.bbOK);
    EXPECT_EQ(ibptTable(), first);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MakerLookupsTest, AFailureMidwayLeavesTheOldTable)
{
    aLocalNcm(1, "0123.45.67");
    db().execute("insert into FISCO_IBPT (ID, EX, TABELA, DESCRICAO, VERSAO, CHAVE) values "
                 "(1234567, 0, 0, 'ANTIGA', '22.2.A', 'VELHA')");
    // Links the code to the old row, so the test can also tell whether a failed copy disturbs the
    // links.
    db().execute("update PRODUTO_NCM_SH set ID_FISCO_IBPT = 1234567");
    const QStringList before = ibptTable();
    maker->anIbptRow(22030000, 0, 0, "CERVEJA", 20.1);
    // Has the same key as the old row but another description, so a copy left half done would show
    // up in the comparison.
    maker->anIbptRow(1234567, 0, 0, "NOVA", 13.45);
    // A version text longer than the local column takes: this row cannot go in.
    maker->anIbptRow(1234568, 0, 0, "QUEBRA", 13.45, "VERSAO-LONGA-DEMAIS");
    maker->anIbptRow(1234569, 0, 0, "DEPOIS", 13.45);

    TfAtualizaImpostoIBPT janela;
    janela.FormActivate();
    click(janela.bbOK);
    EXPECT_EQ(ibptTable(), before);
    EXPECT_EQ(linkOf("0123.45.67"), 1234567);
    // Stops here unless there are exactly two, as both are read by position: the database error
    // first, then what it means for the table.
    ASSERT_EQ(messages->texts().size(), 2);
    // Only the start is compared, because the rest is the database's own wording.
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"INSERT LOCAL IBPT\":\n"));
    EXPECT_EQ(messages->texts()[1], "Atenção...\nA tabela IBPT não foi atualizada: houve um erro no "
                                    "registro 0002. A tabela anterior foi mantida.");
    EXPECT_TRUE(janela.bbOK->isEnabled());
    EXPECT_TRUE(janela.bbCancelar->isEnabled());
}

TEST_F(MakerLookupsTest, WithoutConnectionTheCopyDoesNotStart)
{
    // The maker does have a row to offer, so an unchanged table can only come from the missing
    // connection.
    maker->anIbptRow(22030000, 0, 0, "CERVEJA", 20.1);
    const QStringList before = ibptTable();
    internetDown();
    TfAtualizaImpostoIBPT janela;
    janela.FormActivate();
    EXPECT_EQ(janela.lbl_Mensagem->text(), "Sem conexão");
    // The dialog is never shown, so isVisible would be false for any image; isVisibleTo asks
    // whether it would appear along with the dialog.
    EXPECT_TRUE(janela.Image_Desconectado->isVisibleTo(&janela));
    EXPECT_TRUE(janela.edtQtdRegistros->text().isEmpty());
    click(janela.bbOK);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nSem conexão com a Internet, impossível "
                                             "atualizar a tabela IBPT."});
    EXPECT_EQ(ibptTable(), before);
}

// --- NCM codes --------------------------------------------------------------------------------------

TEST_F(MakerLookupsTest, TheNcmDialogAddsACodeOnceAndRefusesOneThatIsThere)
{
    maker->aMakerNcm(7, "0123.45.67", "Produto de sete dígitos");
    {
        // The block destroys this dialog before the next one opens, so the second search starts
        // from fresh state and sees only what was saved.
        TfIntegraWeb_Korva_NCM janela;
        janela.show();
        EXPECT_TRUE(janela.medt_Pesq_NCM->isEnabled());
        click(janela.bbIntegrar); // disabled: nothing happens
        QTest::keyClicks(janela.medt_Pesq_NCM, "01234567");
        EXPECT_EQ(janela.medt_Pesq_NCM->text(), "0123.45.67");
        click(janela.bbPesquisar);
        EXPECT_EQ(janela.lbl_Descricao->text(), "Descrição : Produto de sete dígitos");
        screenshotIfAsked(&janela, "IntegraWeb_Korva_NCM");
        EXPECT_TRUE(janela.bAcho);
        EXPECT_EQ(janela.iID, 7);
        EXPECT_FALSE(serverConnections().ConexaoMySql->isOpen());
        ASSERT_TRUE(janela.bbIntegrar->isEnabled());
        click(janela.bbIntegrar);
        // Comparing the whole list also proves that the earlier click on the disabled button told
        // the user nothing.
        EXPECT_EQ(messages->texts(), QStringList{"NCM gravado na base de dados local!!!"});
        EXPECT_FALSE(janela.isVisible());
    }
    EXPECT_EQ(scalar("select DESCRICAO from PRODUTO_NCM_SH where NCM_SH = '0123.45.67'").toString(),
              "Produto de sete dígitos");

    messages->clear();
    TfIntegraWeb_Korva_NCM janela;
    janela.show();
    QTest::keyClicks(janela.medt_Pesq_NCM, "01234567");
    // Return in the field searches just as the button does.
    QTest::keyClick(janela.medt_Pesq_NCM, Qt::Key_Return);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nEste NCM já existe cadastrado na base Local."});
    EXPECT_FALSE(janela.bbIntegrar->isEnabled());
    janela.bbIntegrarClick(); // no click reaches the disabled button: its handler refuses too
    EXPECT_EQ(messages->texts().last(),
              "Atenção...\nNão existe informação a ser gravada na base Local.");

    messages->clear();
    janela.medt_Pesq_NCM->clear();
    QTest::keyClicks(janela.medt_Pesq_NCM, "99999999");
    click(janela.bbPesquisar);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nNão foi encontrado NCM igual à "
                                             "\"9999.99.99\" no Korva Web."});
    // A search without a result leaves no ID of the maker's behind, unlike the 7 found above.
    EXPECT_EQ(janela.iID, 0);
    EXPECT_FALSE(serverConnections().ConexaoMySql->isOpen());
    // Still the one row saved by the first dialog: neither the duplicate nor the unknown code
    // wrote anything.
    EXPECT_EQ(count("PRODUTO_NCM_SH"), 1);
}

TEST_F(MakerLookupsTest, WithoutInternetTheLookUpDialogsStayClosedToSearches)
{
    internetDown();
    TfIntegraWeb_Korva_NCM ncm;
    ncm.show();
    EXPECT_FALSE(ncm.medt_Pesq_NCM->isEnabled());
    EXPECT_FALSE(ncm.bbPesquisar->isEnabled());
    TfIntegraWeb_Korva_Municipios cidades;
    cidades.show();
    EXPECT_FALSE(cidades.medt_Pesquisa->isEnabled());
    EXPECT_FALSE(cidades.bbIntegrar->isEnabled());
    // One message from each dialog, told as it is shown, without any click.
    EXPECT_EQ(messages->count("Atenção...\nSem conexão com a Internet, impossível fazer "
                              "integração."),
              2);
}

// --- municipalities ---------------------------------------------------------------------------------

TEST_F(MakerLookupsTest, TheCityDialogAddsAChosenCityWhoseNameIsNew)
{
    maker->aMakerMunicipality(1, "Florianópolis", "SC", 4205407);
    maker->aMakerMunicipality(2, "Floriano", "PI", 2203909);
    maker->aMakerMunicipality(3, "Blumenau", "SC", 4202404);
    // Same name as the maker's Floriano but in MA instead of PI, so a refusal can only rest on the
    // name.
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_FEDERAL) values "
                 "(9001, 'FLORIANO', 'Floriano', 'MA', 1)");

    TfIntegraWeb_Korva_Municipios janela;
    janela.show();
    QTest::keyClicks(janela.medt_Pesquisa, "florian");
    EXPECT_EQ(janela.medt_Pesquisa->text(), "FLORIAN");
    click(janela.bbPesquisar);
    // The buttons that move through the grid move this data set's current record, and that record
    // is the one bbIntegrar saves.
    ClientDataSet *web = makerData().cdsMunicipio_KORVA_Web;
    ASSERT_EQ(janela.Grid->model()->rowCount(), 2);
    EXPECT_EQ(janela.Grid->model()->headerData(0, Qt::Horizontal).toString(), "Cidade");
    EXPECT_EQ(janela.Grid->model()->index(0, 0).data().toString(), "Florianópolis");
    screenshotIfAsked(&janela, "IntegraWeb_Korva_Municipios");
    EXPECT_FALSE(serverConnections().ConexaoMySql->isOpen());

    // The same name in another state is refused.
    QTest::mouseClick(janela.NavUltimo, Qt::LeftButton);
    EXPECT_EQ(web->fieldByName("NOME")->asString(), "FLORIANO");
    click(janela.bbIntegrar);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nEste Cidade já existe cadastrado na base Local."});
    EXPECT_FALSE(janela.bbIntegrar->isEnabled());

    messages->clear();
    // The refusal disabled bbIntegrar, so a new search is needed before another city can be saved.
    click(janela.bbPesquisar);
    QTest::mouseClick(janela.NavPrimeiro, Qt::LeftButton);
    click(janela.bbIntegrar);
    EXPECT_EQ(messages->texts(), QStringList{"Cidade gravada na base de dados local!!!"});
    EXPECT_FALSE(janela.isVisible());
    // NOME is stored in capitals with its accent kept, so the condition must be spelled with Ó;
    // NOMEACENTUADO keeps the maker's mixed case.
    QSqlQuery q = db().query("select NOMEACENTUADO, UF, CD_FEDERAL, CD_PREVIDENCIA from MUNICIPIO "
                             "where NOME = 'FLORIANÓPOLIS'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Florianópolis");
    EXPECT_EQ(q.value(1).toString().trimmed(), "SC");
    EXPECT_EQ(q.value(2).toInt(), 4205407);
    // The maker's single municipality code fills both local columns.
    EXPECT_EQ(q.value(3).toInt(), 4205407);

    // A name the maker does not have, and a text that would rewrite a quoted statement on the
    // maker's server (a backslash escapes the quote there): both find nothing.
    for (const QString &digitado : {QStringLiteral("CURITIBA"), QStringLiteral("X\\' OR 1=1 #")}) {
        messages->clear();
        TfIntegraWeb_Korva_Municipios outra;
        outra.show();
        // Both texts are already in capitals, so the field's upper-casing leaves them as they are
        // and the message can be expected to quote them unchanged.
        QTest::keyClicks(outra.medt_Pesquisa, digitado);
        click(outra.bbPesquisar);
        EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nNão foi encontrado Cidades igual à \""
                                                 + digitado + "\" no Korva Web."});
        EXPECT_FALSE(outra.bbIntegrar->isEnabled());
    }
}
