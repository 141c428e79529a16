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
    if (fmMain)
        fmMain->ComeForward();
    // An open box or settings window stays in front of the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal->isMinimized())
            modal->showNormal();
        modal->raise();
        modal->activateWindow();
    }
}

// The store's folder, where the lock that lets the program run once per user lives;
// empty when the settings have no folder, and then the lock is taken in the user's
// private folder.
QString LockFolder()
{
    const QString store = RegistryHive::DefaultPath();
    return store.isEmpty() ? QString() : QFileInfo(store).absolutePath();
}

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void Tell(const QString& message)
{
    std::fprintf(stderr, "tarquell: %s\n", message.toLocal8Bit().constData());
    if (HasDisplay())
        QMessageBox::information(nullptr, QApplication::applicationDisplayName(), message);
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
    SingleInstance instance(LockFolder());
    switch (instance.Acquire()) {
    case SingleInstance::Start::First:
        break;
    case SingleInstance::Start::Second:
        if (!instance.AskRunningToComeForward()) {
            Tell(QStringLiteral("Tarquell is already running, but its window could not be brought forward (%1).")
                     .arg(instance.why()));
            return 1;
        }
        std::fprintf(stderr, "tarquell: Tarquell is already running; its window was brought forward.\n");
        return 0;
    case SingleInstance::Start::NoLock:
        // Two runs would fight over the boards, the ports and the settings.
        Tell(QStringLiteral("Tarquell cannot make sure that it runs only once: %1.").arg(instance.why()));
        return 1;
    }
    instance.OnAnotherStart(ComeForward);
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
    // The run's changes are lost: the same status as an end cut short.
    if (result == 0 && RegistryHive::Instance().EndSaveFailed())
        return kEndOverdueExitCode;
    return result;
}
