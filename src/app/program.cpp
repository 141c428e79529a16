#include "app/program.h"

#include "app/program_windows.h"
#include "platform/descriptor_budget.h"
#include "platform/registry_hive.h"
#include "platform/single_instance.h"
#include "platform/store_notice.h"
#include "platform/termination_signals.h"
#include "widgets/artwork.h"
#include "windows/main/fm_main.h"
#include "windows/net/fm_net.h"
#include "windows/splash/fm_logo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {
// A later start for the same user asked for the running program.
void ComeForward()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window && fmMain && fmMain->isVisible())
        window = fmMain;
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// Where the lock that lets the program run once per user lives: beside the store, or,
// when the settings have no folder, in the user's run-time folder. Empty: no lock.
QString LockFolder()
{
    const QString store = RegistryHive::DefaultPath();
    if (!store.isEmpty())
        return QFileInfo(store).absolutePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? runtime + QStringLiteral("/tarquell") : QString();
}

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

void InstallProgramIcon() { QApplication::setWindowIcon(TrayIconPicture()); }

int RunProgram(int argc, char** argv)
{
    // Before the application object: its event loop's own pipes need descriptors, and
    // without them it aborts instead of saying why.
    if (const QString tooFew = TooFewDescriptors(ProgramDescriptorBudget().limit); !tooFew.isEmpty()) {
        std::fprintf(stderr, "tarquell: %s\n", tooFew.toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarquell"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarquell"));
    InstallProgramIcon();
    // Closing a child window must not end the program; only the main window does.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything of the user's is touched: the store, the boards, the ports.
    std::optional<SingleInstance> instance;
    if (const QString folder = LockFolder(); !folder.isEmpty())
        instance.emplace(folder);
    if (instance && !instance->Acquire()) {
        const QString message = QStringLiteral("Tarquell is already running.");
        std::fprintf(stderr, "tarquell: %s\n", message.toLocal8Bit().constData());
        if (!instance->AskRunningToComeForward() && HasDisplay())
            QMessageBox::information(nullptr, QApplication::applicationDisplayName(), message);
        return 0;
    }
    if (instance)
        instance->OnAnotherStart(ComeForward);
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

    SetStoreNoticeLanguage([] { return fmLogo ? fmLogo->Languare : 0; });
    int result = 0;
    ProgramWindows windows(ProgramWindows::Standard());
    windows.CreateAll();
    // The client server's connections fit beside the web listener's and the program's
    // own descriptors.
    if (fmNet)
        fmNet->NetServer.SetMaxConnections(ProgramDescriptorBudget().clientServer);
    // A signal that came while the windows were created ends the run here: its handler
    // may already have run inside an error box, where quitting ended only the box's loop.
    if (!TerminationSignalled()) {
        windows.KeepChangesStored();
#if QT_CONFIG(sessionmanager)
        // The desktop's session is about to end: what the run changed is stored now. The
        // end itself comes as a quit, a signal or a lost display.
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, fmMain,
                         [&windows](QSessionManager&) { windows.StoreAll(); });
#endif
        // The main window is shown once the message loop runs.
        QTimer::singleShot(0, fmMain, [] { fmMain->Show(); });
        result = QApplication::exec();
    }
    windows.DestroyAll();
    return result;
}
