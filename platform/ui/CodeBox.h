#pragma once

#include <QString>

class QLineEdit;

// A box a code is scanned or typed into (a barcode), the same in every screen:
// - it takes the digits, the letters (shown in upper case) and the characters of `others` (the
//   "-" of an exchange's negative quantity, the blank of "SEM GTIN"); any other key beeps and is
//   dropped;
// - a scan never joins what the box holds: the code in it is chosen whole when the box gets the
//   focus (by a key, a click or the program), after each Enter in it and whenever the program
//   puts a code into it, and the first key typed then replaces it. Arrows, Home, End, Backspace,
//   Delete and a click on a chosen code place the cursor for a correction instead;
// - a code longer than the box takes is never cut: the box shows it whole, its Enter refuses it
//   with a message (the screen's own Enter does not run) and leaves it chosen for the next scan,
//   and fits() refuses it the same way to a step that reads the box without an Enter.
namespace CodeBox {

void install(QLineEdit *edit, int maxLength, const QString &others = {});

// The longest code the box takes from now on.
void setMaxLength(QLineEdit *edit, int maxLength);

// True when the box's code fits it; otherwise the user is told, the code is chosen and the
// focus goes to the box.
bool fits(QLineEdit *edit);

} // namespace CodeBox
