#pragma once
// Each of the program's windows as a user reaches it, for tests that look at every window
// in turn: how it is opened (the modal ones return when they close), the window and its
// close control. Needs the program's windows (support/child_windows.h).
#include "support/event_wait.h"
#include "widgets/image_control.h"
#include "windows/board/board_discovery.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"
#include "windows/net/fm_net.h"
#include "windows/settings/fm_nastr.h"
#include "windows/sound/fm_sound.h"
#include "windows/splash/fm_logo.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <vector>

struct WindowRow {
    const char* name;
    TForm* (*window)();
    QWidget* (*closeControl)();  // null where the window has none of its own
    void (*open)();
    bool childWindow;
};

inline void PrintTo(const WindowRow& row, std::ostream* os) { *os << row.name; }

inline void ShowMainWindow()
{
    fmMain->LogoShown = true;
    fmLogo->Premier = false;
    fmMain->Show();
}

inline const WindowRow kProgramWindows[] = {
    {"Splash", []() -> TForm* { return fmLogo; }, []() -> QWidget* { return nullptr; }, [] { fmLogo->ShowModal(); },
     false},
    {"ServiceView", []() -> TForm* { return fmLogo; }, []() -> QWidget* { return fmLogo->Btn_Close; },
     [] {
         QTimer::singleShot(0, fmLogo, [] {
             fmLogo->Timer_Work->stop();
             ShowUsbPages(fmLogo, fmLogo->PageControl_USB, fmLogo->Btn_Close);
         });
         fmLogo->ShowModal();
     },
     false},
    {"Main", []() -> TForm* { return fmMain; }, []() -> QWidget* { return fmMain->Sb_Close; }, ShowMainWindow, false},
    {"GhostSettings", []() -> TForm* { return fmGhost; }, []() -> QWidget* { return fmGhost->Sb_Close; },
     [] {
         ShowMainWindow();
         fmMain->Lbl_GhostClick();
     },
     true},
    {"ProgramSettings", []() -> TForm* { return fmNastr; }, []() -> QWidget* { return fmNastr->Sb_Close; },
     [] {
         ShowMainWindow();
         fmMain->Lbl_NastrClick();
     },
     true},
    {"WebAccess", []() -> TForm* { return fmWebServer; }, []() -> QWidget* { return fmWebServer->Sb_Close; },
     [] {
         ShowMainWindow();
         fmMain->Lbl_WebServerClick();
     },
     true},
    {"ClientServer", []() -> TForm* { return fmNet; }, []() -> QWidget* { return fmNet->Sb_Close; },
     [] {
         ShowMainWindow();
         fmMain->Lbl_NetClick();
     },
     true},
    {"SoundService", []() -> TForm* { return fmSound; }, []() -> QWidget* { return nullptr; },
     [] {
         ShowMainWindow();
         fmMain->Lbl_SoundClick();
     },
     true},
};

// The child windows alone.
inline std::vector<WindowRow> ChildWindowRows()
{
    std::vector<WindowRow> rows;
    for (const WindowRow& row : kProgramWindows)
        if (row.childWindow)
            rows.push_back(row);
    return rows;
}

// Opens the row's window, runs body once it is on the screen, then lets it go: closed if
// it is still up, the main window hidden.
inline void WhileShown(const WindowRow& row, const std::function<void(TForm*)>& body)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
        TForm* window = row.window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << row.name;
        // The service view comes up on the splash a moment after it.
        QWidget* close = row.closeControl();
        EXPECT_TRUE(WaitUntil([close] { return !close || close->isVisible(); })) << row.name;
        body(window);
        ran = true;
        if (window->isVisible())
            window->close();
    });
    row.open();
    WaitUntil([&] { return ran; });
    EXPECT_TRUE(ran) << row.name;
    fmMain->hide();
}
