#pragma once

#include <QString>
#include <functional>

// The kind of document the main window's last ribbon choice opens: the nota fiscal screens'
// "Entrada" or "Saida", the sale screen's "C" (sale) or "T" (exchange). The main window installs
// the answers while it lives; unset, those screens take their own defaults.
namespace DocumentKinds {

inline std::function<QString()> notaFiscalHook;
inline std::function<QString()> counterSaleHook;

} // namespace DocumentKinds
