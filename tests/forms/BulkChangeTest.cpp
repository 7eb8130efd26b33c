// Changing many receivables at once.
#include "ReceivablesFixture.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "finance/accounts/receivables/AlterarVariosCR.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "screens/ConsultaCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

class BulkChangeTest : public ReceivablesTest
{
};

// Calls novoVencimento directly, with no form and no rows. The cases fix the order of the two
// changes: a new date replaces the current one first, and only then is the day set within the
// month that results.
TEST_F(BulkChangeTest, AFixedDayStaysInTheMonthAndTakesItsLastDayWhenShorter)
{
    using A = TfAlterarVariosCR::Alteracao;
    struct Caso
    {
        QDate atual;
        A alteracao;
        QDate esperado;
    };
    // An empty date keeps the current month, and leaving out the day keeps the date's own. With
    // both given, 2026-06-15 and day 31 yield 2026-06-30, because the 31 is cut to June's length
    // and not to that of April, the current month. The two February rows tell 28 days from the 29
    // of a leap year.
    const Caso casos[] = {
        {{2026, 4, 20}, A{{}, 5}, {2026, 4, 5}},
        {{2026, 4, 10}, A{{}, 31}, {2026, 4, 30}},
        {{2026, 2, 10}, A{{}, 30}, {2026, 2, 28}},
        {{2028, 2, 10}, A{{}, 31}, {2028, 2, 29}},
        {{2026, 4, 10}, A{{2026, 6, 15}, 31}, {2026, 6, 30}},
        {{2026, 4, 10}, A{{2026, 6, 15}}, {2026, 6, 15}},
        {{2026, 4, 10}, A{}, {2026, 4, 10}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TfAlterarVariosCR::novoVencimento(c.atual, c.alteracao), c.esperado)
            << c.atual.toString().toStdString();
}

TEST_F(BulkChangeTest, TheMarkedRowsMoveTogetherAndTheOthersStay)
{
    aReceivable(1, 100, QDate(2026, 4, 10));
    aReceivable(2, 200, QDate(2026, 5, 10));
    aReceivable(3, 300, QDate(2026, 6, 10));
    TfAlterarVariosCR d;
    d.show();
    UserInput::clickOn(d.bbLocalizar);
    ASSERT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 3);
    // Everything is marked first, so the single click that follows takes a mark away. Rows count
    // from 0, which makes row 1 the second receivable.
    UserInput::clickOn(d.sbMTodos);
    clickRow(d.GridMarcar, 1); // unmarks the May row
    screenshotIfAsked(&d, "AlterarVariosCR");
    UserInput::clickOn(d.chkFixarDia);
    ASSERT_TRUE(d.chkFixarDia->isChecked());
    // Without the selection, the typed 31 would be added to the number already in the box instead
    // of replacing it.
    UserInput::press(d.spnDia, Qt::Key_A, Qt::ControlModifier); // its text selected
    UserInput::typeText(d.spnDia, "31");
    // A zero amount stands for no change: the marked rows keep 100.00 and 300.00 below.
    UserInput::type(d.edtValorParcela, "0");
    UserInput::type(d.edtNumDocumento, "NOVO-7");
    choose(d.cboxTipoDocumento, "DOC. DUPLICATA");
    UserInput::clickOn(d.bbGravar);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"));
    // Joins four columns into one text so that a single comparison covers the row. A NULL in one
    // of them would make the whole text NULL in SQL, and the comparison would fail.
    auto linha = [&](int id) {
        return scalar("select DT_VENCIMENTO || '|' || VALOR || '|' || NUM_DOCUMENTO || '|' || "
                      "ID_TIPO_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = :pa0",
                      {id})
            .toString();
    };
    EXPECT_EQ(linha(1), "2026-04-30|100.00|NOVO-7|2");
    EXPECT_EQ(linha(2), "2026-05-10|200.00|DOC-1|1");
    EXPECT_EQ(linha(3), "2026-06-30|300.00|NOVO-7|2");
}

TEST_F(BulkChangeTest, TheCustomerLookupNarrowsTheListAndTheStarWidensItAgain)
{
    aCustomer(2, 1, "OUTRO CLIENTE", 1);
    aReceivable(1, 100, QDate(2026, 4, 10));
    // Written by hand because this receivable belongs to customer 2. It falls due on the same day
    // as the first one, so the due date cannot be what separates them in the search.
    db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                 "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
                 "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS) values "
                 "(2, 1, 2, 1, 1, 0, 1, 'M', 0, 1, 1, '2026-03-01', '2026-04-10', 50, 0, 0, 0, 0, "
                 "0, 0, 0)");
    // Must be set before the lookup button is clicked, since it answers the dialog that click
    // opens. A dialog other than the customer search is rejected.
    onScreenDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
            return UserInput::searchAndPick(c, "outro");
        }
        return int(QDialog::Rejected);
    };
    TfAlterarVariosCR d;
    d.show();
    UserInput::clickOn(d.bbLocalizaCliente);
    EXPECT_EQ(d.edtCodCliente->text(), "2");
    EXPECT_EQ(d.lblNomeCliente->text(), "OUTRO CLIENTE");
    UserInput::clickOn(d.bbLocalizar);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 1);
    // Clicking the label drops the chosen customer, but the count is taken only after searching
    // again: it goes from 1 back to 2.
    UserInput::clickOn(d.LabelCliente);
    UserInput::clickOn(d.bbLocalizar);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 2);
}
