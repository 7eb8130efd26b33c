/*
 * Drives the two form bases, the registry page and the entry dialog, with key presses and clicks
 * against a real database. Most tests grant rights for an action, open a small units registry over
 * an emptied table, send a key and then compare four things: the dataset state, the page shown,
 * the stored row and the audit text. The answers to a question are queued before the key that
 * raises it, and rights are set before the screen opens. Small subclasses add what the units
 * registry lacks: exit handlers that count their runs, and a table with secret columns. The
 * counters live outside the screens and must outlive them.
 */
#include "FormsFixture.h"
#include "support/UserInput.h"

#include "core/FormBaseLancamentos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/report/GridExport.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The action whose rights the fixture grants in full. Tests that need other rights call permit on
// it again before they open the screen.
const QString kAction = "ac_cad_unidademedida";

// Reads the rows by number rather than stepping through them, so the result follows the filter and
// the sort order in force. The search and title-click tests rely on both.
QStringList visibleDescriptions(ClientDataSet *ds)
{
    QStringList out;
    Field *f = ds->fieldByName("DESCRICAO");
    for (int row = 0; row < ds->recordCount(); ++row)
        out << ds->valueAt(row, f).toString();
    return out;
}

// How often the exit handlers of a screen ran, and how often once the screen's own class was
// already destroyed. The handlers count here, outside the screen, so that a late one is seen
// rather than being itself the fault.
struct SaidasDaTela
{
    // Set by the destructor of the screen's own class, at a moment when the base classes and the
    // child widgets still exist.
    bool telaDestruida = false;
    // Counts both kinds of exit together, so leaving a bound edit once after typing adds 2.
    int vezes = 0;
    // The part of vezes that came too late. It has to be 0 after the screen is deleted.
    int depoisDaTela = 0;
    // Called by both handlers. It touches only this counter, so it can run during the teardown of
    // a screen and still leave a readable result.
    void saida()
    {
        ++vezes;
        if (telaDestruida)
            ++depoisDaTela;
    }
};

// An edit with an exit handler and an editing-finished handler, bound as screens bind theirs.
void ligarSaidas(QWidget *tela, QLineEdit *edit, SaidasDaTela *saidas)
{
    // The two bindings differ in what they are tied to: this one names only the edit, the next
    // also names the screen. Both capture the bare counter pointer, so the counter has to live
    // longer than the edit.
    Handlers::onFocusOut(edit, [saidas] { saidas->saida(); });
    Handlers::connect(edit, &QLineEdit::editingFinished, tela, [saidas] { saidas->saida(); });
}

// A units registry whose description edit reports its exits. The edit belongs to the base class,
// which is fully built before this constructor binds it.
class TfCadUnidadeComSaidas : public TfCadUnidadeTeste
{
public:
    explicit TfCadUnidadeComSaidas(SaidasDaTela *saidas) : m_saidas(saidas)
    {
        ligarSaidas(this, DBEditDescricao, saidas);
    }
    // The body of the most derived destructor runs before any base destructor. Whatever fires
    // while the base and its child widgets are torn down therefore finds the flag set and counts
    // as late.
    ~TfCadUnidadeComSaidas() override { m_saidas->telaDestruida = true; }

private:
    SaidasDaTela *m_saidas;
};

// The same probe over the entry dialog base, which brings no edits that this test uses, so two are
// created here: one that is bound and one that only receives the focus.
class TfLancamentoComSaidas : public TfFormBaseLancamentos
{
public:
    explicit TfLancamentoComSaidas(SaidasDaTela *saidas) : m_saidas(saidas)
    {
        // The dialog is the parent of both edits, and Qt deletes children with their parent. That
        // is why the destructor does not delete them.
        edtValor = new QLineEdit(this);
        edtValor->setObjectName("edtValor");
        edtHistorico = new QLineEdit(this);
        edtHistorico->setObjectName("edtHistorico");
        // The cast gives null when the dialog's layout is not a vertical box. The edits would then
        // still be children of the dialog, but without a place in its layout.
        if (auto *l = qobject_cast<QVBoxLayout *>(layout())) {
            l->insertWidget(1, edtValor);
            l->insertWidget(2, edtHistorico);
        }
        // Only the value edit is bound. Moving into the history edit adds nothing to the count, so
        // a total of 2 comes from the value edit alone.
        ligarSaidas(this, edtValor, saidas);
    }
    // Marks the end of this class before the dialog base starts its own teardown, as in the
    // registry variant.
    ~TfLancamentoComSaidas() override { m_saidas->telaDestruida = true; }

    QLineEdit *edtValor;
    QLineEdit *edtHistorico;

private:
    SaidasDaTela *m_saidas;
};

// Focus events reach an edit only in an active window, so the helper waits for activation before a
// test clicks. The function returns void because a fatal assertion needs that, and such a failure
// leaves this helper only, not the calling test.
void ativar(QWidget *tela)
{
    tela->show();
    QApplication::setActiveWindow(tela);
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
}

} // namespace

class FormBase : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // Each position of the levels is one right: insert, delete, change, view and print. A dash
        // in a position denies it, so "-EACP" denies only the insert.
        permit(kAction, "IEACP");
        // The screen starts on an empty table, whatever the new database brings.
        db().execute("delete from UNIDADEMEDIDA_DE_PARA");
        db().execute("delete from UNIDADEMEDIDA");
    }
};

