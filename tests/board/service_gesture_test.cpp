/*
 * Checks ServiceGestureAccepted against sequences of Delete key events: it accepts only a left
 * click while the Delete toggle is on and the key is up. Each Delete press flips the toggle;
 * auto-repeats and other keys do not. Events pass through the window, so WatchDeleteKey must run
 * before any are delivered, and ResetDeleteKeyState clears the state before each case and once
 * more at the end.
 */
#include "board/service_gesture.h"
#include "platform/delete_key.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWindow>

namespace {
enum Action { Press, Release, Repeat, OtherKey };

// Delivers key events the way the window system does: to the window first.
void Deliver(QWindow& window, Action action)
{
    // Repeat and OtherKey are presses; Release always releases Delete.
    const bool press = action != Release;
    const int key = action == OtherKey ? Qt::Key_Insert : Qt::Key_Delete;
    // The last argument marks the press as an auto-repeat.
    qt_handleKeyEvent(&window, press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(),
                      action == Repeat);
}

TEST(ServiceGesture, OnlyALeftClickWithTheDeleteToggleOnAndTheKeyUpOpensTheView)
{
    WatchDeleteKey();
    QWindow window;
    window.show();
    // Key events are delivered only after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* name;
        std::vector<Action> keys;
        Qt::MouseButton button;
        bool opens;
    };
    const std::vector<Case> cases{
        {"no Delete press", {}, Qt::LeftButton, false},
        {"one press", {Press, Release}, Qt::LeftButton, true},
        {"two presses", {Press, Release, Press, Release}, Qt::LeftButton, false},
        {"three presses", {Press, Release, Press, Release, Press, Release}, Qt::LeftButton, true},
        {"right button", {Press, Release}, Qt::RightButton, false},
        {"middle button", {Press, Release}, Qt::MiddleButton, false},
        {"Delete held down", {Press}, Qt::LeftButton, false},
        {"held key repeats do not flip", {Press, Repeat, Repeat, Repeat, Release}, Qt::LeftButton, true},
        {"other keys do not flip", {Press, Release, OtherKey, Release}, Qt::LeftButton, true},
    };
    for (const Case& c : cases) {
        // Without the reset, the toggle left by one case would carry into the next.
        ResetDeleteKeyState();
        for (Action action : c.keys)
            Deliver(window, action);
        EXPECT_EQ(ServiceGestureAccepted(c.button), c.opens) << c.name;
    }
    ResetDeleteKeyState();
}
}  // namespace
