// The real program over a store that it cannot use as usual: reached through a symlink,
// or on a read-only filesystem.
#include "platform/registry_keys.h"
#include "support/program_process.h"
#include "support/scratch_mount.h"
#include "support/store_sql.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
// Checks that the program, started over a store it cannot use as usual, neither moves the store
// aside nor adds files beside it, and that a later normal start still has settings written into
// the store beforehand. PutUserSettings writes those settings straight into the hive file through
// RegistryHive, which is pointed at a file before Registry objects use it and reset to none
// afterwards. Each case runs the program once to create the store, adds the settings, makes the
// store unusable in its own way, runs again while capturing errors, restores write access and then
// starts normally.
void PutUserSettings(const QString& hivePath)
{
    RegistryHive::Instance().UseFile(hivePath);
    {
        Registry reg;
        reg.OpenKey(ProgramKey, true);
        reg.WriteInteger(QStringLiteral("Languare"), 1);
        Registry ghosts;
        ghosts.OpenKey(GhostsKey, true);
        ghosts.WriteString(QStringLiteral("Ghost_2_Name"), QStringLiteral("Полтергейст"));
    }
    // The hive is reset only after the inner scope has ended, so no Registry object still uses the
    // file when the program opens it.
    RegistryHive::Instance().UseFile(QString());
}

// Each notice the program prints on stderr starts with "tarquell: ", so this is the number of
// notices; a run that reports nothing gives 0.
int Notices(const QByteArray& errors) { return int(errors.count("tarquell: ")); }
}  // namespace

TEST(ProgramStore, TheStoreIsNeverMovedAsideAndTheNextStartHasTheUsersSettings)
{
    enum class Kind { Symlinked, ReadOnlyFilesystem, ImmutableFile };
    struct Case {
        const char* what;
        // Notices expected from the second run: one where the store cannot be written, none when
        // it is only reached through a symlink.
        int notices;
        Kind kind;
    };
    for (const Case c :
         {Case{"symlinked store", 0, Kind::Symlinked}, Case{"read-only filesystem", 1, Kind::ReadOnlyFilesystem},
          Case{"file that cannot be changed", 1, Kind::ImmutableFile}}) {
        // Only the symlinked store stays writable, so only there may the second run change the
        // file's bytes.
        const bool fileUnchanged = c.kind != Kind::Symlinked;
        ProgramProcess program;
        program.Start();
        ASSERT_TRUE(program.WaitUntilRunning()) << c.what;
        ASSERT_EQ(program.Terminate(), 0) << c.what;
        PutUserSettings(program.HivePath());
        const QString folder = QFileInfo(program.HivePath()).absolutePath();

        std::unique_ptr<ScratchMount> mount;
        if (c.kind == Kind::ImmutableFile) {
            // Not even root may change it; its folder stays writable.
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), program.HivePath()}) != 0)
                ::chmod(QFile::encodeName(program.HivePath()).constData(), 0400);
        } else if (c.kind == Kind::ReadOnlyFilesystem) {
            mount = std::make_unique<ScratchMount>(folder, 1 << 20);
            if (mount->Mounted()) {
                ASSERT_TRUE(mount->MakeReadOnly());
            } else {
                ::chmod(QFile::encodeName(program.HivePath()).constData(), 0400);
                ::chmod(QFile::encodeName(folder).constData(), 0500);
            }
        } else {
            const QString target = program.Home() + QStringLiteral("/dotfiles/tarquell.sqlite3");
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::rename(program.HivePath(), target));
            ASSERT_TRUE(QFile::link(target, program.HivePath()));
        }
        // These are taken after the store was made unusable, so the comparisons below cover only
        // the second run.
        const QByteArray before = FileBytes(program.HivePath());
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);

        program.CaptureErrors();
        program.Start();
        ASSERT_TRUE(program.WaitUntilRunning()) << c.what;
        ASSERT_EQ(program.Terminate(), 0) << c.what;
        const QByteArray errors = program.Errors();
        EXPECT_EQ(Notices(errors), c.notices) << c.what << ": " << errors.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), filesBefore) << c.what;
        if (fileUnchanged) {
            EXPECT_EQ(FileBytes(program.HivePath()), before) << c.what;
            // Write access comes back before the normal start below, which must be able to store;
            // chattr -i is run whether or not +i took hold.
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), program.HivePath()});
            mount.reset();
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            ::chmod(QFile::encodeName(program.HivePath()).constData(), 0600);
        } else {
            EXPECT_TRUE(QFileInfo(program.HivePath()).isSymLink());
        }
        // No kind of run may rename the store under a *.damaged-* name.
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.damaged-*")}).isEmpty()) << c.what;

        // The next normal start reads the user's settings and keeps them.
        program.Start();
        ASSERT_TRUE(program.WaitUntilRunning()) << c.what;
        ASSERT_EQ(program.Terminate(), 0) << c.what;
        RegistryHive::Instance().UseFile(program.HivePath());
        {
            Registry reg;
            ASSERT_TRUE(reg.OpenKey(ProgramKey, false)) << c.what;
            EXPECT_EQ(reg.ReadInteger(QStringLiteral("Languare")), 1) << c.what;
            Registry ghosts;
            ASSERT_TRUE(ghosts.OpenKey(GhostsKey, false)) << c.what;
            EXPECT_EQ(ghosts.ReadString(QStringLiteral("Ghost_2_Name")), QStringLiteral("Полтергейст")) << c.what;
        }
        RegistryHive::Instance().UseFile(QString());
    }
}
