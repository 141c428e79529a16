// What the program costs while nobody touches it: the eight windows created, the main
// window shown, the cursor away, every timer running. Each iteration lets the event loop
// run for one second; the counters give the share of one core the process used and its
// voluntary context switches (wake-ups) per second. Baseline: a bare event loop with one
// 100-ms timer, the least any 100-ms polling can cost. Then the main window's tick
// alone, per call. For the one-minute figure:
//   bench_idle_windows --benchmark_min_time=60
#include "support/child_windows.h"
#include "windows/main/system_sounds.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

namespace {

struct Usage {
    double cpuSeconds = 0;
    long wakeups = 0;
};

// CPU time from the scheduler's own per-thread accounting, which counts nanoseconds
// (getrusage samples at the kernel tick and overcharges a process that wakes on it).
double SchedulerSeconds()
{
    double seconds = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            seconds += stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}

Usage ProcessUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {SchedulerSeconds(), usage.ru_nvcsw};
}

// Runs the event loop for a second per iteration and reports the idle cost.
void MeasureIdle(benchmark::State& state)
{
    double cpu = 0, wall = 0;
    long wakeups = 0;
    for (auto _ : state) {
        const Usage before = ProcessUsage();
        QElapsedTimer elapsed;
        elapsed.start();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        const Usage after = ProcessUsage();
        state.SetIterationTime(seconds);
        cpu += after.cpuSeconds - before.cpuSeconds;
        wakeups += after.wakeups - before.wakeups;
        wall += seconds;
    }
    state.counters["core_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["wakeups_per_s"] = wall > 0 ? double(wakeups) / wall : 0;
}

void BM_IdleBareLoop(benchmark::State& state)
{
    QTimer poll;
    poll.start(100);
    MeasureIdle(state);
}
BENCHMARK(BM_IdleBareLoop)->UseManualTime()->Unit(benchmark::kSecond);

class NoSounds : public SystemSounds {
public:
    void LoadSystemLibrary() override {}
    int SystemWaveCount() const override { return 0; }
    void PlaySystemSound(qint32) override {}
};

// The program's windows at rest: no splash, no presentation, the cursor away from
// every control, the main window shown and settled.
class ProgramAtRest {
public:
    ProgramAtRest()
    {
        fmMain->Sounds = &sounds_;
        fmMain->LogoShown = true;
        fmLogo->Premier = false;
        fmMain->Show();
        QCursor::setPos(0, 0);
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    ~ProgramAtRest() { fmMain->Sounds = nullptr; }

private:
    NoSounds sounds_;
    ChildWindows program_;  // made before the constructor's body runs
};

void BM_IdleProgramWindows(benchmark::State& state)
{
    ProgramAtRest program;
    MeasureIdle(state);
}
BENCHMARK(BM_IdleProgramWindows)->UseManualTime()->Unit(benchmark::kSecond);

// One tick of the main window's hover polling with nothing moving, with the events it
// leaves behind (repaints) handled. Baseline: handling the events alone.
void BM_PendingEventsOnly(benchmark::State& state)
{
    ProgramAtRest program;
    for (auto _ : state)
        QCoreApplication::processEvents();
}
BENCHMARK(BM_PendingEventsOnly)->Unit(benchmark::kMicrosecond);

void BM_MainHoverTickAtRest(benchmark::State& state)
{
    ProgramAtRest program;
    for (auto _ : state) {
        fmMain->MainHoverTick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MainHoverTickAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
