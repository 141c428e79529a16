/*
 * Drives SoundPlayer against the sound fakes, whose SoundRecorder collects every wave played,
 * every volume pair set and every planned level list, and reports land in LastReports. Each test
 * gets a fresh temporary program folder with Res/Snd, into which Put writes libraries built by
 * WaveListFile from tagged waves, so the played bytes tell which library and which index were
 * chosen. SetUp ties the ghost roster and the report to the player and starts Value_Max at 100.
 * Tests then load a library with LoadSystemLibrary or LoadGhostLibrary before they play from it,
 * as the player needs.
 */
#include "attraction/sound_player.h"
#include "attraction/wave_list_writer.h"
#include "support/program_folder_override.h"
#include "support/sound_fakes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A wave image whose data names the library and the wave, so a test sees which played.
QByteArray Wave(const QString& tag)
{
    // Only the tag's Latin-1 bytes go into the data, so two waves differ exactly where their tags
    // do; the RIFF and data size fields stay zero.
    QByteArray data = tag.toLatin1();
    QByteArray b = "RIFF" + QByteArray(4, '\0') + "WAVEfmt " +
                   QByteArray("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 20) + "data" +
                   QByteArray(4, '\0') + data;
    return b;
}

// Wave i carries the tag "name#i"; e.g. the fifth wave of 3b plays as "3b#4".
QByteArray Library(const QString& name, int waves)
{
    std::vector<TWaveItem> items;
    for (int i = 0; i < waves; ++i)
        items.push_back(TWaveItem{{}, 0, i % 2 == 1, Wave(QStringLiteral("%1#%2").arg(name).arg(i))});
    return WaveListFile(items);
}

// The last of each report, as the sound window's labels keep them.
class LastReports : public SoundPlayerReport {
public:
    void LibraryPathChosen(const QString& chosen) override { path = chosen; }
    void GhostSoundChosen(const ActiveGhostState& chosen) override { ghost = chosen; }
    void GhostLibraryLoaded(LibraryLoad result, qint32 count) override
    {
        load = result;
        waveCount = count;
    }
    void LevelsSet(quint16 left, quint16 right) override { levels = {left, right}; }

    QString path;
    ActiveGhostState ghost;
    std::optional<LibraryLoad> load;
    // Starting at -1 and with load unset, a report that never arrived stays distinguishable.
    qint32 waveCount = -1;
    std::pair<quint16, quint16> levels{};
};

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Res/Snd"));
        player.SetActiveGhost(&roster);
        player.SetReport(&report);
        settings.Value_Max = 100;
    }

    void Put(const QString& file, const QByteArray& bytes)
    {
        QFile f(dir.filePath(QStringLiteral("Res/Snd/") + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    // Members are built in declaration order: programFolder needs dir's path and player takes
    // settings, so dir must come before programFolder and settings before player.
    ProgramFolderOverride programFolder{dir.path()};
    SoundRecorder sound;
    ActiveGhostState roster;
    SoundSettings settings;
    SoundPlayer player{settings};
    LastReports report;
};
}  // namespace

TEST_F(SoundPlayerTest, GhostLibraryOutOfRangeFieldsAreRepairedAndReported)
{
    Put(QStringLiteral("0m.gsn"), Library(QStringLiteral("0m"), 10));
    // Special 7 and number 12 are out of range and become 0, while kind 1 and effect 2 stand, so
    // 0m.gsn is the library loaded.
    roster.ActiveSpecial = 7;
    roster.ActiveSoundKind = 1;
    roster.ActiveSoundNumber = 12;
    roster.ActiveSoundEffect = 2;
    player.LoadGhostLibrary();
    EXPECT_EQ(roster.ActiveSpecial, 0);
    EXPECT_EQ(roster.ActiveSoundNumber, 0);
    EXPECT_EQ(report.path, dir.filePath(QStringLiteral("Res/Snd/0m.gsn")));
    EXPECT_EQ(report.waveCount, 10);
    EXPECT_EQ((std::array{report.ghost.ActiveSoundKind, report.ghost.ActiveSoundNumber, report.ghost.ActiveSpecial,
                          report.ghost.ActiveSoundEffect}),
              (std::array{1, 0, 0, 2}))
        << "reported after the repair";
    EXPECT_EQ(report.load, LibraryLoad::Ok);

    // After the repair, number 0 picks the first wave, and playing it starts the effect timer.
    player.PlayGhostSound();
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], Wave(QStringLiteral("0m#0")));
    EXPECT_TRUE(player.Timer_Effect.isActive());
}

