// The fixed-decimal edit of amounts and rates: what is typed or set is rounded half away from
// zero to its decimals, and that rounded number is what the program reads.
#include "support/ScriptedMessages.h"

#include "platform/ui/DecimalEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DecimalEdit, RoundsHalfAwayAndReadsBothSeparators)
{
    ScriptedMessages messages; // the text that is no number is told
    struct Caso
    {
        int casas;
        QString digitado;
        double valor;
        QString mostrado;
    };
    const Caso casos[] = {
        {2, "1.234,56", 1234.56, "1.234,56"}, {2, "1234.56", 1234.56, "1.234,56"},
        {2, "1234,565", 1234.57, "1.234,57"}, {2, "-2,345", -2.35, "-2,35"},
        {2, "0,005", 0.01, "0,01"},           {4, "1,23456", 1.2346, "1,2346"},
        {2, "", 0, "0,00"},                   {2, "abc", 0, "0,00"},
        {2, "10", 10, "10,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        DecimalEdit e(nullptr, c.casas);
        e.setText(c.digitado);
        EXPECT_DOUBLE_EQ(e.value(), c.valor);
        emit e.editingFinished();
        EXPECT_EQ(e.text(), c.mostrado);
        EXPECT_DOUBLE_EQ(e.value(), c.valor);
    }
    DecimalEdit taxa(nullptr, 4);
    taxa.setValue(2.00005);
    EXPECT_EQ(taxa.text(), "2,0001");
}

// Typed text that is no plain number, or that has more whole digits than the column, is refused
// when the edit is left: the user is told, naming the field by its label, and the edit keeps
// the value it had.
TEST(DecimalEdit, RefusesWhatNoColumnHoldsNamingTheField)
{
    ScriptedMessages messages;
    QWidget janela;
    auto *form = new QFormLayout(&janela);
    auto *valor = new DecimalEdit(&janela, 2);
    form->addRow(QStringLiteral("Valor Bruto :"), valor);
    janela.show();
    valor->setValue(12.5);
    const char *recusados[] = {"NaN", "inf", "-inf", "1e308", "1E5", "12345678901234567890",
                               "99999999999999"};
    for (const char *texto : recusados) {
        SCOPED_TRACE(texto);
        messages.clear();
        valor->setFocus();
        valor->selectAll();
        QTest::keyClicks(valor, QString::fromLatin1(texto));
        QTest::keyClick(valor, Qt::Key_Return);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(
            QStringLiteral("Atenção...\nO valor informado em \"Valor Bruto\"")))
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(messages.texts()[0].contains(QString::fromLatin1(texto)));
        EXPECT_EQ(valor->text(), "12,50");
        EXPECT_DOUBLE_EQ(valor->value(), 12.5);
    }
    // Thirteen whole digits fit a decimal(15,2) column.
    messages.clear();
    valor->selectAll();
    QTest::keyClicks(valor, "9999999999999,99");
    QTest::keyClick(valor, Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_DOUBLE_EQ(valor->value(), 9999999999999.99);
}
