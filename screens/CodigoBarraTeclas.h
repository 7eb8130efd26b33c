#pragma once

#include <functional>

class QLineEdit;
class QWidget;

// Delete pressed on a grid of lines runs fn with the key, through the screens' handler rule, and
// goes no further.
void excluirComDelete(QWidget *grade, std::function<void(int)> fn);

// An edit of the item line of a sale, quote or service order: named, of a fixed width, and,
// when it holds a number, aligned right and taking it as a person types it
// (EntryBehaviour::typedNumber).
QLineEdit *campoItem(QWidget *pai, const char *nome, int largura, bool numerico = true);
