#pragma once

#include <QString>

#include <functional>

class QAbstractSpinBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QWidget;

// How a click or a focus places the cursor in a line edit, the same in every screen:
// - a box that holds one value typed as a whole (a price, a quantity, a code, an amount: a box
//   marked so or one whose value sits against its right edge, and a spin box of typed numbers)
//   has that value selected when it gets the focus, by a click, a Tab, a handler or its window
//   opening on it, so what is typed replaces it instead of joining it ("0,00" and 18 give 18,
//   not 180,00); its window coming back to the front leaves it as the user left it;
// - a masked box (CPF, CNPJ, CEP, a date) puts the cursor at its first empty place when it
//   gets the focus or is clicked past it, so no digit falls off the end;
// - a click into a date box chooses a part of it for typing: the day until something is typed
//   into it, so a whole date is typed from its start wherever the click lands; after that the
//   part under the mouse;
// - a date box takes its day as typed whatever month it shows (31 over April, 30 over
//   February), and keeps it for the month typed after it: "31012027" over 15/04/2026 gives
//   31/01/2027. A day the month typed has not (31 over June) becomes that month's last day.
namespace EntryBehaviour {

// Watches the application's line edits and date boxes; once per process is enough, more is harmless.
void install();

// Marks a box whose whole value is selected on entry (see above).
void selectWholeValue(QLineEdit *edit);

// Marks a box that takes a number a person types (an amount, a quantity, a rate), read as
// Format::readTypedNumber reads it ("1.234" is 1.234,00; "1.234,56", "1234.56" and "12,5" are
// what they look like). Its whole value is selected on entry. A text that reads as no number,
// reads two ways ("1,234.56") or does not fit decimal(precision, scale) (precision 0: any
// size) does not leave the box: Enter, Tab, a function key, an Alt key, a click elsewhere or
// the focus moving on are refused where the user stands; the user is told how to write it,
// naming the field by its caption, and the box gets back the number it held, selected, with
// the focus. Esc passes (what is being cancelled is not read). An empty box is no refusal.
// The field is named `field` when given, else as its caption or a DecimalEdit's name says.
void typedNumber(QLineEdit *edit, int precision = 0, int scale = 0,
                 const QString &field = QString());
// A typed number (as above) kept within [bottom, top] with at most `decimals` decimals (a rate
// of 0 to 100). Nothing typed is dropped: a text that is no number, a number outside the range
// or with more decimals than the box keeps (any decimals in a box of whole numbers) is refused
// when the box is left, as above, saying which.
void typedNumberWithin(QLineEdit *edit, double bottom, double top, int decimals);
// A typed whole number (an identifier, a count) within [bottom, top], as above; once taken its
// text is written back as plain digits ("1.234" as 1234; digits typed alone stay as typed), so
// the screen reads it as digits.
void typedWholeNumber(QLineEdit *edit, qint64 bottom, qint64 top);
// A spin box read the same way (NumberSpinBox, WholeNumberSpinBox): its range and decimals are
// its own, and its field is named as its caption says.
void typedNumber(QAbstractSpinBox *box);
// The box's text, put there by the program or accepted when the box was left, is the number a
// refused text gives way to (the text a box had when entered is kept so by itself).
void keepAsAccepted(QLineEdit *edit);
// The focus back in the box, its whole text selected, and the user told why
// ("Atenção...\n" and the message): a value refused as the box was left.
void refuse(QLineEdit *edit, const QString &message);
// The text that names a control on its screen: its own (a check box, a group), the label whose
// buddy it is, or the label laid out before it (on its left, else above it); empty when none.
QString caption(QWidget *control);

// A box that takes only some characters (a code of digits, a list of numbers): a character
// typed or pasted that `takes` refuses is dropped with a beep. What types no character passes
// as in any box: Tab, Shift+Tab, Enter, Delete, the arrows, Home, End, function keys and
// shortcuts (copy, cut, paste, select all); a paste keeps the characters taken. Backspace passes
// too, unless `backspace` is false (a box whose value is only ever typed anew). A masked box needs
// none: its mask's places take only their characters.
void takeOnly(QLineEdit *edit, std::function<bool(QChar)> takes, bool backspace = true);
// Backspace dropped with a beep, the same in every box that drops it; every other key passes.
void dropBackspace(QLineEdit *edit);
// Whether a key types a character into a box (a printable one, without Ctrl or Alt), as
// opposed to one that moves, erases, leaves or runs a shortcut: what a filter of characters
// looks at.
bool typesCharacter(const QKeyEvent *key);

// Letters typed into the box become upper case as they are typed.
void typeInUpperCase(QLineEdit *edit);

// A date box that shows "no date" as its lowest date under a blank text has no day, month or
// year for typed digits to go into. With this, the first digit typed into it gives the box
// today's date to type over, without a change signal, and starts at the day: the date comes as
// the digits make it, as in a box that showed one. A box left without typing stays empty.
void typeIntoEmptyDate(QDateEdit *edit);

} // namespace EntryBehaviour
