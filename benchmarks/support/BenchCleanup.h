#pragma once

#include <functional>

// Work a benchmark program's shared fixtures leave for the end of the run, done before the
// application object goes (data modules and databases need it while they close).
void atBenchmarksEnd(std::function<void()> cleanup);
void runBenchmarksEnd();
