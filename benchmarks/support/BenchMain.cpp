// Benchmark entry: an application object on the offscreen platform, since data modules and
// reports need one, then Google Benchmark's own main. The heap keeps freed memory as the
// program's does.
#include "support/BenchCleanup.h"

#include "platform/os/FreedMemory.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    FreedMemory::keepForReuse();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    runBenchmarksEnd();
    benchmark::Shutdown();
    return 0;
}