// Follows one insert from F1 to F6. The screen has to switch to the record page and unlock the
// group, then store the row, write one audit row and return to the list with its count updated.
TEST_F(FormBase, F1InsertsF6SavesAndTheAuditRowNamesTheNewKey)
{
    TfCadUnidadeTeste form;
    open(form, kAction);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    EXPECT_EQ(form.StatusPanel0->text(), "Usuário Logado : 7 - JOANA");

    press(form, Qt::Key_F1);
    ClientDataSet *ds = form.DsPrinc();
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    EXPECT_TRUE(form.GroupBox1->isEnabled());
    EXPECT_EQ(form.sInseriuAlterou, "I");
    // While a row is open only Salvar and Cancelar work: Esc cannot close the screen.
    EXPECT_FALSE(form.ac_sair->isEnabled());
    EXPECT_FALSE(form.ac_incluir->isEnabled());
    EXPECT_TRUE(form.ac_salvar->isEnabled());
    // The key is already in the row right after F1, before anything is saved. It is kept here
    // because the stored row and the audit text are both looked up by it afterwards.
    const int id = ds->fieldByName("ID")->asInteger();
    ASSERT_GT(id, 0);

    form.DBEditDescricao->setFocus();
    QTest::keyClicks(form.DBEditDescricao, "CAIXA");
    press(form, Qt::Key_F6);

    // The number in the list fills the :pa0 parameter, so the row is read back from the database
    // by its key and not from the dataset on the screen.
    EXPECT_EQ(scalar("select DESCRICAO from UNIDADEMEDIDA where ID = :pa0", {id}).toString(), "CAIXA");
    EXPECT_EQ(auditRows(), QStringList{QString("I|UnidadeMedida|ID Inseridos: ID:%1").arg(id)});
    EXPECT_EQ(scalar("select ID_USUARIO from LOG").toInt(), kUsuario);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    EXPECT_FALSE(form.GroupBox1->isEnabled());
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 1");
    EXPECT_TRUE(form.ac_incluir->isEnabled());
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
}

// A screen that writes its new row before the save (a nota's header before its items): the
// save is still the insert, audited once with the new key, and the next save a change.
TEST_F(FormBase, ARowWrittenOnItsWayInIsAuditedAsTheInsert)
{
    TfCadUnidadeTeste form;
    open(form, kAction);
    press(form, Qt::Key_F1);
    ClientDataSet *ds = form.DsPrinc();
    const int id = ds->fieldByName("ID")->asInteger();
    UserInput::type(form.DBEditDescricao, "CAIXA");
    // Stands for a screen that stores its row early. After the post and the apply the row exists
    // in the database, and edit() reopens it, so F6 meets a change although the user is still
    // inserting. The audit must say "I" all the same.
    ds->post();
    ASSERT_EQ(ds->applyUpdates(0), 0);
    ds->edit();
    press(form, Qt::Key_F6);
    ASSERT_FALSE(ds->isEditing()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(auditRows(), QStringList{QString("I|UnidadeMedida|ID Inseridos: ID:%1").arg(id)});

    press(form, Qt::Key_F2);
    UserInput::type(form.DBEditDescricao, "CAIXA 6");
    press(form, Qt::Key_F6);
    // value(1) gives an empty text when there is no second audit row, so a missing row shows up as
    // a failed comparison and not as an index out of range.
    EXPECT_EQ(auditRows().value(1), "U|UnidadeMedida|Campo Alterados: | DESCRICAO:\"CAIXA 6\"");
}

// Changes two text fields and one money field in one edit. The audit text lists the two texts with
// their new values and leaves MULTIPLICADOR out.
TEST_F(FormBase, AnEditIsAuditedWithTheChangedTextAndNumberFieldsOnly)
{
    aUnit(1, "CAIXA", "CX");
    TfCadUnidadeTeste form;
    open(form, kAction);
    press(form, Qt::Key_F2);
    ClientDataSet *ds = form.DsPrinc();
    ASSERT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(form.sInseriuAlterou, "A");
    ds->fieldByName("DESCRICAO")->setAsString("CAIXA 12");
    ds->fieldByName("UN_MED_ABREVIATURA")->setAsString("C12");
    ds->fieldByName("MULTIPLICADOR")->setAsFloat(12);
    press(form, Qt::Key_F6);
    EXPECT_EQ(auditRows(), QStringList{"U|UnidadeMedida|Campo Alterados: | DESCRICAO:\"CAIXA 12\""
                                       "| UN_MED_ABREVIATURA:\"C12\""});

    // A money column is never listed.
    press(form, Qt::Key_F2);
    // Now the money column is the only change. The save still writes its audit row, but the list
    // after the colon stays empty, while the database does hold the new 6.
    ds->fieldByName("MULTIPLICADOR")->setAsFloat(6);
    press(form, Qt::Key_F6);
    EXPECT_EQ(auditRows().value(1), "U|UnidadeMedida|Campo Alterados: ");
    EXPECT_EQ(scalar("select MULTIPLICADOR from UNIDADEMEDIDA where ID = 1").toDouble(), 6.0);
}

// Goes through the refusal first and the consent after it, on the same row. A refused delete must
// leave both the table and the audit untouched.
TEST_F(FormBase, DeleteAsksFirstAndAuditsEveryFieldOfTheRow)
{
    aUnit(1, "CAIXA", "CX");
    TfCadUnidadeTeste form;
    open(form, kAction);
    // The question comes up while the key press is being handled, so the answer has to be waiting
    // before it.
    messages->answerNo();
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("UNIDADEMEDIDA"), 1);
    EXPECT_TRUE(auditRows().isEmpty());

    messages->answerYes();
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("UNIDADEMEDIDA"), 0);
    // A deleted row is written with every field, the empty ones included: ATIVO appears with
    // nothing after its colon. The money column is listed here too, unlike in the audit of a
    // change.
    EXPECT_EQ(auditRows(),
              QStringList{"D|UnidadeMedida|ID:1 | DESCRICAO:CAIXA | MULTIPLICADOR:1 | "
                          "UN_MED_ABREVIATURA:CX | ATIVO: | MOSTRAR_ROMANEIO: | "
                          "MOSTRAR_ATRIBUTOS_ENTRADA: | "});
    EXPECT_TRUE(messages->contains("Deseja realmente excluir este registro ?"));
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));

    // The list is empty now. F3 and F2 must each answer with a message, and the exact comparison
    // after F3 also shows that no question was asked first.
    messages->clear();
    press(form, Qt::Key_F3);
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro a ser Excluido."});
    press(form, Qt::Key_F2);
    EXPECT_EQ(messages->texts().last(), "Nenhum registro a ser Alterado.");
}

