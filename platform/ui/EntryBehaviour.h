#pragma once

class QDateEdit;
class QLineEdit;

// How a click or a focus places the cursor in a line edit, the same in every screen:
// - a box that holds one value typed as a whole (a price, a quantity, a code, an amount: a box
//   marked so or one whose value sits against its right edge) has that value selected when it
//   gets the focus, by a click, a Tab or a handler, so what is typed replaces it instead of
//   joining it ("0,00" and 18 give 18, not 180,00);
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

// Letters typed into the box become upper case as they are typed.
void typeInUpperCase(QLineEdit *edit);

// A date box that shows "no date" as its lowest date under a blank text has no day, month or
// year for typed digits to go into. With this, the first digit typed into it gives the box
// today's date to type over, without a change signal, and starts at the day: the date comes as
// the digits make it, as in a box that showed one. A box left without typing stays empty.
void typeIntoEmptyDate(QDateEdit *edit);

} // namespace EntryBehaviour
