/*
 * Drives the profile screen with keys and clicks, then compares the same permission rows in two
 * places: the client dataset held by the shared DMClient while the form is open, and the
 * PERFIL_PERMISSAO table after F6. Both are turned into strings of a name and six flag letters in
 * one fixed column order, so the expected lists look alike. The form receives the actions made in
 * SetUp and works out a profile's rows from them. The tests also cover the questions and messages
 * shown, the audit rows, the insert right and the quick filter by key.
 */
#include "FormsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "shell/users/CadPerfil.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens the form and also names the permission row written in the test that denies insertion; with
// two different names, that denial would not reach this screen.
const QString kActionPerfil = "ac_seg_perfil";

} // namespace

class CadPerfil : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The profile under test is the user's own: it starts without permission rows.
        makeAdministrator();
        // Builds a menu action as the form reads it: the object name becomes NOME, the caption
        // without its ampersand becomes CAPTION, and the "Category" property becomes CATEGORIA.
        // m_owner is the parent, so the list holds plain pointers that it does not own.
        auto action = [this](const char *name, const char *caption, const char *category) {
            auto *a = new QAction(QString::fromUtf8(caption), &m_owner);
            a->setObjectName(name);
            a->setProperty("Category", QString::fromUtf8(category));
            m_acoes << a;
        };
        action("ac_cad_cliente", "&Clientes", "Cadastros");
        action("ac_cad_produto", "&Produtos", "Cadastros");
        // The ampersand stands inside the word here, so the later check for "Caixa" shows that the
        // marker is removed from the middle of a caption too.
        action("ac_fin_caixa", "Cai&xa", "Financeiro");
    }

    // Every permission row of a profile in the database, as "NOME:PCIAEM" flag letters.
    QStringList storedRows(int perfil)
    {
        QStringList out;
        // Ordering by NOME gives the same sequence as the sort in localRows, which is what lets
        // one expected list serve for both.
        QSqlQuery q = db().query("select NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, "
                                 "ALTERAR, EXCLUIR, IMPRIMIR from PERFIL_PERMISSAO where "
                                 "PKIDPERFIL = :pa0 order by NOME",
                                 {perfil});
        while (q.next()) {
            QString flags;
            // Columns 3 to 8 of the select are the six flags. A column added before them shifts
            // the range, and another order breaks the match with localRows. Trimming drops the
            // padding of fixed-width columns.
            for (int i = 3; i < 9; ++i)
                flags += q.value(i).toString().trimmed();
            out << q.value(0).toString() + ":" + flags;
        }
        return out;
    }

    QStringList localRows(ClientDataSet *rows)
    {
        QStringList out;
        // Rows are read by index, with no call here that steps the current record; the tests go on
        // to read fields of that current record.
        for (int r = 0; r < rows->recordCount(); ++r) {
            QString flags;
            for (const char *f : {"PERMISSAO", "CONSULTAR", "INSERIR", "ALTERAR", "EXCLUIR", "IMPRIMIR"})
                flags += rows->valueAt(r, rows->fieldByName(f)).toString();
            out << rows->valueAt(r, rows->fieldByName("NOME")).toString() + ":" + flags;
        }
        // The dataset's own order is not relied on. The names differ, so sorting the whole strings
        // sorts by name.
        out.sort();
        return out;
    }

    // Owns the actions. The form is a local of the test body and is gone before the fixture's
    // members are destroyed, so it does not outlive the actions it points to.
    QObject m_owner;
    QList<QAction *> m_acoes;
};

// F1 alone fills the permission rows, one for each action, with PERMISSAO and CONSULTAR at V and
// the other four flags at F. F6 then writes the profile and its rows together.
TEST_F(CadPerfil, ANewProfileStartsConsultOnlyAndSavesWithItsRowsAndAnAuditRow)
{
    TfCadPerfil form(nullptr, m_acoes);
    open(form, kActionPerfil);
    press(form, Qt::Key_F1);
    ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Insert);
    ClientDataSet *rows = DMClient->cdsPerfil_Permissao;
    EXPECT_EQ(localRows(rows), (QStringList{"ac_cad_cliente:VVFFFF", "ac_cad_produto:VVFFFF",
                                            "ac_fin_caixa:VVFFFF"}));
    // Reads the current record, which is the row of ac_cad_cliente: "&Clientes" has lost its
    // ampersand.
    EXPECT_EQ(rows->fieldByName("CAPTION")->asString(), "Clientes");
    EXPECT_EQ(rows->fieldByName("CATEGORIA")->asString(), "Cadastros");

    QTest::keyClicks(form.DBEditNome, "gerente");
    // The edit turns the lower-case typing into capitals, and the lookup by 'GERENTE' after the
    // save depends on it.
    EXPECT_EQ(form.DBEditNome->text(), "GERENTE");
    QTest::keyClicks(form.DBEditDescricao, "Gerente da loja");
    screenshotIfAsked(&form, "cad-perfil-incluir");
    press(form, Qt::Key_F6);
    ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();

    const int id = scalar("select PKIDPERFIL from PERFIL where NOME = 'GERENTE'").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(storedRows(id), (QStringList{"ac_cad_cliente:VVFFFF", "ac_cad_produto:VVFFFF",
                                           "ac_fin_caixa:VVFFFF"}));
    EXPECT_EQ(scalar("select CATEGORIA from PERFIL_PERMISSAO where NOME = 'ac_fin_caixa' and "
                     "PKIDPERFIL = :pa0", {id}).toString(),
              "Financeiro");
    // Four records were stored, one profile and three permission rows, yet a single audit row is
    // expected, and it names the profile's key.
    EXPECT_EQ(auditRows(), QStringList{QString("I|Perfil|ID Inseridos: PKIDPERFIL:%1").arg(id)});
}

