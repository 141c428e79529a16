#include "ui/program.h"

#include "platform/termination_signals.h"
#include "ui/fm_main.h"
#include "ui/program_windows.h"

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
    ProgramWindows windows(ProgramWindows::Standard());
    windows.CreateAll();
    OnTerminationSignal([] {
        if (fmMain)
            fmMain->close();
        else
            QCoreApplication::quit();
    });
    // The main window is shown once the message loop runs.
    QTimer::singleShot(0, fmMain, [] { fmMain->Show(); });
    const int result = QApplication::exec();
    windows.DestroyAll();
    return result;
}
