#pragma once

#include <functional>

class QWidget;

// Device tests of the local settings that other parts of the program provide: the label
// printer's sample labels (from the saved label settings) and the SAT equipment's status
// query. The part that builds one fills its slot once at start-up; while a slot is empty the
// screen's button for it stays disabled.
namespace DeviceHooks {

inline std::function<void()> TesteEtqSimples;
inline std::function<void()> TesteEtqCarreiras3Colunas;
inline std::function<void()> TesteEtqBloco;
// Shows the SAT status query of the emission progress window, modally, owned by owner.
inline std::function<void(QWidget *owner)> testarSat;

} // namespace DeviceHooks
