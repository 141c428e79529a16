// A ghost turn of the program's windows that plays from the shipped sound libraries.
#include "attraction/wave_list.h"
#include "support/ghost_turn_windows.h"
#include "support/program_folder_override.h"
#include "support/sound_fakes.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
// The macro names the build folder at compile time; the shipped libraries are read from its
// Res/Snd folder.
const QString kBuild = QStringLiteral(TARQUELL_BUILD_DIR);
const QString kShipped = kBuild + QStringLiteral("/Res/Snd/");
}  // namespace

TEST(GhostTurnEndToEnd, PlaysTheDrawnWaveOfAShippedLibraryAtTheDrawnPosition)
{
    // Points the program folder at the build folder for this test, so the ghost turn opens the
    // shipped libraries.
    ProgramFolderOverride programFolder(kBuild);
    SoundRecorder sound;
    // Wait 300; then ghost pick 1 of 2, short sound, wave 6, right channel.
    ScriptedRandom random({0, 0, 1, 6, 2});
    FixedClock clock(QTime(21, 0));
    GhostTurnWindows windows;
    fmSound->Settings.Value_Max = 100;
    fmGhost->Roster.Ghosts[4] = {QStringLiteral("Ghost_4"), true, 1, 1, 1, 1, 2, 3, 0, 0, 0};  // plumber, nights
    fmGhost->Roster.Ghosts[6] = {QStringLiteral("Ghost_6"), true, 1, 1, 1, 1, 1, 5, 0, 0, 0};

    // Ticks 1 to 299 only count; the 300th starts the turn and resets GhostTick to 0.
    for (int tick = 1; tick < 300; ++tick)
        fmMain->Timer_GhostTimer();
    EXPECT_TRUE(sound.played.empty());
    fmMain->Timer_GhostTimer();
    EXPECT_EQ(fmMain->GhostTick, 0);
    EXPECT_EQ(fmGhost->Active.ActiveGhost, 4);

    TWaveList library;
    // The library is loaded again here so the played wave can be compared with its item 6.
    LoadWaveList(library, kShipped + "3m.gsn");
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], library.Items(6).Wave);
    EXPECT_EQ(fmSound->Lbl1->text(), kShipped + "3m.gsn");

    QSignalSpy ticks(&fmSound->Player.Timer_Effect, &QTimer::timeout);
    // Waits up to five seconds for the player's effect timer; by then the last volume set is 0 on
    // the left and 32767 on the right.
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_EQ(sound.volumes.back(), std::make_pair(quint16(0), quint16(32767)));
}

TEST(GhostTurnEndToEnd, ARandomRegimeGhostShowsUnknownHoursInTheGhostWindow)
{
    ProgramFolderOverride programFolder(kBuild);
    SoundRecorder sound;
    // Wait 300; ghost 2, long sound, wave 0, both channels; the random regime draws 0.
    ScriptedRandom random({0, 0, 0, 0, 0, 0});
    GhostTurnWindows windows;
    // The ghost settings window's own hour fields.
    QLineEdit* from = fmGhost->Edit_Regime_Dop_1;
    QLineEdit* to = fmGhost->Edit_Regime_Dop_1a;
    from->setText(QStringLiteral("07"));
    to->setText(QStringLiteral("09"));
    fmGhost->Roster.Ghosts[2] = {QStringLiteral("Ghost_2"), true, 1, 1, 1, 1, 5, 1, 7, 9, 0};

    // Tick 300 starts the turn, as in the test above.
    for (int tick = 1; tick <= 300; ++tick)
        fmMain->Timer_GhostTimer();
    EXPECT_EQ(fmGhost->Active.ActiveGhost, 2);
    EXPECT_EQ((std::pair{from->text(), to->text()}), (std::pair{QStringLiteral("??"), QStringLiteral("??")}));
    EXPECT_TRUE(sound.played.empty()) << "the extra draw gave 0";
    EXPECT_EQ(random.calls.back(), "R2");
}
