/*
 * Drives the audit log screen through simulated clicks and typing against a seeded LOG table, and
 * checks which rows it lists and which messages it shows. The fixture adds five rows that differ
 * in company, day, action and table, so a filter that lets too much or too little through changes
 * the expected ID list. Tests open the form, set a filter, press bbLocalizar and compare IDs in
 * dataset order. A search can leave the previous rows in place, so the order of clicks inside a
 * test matters.
 */
#include "FormsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "shell/users/Log.h"
#include "core/Usuario.h"
#include "platform/data/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Permission key under which the fixture grants rights; the tests pass the same key to open.
const QString kActionLog = "ac_seg_log";

} // namespace

class LogViewer : public FormsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the permission and the rows below rely on what it sets up.
        FormsTest::SetUp();
        permit(kActionLog, "IEACP");
        // Rows 101, 102 and 103 fall at 9:00, 10:00 and 11:00 today, so newest first means 103,
        // 102, 101. Row 104 differs by company and row 105 by day; each would show up if its
        // filter were dropped.
        const QDateTime today(QDate::currentDate(), QTime(9, 0));
        aLog(101, 1, "I", "UnidadeMedida", today, "ID Inseridos: ID:1");
        aLog(102, 1, "U", "Cliente", today.addSecs(3600), "Campo Alterados: | NOME:\"ANA\"");
        aLog(103, 1, "V", "Caixa", today.addSecs(7200), "Campo Alterados: | CIDADE:\"ASSIS\"");
        aLog(104, 2, "I", "UnidadeMedida", today, "de outra empresa");
        aLog(105, 1, "D", "Cliente", today.addDays(-1), "NOME:ONTEM | ");
    }

    // The values bind to pa0 to pa6 by position, so the list must keep the column order. User and
    // IP are the same in each row, which is why the user and IP searches match all three of
    // today's rows.
    void aLog(int id, int empresa, const QString &acao, const QString &tabela, const QDateTime &when,
              const QString &campos)
    {
        db().execute("insert into LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS, IP) "
                     "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, '10.0.0.1')",
                     {id, empresa, kUsuario, acao, tabela, when, campos});
    }

    // Reads by row number and keeps the dataset's order, so comparing the result checks the
    // sorting as well as the selection.
    QList<int> listed(TfLog &form)
    {
        QList<int> ids;
        ClientDataSet *ds = form.DsPrinc();
        for (int r = 0; r < ds->recordCount(); ++r)
            ids << ds->valueAt(r, ds->fieldByName("ID")).toInt();
        return ids;
    }
};

TEST_F(LogViewer, LocalizarListsTodaysRowsOfTheCompanyNewestFirst)
{
    TfLog form;
    open(form, kActionLog);
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(listed(form), (QList<int>{103, 102, 101}));
    ClientDataSet *ds = form.DsPrinc();
    ds->first();
    EXPECT_EQ(ds->fieldByName("xAcao")->asString(), "Validado");
    EXPECT_EQ(ds->fieldByName("NOMEUSUARIO")->asString(), "JOANA");
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 3");
    screenshotIfAsked(&form, "log-lista");

    // Moving only the start back a day brings 105 into the period; the action filter then leaves
    // it alone, although 101 to 103 are in the period too.
    typeDate(form.dtpInicio, QDate::currentDate().addDays(-1));
    UserInput::choose(form.cboxFiltro, 3); // D
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(listed(form), (QList<int>{105}));
    EXPECT_EQ(ds->fieldByName("xAcao")->asString(), "Delete/Excluir");
    UserInput::choose(form.cboxFiltro, 5); // V
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(listed(form), (QList<int>{103}));
}

TEST_F(LogViewer, AnInvertedPeriodIsRefused)
{
    TfLog form;
    open(form, kActionLog);
    // This first search fills the list, so the last check can tell a refused search that keeps the
    // old rows from one that empties them.
    UserInput::clickOn(form.bbLocalizar);
    typeDate(form.dtpFinal, QDate::currentDate().addDays(-2));
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(messages->texts(), QStringList{"A data inicial deve ser menor ou igual a data final."});
    EXPECT_EQ(listed(form), (QList<int>{103, 102, 101}));
}