// The name is checked before the description: with both empty the first F6 gives one message,
// about the name. After a refusal the record stays in insertion, so typing can go on.
TEST_F(CadPerfil, NameAndDescriptionAreRequired)
{
    TfCadPerfil form(nullptr, m_acoes);
    open(form, kActionPerfil);
    press(form, Qt::Key_F1);
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... é necessário informar o Nome do Perfil."});
    QTest::keyClicks(form.DBEditNome, "X");
    press(form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().last(), "Atenção... é necessário informar a Descrição do Perfil.");
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Insert);
    // Keys 0 and 5 are the profiles that exist before the test; leaving them out makes the count
    // cover just what a refused save might have stored.
    EXPECT_EQ(count("PERFIL", "PKIDPERFIL <> 0 and PKIDPERFIL <> 5"), 0);
}

// The combo index picks the flag column in the order of the letters, and 6 stands for all of them.
// Traced for one row: VVFFFF, check 2 gives VVVFFF, uncheck 0 gives FVVFFF, invert 6 gives VFFVVV.
TEST_F(CadPerfil, TheColumnButtonsMarkUnmarkAndInvertEveryRow)
{
    TfCadPerfil form(nullptr, m_acoes);
    open(form, kActionPerfil);
    press(form, Qt::Key_F2);
    ClientDataSet *rows = DMClient->cdsPerfil_Permissao;
    // The profile of the fixture had no rows: showing its record page added them.
    ASSERT_EQ(rows->recordCount(), 3);

    UserInput::choose(form.cboxCampo, 2); // Inserir
    UserInput::clickOn(form.BtnCheck);
    EXPECT_EQ(localRows(rows), (QStringList{"ac_cad_cliente:VVVFFF", "ac_cad_produto:VVVFFF",
                                            "ac_fin_caixa:VVVFFF"}));
    UserInput::choose(form.cboxCampo, 0); // Permissão
    UserInput::clickOn(form.BtnUncheck);
    EXPECT_EQ(localRows(rows), (QStringList{"ac_cad_cliente:FVVFFF", "ac_cad_produto:FVVFFF",
                                            "ac_fin_caixa:FVVFFF"}));
    UserInput::choose(form.cboxCampo, 6); // Tudo
    UserInput::clickOn(form.BtnInvert);
    EXPECT_EQ(localRows(rows), (QStringList{"ac_cad_cliente:VFFVVV", "ac_cad_produto:VFFVVV",
                                            "ac_fin_caixa:VFFVVV"}));

    // A click on a flag cell toggles it.
    rows->locate("NOME", "ac_fin_caixa");
    // recNo counts from 1 and the grid model's rows from 0.
    const int row = rows->recNo() - 1;
    auto cell = [&](const char *coluna) {
        return form.DBGrid2->model()->index(row, form.DBGrid2->dataModel()->columnOf(coluna));
    };
    clickCell(form.DBGrid2, cell("EXCLUIR"));
    EXPECT_EQ(rows->fieldByName("EXCLUIR")->asString(), "F");
    // A click on a column that holds no flag must leave its text alone.
    clickCell(form.DBGrid2, cell("CAPTION"));
    EXPECT_EQ(rows->fieldByName("CAPTION")->asString(), "Caixa");

    press(form, Qt::Key_F6);
    // The cell click shows in the last row alone: its fifth letter, EXCLUIR, went from V to F.
    EXPECT_EQ(storedRows(kPerfil), (QStringList{"ac_cad_cliente:VFFVVV", "ac_cad_produto:VFFVVV",
                                                "ac_fin_caixa:VFFVFV"}));
    ASSERT_EQ(auditRows().size(), 1);
    EXPECT_TRUE(auditRows()[0].startsWith("U|Perfil|Campo Alterados: "));
}

