/*
 * Decides, before any Qt application object exists, which display platform the program will use.
 * It reads the environment and arguments into a DisplaySession, lets ChooseDisplay pick, and acts
 * on the choice. It probes X only when the user chose no platform. Where X is needed but absent,
 * it writes the message to standard error, then shows it in a box through a short-lived Qt
 * application limited to wayland or offscreen.
 */
#include "app/display_platform.h"

#include "platform/x_server.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// An unset variable gives an empty string, so unset and empty count alike.
QString Env(const char* name) { return QString::fromLocal8Bit(std::getenv(name)); }

bool HasPlatformArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Starts at 1 to skip the program's name; only the separate-word forms match, so
        // "-platform=xcb" is not seen.
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// Qt's wayland platform can show the box on the desktop there is; where it cannot start,
// the offscreen platform lets the program end without one rather than abort.
void ShowNeedXBox(int argc, char** argv)
{
    // Set before the application object reads it; wayland is tried first, offscreen only where it
    // cannot start.
    qputenv("QT_QPA_PLATFORM", "wayland;offscreen");
    QApplication app(argc, argv);
    // Under offscreen there is no screen for the box, so it returns with nothing shown.
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tarquell"), NeedXMessage(), QMessageBox::Ok);
    box.exec();
}
}  // namespace

DisplayChoice ChooseDisplay(const DisplaySession& session)
{
    // A platform the user chose always wins, even on a Wayland desktop.
    if (!session.qpaPlatform.isEmpty() || session.platformArgument)
        return DisplayChoice::AsQtChooses;
    // Either sign alone marks a Wayland desktop: a session type of "x11" with WAYLAND_DISPLAY set
    // still counts.
    const bool wayland = session.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ||
                         !session.waylandDisplay.isEmpty();
    if (!wayland)
        return DisplayChoice::AsQtChooses;
    return session.xReachable ? DisplayChoice::UseX : DisplayChoice::NeedX;
}

QString NeedXMessage()
{
    const QString display = Env("DISPLAY");
    const QString where = display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                                            : QStringLiteral("none answers on DISPLAY %1").arg(display);
    return QStringLiteral(
               "Tarquell needs an X server (on a Wayland desktop, XWayland), and there is none here: %1.\n"
               "Its windows place themselves on the screen and follow the mouse pointer across it,"
               " which a Wayland window may not do.\n"
               "Install and enable XWayland (Debian package xwayland), or log in to an X11 session, and start"
               " Tarquell again.")
        .arg(where);
}

bool PrepareDisplayPlatform(int argc, char** argv)
{
    DisplaySession session;
    session.qpaPlatform = Env("QT_QPA_PLATFORM");
    session.platformArgument = HasPlatformArgument(argc, argv);
    session.sessionType = Env("XDG_SESSION_TYPE");
    session.waylandDisplay = Env("WAYLAND_DISPLAY");
    // Probed only where it decides something.
    if (session.qpaPlatform.isEmpty() && !session.platformArgument)
        session.xReachable = XServerReachable();

    switch (ChooseDisplay(session)) {
    case DisplayChoice::AsQtChooses:
        return true;
    case DisplayChoice::UseX:
        // Set here so that the application object built later in RunProgram starts on xcb.
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    case DisplayChoice::NeedX:
        break;
    }
    // Standard error comes first, so the reason is kept even where no box can be shown.
    std::fprintf(stderr, "tarquell: %s\n", qPrintable(NeedXMessage()));
    ShowNeedXBox(argc, argv);
    return false;
}