TEST_F(LogViewer, TheColumnSearchFindsTextInTheChosenColumn)
{
    TfLog form;
    open(form, kActionLog);
    EXPECT_TRUE(form.cbxCampos->isHidden());
    UserInput::clickOn(form.rbCampos);
    EXPECT_FALSE(form.cbxCampos->isHidden());
    EXPECT_TRUE(form.dtpInicio->isHidden());
    EXPECT_EQ(form.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");

    struct Case
    {
        QString campo, tipo, texto;
        QList<int> expected;
    };
    // Row 105 also matches the NOME, CLIENTE, JOA and IP searches, yet is not expected:
    // yesterday's row stays out even with the date box hidden. "dade" occurs inside UnidadeMedida
    // but not at its start, which separates the "que inicie com" search from "que contenha".
    const std::vector<Case> cases = {
        {"Campos Alterados", "que contenha a(s) palavra(s)", "nome", {102}},
        {"Nome da Tabela", "igual", "cliente", {102}},
        {"Nome da Tabela", "que inicie com a(s) palavra(s)", "uni", {101}},
        {"Nome da Tabela", "que inicie com a(s) palavra(s)", "dade", {}},
        {"Usuário", "que contenha a(s) palavra(s)", "joa", {103, 102, 101}},
        {"IP Maquina", "igual", "10.0.0.1", {103, 102, 101}},
        {"Campos Alterados", "que contenha a(s) palavra(s)", "'", {}},
    };
    for (const Case &c : cases) {
        UserInput::choose(form.cbxCampos, c.campo);
        UserInput::choose(form.cboxTipoConsulta, c.tipo);
        // The text goes in as capitals while the table names are stored in mixed case, so UNI
        // finding UnidadeMedida shows that case is ignored.
        UserInput::type(form.edtPesquisa, c.texto.toUpper());
        UserInput::clickOn(form.bbLocalizar);
        EXPECT_EQ(listed(form), c.expected) << c.campo.toStdString() << " " << c.texto.toStdString();
    }
    // Covers the whole loop: neither an empty result nor the lone apostrophe may raise a message.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
}

TEST_F(LogViewer, ASearchTextTheDatabaseCannotTakeIsRefusedWithAMessage)
{
    TfLog form;
    open(form, kActionLog);
    UserInput::clickOn(form.rbCampos);
    UserInput::choose(form.cbxCampos, "Campos Alterados");
    // 0xD800 is half of a surrogate pair and no character by itself; the second text is plain but
    // 20000 letters long. Messages are cleared in each round so that exactly one belongs to the
    // text just tried.
    for (const QString &typed : {QStringLiteral("NOME") + QChar(0xD800), QString(20000, 'N')}) {
        messages->clear();
        // Pasted text no key could type (a broken character, a page of letters).
        UserInput::paste(form.edtPesquisa, typed);
        UserInput::clickOn(form.bbLocalizar);
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].startsWith("Atenção... O texto da pesquisa"))
            << messages->texts()[0].toStdString();
    }
    // The period search does not read the text box.
    UserInput::clickOn(form.rbPeriodo);
    messages->clear();
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(listed(form), (QList<int>{103, 102, 101}));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(LogViewer, TheScreenOnlyReadsWhateverTheProfileAllows)
{
    TfLog form;
    open(form, kActionLog);
    // The fixture granted rights on this screen, so hidden buttons here come from the screen
    // itself and not from a missing permission.
    for (QToolButton *b : {form.tbtnIncluir, form.tbtnAlterar, form.tbtnexcluir, form.tbtnCancelar,
                           form.tbtnSalvar, form.tbtnAuxiliar})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(form.tbtnVisualizar->isHidden());
    // The keys are tried as well as the buttons, since a shortcut could still start an edit while
    // its button is hidden. Browse state and the five seeded rows show that neither did.
    press(form, Qt::Key_F1);
    press(form, Qt::Key_F3);
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Browse);
    EXPECT_EQ(count("LOG"), 5);
    EXPECT_TRUE(messages->shown().empty());
}

// Refused logins are audit rows of their own action, listed with the user the name belongs to;
// a name no user has is listed too, without a user.
TEST_F(LogViewer, RefusedLoginsAreListedEvenForNamesNoUserHas)
{
    TUsuario::Reset();
    // The order of the attempts fixes the rows checked below: FULANO comes last and is therefore
    // listed first.
    EXPECT_FALSE(TUsuario::GetInstance()->Login("JOANA", "errada1", {}));
    EXPECT_FALSE(TUsuario::GetInstance()->Login("FULANO", "errada2", {}));
    TUsuario::Reset();
    TfLog form;
    open(form, kActionLog);
    UserInput::choose(form.cboxFiltro, "L-Login recusado");
    UserInput::clickOn(form.bbLocalizar);
    ClientDataSet *ds = form.DsPrinc();
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first(); // newest first
    EXPECT_EQ(ds->fieldByName("xAcao")->asString(), "Login recusado");
    EXPECT_TRUE(ds->fieldByName("NOMEUSUARIO")->isNull());
    EXPECT_TRUE(ds->fieldByName("CAMPOS")->asString().contains("\"FULANO\": usuário inexistente"));
    ds->next();
    EXPECT_EQ(ds->fieldByName("NOMEUSUARIO")->asString(), "JOANA");
    EXPECT_EQ(ds->fieldByName("TABELA")->asString(), "USUARIO");
    EXPECT_TRUE(ds->fieldByName("CAMPOS")->asString().contains("\"JOANA\": senha errada (1ª"));
    screenshotIfAsked(&form, "log-logins-recusados");

    // The other actions' rows are still listed as before.
    UserInput::choose(form.cboxFiltro, "Nenhum");
    UserInput::clickOn(form.bbLocalizar);
    // Five are today's three seeded rows of the company plus the two refused logins; 104 and 105
    // stay out.
    EXPECT_EQ(listed(form).size(), 5);
}
