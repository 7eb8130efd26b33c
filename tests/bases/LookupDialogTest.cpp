#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include "core/FormBaseConsulta.h"
#include "core/FormSession.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A lookup over the units of measure, as a descendant builds one: two search fields, the
// query run after the inherited search handler.
class TfConsultaUnidade : public TfFormBaseConsulta
{
public:
    TfConsultaUnidade()
    {
        cbxCampos->addItems({"Descrição", "Abreviatura"});
        cbxCampos->setCurrentIndex(0);
        setDataSet(referenceLookups().cdsUnidadeMedida);
    }

    void bbLocalizarClick() override
    {
        TfFormBaseConsulta::bbLocalizarClick();
        static const char *const columns[] = {"DESCRICAO", "UN_MED_ABREVIATURA"};
        ClientDataSet *ds = referenceLookups().cdsUnidadeMedida;
        ds->close();
        ds->setCommandText(QStringLiteral("select * from UNIDADEMEDIDA where ")
                           + CondicaoPesquisa(QString::fromLatin1(columns[cbxCampos->currentIndex()]))
                           + QStringLiteral(" order by ID"));
        ds->open();
        ++queries;
    }

    int queries = 0;
};

class LookupDialog : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Only the units of the test: the new database's own list holds "CAIXA" and others.
        db().execute("delete from UNIDADEMEDIDA where ID > 0");
        int id = 1;
        for (const char *d : {"CAIXA", "CAIXA D'AGUA", "MEIA CAIXA", "UNIDADE", "CAIXAS"}) {
            db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                         "values (:pa0, :pa1, :pa2)",
                         {id, QString::fromUtf8(d), QStringLiteral("U%1").arg(id)});
            ++id;
        }
        clientSession().IDUsuario = 3;
        clientSession().NomeUsuario = "ANA";
        // What is tested here is the dialog: a profile that lets it do everything (what a
        // profile allows on the windows is walked in the rights tests).
        FormSession::permissionsHook = [](const QString &) {
            return FormSession::Levels{true, true, true, true, true, true};
        };
    }

    // Types the text as a user does and presses "Localizar".
    static QStringList search(TfConsultaUnidade &dialog, int tipo, const QString &typed)
    {
        UserInput::choose(dialog.cboxTipoConsulta, tipo);
        dialog.edtPesquisa->clear();
        QTest::keyClicks(dialog.edtPesquisa, typed);
        UserInput::clickOn(dialog.findChild<QPushButton *>("bbLocalizar"));
        QStringList found;
        ClientDataSet *ds = referenceLookups().cdsUnidadeMedida;
        for (ds->first(); !ds->eof(); ds->next())
            found << ds->fieldByName("DESCRICAO")->asString();
        return found;
    }
};

} // namespace

