#include "support/Printers.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/PhoneEntry.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/LockWaitNotice.h"
#include "platform/data/FirebirdTransactions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QGridLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<ClientDataSet> people()
{
    auto ds = std::make_unique<ClientDataSet>("cdsPessoa");
    ds->declareFields("ID integer key; NOME string(20); ATIVO char(1); UF char(2); NASC date; "
                      "SALDO decimal(15,2); CPF string(14)");
    ds->fieldByName("SALDO")->setDisplayFormat("#,##0.00");
    ds->fieldByName("CPF")->setEditMask("999.999.999-99;1;_");
    ds->createDataSet();
    const char *names[] = {"ANA", "BRUNO", "CARLA"};
    for (int i = 0; i < 3; ++i) {
        ds->append();
        ds->fieldByName("ID")->setAsInteger(i + 1);
        ds->fieldByName("NOME")->setAsString(names[i]);
        ds->fieldByName("ATIVO")->setAsString(i == 1 ? "N" : "S");
        ds->fieldByName("SALDO")->setAsFloat(1234.5 * (i + 1));
        ds->post();
    }
    ds->first();
    return ds;
}

} // namespace

TEST(DataGrid, ShowsFormattedRowsAndFollowsTheCursorBothWays)
{
    auto ds = people();
    DataGrid grid;
    grid.setDataSet(ds.get());
    DataSetModel *m = grid.dataModel();
    ASSERT_EQ(m->rowCount(), 3);
    const int saldo = m->columnOf("SALDO");
    EXPECT_EQ(m->data(m->index(1, saldo), Qt::DisplayRole).toString(), "2.469,00");
    ds->last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "BRUNO");
    int clicked = -1;
    QObject::connect(&grid, &DataGrid::titleClicked, [&](Field *f, int) { clicked = f->index(); });
    emit grid.horizontalHeader()->sectionClicked(m->columnOf("NOME"));
    EXPECT_EQ(clicked, 1);
    ds->setFilter("ATIVO = 'S'");
    ds->setFiltered(true);
    EXPECT_EQ(m->rowCount(), 2);
}

TEST(FieldBinding, EditsGoIntoTheFieldAndRowsComeBackOnScroll)
{
    auto ds = people();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *nome = new QLineEdit(&form);
    auto *ativo = new QCheckBox(&form);
    auto *uf = new QComboBox(&form);
    uf->addItems({"São Paulo", "Rio de Janeiro"});
    auto *cpf = new QLineEdit(&form);
    auto *nasc = new QDateEdit(&form);
    for (QWidget *w : std::initializer_list<QWidget *>{nome, ativo, uf, cpf, nasc})
        layout->addWidget(w);
    FieldBinding::bind(nome, ds.get(), "NOME");
    FieldBinding::bind(ativo, ds.get(), "ATIVO");
    FieldBinding::bind(uf, ds.get(), "UF", {"SP", "RJ"});
    FieldBinding::bind(cpf, ds.get(), "CPF");
    FieldBinding::bind(nasc, ds.get(), "NASC");
    form.show();

    EXPECT_EQ(nome->text(), "ANA");
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(nome->maxLength(), 20);
    ds->next();
    EXPECT_EQ(nome->text(), "BRUNO");
    EXPECT_FALSE(ativo->isChecked());

    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, "BRUNA");
    EXPECT_EQ(ds->state(), DataSetState::Edit); // typing puts the row in edit mode
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "BRUNA");
    UserInput::clickOn(ativo);
    EXPECT_EQ(ds->fieldByName("ATIVO")->asString(), "S");
    UserInput::choose(uf, 1);
    EXPECT_EQ(ds->fieldByName("UF")->asString(), "RJ");
    cpf->setFocus();
    cpf->setCursorPosition(0);
    QTest::keyClicks(cpf, "12345678901");
    EXPECT_EQ(ds->fieldByName("CPF")->asString(), "123.456.789-01");
    nasc->setDate(QDate(1990, 4, 2));
    EXPECT_EQ(ds->fieldByName("NASC")->asDate(), QDate(1990, 4, 2));
    ds->post();
    ds->first();
    EXPECT_EQ(nome->text(), "ANA");
    EXPECT_EQ(nasc->date(), QDate(1899, 12, 30)); // no date
    ds->next();
    EXPECT_EQ(uf->currentText(), "Rio de Janeiro");
    EXPECT_EQ(FieldBinding::inputMaskFrom("!99/99/0000;1;_"), "00/00/9999;_");
}

