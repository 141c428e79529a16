// Cost of a board test page's tick on the interface thread: one exchange with a
// simulated board plus updating the page's controls. Baseline: the bare exchange.
// Then the share of each 100 ms period the interface thread spends in the pages' ticks
// with the hidapi controller, over a stand-in for hidapi: a board that answers at once,
// one whose every open takes 50 ms (as the kernel's HID driver does), one that never
// answers; for 1 and 10 boards.
#include "platform/hidapi_controller.h"
#include "support/fake_hidapi.h"
#include "support/processor_wait.h"
#include "support/simulated_boards.h"
#include "windows/board/board_discovery.h"
#include "windows/board/my_data_frame.h"

#include <benchmark/benchmark.h>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {
void AnswerBothPages(SimulatedBoard& board)
{
    board.onWrite = [&board] { board.outputs.clear(); };  // keep memory flat over millions of ticks
    board.Answer({0, 0, 0, 0x10, 0x20, 0x30, 0x06, 0, 0});
    board.Answer({0, 1, 0x81, 1, 2, 3, 4, 0xE8, 0x03});
}

// The pages found, with their timers stopped: the benchmark runs their ticks.
std::vector<TMyDataFrame*> StoppedPages(const QTabWidget& pageControl)
{
    std::vector<TMyDataFrame*> pages;
    for (int i = 0; i < pageControl.count(); ++i) {
        pages.push_back(pageControl.widget(i)->findChild<TMyDataFrame*>());
        pages.back()->Timer_Work->stop();
    }
    return pages;
}

void BM_Exchange(benchmark::State& state)
{
    SimulatedBoards boards;
    AnswerBothPages(*boards.Add(1));
    auto controller = boards.MakeController();
    TMyDevice device(controller.get());
    for (auto _ : state)
        device.Update();
}
BENCHMARK(BM_Exchange);

// One tick of every page, as the timers fire together.
void BM_PageTick(benchmark::State& state)
{
    SimulatedBoards boards;
    for (int productId = 1; productId <= state.range(0); ++productId)
        AnswerBothPages(*boards.Add(static_cast<std::uint16_t>(productId)));
    auto controller = boards.MakeController();
    auto pageControl = std::make_unique<QTabWidget>();
    FindBoards(controller.get(), pageControl.get());
    const std::vector<TMyDataFrame*> pages = StoppedPages(*pageControl);
    for (auto _ : state) {
        for (TMyDataFrame* page : pages)
            page->Timer_WorkTimer();
    }
    pageControl.reset();
}
BENCHMARK(BM_PageTick)->Arg(1)->Arg(10);

enum class BoardKind { Answering, SlowOpen, Silent };

// One iteration is one 100 ms period of the pages' timers; the time measured is what
// the ticks held this thread for (less its waits for a processor on a loaded machine),
// reported as ui_busy_share of the period.
void BM_InterfaceBusyShare(benchmark::State& state, BoardKind kind)
{
    constexpr auto kPeriod = std::chrono::milliseconds(100);
    auto hidapi = std::make_shared<FakeHidapi>();
    for (int productId = 1; productId <= state.range(0); ++productId) {
        auto board = hidapi->Add(static_cast<std::uint16_t>(productId), "/dev/hidraw" + std::to_string(40 + productId));
        board->SetAnswer({0, 1, 0x81, 1, 2, 3, 4, 0xE8, 0x03});
        board->answerDelayMs = 8;
        if (kind == BoardKind::SlowOpen)
            board->openDelayMs = 50;
        if (kind == BoardKind::Silent)
            board->silent = true;
    }
    auto controller = HidapiController::Create(hidapi);
    auto pageControl = std::make_unique<QTabWidget>();
    FindBoards(controller.get(), pageControl.get());
    const std::vector<TMyDataFrame*> pages = StoppedPages(*pageControl);
    double busy = 0;
    for (auto _ : state) {
        const auto waited = WaitedForProcessor();
        const auto periodStart = std::chrono::steady_clock::now();
        for (TMyDataFrame* page : pages)
            page->Timer_WorkTimer();
        const std::chrono::duration<double> spent =
            std::chrono::steady_clock::now() - periodStart - (WaitedForProcessor() - waited);
        state.SetIterationTime(spent.count());
        busy += spent.count();
        std::this_thread::sleep_until(periodStart + kPeriod);
    }
    state.counters["ui_busy_share"] =
        busy / (static_cast<double>(state.iterations()) * std::chrono::duration<double>(kPeriod).count());
    pageControl.reset();
    controller.reset();
}
BENCHMARK_CAPTURE(BM_InterfaceBusyShare, answering, BoardKind::Answering)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InterfaceBusyShare, slow_open, BoardKind::SlowOpen)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InterfaceBusyShare, silent, BoardKind::Silent)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
}  // namespace
