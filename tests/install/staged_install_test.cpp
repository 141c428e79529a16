// The build installed as a distribution package is made: into a stage folder (DESTDIR),
// then the staged command started as a desktop user would, on a real X server.
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/program_process.h"
#include "support/temp_hive.h"
#include "windows/main/main_places.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <memory>

namespace {
const QString kPrefix = QStringLiteral(TARQUELL_INSTALL_PREFIX);

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromLocal8Bit(process.readAll())};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// Where the layout puts a folder relative to the prefix (GNUInstallDirs allows absolute ones).
QString UnderPrefix(const QString& folder)
{
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QDir::cleanPath(kPrefix + u'/' + folder);
}

QString ProgramFolder() { return UnderPrefix(QStringLiteral(TARQUELL_INSTALL_LIBDIR "/tarquell")); }

QString UdevRulesFolder()
{
    const QString named = QStringLiteral(TARQUELL_UDEV_RULES_DIR);
    return named.isEmpty() ? kPrefix + QStringLiteral("/lib/udev/rules.d") : UnderPrefix(named);
}

// "Key=value" lines of a desktop entry's main group.
QHash<QString, QString> ReadDesktopEntry(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u'#'))
            values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

// The files in one folder that some process opens.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool WaitForOpen(const QString& name, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t size = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QString::fromLocal8Bit(event->name) == name)
                    return true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// The X window id of the process's main window (800 x 600, shown), once it is up.
QString MainWindowOf(qint64 pid)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        const ToolRun found = RunTool(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
        for (const QString& window : found.output.split(u'\n', Qt::SkipEmptyParts)) {
            const ToolRun geometry = RunTool(QStringLiteral("xdotool"),
                                             {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
            if (geometry.output.contains(QStringLiteral("WIDTH=800\n")) &&
                geometry.output.contains(QStringLiteral("HEIGHT=600\n")))
                return window;
        }
        QThread::msleep(200);
    }
    return QString();
}

class StagedInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        stage_ = std::make_unique<QTemporaryDir>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), stage_->path());
        // The whole of what is installed, under a manifest name of its own: the user's
        // install_manifest.txt of a real install stays as it was.
        install_ = RunTool(QStringLiteral(TARQUELL_CMAKE_COMMAND),
                           {QStringLiteral("--install"), QStringLiteral(TARQUELL_BUILD_DIR),
                            QStringLiteral("--component"), QStringLiteral("Unspecified")},
                           env);
    }
    static void TearDownTestSuite() { stage_.reset(); }

    void SetUp() override { ASSERT_EQ(install_.exitCode, 0) << install_.output.toStdString(); }

    static QString Staged(const QString& installedPath) { return stage_->path() + installedPath; }

    static std::unique_ptr<QTemporaryDir> stage_;
    static ToolRun install_;
};
std::unique_ptr<QTemporaryDir> StagedInstall::stage_;
ToolRun StagedInstall::install_;

