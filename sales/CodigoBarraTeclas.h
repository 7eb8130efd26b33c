#pragma once

#include <functional>

class QLineEdit;
class QWidget;

// A barcode edit takes digits, the letters A to Z and a to z, Backspace and Enter (and "-"
// where asked); any other key sounds the beep and is dropped.
void filtrarTeclasCodigoBarra(QLineEdit *edit, bool aceitaMenos);

// Delete pressed on a grid of lines runs fn with the key, through the screens' handler rule, and
// goes no further.
void excluirComDelete(QWidget *grade, std::function<void(int)> fn);

// An edit of the item line of a sale, quote or service order: named, of a fixed width, and
// aligned right when it holds a number.
QLineEdit *campoItem(QWidget *pai, const char *nome, int largura, bool numerico = true);
