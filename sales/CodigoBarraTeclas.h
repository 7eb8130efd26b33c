#pragma once

class QLineEdit;

// A barcode edit takes digits, the letters A to Z and a to z, Backspace and Enter (and "-"
// where asked); any other key sounds the beep and is dropped.
void filtrarTeclasCodigoBarra(QLineEdit *edit, bool aceitaMenos);
