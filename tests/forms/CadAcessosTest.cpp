/*
 * Drives the user access screen by keys and clicks, then checks the ACESSOS table, the grid and
 * the messages against what was entered. Each test first writes its starting rows straight to the
 * database and only then opens the form, which loads them. Records go in with F1 and are saved
 * with F6; a refused one is given up with F5, and F4 brings the located record into the entry
 * fields. The last test skips data entry and paints single grid cells to compare their images.
 */
#include "FormsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "shell/users/CadAcessos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace {

// Passed both to permit and to open, so the rights granted in SetUp belong to the screen the tests
// open.
const QString kActionAcessos = "ac_seg_acessos";

// Keeps the order and any repeats of the list, so comparing the result also checks sorting and
// duplicates.
QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

class CadAcessos : public FormsTest
{
protected:
    // Must differ from kUsuario, the user the tests pick as JOANA; this one is MARCOS.
    static constexpr int kOutro = 8;

    void SetUp() override
    {
        FormsTest::SetUp();
        permit(kActionAcessos, "IEACP");
        db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                     "FKIDPERFIL, DT_ALT) values (:pa0, 1, 'MARCOS', 'MARCOS', 'x', 'S', :pa1, "
                     "current_date)",
                     {kOutro, kPerfil});
    }

    // The letters of flags follow the column order of the insert: include, delete, change,
    // consult, print. "SNNSN" therefore allows including and consulting only. Give all five, as
    // mid returns an empty string past the end.
    void anAccess(int usuario, const QString &formulario, const QString &flags)
    {
        auto flag = [&](int i) { return flags.mid(i, 1); };
        db().execute("insert into ACESSOS (USUARIOID, FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, "
                     "CONSULTAR, IMPRIMIR) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6)",
                     {usuario, formulario, flag(0), flag(1), flag(2), flag(3), flag(4)});
    }

    static void pickUser(TfCadAcessos &form, const QString &nome)
    {
        UserInput::choose(form.DBLookupUsuario, nome);
    }

    // Moves the data set to the row it finds, and callers rely on that: they read recNo or press
    // F4 right afterwards. The values must stand in the same order as the field names.
    static bool locate(TfCadAcessos &form, int usuario, const QString &formulario)
    {
        return form.DsPrinc()->locate("USUARIOID;FORMULARIO", QVariantList{usuario, formulario});
    }
};

TEST_F(CadAcessos, ANewAccessIsSavedListedWithTheUsersNameAndOfferedAgain)
{
    // fCadCliente is given to two users on purpose, to show that the list of screens offers it
    // once.
    anAccess(kOutro, "fCadCliente", "SNNSN");
    anAccess(kOutro, "fCadProduto", "NNNSN");
    anAccess(kUsuario, "fCadCliente", "SSSSS");
    {
        TfCadAcessos form;
        open(form, kActionAcessos);
        // The screens already in the table, each once.
        EXPECT_EQ(items(form.DBComboBoxFormulario), (QStringList{"fCadCliente", "fCadProduto"}));

        press(form, Qt::Key_F1);
        ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Insert);
        // A screen not yet in the table is typed in.
        form.DBComboBoxFormulario->setFocus();
        QTest::keyClicks(form.DBComboBoxFormulario->lineEdit(), "fCadAcessos");
        pickUser(form, "JOANA");
        UserInput::clickOn(form.DBCheckBoxIncluir);
        UserInput::clickOn(form.DBCheckBoxConsultar);
        // The second click leaves "N" in the field, not the NULL it began with, so a box that was
        // touched can be told from one that was not.
        UserInput::clickOn(form.DBCheckBoxImprimir);
        UserInput::clickOn(form.DBCheckBoxImprimir);
        screenshotIfAsked(&form, "cad-acessos-incluir");
        press(form, Qt::Key_F6);
        ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Browse)
            << messages->texts().join("\n").toStdString();

        // ALTERAR comes before EXCLUIR here, the reverse of anAccess, so value(1) is the change
        // flag and value(2) the delete flag.
        QSqlQuery q = db().query("select INCLUIR, ALTERAR, EXCLUIR, CONSULTAR, IMPRIMIR from "
                                 "ACESSOS where USUARIOID = :pa0 and FORMULARIO = 'fCadAcessos'",
                                 {kUsuario});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), "S");
        EXPECT_TRUE(q.value(1).isNull()); // never touched
        EXPECT_TRUE(q.value(2).isNull());
        EXPECT_EQ(q.value(3).toString().trimmed(), "S");
        EXPECT_EQ(q.value(4).toString().trimmed(), "N"); // checked and unchecked again
        // Comparing the whole list shows that one save leaves exactly one audit row, and that the
        // rows inserted directly left none.
        EXPECT_EQ(auditRows(), QStringList{QString("I|Acessos|ID Inseridos: USUARIOID:%1").arg(kUsuario)});

        // The list was read again, with the user's name, and the new screen is offered.
        EXPECT_EQ(form.DsPrinc()->recordCount(), 4);
        ASSERT_TRUE(locate(form, kUsuario, "fCadAcessos"));
        DataSetModel *model = form.Grid->dataModel();
        // recNo counts from 1 and model rows from 0.
        const int row = form.DsPrinc()->recNo() - 1;
        EXPECT_EQ(model->index(row, model->columnOf("USUARIO")).data().toString(), "JOANA");
        EXPECT_EQ(model->index(row, model->columnOf("USUARIOID")).data().toInt(), kUsuario);
        EXPECT_EQ(items(form.DBComboBoxFormulario),
                  (QStringList{"fCadAcessos", "fCadCliente", "fCadProduto"}));
        form.close();
    }
    // Reopened, the screen shows the row as saved.
    TfCadAcessos form;
    open(form, kActionAcessos);
    ASSERT_TRUE(locate(form, kUsuario, "fCadAcessos"));
    // Needs the locate above, because F4 shows the current record. ALTERAR was saved as NULL and
    // has to appear unchecked.
    press(form, Qt::Key_F4);
    EXPECT_EQ(form.DBComboBoxFormulario->currentText(), "fCadAcessos");
    EXPECT_EQ(form.DBLookupUsuario->currentText(), "JOANA");
    EXPECT_TRUE(form.DBCheckBoxIncluir->isChecked());
    EXPECT_FALSE(form.DBCheckBoxAlterar->isChecked());
    EXPECT_TRUE(form.DBCheckBoxConsultar->isChecked());
    EXPECT_FALSE(form.DBCheckBoxImprimir->isChecked());
}

