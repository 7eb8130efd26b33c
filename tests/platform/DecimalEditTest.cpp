// The fixed-decimal edit of amounts and rates: what is typed or set is rounded half away from
// zero to its decimals, and that rounded number is what the program reads.
#include "platform/ui/DecimalEdit.h"

#include <gtest/gtest.h>

TEST(DecimalEdit, RoundsHalfAwayAndReadsBothSeparators)
{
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