TEST(FieldBinding, EnterMovesToTheNextControl)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *a = new QLineEdit(&form);
    auto *b = new QLineEdit(&form);
    layout->addWidget(a);
    layout->addWidget(b);
    installEnterAsTab(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
}

// A scanner types the code and Enter: the box's own Enter handler runs once, after the focus
// has moved on, so it can take the focus back (a code not found) or send it elsewhere; a box
// that keeps its Enter (handlesEnter) is left to it, and a box made after the window was shown
// is handled once as well.
TEST(FieldBinding, EnterStillReachesTheBoxOwnHandlerOnce)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *codigo = new QLineEdit(&form);
    auto *depois = new QLineEdit(&form);
    auto *proprio = new QLineEdit(&form);
    layout->addWidget(codigo);
    layout->addWidget(depois);
    layout->addWidget(proprio);
    QStringList ran;
    QWidget *focusWhenRun = nullptr;
    QObject::connect(codigo, &QLineEdit::returnPressed, &form, [&] {
        ran << codigo->text();
        focusWhenRun = QApplication::focusWidget();
        if (codigo->text() == QLatin1String("999"))
            codigo->setFocus(); // not found: the code is typed again
    });
    proprio->setProperty("handlesEnter", true);
    int proprioRan = 0;
    QObject::connect(proprio, &QLineEdit::returnPressed, &form, [&] { ++proprioRan; });
    installEnterAsTab(&form);
    form.show();
    QApplication::setActiveWindow(&form);

    codigo->setFocus();
    QTest::keyClicks(codigo, "7891");
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList{"7891"});
    EXPECT_EQ(focusWhenRun, depois);
    EXPECT_TRUE(depois->hasFocus());

    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClicks(codigo, "999");
    QTest::keyClick(codigo, Qt::Key_Enter); // the keypad's Enter of a scanner
    EXPECT_EQ(ran, (QStringList{"7891", "999"}));
    EXPECT_TRUE(codigo->hasFocus());

    proprio->setFocus();
    QTest::keyClick(proprio, Qt::Key_Return);
    EXPECT_EQ(proprioRan, 1);
    EXPECT_TRUE(proprio->hasFocus());

    auto *tardio = new QLineEdit(&form);
    layout->addWidget(tardio);
    tardio->show();
    int tardioRan = 0;
    QObject::connect(tardio, &QLineEdit::returnPressed, &form, [&] { ++tardioRan; });
    tardio->setFocus();
    QTest::keyClick(tardio, Qt::Key_Return);
    EXPECT_EQ(tardioRan, 1);
    EXPECT_FALSE(tardio->hasFocus());
}

// A date is typed digit by digit into its masked box: the field takes it only when it is
// whole and a real date; leaving a half-typed one shows the field again and says so, and an
// emptied box clears the field.
TEST(FieldBinding, DatesAreTypedDigitByDigitAndOnlyWholeDatesReachTheField)
{
    ScriptedMessages messages;
    auto ds = people();
    ds->edit();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *nasc = new QLineEdit(&form);
    auto *outro = new QLineEdit(&form);
    layout->addWidget(nasc);
    layout->addWidget(outro);
    FieldBinding::bind(nasc, ds.get(), "NASC");
    form.show();
    QApplication::setActiveWindow(&form);
    nasc->setFocus();
    nasc->setCursorPosition(0);
    QString typed;
    for (QChar digit : QStringLiteral("01011990")) {
        QTest::keyClick(nasc, digit.toLatin1());
        typed += digit;
        if (typed.size() < 8) {
            EXPECT_TRUE(ds->fieldByName("NASC")->isNull()) << typed.toStdString();
        }
    }
    EXPECT_EQ(nasc->displayText(), "01/01/1990");
    EXPECT_EQ(ds->fieldByName("NASC")->asDate(), QDate(1990, 1, 1));
    EXPECT_TRUE(messages.shown().empty());

    // 31/02 is no date: the field keeps 01/01/1990, and leaving tells why.
    nasc->selectAll();
    QTest::keyClicks(nasc, "31021990");
    EXPECT_EQ(ds->fieldByName("NASC")->asDate(), QDate(1990, 1, 1));
    outro->setFocus();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains("'31/02/1990' não é uma data válida"));
    EXPECT_EQ(nasc->displayText(), "01/01/1990");

    // Half typed and left: the field is shown again.
    nasc->setFocus();
    nasc->selectAll();
    QTest::keyClick(nasc, Qt::Key_Delete);
    EXPECT_TRUE(ds->fieldByName("NASC")->isNull()); // emptied
    QTest::keyClicks(nasc, "0");
    outro->setFocus();
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(nasc->displayText(), "__/__/____");
}

