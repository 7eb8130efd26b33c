#pragma once

#include "core/FormBaseConsulta.h"
#include "platform/ui/DataGrid.h"
#include "support/UserInput.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace UserInput {

// A look-up dialog a test hook shows, answered as the user answers it: the text typed into the
// search box, "Localizar" clicked, and Enter on the row the search puts first. Accepted only
// when the dialog took the row.
inline int searchAndPick(TfFormBaseConsulta *dialog, const QString &text)
{
    showWindow(dialog);
    type(dialog->edtPesquisa, text);
    clickOn(dialog->bbLocalizar);
    press(dialog->Grid, Qt::Key_Return);
    EXPECT_TRUE(dialog->Confirmou) << "no row found for " << text.toStdString();
    return dialog->Confirmou ? int(QDialog::Accepted) : int(QDialog::Rejected);
}

} // namespace UserInput
