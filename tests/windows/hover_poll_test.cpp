// The windows' cursor polls run only while their window is on the screen.
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/net/fm_net.h"
#include "windows/settings/fm_nastr.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>

namespace {
TEST(HoverPolling, StopsWhileItsWindowIsHiddenOrMinimisedAndRestartsAtShow)
{
    ChildWindows program;
    struct Row {
        const char* name;
        QWidget* window;
        QTimer* poll;
    };
    const Row rows[] = {{"main", fmMain, fmMain->Timer_Work},
                        {"ghost settings", fmGhost, fmGhost->Timer_Work},
                        {"program settings", fmNastr, fmNastr->Timer_Work},
                        {"client server", fmNet, fmNet->Timer_Work},
                        {"web access", fmWebServer, fmWebServer->Timer_Work}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Pending events are delivered first, so the check sees the poll's state after any queued
        // show or hide handling.
        QCoreApplication::processEvents();
        EXPECT_FALSE(row.poll->isActive()) << "created hidden";
        row.window->show();
        // The poll starts and stops through event handling, so each change is awaited with
        // WaitUntil rather than checked at once; it polls every 100 ms.
        EXPECT_TRUE(WaitUntil([&] { return row.poll->isActive(); }));
        EXPECT_EQ(row.poll->interval(), 100);
        // Minimising stops the poll and restoring restarts it, just as hiding and showing do.
        row.window->setWindowState(Qt::WindowMinimized);
        EXPECT_TRUE(WaitUntil([&] { return !row.poll->isActive(); }));
        row.window->setWindowState(Qt::WindowNoState);
        EXPECT_TRUE(WaitUntil([&] { return row.poll->isActive(); }));
        row.window->hide();
        EXPECT_TRUE(WaitUntil([&] { return !row.poll->isActive(); }));
    }
}

// The client server window applies the edited client when the cursor leaves its
// properties panel; hiding the window under the cursor still applies it.
TEST(HoverPolling, HidingAWindowStillDoesWhatItsPollDoesForAHiddenWindow)
{
    ChildWindows program;
    fmNet->show();
    ASSERT_TRUE(WaitUntil([] { return fmNet->Timer_Work->isActive(); }));
    // Placing the cursor at Panel4's centre makes the running poll set PropsPanelEntered.
    OverrideCursorPos(fmNet->Panel4->mapToGlobal(fmNet->Panel4->rect().center()));
    ASSERT_TRUE(WaitUntil([] { return fmNet->PropsPanelEntered; }));

    fmNet->hide();
    EXPECT_TRUE(WaitUntil([] { return !fmNet->Timer_Work->isActive(); }));
    // The poll is already stopped, so hiding the window alone must clear PropsPanelEntered, as the
    // poll does when the cursor leaves the panel.
    EXPECT_TRUE(WaitUntil([] { return !fmNet->PropsPanelEntered; }));
}
}  // namespace
