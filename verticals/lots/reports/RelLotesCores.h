#pragma once

#include "platform/report/Report.h"

#include <QColor>
#include <vector>

class ClientDataSet;

// What the lot reports share: their colours, the colour of each row by its lot's status and
// the development's name in their headers.
namespace RelLotesCores {

inline const QColor kMarinho{0, 0, 128};
inline const QColor kVerde{0, 128, 0};
inline const QColor kVermelho{255, 0, 0};
inline const QColor kPreto{0, 0, 0};

// The layouts of the analysis, which colour a returned lot differently.
enum class Leiaute { Analise, Valores };

// The colour of every row of the list, worked out once over the rows in their order: a sold
// lot navy, an available one green, a reserved one red, a returned one black in the values
// layout; any other row keeps the colour of the row before it (black before the first).
std::vector<QColor> coresDasLinhas(const ClientDataSet &lotes, Leiaute leiaute);

// The development's name of the row printed (of the first row where none is printed yet:
// page headers).
QString nomeEmpreendimento(const Report::Context &c);

// Navy, bold and underlined titles of the lot reports (the colour goes on the element).
Report::TextStyle titulo(double pointSize);

} // namespace RelLotesCores
