#pragma once

#include <QString>

class QLineEdit;

// A phone number typed as its digits and shown as it reads: two digits of area code and a
// number of eight digits, or nine for a mobile, "1835221234" giving "(18)3522-1234" and
// "18991234567" "(18)99123-4567". An area code typed with its leading zero keeps it, as numbers
// were written before: "01835221234" gives "(018)3522-1234". A fixed mask of three area digits
// would have taken "183" as the area and lost the last digit.
namespace PhoneEntry {

// Whether a field's edit mask (the datasets' notation, "(999)9999-9999;1;_") is a phone's: an
// area code in parentheses, then four or five digits, a hyphen and four digits.
bool isPhoneMask(const QString &editMask);

// The digits as the box shows them, also while they are typed ("183" gives "(18)3"); digits
// beyond a whole number are dropped. No separator is shown after the last digit.
QString format(const QString &digits);

// Makes the box a phone box: only digits are kept, shown as they read while typed; deleting a
// separator deletes the digit before it. Replaces an input mask the box had.
void install(QLineEdit *edit);

} // namespace PhoneEntry
