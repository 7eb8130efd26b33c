#pragma once

#include <QByteArray>

// The receipt-printer library of the Bematech printers (MP2032), which exists only for
// Windows: the same calls, arguments and results, writing ESC/POS through DevicePort. One
// port is open at a time, as with the library. Results: 1 success, 0 communication failure,
// -2 an argument out of range.
//
// What each call sends:
//   IniciaPorta        ESC @ (reset), ESC t 16 (code page Windows-1252)
//   FormataTX          ESC ! n, the text's bytes, ESC ! 0; n holds font B for letter type 1
//                      (condensed), emphasis (bold), double width (expanded) and underline;
//                      italic has no ESC/POS command and prints upright
//   AcionaGuilhotina   GS V 0 (full cut) for 1, GS V 1 (partial cut) for 0
namespace Mp2032 {

// The printer model (the library's model codes 0 to 10); 0 for any other code.
int ConfiguraModeloImpressora(int modelo);
int IniciaPorta(const QByteArray &porta);
// Text already in the printer's 8-bit code page. Letter type 1 condensed, 2 normal, 3 elite;
// the four flags are 0 or 1.
int FormataTX(const QByteArray &texto, int tipoLetra, int italico, int sublinhado,
              int expandido, int enfatizado);
// 1 full cut, 0 partial cut.
int AcionaGuilhotina(int modo);
int FechaPorta();

// The model last configured (-1 before any).
int modeloConfigurado();

} // namespace Mp2032