// A calendar date box of an empty field shows no date; a date typed into it digit by digit, as
// into a box that shows one, reaches the field whole, and emptying the field empties the box.
TEST(FieldBinding, ADateIsTypedIntoTheCalendarBoxOfAnEmptyField)
{
    auto ds = people();
    ds->edit();
    ds->fieldByName("NASC")->clear();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *nasc = new QDateEdit(&form);
    auto *outro = new QLineEdit(&form);
    layout->addWidget(nasc);
    layout->addWidget(outro);
    FieldBinding::bind(nasc, ds.get(), "NASC");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(nasc->text().trimmed(), "");
    nasc->setFocus();
    QTest::keyClicks(nasc, "24011990");
    QTest::keyClick(nasc, Qt::Key_Tab);
    EXPECT_EQ(ds->fieldByName("NASC")->asDate(), QDate(1990, 1, 24));
    EXPECT_EQ(nasc->text(), "24/01/1990");

    ds->fieldByName("NASC")->clear();
    EXPECT_EQ(nasc->text().trimmed(), "");
    // Keys that type no digit leave the empty box empty.
    nasc->setFocus();
    QTest::keyClick(nasc, Qt::Key_Right);
    QTest::keyClick(outro, Qt::Key_Tab);
    EXPECT_TRUE(ds->fieldByName("NASC")->isNull());
}

// A number typed over a shown value that is not a number never reaches the field as an
// error of the program: the field keeps its value and leaving says why.
TEST(FieldBinding, ANumberThatIsNotOneIsToldWhenLeft)
{
    ScriptedMessages messages;
    auto ds = people();
    ds->edit();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *saldo = new QLineEdit(&form);
    auto *outro = new QLineEdit(&form);
    layout->addWidget(saldo);
    layout->addWidget(outro);
    FieldBinding::bind(saldo, ds.get(), "SALDO");
    form.show();
    QApplication::setActiveWindow(&form);
    // An amount shows its cents.
    EXPECT_EQ(saldo->text(), "1234,50");
    saldo->setFocus();
    saldo->setCursorPosition(saldo->text().size());
    QTest::keyClicks(saldo, "0,00");
    EXPECT_DOUBLE_EQ(ds->fieldByName("SALDO")->asFloat(), 1234.5);
    outro->setFocus();
    ASSERT_EQ(messages.shown().size(), 1u);
    // Named by the field, as the user typed it, saying how to write it (a second comma reads
    // two ways); the field keeps what it had.
    EXPECT_TRUE(messages.shown()[0].text.contains("pode ser lido de mais de um jeito: 1234,500,00. "
                                                  "Informe-o com o ponto só entre os milhares e a "
                                                  "vírgula antes dos decimais, como em 1.234,56."))
        << messages.shown()[0].text.toStdString();
    EXPECT_DOUBLE_EQ(ds->fieldByName("SALDO")->asFloat(), 1234.5);
    saldo->setFocus();
    saldo->selectAll();
    QTest::keyClicks(saldo, "25,90");
    EXPECT_DOUBLE_EQ(ds->fieldByName("SALDO")->asFloat(), 25.9);
}

