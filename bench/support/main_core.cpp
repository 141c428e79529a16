// Entry point of the benchmarks of the logic: an event loop without widgets (sockets and
// the player's timers need one), then Google Benchmark.
#include <benchmark/benchmark.h>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
