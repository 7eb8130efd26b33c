#pragma once

#include "core/FormBaseConsulta.h"
#include "products/registry/ConsSetorSubSetor.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include <QDialog>
#include <QPushButton>

#include <functional>

// The code boxes of the report screens take no typing (switched off, or read only): a code
// comes from the search beside its box, as the user picks a row there. `onDialog` is the
// fixture's handler of the modal dialogs, lent for the search and given back empty.

// The search of `localizar` answered with the row that `texto` finds, taken with Enter.
inline void pickInSearch(std::function<int(QDialog *)> &onDialog, QPushButton *localizar, const QString &texto)
{
    onDialog = [texto](QDialog *d) {
        auto *c = qobject_cast<TfFormBaseConsulta *>(d);
        EXPECT_NE(c, nullptr) << d->metaObject()->className();
        return c ? UserInput::searchAndPick(c, texto) : int(QDialog::Rejected);
    };
    UserInput::clickOn(localizar);
    onDialog = nullptr;
}

// The sector search of `localizar` answered with the sector of code `setor` and its sub-sector
// whose name starts with `subSetor`.
inline void pickSector(std::function<int(QDialog *)> &onDialog, QPushButton *localizar, const QString &setor,
                       const QString &subSetor)
{
    onDialog = [&](QDialog *d) {
        auto *busca = qobject_cast<TfrmConsSetorSubSetor *>(d);
        EXPECT_NE(busca, nullptr) << d->metaObject()->className();
        if (!busca)
            return int(QDialog::Rejected);
        UserInput::showWindow(busca);
        UserInput::type(busca->edtIDSetor, setor);
        UserInput::clickOn(busca->bbLocalizarSetor);
        UserInput::type(busca->edtDescricaoSubSetor, subSetor);
        UserInput::clickOn(busca->bbLocalizarSubSetor);
        UserInput::clickOn(busca->bbOK);
        return busca->result();
    };
    UserInput::clickOn(localizar);
    onDialog = nullptr;
}
