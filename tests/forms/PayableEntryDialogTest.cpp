// A payable entered by hand in instalments, or changed, in its entry dialog.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "finance/accounts/payables/PayablesData.h"
#include "support/Screenshots.h"

#include "finance/accounts/payables/LancamentosAPagarCad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

// Drives the payable entry dialog as a user would and checks the LANCAMENTO_A_PAGAR rows it
// writes. fill() brings a new dialog to a state that can be saved, a test then sets the payment
// form, due date or check boxes and clicks bbGravar, and instalments() reads the rows back. That
// read takes the whole table, so a test that saves from several dialogs empties it in between.
// Expected dates count from the fixed today, 2026-04-20.
class PayableEntryDialogTest : public PayablesTest
{
protected:
    // A payment form of the company.
    void aForm(int id, const QString &descricao, int parcelas, const QString &calculo,
               const QString &geraCrediario = "S")
    {
        // The day counts in `calculo` and the number in `parcelas` are stored apart, so a test can
        // make them disagree. `calculo` is also the text by which the tests choose the form in the
        // dialog.
        db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, "
                     "FORMACALCULO, TIPONOTA, GERACREDIARIO, ATIVO, TODOS_TIPOPAGAMENTO, "
                     "ID_FORMAPAGAMENTO_GRUPO, DATA_ALT) values (:pa0, 1, :pa1, :pa2, :pa3, 'N', "
                     ":pa4, 'S', 'N', 0, current_timestamp)",
                     {id, descricao, parcelas, calculo, geraCrediario});
    }

    // The dialog as the supplier registry opens it to insert, filled up to the value.
    void fill(TfLancamentosAPagarCad &d, const QString &valor, const QString &parcelas)
    {
        // The due date, the payment form and the check boxes stay as the dialog opens them; a test
        // that needs others sets them after fill().
        d.bInserir = true;
        d.id_fornecedor = 1;
        d.LNomeFantasia->setText("FORNECEDOR UM"); // a label the supplier registry fills
        d.show();
        type(d.DBEditValor, valor);
        type(d.DBEditParcela_de, parcelas);
        type(d.DBEditNum_Documento, "DUP-9");
        choose(d.dbl_id_tidodocumento, "DOC. DUPLICATA");
    }

    // Instalment, due date and value of each payable written, in order.
    QStringList instalments()
    {
        QStringList r;
        // The text is put together in SQL, so dates come year first and values with a point, as in
        // "1/3|2026-05-20|300.00", whatever the dialog displays.
        QSqlQuery q = db().query("select PARCELA || '/' || PARCELA_DE || '|' || DT_VENCIMENTO || "
                                 "'|' || VALOR from LANCAMENTO_A_PAGAR order by PARCELA");
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

// The note number and the instalment count are spoiled in turn while the value and the document
// type are still missing. One message per click shows that saving stops at the first check that
// fails.
TEST_F(PayableEntryDialogTest, TheChecksComeInOrder)
{
    TfLancamentosAPagarCad d;
    d.bInserir = true;
    d.id_fornecedor = 1;
    d.show();
    EXPECT_EQ(d.DBEditNum_Nota->text(), "0");
    EXPECT_EQ(d.DBLboxPlano_Contas->currentText(), "DESPESAS DIVERSAS");
    struct Passo
    {
        std::function<void()> antes;
        QString mensagem;
    };
    const Passo passos[] = {
        {[&] { type(d.DBEditNum_Nota, ""); },
         "Atenção... \nO campo \"Nº Cupom / Nota\" deve conter no minimo zero ( 0 )."},
        {[&] {
             type(d.DBEditNum_Nota, "0");
             type(d.DBEditParcela_de, "0");
         },
         "Atenção... \nO campo \"Parcela de\" deve conter no minimo um ( 1 )."},
        {[&] { type(d.DBEditParcela_de, "1"); },
         "Atenção... \nO campo \"Valor\" deve ser maior que zero ( 0 )."},
        {[&] { type(d.DBEditValor, "80,00"); },
         "Atenção... \nO campo \"Tipo de Documento\" deve ser preenchido."},
    };
    for (const Passo &p : passos) {
        p.antes();
        // Cleared after the step's typing, so the exact comparison sees only what this click
        // reports and fails on a second message.
        messages->clear();
        UserInput::clickOn(d.bbGravar);
        EXPECT_EQ(messages->texts(), QStringList({p.mensagem}));
        EXPECT_FALSE(d.bConfirmar);
    }
    choose(d.dbl_id_tidodocumento, "DOC. DUPLICATA");
    screenshotIfAsked(&d, "LancamentosAPagarCad");
    UserInput::clickOn(d.bbGravar);
    // The query below finds the row by iID, so a refused save ends the test here and prints the
    // messages.
    ASSERT_TRUE(d.bConfirmar) << messages->texts().join("|").toStdString();
    // The test typed none of these columns: the dialog itself supplies series 0, no authorisation,
    // the user and account 3, the one shown as "DESPESAS DIVERSAS".
    EXPECT_EQ(scalar("select TIPO_LANCAMENTO || '|' || ID_FORNECEDOR || '|' || IND_AUTORIZACAO "
                     "|| '|' || SERIE_NOTA || '|' || ID_PLANO_CONTA || '|' || ID_USUARIO from "
                     "LANCAMENTO_A_PAGAR where ID = :pa0",
                     {d.iID})
                  .toString(),
              QString("D|1|N|0|3|%1").arg(kUsuario));
    EXPECT_EQ(auditRows().filter("I|Lancamento_A_Pagar|").size(), 1);
}

// Each day count runs from the instalment before: 2026-04-20 + 30 days is 05-20, + 30 is 06-19, +
// 30 is 07-19. Choosing the form replaces the 1 typed as instalment count by the form's 3, and
// 900,00 / 3 gives 300,00 each.
TEST_F(PayableEntryDialogTest, APaymentFormSetsTheDueDatesAndDividingKeepsTheCents)
{
    aForm(1, "30 60 90", 3, "30/30/30/");
    TfLancamentosAPagarCad d;
    fill(d, "900,00", "1");
    UserInput::clickOn(d.chUsarForma);
    choose(d.dblID_FormaPagamento, "30/30/30/");
    EXPECT_EQ(d.DBEditParcela_de->text(), "3");
    UserInput::clickOn(d.cbDividir);
    ASSERT_TRUE(d.cbDividir->isChecked());
    UserInput::clickOn(d.bbGravar);
    ASSERT_TRUE(d.bConfirmar) << messages->texts().join("|").toStdString();
    EXPECT_EQ(instalments(), QStringList({"1/3|2026-05-20|300.00", "2/3|2026-06-19|300.00",
                                          "3/3|2026-07-19|300.00"}));
    // After a split iID holds the highest of the new IDs.
    EXPECT_EQ(scalar("select max(ID) from LANCAMENTO_A_PAGAR").toInt(), d.iID);
}

// A date is typed day first: while the box still shows April, the day section takes no 31
// and keeps 30, so "31012027" gives 30/01/2027 and a payment typed for 31/03 is dated 30/03.
// Every date box of the program does this. Disabled until the date boxes let the day wait for
// its month.
TEST_F(PayableEntryDialogTest, TheThirtyFirstIsTypedIntoABoxShowingAThirtyDayMonth)
{
    TfLancamentosAPagarCad d;
    fill(d, "50,00", "1");
    // The case exists only while the box shows a month of 30 days. Should the fixed today move to
    // a longer month, this stops the test instead of letting it pass without trying the case.
    ASSERT_EQ(d.JvDBDateEditVencimento->date().month(), 4);
    typeDate(d.JvDBDateEditVencimento, QDate(2027, 1, 31));
    EXPECT_EQ(d.JvDBDateEditVencimento->date(), QDate(2027, 1, 31));
}

// Without a form the first instalment falls on the date in the box and the others follow 30 days
// apart, or month by month once cbFixarDia is checked. The value is split only when cbDividir is
// checked: 1000,00 in 3 is 333,33 each, and the cent left over goes to the first, 333,34.
// Unchecked, every instalment carries the full 50,00.
TEST_F(PayableEntryDialogTest, WithoutAFormThirtyDaysApartAndTheDayCanBeFixed)
{
    {
        TfLancamentosAPagarCad d;
        fill(d, "1000,00", "3");
        UserInput::clickOn(d.cbDividir);
        ASSERT_TRUE(d.cbDividir->isChecked());
        UserInput::clickOn(d.bbGravar);
        EXPECT_EQ(instalments(), QStringList({"1/3|2026-04-20|333.34", "2/3|2026-05-20|333.33",
                                              "3/3|2026-06-19|333.33"}));
    }
    db().execute("delete from LANCAMENTO_A_PAGAR");
    {
        TfLancamentosAPagarCad d;
        fill(d, "50,00", "4");
        typeDate(d.JvDBDateEditVencimento, QDate(2027, 1, 31));
        // The day is kept from the first date, not from the previous instalment: after 2027-02-28
        // March returns to the 31st. Steps of 30 days would go from 2027-01-31 straight to
        // 2027-03-02.
        UserInput::clickOn(d.cbFixarDia);
        ASSERT_TRUE(d.cbFixarDia->isChecked());
        UserInput::clickOn(d.bbGravar);
        // One a month on the 31st or the month's last day: February is not skipped.
        EXPECT_EQ(instalments(), QStringList({"1/4|2027-01-31|50.00", "2/4|2027-02-28|50.00",
                                              "3/4|2027-03-31|50.00", "4/4|2027-04-30|50.00"}));
    }
    db().execute("delete from LANCAMENTO_A_PAGAR");
    {
        // From 31/12/2027 across a leap February: no month twice, none skipped.
        TfLancamentosAPagarCad d;
        fill(d, "50,00", "4");
        typeDate(d.JvDBDateEditVencimento, QDate(2027, 12, 31));
        UserInput::clickOn(d.cbFixarDia);
        UserInput::clickOn(d.bbGravar);
        EXPECT_EQ(instalments(), QStringList({"1/4|2027-12-31|50.00", "2/4|2028-01-31|50.00",
                                              "3/4|2028-02-29|50.00", "4/4|2028-03-31|50.00"}));
    }
}

TEST_F(PayableEntryDialogTest, FormsThatGenerateNoInstalmentsOrTooFewDays)
{
    aForm(1, "A VISTA", 2, "0/", "N");
    aForm(2, "CURTA", 3, "30/30/");
    {
        // A form that generates no instalments steps by 30 days.
        TfLancamentosAPagarCad d;
        fill(d, "10,00", "1");
        UserInput::clickOn(d.chUsarForma);
        choose(d.dblID_FormaPagamento, "0/");
        UserInput::clickOn(d.bbGravar);
        // The form still sets the count, 2 in place of the 1 typed, but its "0/" sets no date: the
        // second instalment is 2026-04-20 + 30 days.
        EXPECT_EQ(instalments(), QStringList({"1/2|2026-04-20|10.00", "2/2|2026-05-20|10.00"}));
    }
    db().execute("delete from LANCAMENTO_A_PAGAR");
    TfLancamentosAPagarCad d;
    fill(d, "10,00", "1");
    UserInput::clickOn(d.chUsarForma);
    choose(d.dblID_FormaPagamento, "30/30/");
    messages->clear();
    UserInput::clickOn(d.bbGravar);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nA Forma de Pagamento \"30/30/\" não tem os dias de "
                           "vencimento de todas as 3 parcelas."}));
    // Two of the three dates could be worked out, yet no row is written: the refusal covers the
    // whole set of instalments.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 0);
}

// When changing, the instalment count is just a stored number: typing 5 updates PARCELA_DE on the
// same row and creates no other payables.
TEST_F(PayableEntryDialogTest, AChangeNeverSplitsThePayable)
{
    aPayable(1, 100, kHoje);
    // The test gives the dialog no ID, so the payable to change has to be selected before the
    // dialog opens.
    payablesData().SelecionarLancamento_Pagar_ID(1);
    TfLancamentosAPagarCad d;
    d.bInserir = false;
    d.id_fornecedor = 1;
    d.show();
    EXPECT_FALSE(d.cbDividir->isVisible());
    type(d.DBEditParcela_de, "5");
    type(d.DBEditValor, "120,00");
    UserInput::clickOn(d.bbGravar);
    ASSERT_TRUE(d.bConfirmar) << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 1);
    EXPECT_DOUBLE_EQ(payable(1, "VALOR").toDouble(), 120);
    EXPECT_EQ(d.iID, 1);
    // The change is audited with the changed columns (the value, money, is not listed).
    EXPECT_EQ(auditRows().filter("|Lancamento_A_Pagar|"),
              QStringList{"U|Lancamento_A_Pagar|Campo Alterados: | PARCELA_DE:\"5\""});
}
