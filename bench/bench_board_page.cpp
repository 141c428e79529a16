// Cost of a board test page's tick on the interface thread: one exchange with a
// simulated board plus updating the page's controls. Baseline: the bare exchange.
#include "board/board_discovery.h"
#include "board/my_data_frame.h"
#include "support/simulated_boards.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
void AnswerBothPages(SimulatedBoard& board)
{
    board.onWrite = [&board] { board.outputs.clear(); };  // keep memory flat over millions of ticks
    board.Answer({0, 0, 0, 0x10, 0x20, 0x30, 0x06, 0, 0});
    board.Answer({0, 1, 0x81, 1, 2, 3, 4, 0xE8, 0x03});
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
    std::vector<TMyDataFrame*> pages;
    for (int i = 0; i < pageControl->count(); ++i) {
        pages.push_back(pageControl->widget(i)->findChild<TMyDataFrame*>());
        pages.back()->Timer_Work->stop();
    }
    for (auto _ : state) {
        for (TMyDataFrame* page : pages)
            page->Timer_WorkTimer();
    }
    pageControl.reset();
}
BENCHMARK(BM_PageTick)->Arg(1)->Arg(10);
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
