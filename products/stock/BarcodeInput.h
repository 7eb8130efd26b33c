#pragma once

#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace BarcodeInput {

// Enter in the edit runs the handler (through the screens' handler wrapper) and goes no
// further: the handler decides where the focus goes.
void onEnter(QWidget *edit, std::function<void()> handler);
// The same for another key (the INSERT key of the stock count).
void onKey(QWidget *edit, int key, std::function<void()> handler);

// The barcode box of the counting screens: Backspace, Enter, "-", digits and the letters
// A to Z (either case) pass; any other key beeps and is dropped. Letters show in upper case
// and the box holds at most 14 characters. While refuse() answers true every key is dropped
// (refuse shows its own message).
void install(QLineEdit *edit, std::function<bool()> refuse = {});

} // namespace BarcodeInput