TEST_F(SoundPlayerTest, EachLibraryStatePlaysOnlyFromTenWavesAndStillSetsTheLevels)
{
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        LibraryLoad status;
        qint32 count;
        QByteArray played;  // empty: nothing plays
    };
    // Only a library of exactly ten waves plays. In the missing case the count of 4 is the system
    // library, which stays loaded. The 200-byte cut is reported as damaged with a count of 3.
    const Case cases[] = {
        {"ten waves", Library(QStringLiteral("3b"), 10), LibraryLoad::Ok, 10, Wave(QStringLiteral("3b#4"))},
        {"nine waves", Library(QStringLiteral("3b"), 9), LibraryLoad::Ok, 9, {}},
        {"eleven waves", Library(QStringLiteral("3b"), 11), LibraryLoad::Ok, 11, {}},
        {"missing: the system library stays", {}, LibraryLoad::Missing, 4, {}},
        {"damaged after two items", Library(QStringLiteral("3b"), 10).left(200), LibraryLoad::Damaged, 3, {}},
    };
    Put(QStringLiteral("0s.gsn"), Library(QStringLiteral("0s"), 4));
    roster.ActiveSpecial = 3;
    roster.ActiveSoundNumber = 4;
    roster.ActiveSoundEffect = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath(QStringLiteral("Res/Snd/3b.gsn")));
        if (!c.file.isEmpty())
            Put(QStringLiteral("3b.gsn"), c.file);
        // Reloading the system library in each case undoes whatever the last case left. The
        // recorder is cleared afterwards, so only the ghost load and play are counted.
        player.LoadSystemLibrary();
        sound.played.clear();
        sound.volumes.clear();

        player.LoadGhostLibrary();
        player.PlayGhostSound();
        EXPECT_EQ(report.load, c.status);
        EXPECT_EQ(report.waveCount, c.count);
        EXPECT_EQ(sound.played, c.played.isEmpty() ? std::vector<QByteArray>{} : std::vector{c.played});
        // A sound that plays brings the position the tick will set, planned for the tick.
        const size_t planned = c.played.isEmpty() ? 0 : 1;
        if (planned) {
            EXPECT_EQ(sound.plans.back(), (std::vector{PlannedLevels{std::chrono::milliseconds(100), 32767, 0}}));
        }

        // Waits up to 5 s for a tick; with effect 1 the tick sets the left side full and the right
        // side off, and the timer stops.
        QSignalSpy ticks(&player.Timer_Effect, &QTimer::timeout);
        ASSERT_TRUE(ticks.wait(5000));
        EXPECT_FALSE(player.Timer_Effect.isActive()) << "one tick only";
        // A case that played has one volume pair more than one that did not; the last pair is
        // always the effect-1 position.
        ASSERT_EQ(sound.volumes.size(), planned + 2);
        EXPECT_EQ(sound.volumes.back(), std::make_pair(quint16(32767), quint16(0)));
        EXPECT_EQ(report.levels, std::make_pair(quint16(32767), quint16(0)));
    }
}

TEST_F(SoundPlayerTest, EffectReportAndLevelsForEachStereoPosition)
{
    struct Case {
        int effect;
        std::pair<quint16, quint16> levels;
    };
    // Effect 0 is both sides full, 1 left only, 2 right only; the tick handler is called directly
    // instead of waiting for the timer.
    const Case cases[] = {{0, {32767, 32767}}, {1, {32767, 0}}, {2, {0, 32767}}};
    for (const Case& c : cases) {
        roster.ActiveSoundEffect = c.effect;
        player.LoadGhostLibrary();
        EXPECT_EQ(report.ghost.ActiveSoundEffect, c.effect);
        EXPECT_EQ(report.ghost.ActiveSoundKind, 0);
        player.Timer_EffectTimer();
        EXPECT_EQ(sound.volumes.back(), c.levels) << c.effect;
        EXPECT_EQ(report.levels, c.levels) << c.effect;
    }
}

TEST_F(SoundPlayerTest, NewVolScalesLevelsInExtendedPrecisionRoundingHalfToEven)
{
    struct Case {
        qint32 valueMax;
        qint32 level;
        quint16 label;   // what the labels show: the low 16 bits
        quint16 stream;  // what the stream gets: held at 65535 above it
        qint32 valueMaxAfter;
    };
    // Value_Max outside 1..100 is first brought into range: 0 and -5 become 1, 250 becomes 100. At
    // Value_Max 40 and level 50 the scaled level passes 65535, so the label shows its low 16 bits
    // (16383) while the stream is held at 65535.
    const Case cases[] = {
        {100, 1, 655, 655, 100},
        {100, 25, 16384, 16384, 100},
        {100, 50, 32767, 32767, 100},
        {80, 50, 40959, 40959, 80},
        {40, 25, 40959, 40959, 40},
        {40, 50, 16383, 65535, 40},
        {0, 0, 0, 0, 1},
        {-5, 1, 65535, 65535, 1},
        {250, 50, 32767, 32767, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valueMax << " at level " << c.level);
        settings.Value_Max = c.valueMax;
        player.LeftLevel = c.level;
        player.RightLevel = 0;
        player.NewVol();
        EXPECT_EQ(settings.Value_Max, c.valueMaxAfter);
        EXPECT_EQ(sound.volumes.back(), std::make_pair(c.stream, quint16(0)));
        EXPECT_EQ(report.levels, std::make_pair(c.label, quint16(0)));
    }
}