// The pair of user and screen has to be unique, not the screen alone: MARCOS already has
// fCadCliente and is refused, then JOANA is given the same screen and it is saved.
TEST_F(CadAcessos, AScreenChosenFromTheListAndAnAccessGivenTwiceIsRefused)
{
    anAccess(kOutro, "fCadCliente", "SNNSN");
    TfCadAcessos form;
    open(form, kActionAcessos);
    for (const QString &nome : {QString("MARCOS"), QString("JOANA")}) {
        // Keeps the messages of the refused turn from being counted in the next one.
        messages->clear();
        press(form, Qt::Key_F1);
        // Only one screen is in the table, so entry 0 is fCadCliente.
        UserInput::choose(form.DBComboBoxFormulario, 0);
        pickUser(form, nome);
        UserInput::clickOn(form.DBCheckBoxAlterar);
        press(form, Qt::Key_F6);
        if (nome == "MARCOS") {
            // The same user and screen are already there: the row stays to be corrected.
            EXPECT_NE(form.DsPrinc()->state(), DataSetState::Browse);
            // Stops the test here if no message came, since first() may not be called on an empty
            // list.
            ASSERT_FALSE(messages->texts().isEmpty());
            EXPECT_TRUE(messages->texts().first().startsWith("Ocorreu um erro ao gravar registro\nErro: "))
                << messages->texts().join("\n").toStdString();
            // Gives up the refused row, which is still being edited, so that the next F1 starts
            // from a clean record.
            press(form, Qt::Key_F5);
        } else {
            EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Browse)
                << messages->texts().join("\n").toStdString();
        }
    }
    // One row was there from the start and one is JOANA's. MARCOS still has "N" in ALTERAR
    // although the box was ticked in his refused attempt, so the existing row was not overwritten.
    EXPECT_EQ(count("ACESSOS", "FORMULARIO = 'fCadCliente'"), 2);
    EXPECT_EQ(scalar("select ALTERAR from ACESSOS where USUARIOID = :pa0", {kUsuario}).toString(), "S");
    EXPECT_EQ(scalar("select ALTERAR from ACESSOS where USUARIOID = :pa0", {kOutro}).toString(), "N");
}

TEST_F(CadAcessos, TheFlagColumnsAreDrawnAsCheckBoxesCheckedOnS)
{
    anAccess(kUsuario, "fCadCliente", "SNNSN");
    anAccess(kOutro, "fCadCliente", "NNNSN");
    // Leaves the flag columns out, which makes them NULL and gives the empty cell to compare with
    // "N".
    db().execute("insert into ACESSOS (USUARIOID, FORMULARIO) values (:pa0, 'fCadProduto')", {kOutro});
    TfCadAcessos form;
    open(form, kActionAcessos);
    DataSetModel *model = form.Grid->dataModel();
    const int column = model->columnOf("INCLUIR");
    // Qt returns null here unless a delegate was set for this very column, so the check below also
    // proves that the grid has its own drawing for it.
    QAbstractItemDelegate *delegate = form.Grid->itemDelegateForColumn(column);
    ASSERT_NE(delegate, nullptr);
    // Each cell drawn alone, on the same plain background.
    auto draw = [&](int usuario, const QString &formulario) {
        // EXPECT and not ASSERT, because a lambda that returns an image cannot use the plain
        // return inside ASSERT.
        EXPECT_TRUE(locate(form, usuario, formulario));
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Size and state are the same for all three drawings, with no selection or focus, so a
        // difference between images can come only from the cell's value.
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        option.widget = form.Grid;
        delegate->paint(&painter, option, model->index(form.DsPrinc()->recNo() - 1, column));
        return image;
    };
    const QImage sim = draw(kUsuario, "fCadCliente");
    const QImage nao = draw(kOutro, "fCadCliente");
    const QImage vazio = draw(kOutro, "fCadProduto");
    // Also guards the next comparison: a delegate that painted nothing would make all the images
    // equal.
    EXPECT_NE(sim, nao);
    // No text: "N" and an empty cell look alike, both unchecked.
    EXPECT_EQ(nao, vazio);
}
