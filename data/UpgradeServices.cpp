/*
 * Keeps one pointer to the installed services without owning them; whoever installs them must
 * clear it before destroying them.
 */
#include "data/UpgradeServices.h"

namespace {

UpgradeServices *g_installedUpgradeServices = nullptr;

} // namespace

void setUpgradeServices(UpgradeServices *services)
{
    g_installedUpgradeServices = services;
}

UpgradeServices *installedUpgradeServices()
{
    return g_installedUpgradeServices;
}