// A required field without a label of its own is named in the message by the caption of its
// control once the screen is laid out.
TEST(FieldBinding, RequiredFieldMessagesUseTheCaptionOfTheControl)
{
    auto ds = std::make_unique<ClientDataSet>("cdsTipo");
    ds->declareFields("ID integer key; ID_NFCE_BANDEIRACARTAO integer req; DESCRICAO string(20)");
    ds->createDataSet();
    QWidget form;
    auto *grid = new QGridLayout(&form);
    auto *bandeira = new QLineEdit(&form);
    grid->addWidget(new QLabel(QStringLiteral("Informação Bandeira Cartões  na NFC-e :"), &form), 0, 0);
    grid->addWidget(bandeira, 0, 1);
    FieldBinding::bind(bandeira, ds.get(), "ID_NFCE_BANDEIRACARTAO");
    form.show();
    ds->append();
    ds->fieldByName("ID")->setAsInteger(1);
    try {
        ds->post();
        ADD_FAILURE() << "posted without the required field";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Campo 'Informação Bandeira Cartões  na NFC-e' deve ter um valor");
    }
}

// A click into a price shows it selected, so 18 typed gives 18,00 and not 180,00 (Backspace
// may be refused there); a later click places the cursor for a correction. A masked box
// starts at its first empty place wherever the click lands, or at its start when it is full.
TEST(EntryBehaviour, AClickSelectsAPriceAndStartsAMaskedBoxAtItsFirstEmptyPlace)
{
    EntryBehaviour::install();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *preco = new DecimalEdit(&form);
    auto *cep = new QLineEdit(&form);
    cep->setInputMask("00.000-000;_");
    auto *conta = new QLineEdit(&form);
    conta->setInputMask("00.00.00.00.00;_");
    conta->setText("0000000000");
    layout->addWidget(preco);
    layout->addWidget(cep);
    layout->addWidget(conta);
    form.resize(400, 200);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(preco, Qt::LeftButton, {}, QPoint(5, preco->height() / 2));
    EXPECT_EQ(preco->selectedText(), "0,00");
    QTest::keyClicks(preco, "18");
    EXPECT_EQ(preco->text(), "18");
    QTest::mouseClick(preco, Qt::LeftButton, {}, QPoint(2, preco->height() / 2));
    EXPECT_TRUE(preco->selectedText().isEmpty()); // already in it: the click places the cursor

    QTest::mouseClick(cep, Qt::LeftButton, {}, QPoint(cep->width() - 5, cep->height() / 2));
    EXPECT_EQ(cep->cursorPosition(), 0);
    QTest::keyClicks(cep, "178");
    QTest::mouseClick(cep, Qt::LeftButton, {}, QPoint(cep->width() - 5, cep->height() / 2));
    QTest::keyClicks(cep, "00000");
    EXPECT_EQ(cep->text(), "17.800-000");

    QTest::mouseClick(conta, Qt::LeftButton, {}, QPoint(conta->width() - 5, conta->height() / 2));
    QTest::keyClicks(conta, "0101000000");
    EXPECT_EQ(conta->text(), "01.01.00.00.00");

    // A focus given by the program (a handler moving on to the quantity) selects as well.
    preco->setValue(1);
    cep->setFocus();
    preco->setFocus();
    EXPECT_EQ(preco->selectedText(), preco->text());
}

// A date typed digit by digit over whatever date the box shows, then Tab: the day typed is
// the day kept, whatever month the box showed, and the box tells of no month the user did
// not type.
TEST(EntryBehaviour, ADateBoxTakesTheDayTypedWhateverMonthItShows)
{
    EntryBehaviour::install();
    struct Case {
        QDate shown;
        const char *keys;
        QDate expected;
    };
    const Case cases[] = {
        {{2026, 4, 15}, "31012027", {2027, 1, 31}},  // 31 over a 30-day month
        {{2026, 2, 15}, "31122026", {2026, 12, 31}}, // over February a 3 is not the whole day
        {{2026, 2, 15}, "30032026", {2026, 3, 30}},
        {{2027, 2, 15}, "29022028", {2028, 2, 29}},  // the day waits for a leap year
        {{2026, 1, 15}, "31042026", {2026, 4, 30}},  // April has no 31st: its last day
        {{2026, 4, 15}, "31", {2026, 4, 30}},        // no month typed: the month shown
        {{2026, 2, 15}, "3", {2026, 2, 3}},
        {{2026, 4, 15}, "05062026", {2026, 6, 5}},
    };
    for (const Case &c : cases) {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *before = new QLineEdit(&form);
        auto *date = new QDateEdit(&form);
        date->setDisplayFormat("dd/MM/yyyy");
        date->setDate(c.shown);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(new QLineEdit(&form));
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QList<QDate> told;
        QObject::connect(date, &QDateEdit::dateChanged, [&](const QDate &d) { told << d; });

        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClicks(date, c.keys);
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(date->date(), c.expected) << c.keys;
        ASSERT_FALSE(told.isEmpty()) << c.keys;
        EXPECT_EQ(told.last(), c.expected) << c.keys;
        for (const QDate &d : told)
            EXPECT_TRUE(d.month() == c.shown.month() || d.month() == c.expected.month())
                << c.keys << ": told of " << d.toString(Qt::ISODate).toStdString();
        if (c.shown.month() == 2) {
            // A box that takes no typing shows its date as it was while digits are pressed.
            date->setReadOnly(true);
            date->setDate(c.shown);
            date->setFocus();
            date->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClick(date, Qt::Key_3);
            EXPECT_EQ(date->text(), c.shown.toString("dd/MM/yyyy"));
            date->setReadOnly(false);
        }
    }
}

