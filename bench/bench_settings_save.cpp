// What storing changes as they happen costs the interface thread. The program runs a
// save of every window's settings each second; the store writes only what changed and
// commits on a worker thread. Baseline: the end-of-run save, which waits for the disk.
// Rows: a running save when nothing changed (every second of an idle run), and one after
// one value changed, counted until its commit has finished.
#include "app/program_windows.h"
#include "platform/registry_hive.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "windows/ghost/fm_ghost.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
// The eight windows over a store that a first run has filled.
struct Run {
    TempHive hive;
    ErrorBoxRecorder errors;
    std::unique_ptr<ProgramWindows> windows;

    Run()
    {
        ProgramWindows(ProgramWindows::Standard()).CreateAll();  // destroyed at once: fills the store
        RegistryHive::Instance().UseFile(hive.Path());           // a new run
        windows = std::make_unique<ProgramWindows>(ProgramWindows::Standard());
        windows->CreateAll();
    }
};

void WaitForCommit()
{
    while (RegistryHive::Instance().RunningSaveBusy()) {
    }
}

void BM_EndOfRunSave(benchmark::State& state)
{
    Run run;
    for (auto _ : state) {
        ++fmGhost->Roster.Ghosts[5].Regime;
        run.windows->StoreAll();
    }
}
BENCHMARK(BM_EndOfRunSave)->Unit(benchmark::kMicrosecond);

void BM_RunningSaveNothingChanged(benchmark::State& state)
{
    Run run;
    for (auto _ : state)
        run.windows->StoreChanges();
}
BENCHMARK(BM_RunningSaveNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_RunningSaveOneValueChanged(benchmark::State& state)
{
    Run run;
    for (auto _ : state) {
        ++fmGhost->Roster.Ghosts[5].Regime;
        run.windows->StoreChanges();
        WaitForCommit();
    }
}
BENCHMARK(BM_RunningSaveOneValueChanged)->Unit(benchmark::kMicrosecond);
}  // namespace
