// Texts typed for a search that the database cannot take are refused with a message before
// any SQL is sent; everything else is searched for as typed.
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include "core/FormBaseConsulta.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class TfConsultaUnidadeDescricao : public TfFormBaseConsulta
{
public:
    TfConsultaUnidadeDescricao()
    {
        cbxCampos->addItems({"Descrição"});
        cbxCampos->setCurrentIndex(0);
        setDataSet(referenceLookups().cdsUnidadeMedida);
    }

    // Nothing here looks at the text itself. A refused text leaves the counter at 0, so an
    // exception has to end this handler before its last line, from the inherited handler or from
    // CondicaoPesquisa.
    void bbLocalizarClick() override
    {
        TfFormBaseConsulta::bbLocalizarClick();
        ClientDataSet *ds = referenceLookups().cdsUnidadeMedida;
        // The data set is shared and can still be open from the previous search, so it is closed
        // before its command changes.
        ds->close();
        ds->setCommandText(QStringLiteral("select * from UNIDADEMEDIDA where ")
                           + CondicaoPesquisa(QStringLiteral("DESCRICAO"))
                           + QStringLiteral(" order by ID"));
        ds->open();
        // Last step, so only a query that opened without an exception is counted.
        ++queries;
    }

    int queries = 0;
};

// The placeholder takes the refused characters: a code alone where there is nothing to show,
// otherwise the sign followed by its code.
const QString kRefused = QStringLiteral("Atenção... O texto da pesquisa tem caracteres que o "
                                        "banco de dados não aceita: %1. Apague-os e pesquise "
                                        "de novo.");

} // namespace

class SearchText : public DatabaseTest
{
};

TEST_F(SearchText, ALookupRefusesWhatTheDatabaseCannotTakeAndSearchesTheRest)
{
    // The doubled quotes are SQL for one, so the stored text is JOSÉ D'ÁVILA ÇÃO.
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                 "values (9001, 'JOSÉ D''ÁVILA ÇÃO', 'JD')");
    TfConsultaUnidadeDescricao dialog;
    dialog.show();
    struct Case
    {
        QString typed;
        QString message; // empty: the search runs
    };
    // Half of a surrogate pair: alone it is no character and has no valid encoding.
    const QChar lone(0xD800);
    // The emoji takes two QChars but is reported as one code point, and the cup typed twice is
    // named once. Length has its own message: 1000 characters still pass, 16384 do not. Quotes and
    // accented letters are accepted.
    const Case cases[] = {
        {QStringLiteral("CAI") + lone + QStringLiteral("XA"), kRefused.arg("U+D800")},
        {QStringLiteral("CAI") + QChar(0xDC00), kRefused.arg("U+DC00")},
        {QStringLiteral("CAI") + QChar(0) + QStringLiteral("XA"), kRefused.arg("U+0000")},
        {QStringLiteral("CAIXA \U0001F600"), kRefused.arg(QStringLiteral("\U0001F600 (U+1F600)"))},
        {QStringLiteral("CAFÉ ☕ ☕"), kRefused.arg(QStringLiteral("☕ (U+2615)"))},
        {QString(16384, 'A'),
         "Atenção... O texto da pesquisa é longo demais: são 16384 caracteres e o máximo é 1000."},
        {QStringLiteral("D'ÁVILA ÇÃO"), {}},
        {QString(1000, 'A'), {}},
    };
    for (const Case &c : cases) {
        // One dialog serves all the cases, so messages and counter start afresh for each;
        // otherwise an earlier refusal would show up in a later case.
        messages->clear();
        dialog.queries = 0;
        // Pasted: most of these no key types (a broken character, a page of letters).
        UserInput::paste(dialog.edtPesquisa, c.typed);
        UserInput::clickOn(dialog.findChild<QPushButton *>("bbLocalizar"));
        if (c.message.isEmpty()) {
            // Only that the query ran is checked, not its rows: a thousand letters A need not
            // match anything.
            EXPECT_EQ(dialog.queries, 1);
            EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
        } else {
            EXPECT_EQ(dialog.queries, 0);
            EXPECT_EQ(messages->texts(), QStringList{c.message});
        }
    }
    // This text stands in the middle of the stored description, so finding it needs the "contains"
    // search, the type the dialog still has because no case chose another.
    UserInput::type(dialog.edtPesquisa, QStringLiteral("D'ÁVILA"));
    UserInput::clickOn(dialog.findChild<QPushButton *>("bbLocalizar"));
    EXPECT_EQ(referenceLookups().cdsUnidadeMedida->recordCount(), 1);
    screenshotIfAsked(&dialog, "consulta_unidade_descricao");
    // A condition asked for directly is refused the same way.
    EXPECT_THROW(TfConsultaUnidadeDescricao::CondicaoPesquisa("DESCRICAO", 0, QString(lone)),
                 Error);
}

TEST_F(SearchText, ABrokenCharacterNeverReachesTheDatabaseFromAnyStatement)
{
    const QChar lone(0xD83D);
    // Caught by hand because the message is compared too. The line after the call is reached only
    // if the statement was not refused.
    try {
        db().value("select count(*) from UNIDADEMEDIDA where DESCRICAO = :pa0 and ID > :pa1",
                   {QStringLiteral("X") + lone, 0});
        ADD_FAILURE() << "a broken parameter was sent";
    } catch (const DatabaseError &e) {
        // The message names the code of the broken half. The check after this one puts the same
        // character into the SQL text instead of a parameter, so both ways into a statement are
        // covered.
        EXPECT_EQ(e.message(), "O comando tem um caractere inválido (U+D83D) e não foi enviado "
                               "ao banco de dados.");
    }
    EXPECT_THROW(db().value(QStringLiteral("select count(*) from UNIDADEMEDIDA where DESCRICAO = '")
                                + lone + QStringLiteral("' and ID > :pa0"),
                            {0}),
                 DatabaseError);
    // The connection goes on working.
    EXPECT_GT(count("UNIDADEMEDIDA"), 0);
}
