#pragma once
// The program places its own windows and follows the mouse pointer across the whole
// screen. A Wayland client may do neither, so on a Wayland desktop it runs through
// XWayland (Qt's xcb platform) unless the user chose a platform; with no X server
// there it says that it needs one and why.
#include <QString>

struct DisplaySession {
    QString qpaPlatform;            // $QT_QPA_PLATFORM
    bool platformArgument = false;  // -platform on the command line
    QString sessionType;            // $XDG_SESSION_TYPE
    QString waylandDisplay;         // $WAYLAND_DISPLAY
    bool xReachable = false;
};

enum class DisplayChoice {
    AsQtChooses,  // not a Wayland desktop, or the user chose
    UseX,
    NeedX,  // a Wayland desktop without an X server
};

DisplayChoice ChooseDisplay(const DisplaySession& session);

// Why the program cannot run without X, for standard error and the box.
QString NeedXMessage();

// Looks at this process's session and arguments before the application object exists;
// sets QT_QPA_PLATFORM to xcb where X is to be used. False when the program cannot run
// here: it has said so on standard error and, where any platform can show one, in a box.
bool PrepareDisplayPlatform(int argc, char** argv);
