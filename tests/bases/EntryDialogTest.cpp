/*
 * Tests the base entry dialog through a small descendant that edits one unit of measure in a real
 * test database. Each test sets the dialog's mode flags, shows it, types and clicks as a person
 * would, then checks the dialog's state, the stored row and the audit log. The fixture gives every
 * test the same single unit, user and permissions. The units dataset is shared by the dialogs, so
 * a test that cancels must leave no pending change in it.
 */
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include "core/FormBaseLancamentos.h"
#include "core/FormSession.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

namespace {

// An entry dialog over one unit of measure, as a descendant builds one.
class TfLancUnidade : public TfFormBaseLancamentos
{
public:
    // The dataset is only borrowed and must outlive the dialog. The cast relies on the base having
    // already built a vertical layout, into which the edit goes as the second item.
    explicit TfLancUnidade(ClientDataSet *ds)
    {
        setWindowTitle("Lançamentos à Unidade");
        setDataSet(ds);
        edtDescricao = new QLineEdit(this);
        edtDescricao->setObjectName("edtDescricao");
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, edtDescricao);
        FieldBinding::bind(edtDescricao, ds, "DESCRICAO");
    }

    // Makes the wanted row current before the base runs, so the base starts from the row to be
    // changed. An insert has no row to find and skips this. The flags must be set before show.
    void FormShow() override
    {
        if (!bInserir) {
            if (!dsPrinc()->active())
                dsPrinc()->open();
            dsPrinc()->locate("ID", iID);
        }
        TfFormBaseLancamentos::FormShow();
    }

    QLineEdit *edtDescricao;
};

class EntryDialog : public DatabaseTest
{
protected:
    // The parent goes first because it provides the database that the statements below use.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) values (1, 1, 'S')");
        // Only the units of the test: the new database's own list holds "CAIXA" and others.
        db().execute("delete from UNIDADEMEDIDA where ID > 0");
        db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR, UN_MED_ABREVIATURA) "
                     "values (1, 'CAIXA', 12, 'CX')");
        // The tests expect this user number in the dialog and in the audit row.
        clientSession().IDUsuario = 4;
        clientSession().NomeUsuario = "BRUNO";
        // What is tested here is the dialog: a profile that lets it do everything (what a
        // profile allows on the windows is walked in the rights tests).
        FormSession::permissionsHook = [](const QString &) {
            // The lambda captures nothing, so it stays valid after the fixture is gone.
            return FormSession::Levels{true, true, true, true, true, true};
        };
        units = referenceLookups().cdsUnidadeMedida;
    }

    struct LogRow
    {
        QString acao, tabela, campos;
        int usuario = 0;
    };
    // Reads the log in order of ID, so index 0 is the oldest row. The values fill LogRow by
    // position: the order of its members, not of the selected columns, decides which value goes
    // where.
    std::vector<LogRow> logRows()
    {
        std::vector<LogRow> rows;
        QSqlQuery q = db().query("select ACAO, TABELA, CAMPOS, ID_USUARIO from LOG order by ID");
        while (q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toInt()});
        return rows;
    }

    ClientDataSet *units = nullptr;
};

} // namespace

TEST_F(EntryDialog, AnInsertIsSavedWithOneAuditRowAndCloses)
{
    TfLancUnidade dialog(units);
    dialog.bInserir = true;
    EXPECT_TRUE(dialog.bFecharTelaAoGravar);
    dialog.show();
    EXPECT_EQ(dialog.IDUsuario, 4);
    EXPECT_EQ(dialog.findChild<QLabel *>("LMensagem")->text(), "Inserindo...");
    QTest::keyClicks(dialog.edtDescricao, "PACOTE");
    screenshotIfAsked(&dialog, "lanc_unidade_inserindo");
    UserInput::clickOn(dialog.findChild<QPushButton *>("bbGravar"));

    EXPECT_TRUE(dialog.bConfirmar);
    EXPECT_FALSE(dialog.isVisible());
    // The key is not known beforehand, so it is found by the description. If it is 2, the audit
    // text must be "ID Inseridos: ID:2".
    const int id = scalar("select ID from UNIDADEMEDIDA where DESCRICAO = 'PACOTE'").toInt();
    EXPECT_GT(id, 0);
    const auto log = logRows();
    // An assertion that stops the test, because reading log[0] from an empty vector would be
    // undefined.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "I");
    EXPECT_EQ(log[0].campos, QStringLiteral("ID Inseridos: ID:%1").arg(id));
    EXPECT_EQ(log[0].tabela, "UnidadeMedida");
    EXPECT_EQ(log[0].usuario, 4);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

// Changes two fields and expects both in the table but only the text field in the audit row.
TEST_F(EntryDialog, AnEditListsOnlyChangedTextFieldsAndCanStayOpen)
{
    TfLancUnidade dialog(units);
    dialog.iID = 1;
    // Keeps the dialog on screen after the save, the opposite of the default checked in the first
    // test.
    dialog.bFecharTelaAoGravar = false;
    dialog.show();
    EXPECT_EQ(dialog.LMensagem->text(), "Alterando...");
    EXPECT_EQ(dialog.edtDescricao->text(), "CAIXA");
    dialog.edtDescricao->clear();
    QTest::keyClicks(dialog.edtDescricao, "CAIXA GRANDE");
    units->fieldByName("MULTIPLICADOR")->setAsFloat(24); // money-like: never listed
    UserInput::clickOn(dialog.bbGravar);

    EXPECT_TRUE(dialog.bConfirmar);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(scalar("select DESCRICAO from UNIDADEMEDIDA where ID = 1").toString(), "CAIXA GRANDE");
    EXPECT_DOUBLE_EQ(scalar("select MULTIPLICADOR from UNIDADEMEDIDA where ID = 1").toDouble(), 24);
    const auto log = logRows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "U");
    EXPECT_EQ(log[0].campos, "Campo Alterados: | DESCRICAO:\"CAIXA GRANDE\"");
}