// A phone is typed as its digits into a box bound to a field of the phone mask: two digits of
// area code and eight or nine of number, or an area typed with its leading zero, reach the
// field as they read; a fixed three-digit area would have taken "183" and lost a digit.
TEST(PhoneEntry, APhoneTakesItsAreaCodeAndNumberAsTyped)
{
    EXPECT_TRUE(PhoneEntry::isPhoneMask("!\\(999\\)9999-9999;1;_"));
    EXPECT_TRUE(PhoneEntry::isPhoneMask("(999)99999-9999;1;_"));
    EXPECT_FALSE(PhoneEntry::isPhoneMask("99.999-999;1;_"));
    EXPECT_FALSE(PhoneEntry::isPhoneMask("!99/99/0000;1;_"));
    // A company row being inserted, its phone box bound and shown.
    struct Tela
    {
        std::unique_ptr<ClientDataSet> ds = std::make_unique<ClientDataSet>("cdsEmpresa");
        QWidget form;
        QLineEdit *fone = new QLineEdit(&form);
        explicit Tela(const char *mascara)
        {
            ds->declareFields("ID integer key; FONE1 string(18)");
            ds->fieldByName("FONE1")->setEditMask(QString::fromLatin1(mascara));
            ds->createDataSet();
            ds->append();
            ds->fieldByName("ID")->setAsInteger(1);
            (new QVBoxLayout(&form))->addWidget(fone);
        }
        void show()
        {
            FieldBinding::bind(fone, ds.get(), "FONE1");
            form.show();
            QApplication::setActiveWindow(&form);
        }
        QString guardado() const { return ds->fieldByName("FONE1")->asString(); }
    };
    const struct
    {
        const char *keys, *shown;
    } cases[] = {
        {"1835221234", "(18)3522-1234"},      // a landline
        {"18991234567", "(18)99123-4567"},    // a mobile's nine digits
        {"01835221234", "(018)3522-1234"},    // the area with its leading zero
        {"(18) 3522-1234", "(18)3522-1234"},  // the separators typed too
        {"189912345678999", "(18)99123-4567"}, // no digit beyond a whole number
        {"183", "(18)3"},                     // while typing
    };
    for (const auto &c : cases) {
        Tela tela("!\\(999\\)9999-9999;1;_");
        tela.show();
        UserInput::clickOn(tela.fone);
        UserInput::typeKeys(tela.fone, QString::fromLatin1(c.keys));
        EXPECT_EQ(tela.fone->text(), c.shown) << c.keys;
        EXPECT_EQ(tela.guardado(), c.shown) << c.keys;
    }

    // A number stored before shows as it was kept; Backspace over a separator takes the digit
    // before it.
    Tela tela("(999)99999-9999;1;_");
    tela.ds->fieldByName("FONE1")->setAsString("(018)3000-0000");
    tela.show();
    EXPECT_EQ(tela.fone->text(), "(018)3000-0000");
    UserInput::type(tela.fone, "18352212");
    EXPECT_EQ(tela.fone->text(), "(18)3522-12");
    tela.fone->setCursorPosition(9); // just after the hyphen
    QTest::keyClick(tela.fone, Qt::Key_Backspace);
    EXPECT_EQ(tela.fone->text(), "(18)3521-2");
    EXPECT_EQ(tela.guardado(), "(18)3521-2");
    QTest::keyClick(tela.fone, Qt::Key_End);
    UserInput::typeKeys(tela.fone, "345");
    EXPECT_EQ(tela.guardado(), "(18)3521-2345");
}

