#include "support/Printers.h"
#include "support/ScriptedMessages.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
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
    ativo->click();
    EXPECT_EQ(ds->fieldByName("ATIVO")->asString(), "S");
    uf->setCurrentIndex(1);
    emit uf->activated(1);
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