TEST_F(EntryDialog, ASettlementShowsItsOwnStateText)
{
    TfLancUnidade dialog(units);
    dialog.iID = 1;
    // The dialog is also in edit mode here, since iID is set and bInserir is not, so this flag
    // must win over "Alterando...".
    dialog.bPagar_Baixar = true;
    dialog.show();
    EXPECT_EQ(dialog.LMensagem->text(), "Pagar / Baixar Documento...");
}

// Each dialog has its own scope, so the first is destroyed before the second opens on the same
// dataset.
TEST_F(EntryDialog, CancelAndEscDropTheChangeAndWriteNothing)
{
    {
        TfLancUnidade dialog(units);
        dialog.bInserir = true;
        dialog.show();
        QTest::keyClicks(dialog.edtDescricao, "FARDO");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.bConfirmar);
    }
    {
        TfLancUnidade dialog(units);
        dialog.iID = 1;
        dialog.show();
        QTest::keyClicks(dialog.edtDescricao, "X");
        UserInput::clickOn(dialog.bbCancelar);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.bConfirmar);
    }
    // Zero pending changes shows that the drafts were dropped from the dataset too, and not merely
    // kept from the database.
    EXPECT_EQ(units->changeCount(), 0);
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'FARDO'"), 0);
    EXPECT_EQ(scalar("select DESCRICAO from UNIDADEMEDIDA where ID = 1").toString(), "CAIXA");
    EXPECT_TRUE(logRows().empty());
}

TEST_F(EntryDialog, ARowTheDatabaseRefusesIsNotConfirmedNorAudited)
{
    TfLancUnidade dialog(units);
    dialog.bInserir = true;
    dialog.show();
    // Set after show, once the new row exists. Unit 1 comes from SetUp, so the insert breaks the
    // primary key and the database refuses it.
    units->fieldByName("ID")->setAsInteger(1); // the key of an existing unit
    QTest::keyClicks(dialog.edtDescricao, "REPETIDA");
    UserInput::clickOn(dialog.bbGravar);

    EXPECT_TRUE(messages->contains("Ocorreu um erro ao gravar registro"));
    EXPECT_FALSE(dialog.bConfirmar);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(logRows().empty());
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'REPETIDA'"), 0);
}

TEST_F(EntryDialog, AnApplyErrorIsShownAndTheDialogStaysOpen)
{
    // A dataset living only in memory, with nowhere to send its changes, so applying them fails.
    // It is declared before the dialog and is therefore destroyed after it.
    ClientDataSet memory("cdsRascunho");
    memory.declareFields("ID integer key; DESCRICAO string(20)");
    memory.createDataSet();
    TfLancUnidade dialog(&memory);
    dialog.bInserir = true;
    dialog.show();
    QTest::keyClicks(dialog.edtDescricao, "SEM DESTINO");
    UserInput::clickOn(dialog.bbGravar);

    // Exactly one message is required before its text is read. Its opening differs from the one
    // for a row refused by the database, which tells the two failures apart.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro ao Gravar : \n")) << messages->texts()[0].toStdString();
    EXPECT_FALSE(dialog.bConfirmar);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(logRows().empty());
}
