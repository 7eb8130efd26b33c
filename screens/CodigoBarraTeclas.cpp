/*
 * Gives item-entry screens two shared pieces: a Delete key hook for their grid and ready-made
 * edits for the item line.
 */
#include "screens/CodigoBarraTeclas.h"

#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"

#include <QLineEdit>

void excluirComDelete(QWidget *grade, std::function<void(int)> fn)
{
    Handlers::onKey(grade, Qt::Key_Delete, [fn = std::move(fn)] { fn(Qt::Key_Delete); });
}

QLineEdit *campoItem(QWidget *pai, const char *nome, int largura, bool numerico)
{
    // The edit belongs to pai, which deletes it together with itself.
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(largura);
    if (numerico) {
        e->setAlignment(Qt::AlignRight);
        EntryBehaviour::typedNumber(e);
    }
    return e;
}
