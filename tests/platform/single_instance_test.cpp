// One run per user where no folder is known for the settings.
#include "platform/single_instance.h"
#include "support/environment_value.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(SingleInstance, WithoutASettingsFolderTheLockIsTakenInThePrivateFolder)
{
    QTemporaryDir runtime;
    // The folder is given owner-only permissions (0700) before XDG_RUNTIME_DIR names it, so it is
    // a private runtime folder.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    const EnvironmentValue runtimeValue("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()).constData());

    // With an empty settings folder path, the lock has to go into the runtime folder as
    // tarquell.lock.
    SingleInstance first{QString()};
    ASSERT_EQ(first.Acquire(), SingleInstance::Start::First) << first.why().toStdString();
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(QStringLiteral("tarquell.lock"))));
    // A second object, made while the first still holds the lock, must report Second.
    SingleInstance second{QString()};
    EXPECT_EQ(second.Acquire(), SingleInstance::Start::Second) << second.why().toStdString();
}
