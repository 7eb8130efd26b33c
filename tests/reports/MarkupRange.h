#pragma once

#include "platform/ui/DecimalEdit.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

// The mark-up range of a sales report typed as the user types it. Text that is no number comes
// first: it is refused on leaving the box, which holds its earlier value again; the user then
// types the lower bound 0 and `upper`.
inline void typeMarkupRange(DecimalEdit *inicio, DecimalEdit *fim, ScriptedMessages &messages,
                            const QString &upper)
{
    messages.clear();
    UserInput::typeAndLeave(inicio, "10' or 1=1 --");
    EXPECT_TRUE(messages.texts().join('|').contains("não é um número válido: 10' or 1=1 --"))
        << messages.texts().join('|').toStdString();
    EXPECT_EQ(inicio->value(), -500);
    UserInput::typeAndLeave(inicio, "0");
    UserInput::typeAndLeave(fim, upper);
}
