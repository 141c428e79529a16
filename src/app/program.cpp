#include "app/program.h"

#include "app/program_windows.h"
#include "platform/termination_signals.h"
#include "windows/main/fm_main.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarquell"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarquell"));
    // Closing a child window must not end the program; only the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();

    return RunProgramWindows();
}

int RunProgramWindows()
{
    // Before the windows: a signal while they are created is kept for the event loop.
    OnTerminationSignal([] {
        if (fmMain)
            fmMain->close();
        // The close quits the message loop, but a quit is ignored before that loop runs,
        // and an error box shown while the windows are created runs a loop of its own:
        // end every running loop.
        QCoreApplication::exit(0);
    });

    int result = 0;
    ProgramWindows windows(ProgramWindows::Standard());
    windows.CreateAll();
    // A signal that came while the windows were created ends the run here: its handler
    // may already have run inside an error box, where quitting ended only the box's loop.
    if (!TerminationSignalled()) {
        // The main window is shown once the message loop runs.
        QTimer::singleShot(0, fmMain, [] { fmMain->Show(); });
        result = QApplication::exec();
    }
    windows.DestroyAll();
    return result;
}