TEST_F(LookupDialog, EachSearchTypeFindsWhatItsNameSaysAndQuotesTheText)
{
    TfConsultaUnidade dialog;
    dialog.show();
    EXPECT_EQ(dialog.IDUsuario, 3);
    EXPECT_EQ(dialog.NomeUsuario, "ANA");
    EXPECT_EQ(dialog.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    EXPECT_TRUE(dialog.edtPesquisa->text().isEmpty());

    struct Case
    {
        int tipo;
        QString typed;
        QStringList expected;
    };
    const Case cases[] = {
        {0, "caixa", {"CAIXA"}},
        {1, "caixa", {"CAIXA", "CAIXA D'AGUA", "MEIA CAIXA", "CAIXAS"}},
        // Starts with: the beginning of the text, and no blank is added after it.
        {2, "caixa", {"CAIXA", "CAIXA D'AGUA", "CAIXAS"}},
        {2, "caixa d'", {"CAIXA D'AGUA"}},
        {1, "d'agua", {"CAIXA D'AGUA"}},
        // A quote cannot end the literal and add a condition of its own.
        {0, "x' or '1'='1", {}},
        {1, "%' or DESCRICAO <> '", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(search(dialog, c.tipo, c.typed), c.expected) << c.tipo << " " << c.typed.toStdString();
        EXPECT_EQ(dialog.edtPesquisa->text(), c.typed.toUpper());
    }
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

TEST_F(LookupDialog, ConditionsAreWrittenWithTheTextAsAQuotedLiteral)
{
    EXPECT_EQ(TfConsultaUnidade::CondicaoPesquisa("NOME", 0, "d'ávila"), "NOME collate WIN_PTBR = 'D''AVILA'");
    EXPECT_EQ(TfConsultaUnidade::CondicaoPesquisa("NOME", 1, "ab"), "NOME collate WIN_PTBR like '%AB%'");
    EXPECT_EQ(TfConsultaUnidade::CondicaoPesquisa("NOME", 2, "ab"), "NOME collate WIN_PTBR starting with 'AB'");
}

TEST_F(LookupDialog, AMissingFieldOrSearchTypeStopsTheSearchWithItsMessage)
{
    TfConsultaUnidade dialog;
    dialog.show();
    // No field chosen: a list left empty, which no choice of the user makes.
    dialog.cbxCampos->setCurrentIndex(-1);
    QTest::keyClicks(dialog.edtPesquisa, "caixa");
    QTest::keyClick(dialog.edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(dialog.queries, 0);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção... é necessário informar o campo necessário."});

    messages->clear();
    UserInput::choose(dialog.cbxCampos, 0);
    // No search type chosen: as above, a state only the program can leave.
    dialog.cboxTipoConsulta->setCurrentIndex(-1);
    UserInput::clickOn(dialog.bbLocalizar);
    EXPECT_EQ(dialog.queries, 0);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção... é necessário informar o tipo da consulta."});

    messages->clear();
    UserInput::choose(dialog.cboxTipoConsulta, 1);
    QTest::keyClick(dialog.edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(dialog.queries, 1);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(LookupDialog, EnterOnARowPicksItAndEveryOtherWayOutDoesNot)
{
    {
        TfConsultaUnidade dialog;
        dialog.show();
        search(dialog, 2, "caixa");
        screenshotIfAsked(&dialog, "consulta_unidade");
        // (the search above read every row: back to the first, then down to the second)
        UserInput::press(dialog.Grid, Qt::Key_Home, Qt::ControlModifier);
        UserInput::press(dialog.Grid, Qt::Key_Down);
        QTest::keyClick(dialog.Grid, Qt::Key_Return);
        EXPECT_TRUE(dialog.Confirmou);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(referenceLookups().cdsUnidadeMedida->fieldByName("DESCRICAO")->asString(),
                  "CAIXA D'AGUA");
    }
    {
        // Typed and Enter: the search runs and the rows found take the focus, so a second
        // Enter picks the first.
        TfConsultaUnidade dialog;
        UserInput::showWindow(&dialog);
        UserInput::typeKeys(dialog.edtPesquisa, "unid");
        UserInput::pressHere(Qt::Key_Return);
        EXPECT_EQ(dialog.queries, 1);
        EXPECT_TRUE(dialog.Grid->hasFocus());
        UserInput::pressHere(Qt::Key_Return);
        EXPECT_TRUE(dialog.Confirmou);
        EXPECT_EQ(referenceLookups().cdsUnidadeMedida->fieldByName("DESCRICAO")->asString(), "UNIDADE");
    }
    {
        TfConsultaUnidade dialog;
        dialog.show();
        search(dialog, 1, "caixa");
        UserInput::doubleClickCell(dialog.Grid, dialog.Grid->model()->index(0, 0));
        EXPECT_TRUE(dialog.Confirmou);
    }
    {
        TfConsultaUnidade dialog;
        dialog.show();
        search(dialog, 1, "caixa");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Confirmou);
    }
    {
        TfConsultaUnidade dialog;
        dialog.show();
        search(dialog, 1, "caixa");
        dialog.close(); // the window's close button
        EXPECT_FALSE(dialog.Confirmou);
    }
    {
        TfConsultaUnidade dialog;
        dialog.show();
        dialog.Confirmou = true;
        UserInput::clickOn(dialog.bbSair);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Confirmou);
    }
}

TEST_F(LookupDialog, TitleClicksSortAscendingThenDescendingThenAscendingAgain)
{
    TfConsultaUnidade dialog;
    dialog.show();
    search(dialog, 1, "caixa");
    ClientDataSet *ds = referenceLookups().cdsUnidadeMedida;
    const int column = dialog.Grid->dataModel()->columnOf("DESCRICAO");
    auto firstRow = [&] {
        EXPECT_EQ(ds->recNo(), 1);
        return ds->fieldByName("DESCRICAO")->asString();
    };
    QHeaderView *header = dialog.Grid->horizontalHeader();
    UserInput::clickTitle(header, column);
    EXPECT_EQ(firstRow(), "CAIXA");
    UserInput::clickTitle(header, column);
    EXPECT_EQ(ds->indexName(), "DESCRICAO_INV");
    EXPECT_EQ(firstRow(), "MEIA CAIXA");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    UserInput::clickTitle(header, column);
    EXPECT_EQ(ds->indexFieldNames(), "DESCRICAO");
    EXPECT_EQ(firstRow(), "CAIXA");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(messages->shown().empty());
}