// Cancelling an insert has to undo the row in the dataset as well as the state of the screen, and
// must leave neither a stored row nor an audit row.
TEST_F(FormBase, F5DropsTheNewRowAndWritesNothing)
{
    TfCadUnidadeTeste form;
    open(form, kAction);
    press(form, Qt::Key_F1);
    form.DsPrinc()->fieldByName("DESCRICAO")->setAsString("RASCUNHO");
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Browse);
    EXPECT_TRUE(form.DsPrinc()->isEmpty());
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    EXPECT_FALSE(form.GroupBox1->isEnabled());
    EXPECT_EQ(count("UNIDADEMEDIDA"), 0);
    EXPECT_TRUE(auditRows().isEmpty());
}

TEST_F(FormBase, ARowTheDatabaseRefusesIsNotAuditedAndStaysOpen)
{
    // Takes key 900 in advance, so that the new row can be made to collide with it.
    aUnit(900, "EXISTE");
    TfCadUnidadeTeste form;
    open(form, kAction);
    press(form, Qt::Key_F1);
    // A key that exists: the database refuses the row.
    form.DsPrinc()->fieldByName("ID")->setAsInteger(900);
    form.DsPrinc()->fieldByName("DESCRICAO")->setAsString("REPETIDA");
    press(form, Qt::Key_F6);
    // Exactly one message may appear. A size other than 1 stops the test before texts()[0] is
    // read.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao gravar registro"));
    EXPECT_TRUE(auditRows().isEmpty());
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    EXPECT_TRUE(form.ac_salvar->isEnabled());

    // Corrects the same open row instead of starting another one. That F6 works now shows that the
    // refused save kept the row editable, and the single audit row for 901 shows that the refusal
    // left no trace.
    form.DsPrinc()->fieldByName("ID")->setAsInteger(901);
    form.DsPrinc()->fieldByName("DESCRICAO")->setAsString("PACOTE");
    press(form, Qt::Key_F6);
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'PACOTE'"), 1);
    EXPECT_EQ(auditRows(), QStringList{"I|UnidadeMedida|ID Inseridos: ID:901"});
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
}

// Runs each search type over the same five rows and compares the rows found, the count in the
// status bar and the filter label. The expected lists assume the alphabetical order AB, ABZ, MEIO,
// O'BRIEN, ZAB.
TEST_F(FormBase, EachSearchTypeFiltersTheList)
{
    const QStringList all{"ABZ", "ZAB", "AB", "MEIO", "O'BRIEN"};
    for (int i = 0; i < all.size(); ++i)
        aUnit(i + 1, all[i]);
    TfCadUnidadeTeste form;
    open(form, kAction);
    ASSERT_EQ(form.cbxCampos->currentText(), "DESCRICAO");

    struct Case
    {
        int type;
        QString text;
        QStringList expected;
    };
    // The type numbers are positions in the combo: 0 is equal, 1 greater, 2 greater or equal, 3
    // less, 4 less or equal, 5 contains and 6 starts with. For MEIO, type 1 leaves O'BRIEN and
    // ZAB, and type 2 adds MEIO itself. In the last case the quotes must stay inside the text; if
    // they ended it, the condition would hold for all five rows.
    const std::vector<Case> cases = {
        {0, "AB", {"AB"}},
        {1, "MEIO", {"O'BRIEN", "ZAB"}},
        {2, "MEIO", {"MEIO", "O'BRIEN", "ZAB"}},
        {3, "AB", {}},
        {4, "ABZ", {"ABZ", "AB"}},
        {5, "ab", {"ABZ", "ZAB", "AB"}},
        // Starts with: ABZ is kept, ZAB is not.
        {6, "ab", {"ABZ", "AB"}},
        // A quote in the text is a plain character.
        {5, "O'B", {"O'BRIEN"}},
        {0, "X' OR 'A' = 'A", {}},
    };
    for (const Case &c : cases) {
        UserInput::choose(form.cboxTipoConsulta, c.type);
        form.edtPesquisa->clear();
        QTest::keyClicks(form.edtPesquisa, c.text);
        // The edit turns the letters into capitals while they are typed. That is why "ab" finds
        // ABZ, ZAB and AB.
        EXPECT_EQ(form.edtPesquisa->text(), c.text.toUpper());
        UserInput::clickOn(form.bbLocalizar);
        QStringList got = visibleDescriptions(form.DsPrinc());
        QStringList want = c.expected;
        // Both lists are sorted because only the set of rows matters here; their order has its own
        // test.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.type << " " << c.text.toStdString();
        EXPECT_EQ(form.StatusPanel1->text(),
                  QString("Quantidade de Registros : %1").arg(c.expected.size()));
        // isHidden reads the label's own flag, so the check does not depend on whether a parent is
        // visible.
        EXPECT_FALSE(form.lblFiltro->isHidden());
    }
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    // An empty search text shows every row again.
    form.edtPesquisa->clear();
    // Searching for nothing must remove the last filter, not look for empty descriptions: all five
    // rows return and the label goes away.
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(form.DsPrinc()->recordCount(), all.size());
    EXPECT_TRUE(form.lblFiltro->isHidden());
}

