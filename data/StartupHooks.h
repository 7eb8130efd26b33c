#pragma once

#include <functional>

// The steps of start-up that the data modules run but other parts of the program provide
// (the program's other steps are in core/StartupHooks.h). The part that builds one fills its
// slot once; an empty slot lets start-up go on without that step.
namespace StartupHooks {

// Fills the fiscal issuer's configuration from a company's rows.
inline std::function<void(int idEmpresa)> configureIssuer;

} // namespace StartupHooks
