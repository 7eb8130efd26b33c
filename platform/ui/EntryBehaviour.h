#pragma once

class QLineEdit;

// How a click or a focus places the cursor in a line edit, the same in every screen:
// - a box that holds one value typed as a whole (a price, a quantity, a code, an amount: a box
//   marked so or one whose value sits against its right edge) has that value selected when it
//   gets the focus, by a click, a Tab or a handler, so what is typed replaces it instead of
//   joining it ("0,00" and 18 give 18, not 180,00);
// - a masked box (CPF, CNPJ, CEP, a date) puts the cursor at its first empty place when it
//   gets the focus or is clicked past it, so no digit falls off the end.
namespace EntryBehaviour {

// Watches the application's line edits; once per process is enough, more is harmless.
void install();

// Marks a box whose whole value is selected on entry (see above).
void selectWholeValue(QLineEdit *edit);

} // namespace EntryBehaviour
