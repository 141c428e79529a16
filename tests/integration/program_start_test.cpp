// The real program's first start: splash, main window, and the preferences it leaves.
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/program_process.h"
#include "support/temp_hive.h"
#include "support/x_server.h"
#include "windows/main/main_layout.h"

#include <gtest/gtest.h>

TEST(ProgramStart, FirstStartEndsWithEnglishAndThePresentationSeen)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    // Past the splash: the main window has shown, however long the splash took.
    ASSERT_TRUE(WaitUntil([&] { return x.ShownWindows().contains(MainLayout::kWindowSize); }, 20000));
    ASSERT_EQ(program.Terminate(), 0);

    ProgramStore store(program);
    const auto languare = TempHive::Get(ProgramKey, QStringLiteral("Languare"));
    const auto premier = TempHive::Get(ProgramKey, QStringLiteral("Premier"));
    ASSERT_TRUE(languare.has_value());
    ASSERT_TRUE(premier.has_value());
    EXPECT_EQ(languare->number, 0);
    EXPECT_EQ(premier->number, 0);
}
