// Boxes raised inside socket, listener and timer callbacks wait and are shown one at a
// time after the callback; however one ends, the next is shown.
#include "platform/deferred_modal.h"
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/recorders.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

namespace {
// One row of the parameter table: `name` is what PrintTo prints for the row, and `end` runs inside
// the first queued show to decide how that show finishes.
struct EndCase {
    const char* name;
    std::function<void()> end;  // how the first show ends
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class DeferredShows : public ::testing::TestWithParam<EndCase> {};
}  // namespace

TEST_P(DeferredShows, TheNextOneIsShownHoweverTheFirstEnds)
{
    ErrorBoxRecorder errors;
    QStringList shown;
    // The second round checks that the queue still takes and drains boxes after the first show of
    // the round before ended the way the row chose.
    for (int round = 0; round < 2; ++round) {  // and again once the first round is over
        {
            // While this scope is open, the test expects DeferIfInsideCallback to hold each box
            // back and report true rather than show it.
            CallbackScope callback;
            EXPECT_TRUE(DeferIfInsideCallback([&] {
                shown << QStringLiteral("first");
                GetParam().end();
            }));
            EXPECT_TRUE(DeferIfInsideCallback([&] { shown << QStringLiteral("second"); }));
            // Both boxes are still waiting here and nothing has been shown, so they can only run
            // once the scope closes.
            EXPECT_EQ(WaitingModals(), 2);
        }
        // The shows run after the scope ends; round 0 waits for 2 entries and round 1 for 4, up to
        // 2000 ms, and a timeout prints what was shown.
        EXPECT_TRUE(WaitUntil([&] { return shown.size() == 2 * (round + 1); }, 2000)) << shown.join(',').toStdString();
        EXPECT_EQ(WaitingModals(), 0);
    }
    // Order holds in both rounds: the second box never appears before the first, whether the first
    // returned, threw or ran its own loop.
    EXPECT_EQ(shown, (QStringList{"first", "second", "first", "second"}));
}

INSTANTIATE_TEST_SUITE_P(Table, DeferredShows,
                         ::testing::Values(EndCase{"Returns", [] {}},
                                           EndCase{"Throws", [] { throw std::runtime_error("inside the box"); }},
                                           EndCase{"RunsALoopThatIsLeft",
                                                   [] {
                                                       // A nested event loop, left by a 10 ms timer, runs
                                                       // inside the first show before that show returns.
                                                       QEventLoop loop;
                                                       QTimer::singleShot(10, &loop, &QEventLoop::quit);
                                                       loop.exec();
                                                   }}),
                         RowName());

TEST(DeferredShows, AFailureInsideAShowIsReported)
{
    ErrorBoxRecorder errors;
    {
        CallbackScope callback;
        // The show throws with no other end, so the only sign of it is the message the error box
        // recorder catches.
        DeferIfInsideCallback([] { throw std::runtime_error("inside the box"); });
    }
    EXPECT_TRUE(WaitUntil([&] { return !errors.messages.isEmpty(); }, 2000));
    // The reported text is exactly the exception's what(), with exactly one report.
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("inside the box")});
}
