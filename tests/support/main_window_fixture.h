#pragma once
// The program's eight windows over a temporary settings store, with the main window
// ready to show without its splash or first-start presentation, its system sounds, the
// error box and the desktop recorded. TearDown takes back every override a test may
// set (cursor, desktop width, tray).
#include "app/program_windows.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "windows/main/system_sounds.h"

#include <gtest/gtest.h>
#include <QList>
#include <QStringList>

class SystemSoundsRecorder : public SystemSounds {
public:
    void LoadSystemLibrary() override { log << QStringLiteral("load"); }
    void PlaySystemSound(qint32 index) override
    {
        log << QStringLiteral("play %1").arg(index);
        played << index;
    }
    int SystemWaveCount() const override { return waves; }

    QStringList log;    // "load" and "play <n>", in order
    QList<int> played;  // the waves played
    int waves = 4;      // how many the library holds
};

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempHive hive_;
    ErrorBoxRecorder errors_;
    ShellRecorder shell_;
    SystemSoundsRecorder sounds_;
    ProgramWindows windows_{ProgramWindows::Standard()};
};
