// The real program's first start: splash, main window, and the preferences it leaves.
#include "platform/registry_keys.h"
#include "support/program_process.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>
#include <QThread>

TEST(ProgramStart, FirstStartEndsWithEnglishAndThePresentationSeen)
{
    ProgramProcess program;
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    QThread::msleep(4000);  // past the 3.1-s splash: the main window has shown
    ASSERT_EQ(program.Terminate(), 0);

    RegistryHive::Instance().UseFile(program.HivePath());
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(ProgramKey, false));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Languare")), 0);
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Premier")), 0);
    }
    RegistryHive::Instance().UseFile(QString());
}