TEST_F(CadPerfil, LoadingTheDefaultsAsksOnlyWhenRowsExistAndDeniesEverything)
{
    // Gives the profile one stored row before the form opens. F2 then adds the two missing actions
    // in the dataset, so it holds three rows while the table still holds one.
    permit("ac_cad_cliente", "IEACP");
    TfCadPerfil form(nullptr, m_acoes);
    open(form, kActionPerfil);
    // Profile 0 is never listed.
    EXPECT_EQ(form.DsPrinc()->recordCount(), 1);
    press(form, Qt::Key_F2);
    ClientDataSet *rows = DMClient->cdsPerfil_Permissao;
    ASSERT_EQ(rows->recordCount(), 3);

    // The answer is set before the click because the question is asked while the click is being
    // handled.
    messages->answerNo();
    UserInput::clickOn(form.BtnDefault);
    EXPECT_TRUE(messages->contains("Deseja realmente continuar ?"));
    EXPECT_EQ(rows->recordCount(), 3);
    EXPECT_EQ(count("PERFIL_PERMISSAO", "PKIDPERFIL = 5"), 1);

    messages->answerYes();
    UserInput::clickOn(form.BtnDefault);
    // The defaults also overwrite the row that had been granted, and PERMISSAO itself becomes F,
    // unlike the rows of a new profile.
    EXPECT_EQ(localRows(rows), (QStringList{"ac_cad_cliente:FFFFFF", "ac_cad_produto:FFFFFF",
                                            "ac_fin_caixa:FFFFFF"}));
    press(form, Qt::Key_F6);
    EXPECT_EQ(storedRows(kPerfil), (QStringList{"ac_cad_cliente:FFFFFF", "ac_cad_produto:FFFFFF",
                                                "ac_fin_caixa:FFFFFF"}));
}

TEST_F(CadPerfil, DefaultsOnAProfileWithoutRowsDoNotAsk)
{
    // Without actions, the record page adds no rows.
    TfCadPerfil form(nullptr, {});
    open(form, kActionPerfil);
    press(form, Qt::Key_F2);
    ASSERT_EQ(DMClient->cdsPerfil_Permissao->recordCount(), 0);
    // The actions arrive after F2 on purpose: given to the constructor they would have produced
    // rows, and the button would then have asked first.
    form.FAcoes = m_acoes;
    UserInput::clickOn(form.BtnDefault);
    EXPECT_FALSE(messages->contains("Deseja realmente continuar ?"));
    EXPECT_EQ(localRows(DMClient->cdsPerfil_Permissao),
              (QStringList{"ac_cad_cliente:FFFFFF", "ac_cad_produto:FFFFFF", "ac_fin_caixa:FFFFFF"}));
}

TEST_F(CadPerfil, AProfileThatDeniesInsertCannotAddProfiles)
{
    db().execute("update USUARIO set ADMINISTRADOR = 'N'");
    permit(kActionPerfil, "-EACP");
    TfCadPerfil form(nullptr, m_acoes);
    open(form, kActionPerfil);
    press(form, Qt::Key_F1);
    // Hiding the button is not enough: the F1 key has to leave the dataset in Browse as well.
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Browse);
    EXPECT_TRUE(form.tbtnIncluir->isHidden());
}

// The quick filter goes by the profile's key; a screen whose dataset has no single integer key
// shows no quick filter.
TEST_F(CadPerfil, TheQuickFilterFindsAProfileByItsKey)
{
    const int outro = 41;
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) values (:pa0, 'ESTOQUE', "
                 "'ESTOQUE', current_date)",
                 {outro});
    TfCadPerfil form;
    open(form, kActionPerfil);
    EXPECT_EQ(form.campoChave(), "PKIDPERFIL");
    EXPECT_FALSE(form.painelConsRapida->isHidden());
    UserInput::type(form.edtFiltroID, QString::number(outro));
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_EQ(form.DsPrinc()->fieldByName("PKIDPERFIL")->asInteger(), outro);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    UserInput::type(form.edtFiltroID, "9999");
    UserInput::clickOn(form.sbFiltraID);
    // Comparing the whole list also shows that the first search, which found its profile, added no
    // message.
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro encontrado para o Filtro !"});

    // Without a key there is nothing to look rows up by.
    form.DsPrinc()->fieldByName("PKIDPERFIL")->setInKey(false);
    // Handing over the same dataset again makes the form work out its key field and the visibility
    // of the panel anew.
    form.setDsPrinc(form.DsPrinc());
    EXPECT_TRUE(form.campoChave().isEmpty());
    EXPECT_TRUE(form.painelConsRapida->isHidden());
}