// A click into a date box, wherever it lands, and the date's digits type the date, also into a
// box the focus reached by Tab; once typing began, a click chooses the part under the mouse, so
// the year alone is typed over. Without a part chosen the box ignored every digit.
TEST(EntryBehaviour, AClickIntoADateBoxAndItsDigitsTypeTheDate)
{
    EntryBehaviour::install();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *antes = new QLineEdit(&form);
    auto *date = new QDateEdit(&form);
    date->setCalendarPopup(true);
    date->setDisplayFormat("dd/MM/yyyy");
    layout->addWidget(antes);
    layout->addWidget(date);
    form.resize(300, 100);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *texto = date->findChild<QLineEdit *>();
    ASSERT_TRUE(texto);
    const int ano = texto->fontMetrics().horizontalAdvance(QStringLiteral("31/12/20"));
    for (const double where : {0.05, 0.3, 0.6, 0.9}) {
        for (const bool porTab : {false, true}) {
            date->setDate(QDate(2026, 4, 20));
            antes->setFocus();
            if (porTab)
                QTest::keyClick(antes, Qt::Key_Tab);
            const QPoint at(int(texto->width() * where), texto->height() / 2);
            QTest::mouseClick(texto, Qt::LeftButton, {}, at);
            QTest::keyClicks(date, "3112");
            QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(ano, texto->height() / 2));
            QTest::keyClicks(date, "2027");
            QTest::keyClick(date, Qt::Key_Tab);
            EXPECT_EQ(date->date(), QDate(2027, 12, 31)) << "clicked at " << where << porTab;
        }
    }
}

// A small dialog is as wide as its title needs on the desktop, the program's name included
// after it, so the window manager cuts none of it.
TEST(AppLook, ADialogIsWideEnoughForItsTitle)
{
    AppLook::apply();
    const QString programa = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KORVA - Brenta"));
    QDialog escolha;
    escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    auto *layout = new QVBoxLayout(&escolha);
    layout->addWidget(new QCheckBox(QStringLiteral("Caixa"), &escolha));
    escolha.show();
    QFont negrito = escolha.font();
    negrito.setBold(true);
    EXPECT_GE(escolha.width(), QFontMetrics(negrito).horizontalAdvance(
                                   QStringLiteral("Escolha o Parâmetro : \u2014 KORVA - Brenta")));
    QGuiApplication::setApplicationDisplayName(programa);
}