TEST_F(SoundPlayerTest, SystemSoundPansFromLeftToRightIn151Updates)
{
    std::vector<TWaveItem> items(4);
    items[0].Wave = Wave(QStringLiteral("zero"));
    // Four items, of which only the first has a wave.
    Put(QStringLiteral("0s.gsn"), WaveListFile(items));  // waves 1..3 empty
    player.LoadSystemLibrary();
    EXPECT_EQ(report.path, dir.filePath(QStringLiteral("Res/Snd/0s.gsn")));
    player.LeftLevel = 7;

    // The first update still has left at 7 (4587). Left then rises by about 655 per level to 32767
    // at index 50. Left falls and right rises by turns (index 51 left 49, index 52 right 1),
    // ending at left 0, right 50 at index 150.
    player.PlaySystemSound(2);
    EXPECT_TRUE(sound.played.empty()) << "an empty wave is not handed to the service";
    ASSERT_EQ(sound.volumes.size(), 151u);
    EXPECT_EQ(sound.volumes[0], std::make_pair(quint16(4587), quint16(0)));  // left still at 7
    EXPECT_EQ(sound.volumes[1], std::make_pair(quint16(655), quint16(0)));
    EXPECT_EQ(sound.volumes[50], std::make_pair(quint16(32767), quint16(0)));
    EXPECT_EQ(sound.volumes[51], std::make_pair(quint16(32112), quint16(0)));
    EXPECT_EQ(sound.volumes[52], std::make_pair(quint16(32112), quint16(655)));
    EXPECT_EQ(sound.volumes[150], std::make_pair(quint16(0), quint16(32767)));
    EXPECT_EQ((std::pair{player.LeftLevel, player.RightLevel}), (std::pair{0, 50}));

    // A wave that plays brings its pan along, each change at its point of the sound
    // (a millisecond per pause); the pan as shown changes no level on its own.
    report.levels = {};
    // The plan starts from left 0, where the last pan ended. Each rising step takes a millisecond,
    // then each pair does: index 50 at 49 ms, 51 and 52 at 50 ms, 150 at 99 ms.
    player.PlaySystemSound(0);
    EXPECT_EQ(sound.played, std::vector{Wave(QStringLiteral("zero"))});
    // 151 pairs were set before this play, all from the earlier call, so this call set none before
    // playing.
    EXPECT_EQ(sound.volumesBeforePlay, std::vector<size_t>{151});
    ASSERT_EQ(sound.volumes.size(), 151u + 151u) << "nothing set beside the plan";
    ASSERT_EQ(sound.plans.size(), 1u);
    const std::vector<PlannedLevels>& pan = sound.plans[0];
    ASSERT_EQ(pan.size(), 151u);
    using std::chrono::milliseconds;
    EXPECT_EQ(pan[0], (PlannedLevels{milliseconds(0), 0, 0})) << "left where the last pan ended, right off";
    EXPECT_EQ(pan[1], (PlannedLevels{milliseconds(0), 655, 0}));
    EXPECT_EQ(pan[50], (PlannedLevels{milliseconds(49), 32767, 0}));
    EXPECT_EQ(pan[51], (PlannedLevels{milliseconds(50), 32112, 0}));
    EXPECT_EQ(pan[52], (PlannedLevels{milliseconds(50), 32112, 655}));
    EXPECT_EQ(pan[150], (PlannedLevels{milliseconds(99), 0, 32767}));
    EXPECT_EQ(report.levels, std::make_pair(quint16(0), quint16(32767))) << "the pan shown to its end";
    EXPECT_EQ((std::pair{player.LeftLevel, player.RightLevel}), (std::pair{0, 50}));
}

TEST_F(SoundPlayerTest, SystemSoundOutsideTheListRaisesTheIndexErrorAndDoesNothing)
{
    // With an empty list, index 3 raises an AppError naming the index, before anything is played
    // or any volume is set.
    player.LoadSystemLibrary();  // no file: the list stays empty
    try {
        player.PlaySystemSound(3);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("List index out of bounds (3)"));
    }
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(sound.volumes.empty());
}

TEST_F(SoundPlayerTest, TestSoundAfterAGhostTurnPlaysFromTheGhostLibrary)
{
    Put(QStringLiteral("0s.gsn"), Library(QStringLiteral("0s"), 4));
    Put(QStringLiteral("5b.gsn"), Library(QStringLiteral("5b"), 10));
    player.LoadSystemLibrary();
    roster.ActiveSpecial = 5;
    player.LoadGhostLibrary();
    // After a ghost library is loaded, system index 1 plays wave 1 of that ghost library, not of
    // the system library.
    player.PlaySystemSound(1);
    EXPECT_EQ(sound.played, std::vector{Wave(QStringLiteral("5b#1"))});
}