// Checks the condition text itself, where the other search test checks the rows. Types 5 and 6
// differ only in the leading percent sign, and the typed O'B must arrive with its quote doubled,
// as SQL needs inside a literal.
TEST_F(FormBase, TheFilterTextQuotesWhatWasTyped)
{
    aUnit(1, "AB");
    TfCadUnidadeTeste form;
    open(form, kAction);
    UserInput::type(form.edtPesquisa, "AB");
    UserInput::choose(form.cboxTipoConsulta, 5);
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(form.DsPrinc()->filter(), "Unaccent(Upper(DESCRICAO)) LIKE '%AB%'");
    UserInput::choose(form.cboxTipoConsulta, 6);
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(form.DsPrinc()->filter(), "Unaccent(Upper(DESCRICAO)) LIKE 'AB%'");
    UserInput::choose(form.cboxTipoConsulta, 2);
    UserInput::type(form.edtPesquisa, "O'B");
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(form.DsPrinc()->filter(), "Unaccent(Upper(DESCRICAO)) >= 'O''B'");
    // "Localizar todos" switches the filter off.
    UserInput::clickOn(form.lblFiltro);
    // The label works as the button that ends the filter, so after the click the filter is off and
    // the label hides itself.
    EXPECT_FALSE(form.DsPrinc()->filtered());
    EXPECT_TRUE(form.lblFiltro->isHidden());
}

// The combo offers only the text fields, after one blank line. It is filled when the screen is
// shown, so a second show must rebuild the list rather than append to it.
TEST_F(FormBase, TheSearchFieldListHoldsTheTextFieldsOnceAfterEveryShow)
{
    TfCadUnidadeTeste form;
    open(form, kAction);
    const QStringList expected{"", "DESCRICAO", "UN_MED_ABREVIATURA", "ATIVO", "MOSTRAR_ROMANEIO",
                               "MOSTRAR_ATRIBUTOS_ENTRADA"};
    auto items = [&] {
        QStringList out;
        for (int i = 0; i < form.cbxCampos->count(); ++i)
            out << form.cbxCampos->itemText(i);
        return out;
    };
    EXPECT_EQ(items(), expected);
    // Holds the field index behind each line of the combo, with -1 for the blank one. The fields
    // ID at 0 and MULTIPLICADOR at 2 are not text and are skipped, which gives 1, 3, 4, 5 and 6.
    EXPECT_EQ(form.ListarCampo, (QVector<int>{-1, 1, 3, 4, 5, 6}));
    // Shown again, as when the user comes back to the screen.
    form.hide();
    form.show();
    EXPECT_EQ(items(), expected);
    EXPECT_EQ(form.cbxCampos->currentIndex(), 1);
}

// The rows are created out of order, BETA before ALFA, so the first click has to sort and cannot
// pass by luck.
TEST_F(FormBase, ASecondTitleClickSortsDescendingAndAThirdAscendingAgain)
{
    aUnit(1, "BETA");
    aUnit(2, "ALFA");
    aUnit(3, "GAMA");
    TfCadUnidadeTeste form;
    open(form, kAction);
    ClientDataSet *ds = form.DsPrinc();
    QHeaderView *header = form.Grid->horizontalHeader();
    // The section is looked up by field name, so the test does not depend on where the column
    // stands in the grid.
    const int column = form.Grid->dataModel()->columnOf("DESCRICAO");

    clickTitle(header, column);
    EXPECT_EQ(visibleDescriptions(ds), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // After sorting, the current record is the first row of the new order.
    EXPECT_EQ(ds->recNo(), 1);

    clickTitle(header, column);
    EXPECT_EQ(visibleDescriptions(ds), (QStringList{"GAMA", "BETA", "ALFA"}));
    // The two directions are set in different ways: descending goes through an index named after
    // the field with _INV, ascending through the field name alone. The arrow in the title has to
    // be put right for both.
    EXPECT_EQ(ds->indexName(), "DESCRICAO_INV");
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), column);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    clickTitle(header, column);
    EXPECT_EQ(visibleDescriptions(ds), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_EQ(ds->indexFieldNames(), "DESCRICAO");
}

// The quick filter only moves the current record. Key 3 lands on GAMA with all three rows still
// listed, and the unknown key 99 gives a message and leaves the cursor where it was.
TEST_F(FormBase, TheQuickFilterMovesToTheIdWithoutFiltering)
{
    aUnit(1, "ALFA");
    aUnit(2, "BETA");
    aUnit(3, "GAMA");
    TfCadUnidadeTeste form;
    open(form, kAction);
    UserInput::scan(form.edtFiltroID, "3");
    EXPECT_EQ(form.DsPrinc()->fieldByName("DESCRICAO")->asString(), "GAMA");
    EXPECT_EQ(form.DsPrinc()->recordCount(), 3);
    UserInput::type(form.edtFiltroID, "99");
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro encontrado para o Filtro !"});
    EXPECT_EQ(form.DsPrinc()->fieldByName("DESCRICAO")->asString(), "GAMA");
}

