// The end after a termination signal is cut short when it hangs.
#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>

TEST(TerminationSignals, AnEndThatHangsIsCutShortWithItsOwnStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OnTerminationSignal([] {});
            ::raise(SIGTERM);
            ::sleep(20);  // an end that never finishes, as with a stalled disk
            ::_exit(0);
        },
        ::testing::ExitedWithCode(kEndOverdueExitCode), "did not finish in time after the termination signal");
}
