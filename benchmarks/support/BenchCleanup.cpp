#include "support/BenchCleanup.h"

#include <vector>

namespace {

std::vector<std::function<void()>> &cleanups()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void atBenchmarksEnd(std::function<void()> cleanup)
{
    cleanups().push_back(std::move(cleanup));
}

void runBenchmarksEnd()
{
    // Last registered, first done: fixtures built on others go before them.
    auto &list = cleanups();
    while (!list.empty()) {
        auto cleanup = std::move(list.back());
        list.pop_back();
        cleanup();
    }
}