// Starts with the last record, so that each of the following steps has somewhere to go: 2, 1, 2
// and 1 again.
TEST_F(FormBase, NavigationAndViewToggleBetweenThePages)
{
    aUnit(1, "ALFA");
    aUnit(2, "BETA");
    TfCadUnidadeTeste form;
    open(form, kAction);
    ClientDataSet *ds = form.DsPrinc();
    UserInput::clickOn(form.tbtnUltimo);
    EXPECT_EQ(ds->recNo(), 2);
    UserInput::clickOn(form.tbtnAnterior);
    EXPECT_EQ(ds->recNo(), 1);
    UserInput::clickOn(form.tbtnProximo);
    EXPECT_EQ(ds->recNo(), 2);
    UserInput::clickOn(form.tbtnPrimeiro);
    EXPECT_EQ(ds->recNo(), 1);

    press(form, Qt::Key_F4);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    // F4 only views: the record page is up, but the group stays locked, unlike after F1.
    EXPECT_FALSE(form.GroupBox1->isEnabled());
    EXPECT_TRUE(form.bExec_OnShow_Historico);
    // Enter on the grid toggles as F4 does, so from the record page it leads back to the list.
    UserInput::press(form.Grid, Qt::Key_Return);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
}

// --- permissions --------------------------------------------------------------------------------

TEST_F(FormBase, AProfileThatDeniesInsertLeavesF1WithoutEffect)
{
    // Replaces the full rights given in the fixture. It has to come before the screen opens, since
    // the test expects the buttons to follow the rights found then.
    permit(kAction, "-EACP");
    TfCadUnidadeTeste form;
    open(form, kAction);
    EXPECT_TRUE(form.tbtnIncluir->isHidden());
    EXPECT_FALSE(form.ac_incluir->isEnabled());
    EXPECT_FALSE(form.tbtnAlterar->isHidden());
    // The key must find a disabled action: no row is started and the page does not change. Hiding
    // the button alone would not ensure that.
    press(form, Qt::Key_F1);
    EXPECT_EQ(form.DsPrinc()->state(), DataSetState::Browse);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    EXPECT_TRUE(form.DsPrinc()->isEmpty());
}

// Opens a new screen for each profile and checks button and action together, because the button
// covers the mouse and the action covers the function key.
TEST_F(FormBase, TheLevelsOfTheProfileGateEachOperation)
{
    aUnit(1, "ALFA");
    struct Case
    {
        QString levels;
        bool incluir, excluir, alterar, consultar, imprimir;
    };
    // Viewing is what opens the screen at all (a profile without it keeps it closed).
    const std::vector<Case> cases = {
        {"IEACP", true, true, true, true, true},
        {"---C-", false, false, false, true, false},
        {"I-AC-", true, false, true, true, false},
        {"-E-CP", false, true, false, true, true},
    };
    for (const Case &c : cases) {
        permit(kAction, c.levels);
        TfCadUnidadeTeste form;
        open(form, kAction);
        // Pairs each button with its action and with the right expected for it, so that one loop
        // can check them all. The order follows the positions of the levels.
        const std::vector<std::tuple<QToolButton *, QAction *, bool>> gates = {
            {form.tbtnIncluir, form.ac_incluir, c.incluir},
            {form.tbtnexcluir, form.ac_excluir, c.excluir},
            {form.tbtnAlterar, form.ac_alterar, c.alterar},
            {form.tbtnVisualizar, form.ac_visualizar, c.consultar},
            {form.tbtnImprimir, form.ac_imprimir, c.imprimir},
        };
        for (const auto &[button, action, allowed] : gates) {
            EXPECT_EQ(!button->isHidden(), allowed) << c.levels.toStdString() << " "
                                                    << button->objectName().toStdString();
            EXPECT_EQ(action->isEnabled(), allowed) << c.levels.toStdString();
        }
        // Exporting follows printing.
        EXPECT_EQ(!form.tbtnExportacao->isHidden(), c.imprimir) << c.levels.toStdString();
        // There is no level for exporting. For "I-AC-" both printing and exporting are off, and
        // for "-E-CP" both are on.
        EXPECT_EQ(form.ac_exportacao->isEnabled(), c.imprimir) << c.levels.toStdString();
        // A double click is a view.
        UserInput::press(form.Grid, Qt::Key_Return);
        EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    }
}

// A profile without a row for the action, or one denying the action itself or viewing, keeps
// the screen closed: it shows nothing, reads nothing and says what was denied.
TEST_F(FormBase, WithoutTheRightToViewOnlyTheAdministratorOpensTheScreen)
{
    aUnit(1, "ALFA");
    // Closed beforehand, so that the later check for an inactive dataset tells what this screen
    // did and not what an earlier opening left behind.
    referenceLookups().cdsUnidadeMedida->close();
    struct Case
    {
        QString action;
        QString levels;
        bool actionAllowed;
    };
    // Three ways to be refused: no profile row at all, a row whose view position is a dash, and a
    // row with all levels but with the action itself denied.
    for (const Case &c : {Case{"ac_sem_linha", "", true}, Case{kAction, "IEA-P", true},
                          Case{kAction, "IEACP", false}}) {
        // Empty levels stand for the missing row, so nothing is granted or denied for that action.
        if (!c.levels.isEmpty())
            permit(c.action, c.levels, c.actionAllowed);
        messages->clear();
        TfCadUnidadeTeste form;
        form.setNameMenuAction(c.action);
        form.show();
        EXPECT_FALSE(form.isVisible()) << c.levels.toStdString();
        EXPECT_FALSE(form.aberturaPermitida());
        EXPECT_FALSE(form.DsPrinc()->active()) << "nothing was read";
        // Lets waiting events run before the messages are read. The same wait follows the second
        // show, where it gives a repeated message the chance to appear and be counted.
        QTest::qWait(0);
        EXPECT_EQ(messages->texts(),
                  QStringList{"Atenção... O seu perfil de usuário não permite abrir a tela "
                              "\"Manutenção de Unidade de Medida\".\nSolicite a liberação ao "
                              "administrador do sistema."})
            << c.action.toStdString() << " " << c.levels.toStdString();
        // Shown again, it stays closed without saying it twice.
        form.show();
        EXPECT_FALSE(form.isVisible());
        QTest::qWait(0);
        EXPECT_EQ(messages->texts().size(), 1);
    }
    // The administrator opens the very action that was refused in the first case for want of a
    // profile row, and gets every button.
    makeAdministrator();
    TfCadUnidadeTeste form;
    open(form, "ac_sem_linha");
    EXPECT_TRUE(form.isVisible());
    for (QToolButton *b : {form.tbtnIncluir, form.tbtnAlterar, form.tbtnexcluir,
                           form.tbtnVisualizar, form.tbtnImprimir})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
}

