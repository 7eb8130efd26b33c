#include <dlfcn.h>

#include <string>

namespace {

// Loads, before any database is attached, the library that gives the embedded engine the
// installed ICU under the name it asks for first (engine-icu/EngineIcu.c says why). It lies
// beside this library. Without it the engine still finds the ICU, only slowly.
void loadEngineIcu()
{
    Dl_info self{};
    if (!dladdr(reinterpret_cast<const void *>(&loadEngineIcu), &self) || !self.dli_fname)
        return;
    std::string path(self.dli_fname);
    const auto slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    path += "libicuuc.so.5";
    // Kept for the life of the process, as the engine keeps the ICU it found.
    dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

const bool engineIcuLoaded = (loadEngineIcu(), true);

} // namespace