// A box's exit check runs when the user leaves the box, not when a window comes over the
// screen: the warning a refused value opens as the focus reaches the next box does not run the
// next box's check.
TEST(Handlers, AnExitCheckRunsWhenTheBoxIsLeftNotWhenAWindowComesOver)
{
    ScriptedMessages messages;
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *quantidade = new QLineEdit(&form);
    auto *desconto = new QLineEdit(&form);
    layout->addWidget(quantidade);
    layout->addWidget(desconto);
    layout->addWidget(new QLineEdit(&form));
    QWidget warning;
    Handlers::onFocusOut(quantidade, [&] {
        if (quantidade->text() == "0") {
            Messages::warning("Quantidade inválida");
            abortSilently();
        }
    });
    int descontoChecks = 0;
    Handlers::onFocusOut(desconto, [&] { ++descontoChecks; });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    quantidade->setFocus();
    QTest::keyClicks(quantidade, "0");
    QTest::keyClick(quantidade, Qt::Key_Tab);
    ASSERT_TRUE(desconto->hasFocus());
    EXPECT_EQ(messages.shown().size(), 1u);
    // A window over the screen takes the focus and gives it back.
    warning.show();
    QApplication::setActiveWindow(&warning);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(desconto->hasFocus());
    EXPECT_EQ(descontoChecks, 0);
    QTest::keyClick(desconto, Qt::Key_Tab);
    EXPECT_EQ(descontoChecks, 1);
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST(Handlers, AnExitCheckDoesNotRunWhenTheBoxsListOpens)
{
    ScriptedMessages messages;
    QWidget form;
    form.resize(300, 120);
    auto *layout = new QVBoxLayout(&form);
    auto *municipio = new QComboBox(&form);
    municipio->addItems({"", "ADAMANTINA", "MARILIA"});
    auto *cep = new QLineEdit(&form);
    layout->addWidget(municipio);
    layout->addWidget(cep);
    QStringList checks;
    Handlers::onFocusOut(municipio, [&] { checks << municipio->currentText(); });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // The list takes the focus as it opens and gives it back as it closes: the user is still in
    // the box, and its check would see the row before the choice.
    UserInput::choose(municipio, "MARILIA");
    EXPECT_TRUE(checks.isEmpty()) << checks.join("|").toStdString();
    ASSERT_TRUE(municipio->hasFocus());
    QTest::keyClick(municipio, Qt::Key_Tab);
    EXPECT_EQ(checks, QStringList{"MARILIA"});
    EXPECT_TRUE(cep->hasFocus());
}

TEST(Handlers, ASilentAbortShowsNothingAndOtherErrorsReachTheHandler)
{
    ScriptedMessages messages;
    EXPECT_FALSE(Handlers::run([] { abortSilently(); }));
    EXPECT_TRUE(messages.shown().empty());
    QString handled;
    Handlers::setExceptionHandler([&](const std::exception &e) { handled = QString::fromUtf8(e.what()); });
    EXPECT_FALSE(Handlers::run([] { throw DataSetError("Campo 'X' deve ter um valor"); }));
    EXPECT_EQ(handled, "Campo 'X' deve ter um valor");
    Handlers::setExceptionHandler(nullptr);
    EXPECT_TRUE(Handlers::run([] {}));
}

// A statement that waits for another workstation's lock tells the windows layer: a notice
// shows over the active window, painted while the wait goes on, and goes when the wait ends.
TEST(LockWaitNotice, ShowsOverTheWindowWhileAStatementWaitsAndGoes)
{
    QWidget janela;
    janela.resize(1366, 768);
    janela.setWindowTitle(QStringLiteral("Brenta"));
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(new QLabel(QStringLiteral("Contas a Receber"), &janela));
    janela.show();
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(LockWaitNotice::current(), nullptr);

    FirebirdTransactions::notifyWaiting(true);
    QPointer<QWidget> aviso = LockWaitNotice::current();
    ASSERT_TRUE(aviso);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->objectName(), "AvisoEsperaOutraEstacao");
    const auto *texto = aviso->findChild<QLabel *>(QStringLiteral("lblAvisoEspera"));
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text(), LockWaitNotice::text());
    // Inside the window it waits over.
    EXPECT_TRUE(janela.frameGeometry().contains(aviso->frameGeometry()));
    // Another slice of the wait shows the same notice again.
    FirebirdTransactions::notifyWaiting(true);
    EXPECT_EQ(LockWaitNotice::current(), aviso.data());
    if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty()) {
        QApplication::processEvents();
        if (QScreen *tela = QGuiApplication::primaryScreen())
            tela->grabWindow(0).save(QDir(pasta).filePath("AvisoEsperaOutraEstacao.png"));
    }

    FirebirdTransactions::notifyWaiting(false);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(aviso);
    EXPECT_EQ(LockWaitNotice::current(), nullptr);
}

// An option of a radio group is its whole row: a click beside its caption, where the row is
// empty, ticks it as a click on the caption does.
TEST(RadioGroup, AClickAnywhereOnAnOptionsRowTicksIt)
{
    RadioGroup grupo(QStringLiteral("Tipo"));
    grupo.setObjectName(QStringLiteral("rgTipo"));
    grupo.setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    grupo.resize(400, 120);
    grupo.show();
    QRadioButton *nao = grupo.button(1);
    ASSERT_NE(nao, nullptr);
    // Well right of the caption's end, on the option's row.
    const QPoint vazio(nao->width() - 10, nao->height() / 2);
    ASSERT_GT(vazio.x(), nao->fontMetrics().horizontalAdvance(nao->text()) + 40);
    QTest::mouseClick(nao, Qt::LeftButton, Qt::NoModifier, vazio);
    EXPECT_TRUE(nao->isChecked());
    EXPECT_EQ(grupo.itemIndex(), 1);
}