// --- export and closing ---------------------------------------------------------------------------

TEST_F(FormBase, TheExportMenuWritesTheListInEachFormat)
{
    aUnit(1, "ALFA");
    aUnit(2, "CAIXA 12");
    QStringList asked;
    // Takes the place of the file dialog. It returns the same name without an extension each time,
    // so the five files differ only by the extension that the export adds.
    GridExport::setFileNameChooser([&](const GridExport::ExportFormat &format) {
        asked << format.filter;
        return m_dir.filePath("unidades");
    });
    TfCadUnidadeTeste form;
    open(form, kAction);
    const QStringList items{"Para Word", "Para Excel", "Para XML", "Para CSV", "Para HTML"};
    const QList<QAction *> menu = form.PopupMenuExportar->actions();
    // Stops the test when the sizes differ, because the loop uses the same index for both lists.
    ASSERT_EQ(menu.size(), items.size());
    for (int i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i]->text(), items[i]);
        UserInput::chooseInButtonMenu(form.tbtnExportacao, menu[i]);
    }
    EXPECT_EQ(asked.size(), 5);
    EXPECT_EQ(messages->count("Arquivo exportado com sucesso."), 5) << messages->texts().join("\n").toStdString();
    for (const char *ext : {"doc", "xls", "xml", "csv", "html"}) {
        QFile f(m_dir.filePath(QString("unidades.") + ext));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ext;
        EXPECT_GT(f.size(), 0) << ext;
        // The xls file is only checked for being there and not empty; the other four must contain
        // the description as plain text.
        if (QByteArray(ext) != "xls") {
            EXPECT_TRUE(f.readAll().contains("CAIXA 12")) << ext;
        }
    }
    // Not while a row is being edited.
    press(form, Qt::Key_F2);
    EXPECT_FALSE(form.ac_exportacao->isEnabled());
}

TEST_F(FormBase, EscClosesTheScreenThroughTheMainWindowWhenItIsAPage)
{
    QWidget *closedPage = nullptr;
    // Takes the place of the main window's page closing. It notes which screen asked and returns
    // false, and the screen must be gone from view even so.
    FormSession::closePageHook = [&](QWidget *screen) {
        closedPage = screen;
        return false;
    };
    TfCadUnidadeTeste form;
    open(form, kAction);
    press(form, Qt::Key_Escape);
    // The hook does not belong to this test and would outlive it, while the lambda refers to a
    // local variable. It is cleared before the test ends.
    FormSession::closePageHook = nullptr;
    EXPECT_EQ(closedPage, &form);
    EXPECT_FALSE(form.isVisible());
}

