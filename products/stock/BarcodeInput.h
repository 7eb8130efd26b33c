#pragma once

#include <functional>

class QLineEdit;

namespace BarcodeInput {

// The barcode box of the counting screens: the shared code box (digits, letters, "-", at most
// 14 characters, a scan replacing what it holds). While refuse() answers true every typed key
// is dropped (refuse shows its own message).
void install(QLineEdit *edit, std::function<bool()> refuse = {});

} // namespace BarcodeInput