TEST_F(StagedInstall, HoldsTheCommandTheMenuEntryAndTheProgramFolderAllUnderThePrefix)
{
    QStringList expected = {
        UnderPrefix(QStringLiteral(TARQUELL_INSTALL_BINDIR "/tarquell")),
        UnderPrefix(QStringLiteral(TARQUELL_INSTALL_BINDIR "/tarquell-gsn")),
        UnderPrefix(QStringLiteral(TARQUELL_INSTALL_DATADIR "/applications/tarquell.desktop")),
        UnderPrefix(QStringLiteral(TARQUELL_INSTALL_DATADIR "/icons/hicolor/scalable/apps/tarquell.svg")),
        ProgramFolder() + QStringLiteral("/tarquell"),
        ProgramFolder() + QStringLiteral("/Help_e.txt"),
        ProgramFolder() + QStringLiteral("/Help_r.txt"),
        UdevRulesFolder() + QStringLiteral("/70-tarquell-boards.rules"),
    };
    for (const char* special : {"0", "1", "2", "3", "4", "5"})
        for (const char* kind : {"b", "m"})
            expected << ProgramFolder() +
                            QStringLiteral("/Res/Snd/%1%2.gsn").arg(QLatin1String(special), QLatin1String(kind));
    expected << ProgramFolder() + QStringLiteral("/Res/Snd/0s.gsn");

    QStringList staged;
    QDirIterator it(stage_->path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        staged << it.next().mid(stage_->path().size());
    expected.sort();
    staged.sort();
    EXPECT_EQ(staged.join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    // The command is a relative link, so it holds wherever the stage is unpacked.
    const QString command = Staged(UnderPrefix(QStringLiteral(TARQUELL_INSTALL_BINDIR "/tarquell")));
    ASSERT_TRUE(QFileInfo(command).isSymLink());
    char target[4096] = {};
    ASSERT_GT(::readlink(command.toLocal8Bit().constData(), target, sizeof target - 1), 0);
    EXPECT_TRUE(QDir::isRelativePath(QString::fromLocal8Bit(target))) << target;
    EXPECT_EQ(QFileInfo(command).canonicalFilePath().toStdString(),
              QFileInfo(Staged(ProgramFolder() + QStringLiteral("/tarquell"))).canonicalFilePath().toStdString());
    EXPECT_TRUE(QFileInfo(command).isExecutable());
}

TEST_F(StagedInstall, MenuEntryIsValidAndNamesTheCommandAndTheIcon)
{
    const QString path = Staged(UnderPrefix(QStringLiteral(TARQUELL_INSTALL_DATADIR "/applications/tarquell.desktop")));
    // Hints and warnings count too: the desktop's menu may skip an entry it frowns on.
    const ToolRun validate = RunTool(QStringLiteral("desktop-file-validate"), {path});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_EQ(validate.output.trimmed().toStdString(), "");

    const QHash<QString, QString> entry = ReadDesktopEntry(path);
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).toStdString(), "tarquell");
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toStdString(), "tarquell");
    for (const char* key : {"Name", "GenericName", "GenericName[ru]", "Comment", "Comment[ru]", "Categories"})
        EXPECT_FALSE(entry.value(QLatin1String(key)).isEmpty()) << key;
    EXPECT_TRUE(entry.value(QStringLiteral("Comment[ru]")).contains(QStringLiteral("призрак"))) << "not in Russian";
}