// The function keys reach the screen after every state change, without a click: the focus
// never stays outside the screen (or nowhere) when a page switches or the record group is
// disabled.
TEST_F(FormBase, KeysWorkAfterEveryStateChangeWithoutAClick)
{
    // One row is enough, but it is needed: without it F2 would give a message instead of an edit.
    aUnit(1, "CAIXA", "CX");
    TfCadUnidadeTeste form;
    open(form, kAction);
    ClientDataSet *ds = form.DsPrinc();
    // Strictly where the focus is: a key that finds no focus inside the screen is lost.
    auto key = [&](Qt::Key k) {
        QWidget *focus = QApplication::focusWidget();
        // Accepts the screen itself or anything inside it and names the widget found otherwise. A
        // failure ends only this lambda, so the steps after it still run.
        ASSERT_TRUE(focus && (focus == &form || form.isAncestorOf(focus)))
            << (focus ? focus->objectName().toStdString() : std::string("nothing"));
        QTest::keyClick(focus, k);
    };
    key(Qt::Key_F4); // view
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    EXPECT_FALSE(form.GroupBox1->isEnabled());
    key(Qt::Key_F4); // back to the list
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    key(Qt::Key_F4);
    key(Qt::Key_F2); // edit straight from the view
    ASSERT_EQ(ds->state(), DataSetState::Edit);
    // The one place where the focus is set by hand, to type into the description. All the other
    // steps must find it where the screen left it.
    form.DBEditDescricao->setFocus();
    QTest::keyClicks(form.DBEditDescricao, "S");
    key(Qt::Key_F6);
    ASSERT_EQ(ds->state(), DataSetState::Browse);
    key(Qt::Key_F2); // after a save, the next edit needs no click on the grid
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    key(Qt::Key_F5);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    // The edit was cancelled just before, so the screen is on its list again and Esc closes it.
    key(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

namespace {

// A registry over a table of its own whose columns say, by their names, that they hold
// secrets, as a registry the system does not know yet would: it declares none of them, only
// that the "ask for the password" flag is no secret and that CHAVE_INTERNA is one.
class TfCadCofreTeste : public TfFormBase
{
public:
    // Builds its own chain, from the query through the provider to the client dataset, and hands
    // the last one to the form base as its main dataset.
    TfCadCofreTeste()
        : m_server("sdsCofre_Teste", serverConnections().Conexao, "select * from COFRE_TESTE"),
          m_provider("dspCofre_Teste", &m_server, ProviderOption::UseQuoteChar),
          m_dados("cdsCofre_Teste")
    {
        m_dados.declareFields("ID integer key; NOME string(30); SENHA string(30); "
                              "CODIGO_CSC string(40); API_TOKEN string(40); "
                              "EXCLUIR_SENHA char(1); CHAVE_INTERNA string(30)");
        m_dados.setProvider(&m_provider);
        setDsPrinc(&m_dados);
        // The two exceptions to judging by the name: EXCLUIR_SENHA contains SENHA but may be
        // shown, and CHAVE_INTERNA has to be named to be hidden.
        mostraNoLog("EXCLUIR_SENHA");
        ocultaNoLog("CHAVE_INTERNA");
        auto *form = new QFormLayout(GroupBox1);
        for (const char *campo : {"NOME", "SENHA", "CODIGO_CSC", "API_TOKEN", "EXCLUIR_SENHA",
                                  "CHAVE_INTERNA"}) {
            auto *e = new QLineEdit(GroupBox1);
            e->setObjectName(QString::fromLatin1(campo));
            form->addRow(QString::fromLatin1(campo), e);
            FieldBinding::bind(e, &m_dados, QString::fromLatin1(campo));
            edits << e;
        }
    }
    // The members are destroyed before the base destructor runs. Taking the dataset away here
    // keeps the base from holding a pointer to a dataset that no longer exists.
    ~TfCadCofreTeste() override { setDsPrinc(nullptr); }
    // In the order of the columns without ID. The test pairs its typed values with them by index.
    QList<QLineEdit *> edits;

private:
    // Members are built in this order and destroyed in reverse. The provider takes the address of
    // the query and the client dataset uses the provider, so each one must be declared after what
    // it depends on.
    SqlDataSet m_server;
    DataSetProvider m_provider;
    ClientDataSet m_dados;
};

} // namespace

TEST_F(FormBase, ColumnsNamedForSecretsReachTheAuditRowsOnlyAsChangedUnlessTheScreenSaysOtherwise)
{
    // The table is not part of the system's database, so it has to exist with its row before the
    // screen opens and queries it.
    db().execute("create table COFRE_TESTE (ID integer not null primary key, NOME varchar(30), "
                 "SENHA varchar(30), CODIGO_CSC varchar(40), API_TOKEN varchar(40), "
                 "EXCLUIR_SENHA char(1), CHAVE_INTERNA varchar(30))");
    db().execute("insert into COFRE_TESTE values (1, 'LOJA', 'velha-1', 'CSC-VELHO', 'TOK-VELHO', "
                 "'N', 'CHAVE-VELHA')");
    permit("ac_cad_cofre", "IEACP");
    TfCadCofreTeste form;
    open(form, "ac_cad_cofre");
    press(form, Qt::Key_F2);
    ASSERT_EQ(form.DsPrinc()->state(), DataSetState::Edit);
    // One value for each edit, in the same order. The fifth is a single letter because
    // EXCLUIR_SENHA holds one character.
    const QStringList typed{"LOJA NOVA", "nova-senha-77", "CSC-NOVO-88", "TOK-NOVO-99", "S",
                            "CHAVE-NOVA-11"};
    for (int i = 0; i < form.edits.size(); ++i) {
        form.edits[i]->setFocus();
        form.edits[i]->selectAll();
        QTest::keyClicks(form.edits[i], typed[i]);
    }
    press(form, Qt::Key_F6);
    // The database must receive the real value; only the audit text is masked. Without this check,
    // a screen that stored the mask itself would go unnoticed.
    ASSERT_EQ(scalar("select SENHA from COFRE_TESTE where ID = 1").toString(), "nova-senha-77");
    EXPECT_EQ(auditRows(),
              QStringList{"U|Cofre_Teste|Campo Alterados: | NOME:\"LOJA NOVA\"| SENHA:\"(alterada)\""
                          "| CODIGO_CSC:\"(alterada)\"| API_TOKEN:\"(alterada)\""
                          "| EXCLUIR_SENHA:\"S\"| CHAVE_INTERNA:\"(alterada)\""});

    // A deleted row's audit text keeps the secrets out as well.
    messages->answerYes();
    // A delete writes its masked fields as (oculto), where a change writes (alterada), so the two
    // texts are checked separately.
    press(form, Qt::Key_F3);
    EXPECT_EQ(auditRows().value(1), "D|Cofre_Teste|ID:1 | NOME:LOJA NOVA | SENHA:(oculto) | "
                                    "CODIGO_CSC:(oculto) | API_TOKEN:(oculto) | EXCLUIR_SENHA:S | "
                                    "CHAVE_INTERNA:(oculto) | ");
    // Looks for old and new values in both audit rows. The prefixes cover both at once: "CSC-"
    // matches CSC-VELHO and CSC-NOVO-88, yet not the column name CODIGO_CSC, which has no hyphen.
    for (const QString &row : auditRows())
        for (const char *secret : {"velha-1", "nova-senha-77", "CSC-", "TOK-", "CHAVE-"})
            EXPECT_FALSE(row.contains(secret)) << row.toStdString();
}

// A screen freed with the focus in one of its edits (its owner deleted, the main window
// deleting its pages): Qt's own destructor closes the window and takes the focus away after
// the screen's class is gone, and no handler of the screen may run then. Both form bases,
// the registry page and the entry dialog.
TEST_F(FormBase, AScreenFreedWithTheFocusInAnEditRunsNoHandlerOnceItsClassIsGone)
{
    {
        // Declared before the screen and kept in the block, so it is still there to be read after
        // the screen is deleted.
        SaidasDaTela saidas;
        // Created with new because the test has to choose the moment of destruction, while the
        // focus is still inside.
        auto *form = new TfCadUnidadeComSaidas(&saidas);
        open(*form, kAction);
        press(*form, Qt::Key_F1);
        UserInput::clickOn(form->DBEditDescricao);
        ASSERT_TRUE(form->DBEditDescricao->hasFocus());
        QTest::keyClicks(form->DBEditDescricao, "CAIXA");
        // While the screen lives, leaving the edit runs both handlers.
        UserInput::clickOn(form->DBEditAbreviatura);
        // One exit of the edit gives 2: one from losing the focus and one from the finished
        // editing. This proves that both handlers are bound before the deletion is tried.
        EXPECT_EQ(saidas.vezes, 2);
        UserInput::clickOn(form->DBEditDescricao);
        QTest::keyClicks(form->DBEditDescricao, "S");
        // The edit has the focus and text typed since it was entered, so both handlers have a
        // reason to fire during the teardown.
        delete form;
        EXPECT_TRUE(saidas.telaDestruida);
        EXPECT_EQ(saidas.depoisDaTela, 0);
    }
    {
        // An entry that no screen opened opens for an administrator only.
        makeAdministrator();
        SaidasDaTela saidas;
        // The same steps on the entry dialog. It is shown and activated directly, since it belongs
        // to no menu action here.
        auto *dialogo = new TfLancamentoComSaidas(&saidas);
        ativar(dialogo);
        UserInput::clickOn(dialogo->edtValor);
        ASSERT_TRUE(dialogo->edtValor->hasFocus());
        QTest::keyClicks(dialogo->edtValor, "12,50");
        UserInput::clickOn(dialogo->edtHistorico);
        EXPECT_EQ(saidas.vezes, 2);
        UserInput::clickOn(dialogo->edtValor);
        QTest::keyClicks(dialogo->edtValor, "0");
        // Deleted with the value edit focused and changed again, as with the registry.
        delete dialogo;
        EXPECT_TRUE(saidas.telaDestruida);
        EXPECT_EQ(saidas.depoisDaTela, 0);
    }
}

// The keys a clerk uses on a registry: Enter in the search text searches and puts the focus on
// the rows found (a second Enter views the row); Esc on a record page goes back to the list,
// and only Esc on the list closes the screen; Esc while inserting or editing cancels at once
// when nothing was typed, and asks first when something was.
TEST_F(FormBase, EnterSearchesAndEscGoesBackOrCancelsBeforeItCloses)
{
    aUnit(1, "CAIXA", "CX");
    aUnit(2, "PACOTE", "PC");
    TfCadUnidadeTeste form;
    open(form, kAction);
    ClientDataSet *ds = form.DsPrinc();
    // Typed in small letters; the search finds PACOTE through the capitals the edit makes. The
    // filter stays on for the rest of the test, so PACOTE is the row that F2 edits below.
    UserInput::typeText(form.edtPesquisa, "pac");
    UserInput::pressHere(Qt::Key_Return);
    EXPECT_EQ(visibleDescriptions(ds), QStringList{"PACOTE"});
    EXPECT_TRUE(form.Grid->hasFocus());
    UserInput::pressHere(Qt::Key_Return); // the row found, viewed
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);

    // The first Esc only leaves the record page. The screen must still be visible, as closing is
    // kept for Esc on the list.
    UserInput::pressHere(Qt::Key_Escape);
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    EXPECT_TRUE(form.isVisible());

    // One Esc pressed on an open row. pergunta says whether a question must appear, cancela
    // whether the row must be given up afterwards.
    struct Caso
    {
        const char *nome;
        Qt::Key abre;       // F1 inserts, F2 edits
        const char *digita; // typed into the description, nothing when empty
        int respostas;      // "Sim" answers given to the question (-1: "Não")
        bool pergunta, cancela;
    };
    const Caso casos[] = {
        {"inclusão sem nada digitado", Qt::Key_F1, "", 0, false, true},
        {"inclusão digitada, Não", Qt::Key_F1, "LATA", -1, true, false},
        {"inclusão digitada, Sim", Qt::Key_F1, "LATA", 1, true, true},
        {"alteração sem nada digitado", Qt::Key_F2, "", 0, false, true},
        {"alteração digitada, Sim", Qt::Key_F2, "X", 1, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The case answered with "Não" leaves its insert open. F5 drops it here, so that the next
        // key starts from the list.
        if (ds->isEditing())
            press(form, Qt::Key_F5);
        messages->clear();
        press(form, c.abre);
        ASSERT_TRUE(ds->isEditing());
        // Tests the first character: an empty text types nothing and leaves the row unchanged.
        if (*c.digita)
            UserInput::typeText(form.DBEditDescricao, QString::fromUtf8(c.digita));
        if (c.respostas > 0)
            messages->answerYes(c.respostas);
        else if (c.respostas < 0)
            messages->answerNo();
        UserInput::pressHere(Qt::Key_Escape);
        EXPECT_EQ(messages->texts().size(), c.pergunta ? 1 : 0) << messages->texts().join('|').toStdString();
        EXPECT_EQ(!ds->isEditing(), c.cancela);
        // Giving up the row leads back to the list, while a refused cancel stays on the record
        // page with the text still there to be saved.
        EXPECT_EQ(form.Paginas->currentWidget(), c.cancela ? form.pagConsulta : form.pagCadastro);
        EXPECT_TRUE(form.isVisible());
    }
    // Five rows were opened and none was saved, so there are still two units, and the X typed into
    // PACOTE never reached the table.
    EXPECT_EQ(count("UNIDADEMEDIDA"), 2);
    EXPECT_EQ(scalar("select DESCRICAO from UNIDADEMEDIDA where ID = 2").toString(), "PACOTE");
    // The last case ended on the list with nothing open, so this Esc closes the screen.
    UserInput::pressHere(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}