// The README's uninstall, on an install of its own: every installed file goes, and every
// folder that leaves empty, deepest first; a folder that holds something else stays, and
// so do the prefix's own folders.
TEST(Uninstall, RemovesTheFilesAndTheFoldersTheyLeaveEmptyAndNothingElse)
{
    QTemporaryDir stage;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), stage.path());
    const QString manifest = QStringLiteral(TARQUELL_BUILD_DIR "/install_manifest_Unspecified.txt");
    const ToolRun install = RunTool(QStringLiteral(TARQUELL_CMAKE_COMMAND),
                                    {QStringLiteral("--install"), QStringLiteral(TARQUELL_BUILD_DIR),
                                     QStringLiteral("--component"), QStringLiteral("Unspecified")},
                                    env);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    // Another program's menu entry beside ours.
    const QString applications = stage.path() + UnderPrefix(QStringLiteral(TARQUELL_INSTALL_DATADIR "/applications"));
    const QString other = applications + QStringLiteral("/other.desktop");
    ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));

    const ToolRun uninstall = RunTool(
        QStringLiteral("bash"),
        {QStringLiteral(TARQUELL_SOURCE_DIR "/scripts/uninstall.sh"), QStringLiteral(TARQUELL_BUILD_DIR), manifest},
        env);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();

    const QString prefix = stage.path() + kPrefix;
    QStringList left;
    QDirIterator it(stage.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const bool prefixOrAbove = (prefix + u'/').startsWith(entry + u'/');
        const bool prefixFolder = QFileInfo(entry).isDir() && QFileInfo(entry).path() == prefix;
        const bool outsidePrefix = !entry.startsWith(prefix + u'/') && !prefixOrAbove;  // an absolute udev folder
        if (!prefixOrAbove && !prefixFolder && !(outsidePrefix && QFileInfo(entry).isDir()))
            left << entry.mid(stage.path().size());
    }
    left.sort();
    const QStringList expected = {applications.mid(stage.path().size()), other.mid(stage.path().size())};
    EXPECT_EQ(left.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(StagedInstall, CommandStartsTheProgramWithItsSoundsAndHelp)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: ctest runs this under Xvfb";
    ProgramProcess program(QStringLiteral("xcb"));
    // A known English-speaking user: no first-start presentation over the window.
    QDir().mkpath(QFileInfo(program.HivePath()).path());
    RegistryHive::Instance().UseFile(program.HivePath());
    {
        Registry reg;
        reg.OpenKey(ProgramKey, true);
        reg.WriteInteger(QStringLiteral("Premier"), 0);
        reg.WriteInteger(QStringLiteral("Languare"), 0);
    }
    RegistryHive::Instance().UseFile(QString());

    // The desktop's own opener (xdg-utils) hands a text file to the user's default
    // program for it: here one that notes what it is given.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        << "no xdg-open: Help and the web links open nothing (install xdg-utils)";
    // In the user's own folders, where a desktop keeps them.
    const QDir home(program.Home());
    const QString opened = home.filePath(QStringLiteral("opened"));
    {
        QDir().mkpath(home.filePath(QStringLiteral(".local/share/applications")));
        QFile recorder(home.filePath(QStringLiteral("recorder")));
        ASSERT_TRUE(recorder.open(QIODevice::WriteOnly));
        recorder.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.toLocal8Bit() + "'\n");
        recorder.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile entry(home.filePath(QStringLiteral(".local/share/applications/recorder.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.fileName().toLocal8Bit() +
                    " %f\nMimeType=text/plain;\n");
        QFile defaults(home.filePath(QStringLiteral(".config/mimeapps.list")));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\ntext/plain=recorder.desktop\n");
    }
    // A bare X session: no desktop of its own for Qt or the opener to hand over to.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "BROWSER"})
        program.SetEnvironment(QLatin1String(name), QString());
    program.UseProgram(Staged(UnderPrefix(QStringLiteral(TARQUELL_INSTALL_BINDIR "/tarquell"))));

    OpenWatch sounds(Staged(ProgramFolder() + QStringLiteral("/Res/Snd")));
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    EXPECT_TRUE(sounds.WaitForOpen(QStringLiteral("0s.gsn"), 20000)) << "the system sound library was not read";

    const QString window = MainWindowOf(program.process().processId());
    ASSERT_FALSE(window.isEmpty()) << "no main window on the screen";
    // The desktop ties the running window to its menu entry by this class.
    const ToolRun wmClass =
        RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")});
    const auto match = QRegularExpression(QStringLiteral("= \"([^\"]*)\", \"([^\"]*)\"")).match(wmClass.output);
    ASSERT_TRUE(match.hasMatch()) << wmClass.output.toStdString();
    const QString path = Staged(UnderPrefix(QStringLiteral(TARQUELL_INSTALL_DATADIR "/applications/tarquell.desktop")));
    EXPECT_EQ(match.captured(2).toStdString(),
              ReadDesktopEntry(path).value(QStringLiteral("StartupWMClass")).toStdString());

    // The help button shows once the window's hover polling sees the pointer over it;
    // a click before that does nothing, so click until the help file is opened.
    const QPoint help = MainPlaces::kHelp.center();
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                        QString::number(help.x()), QString::number(help.y())});
    // The recorder's shell makes the file before it writes the line: wait for the line.
    const auto recorded = [&] {
        QFile file(opened);
        return file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n');
    };
    QDeadlineTimer deadline(15000);
    while (!recorded() && !deadline.hasExpired()) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        WaitUntil(recorded, 200);
    }
    QFile record(opened);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << "the help button opened nothing";
    // The opener hands the default program a path (%f).
    const QString given = QString::fromLocal8Bit(record.readLine().trimmed());
    const QString helpFile = given.startsWith(QStringLiteral("file:")) ? QUrl(given).toLocalFile() : given;
    const QString stagedHelp = QFileInfo(Staged(ProgramFolder() + QStringLiteral("/Help_e.txt"))).canonicalFilePath();
    ASSERT_FALSE(stagedHelp.isEmpty()) << "no help file in the stage";
    EXPECT_EQ(QFileInfo(helpFile).canonicalFilePath().toStdString(), stagedHelp.toStdString())
        << helpFile.toStdString();

    EXPECT_EQ(program.Terminate(), 0);
}
}  // namespace
