// The program's sound on a real sound server: a PulseAudio daemon of the test's own
// with a null sink standing for the desktop's speakers. The program plays through
// ALSA's default device, which the pulse plugin hands to that server; what it plays
// is captured through the sink's monitor.
#include "attraction/wave_list_writer.h"
#include "platform/alsa_sound.h"
#include "support/event_wait.h"
#include "support/ghost_turn_windows.h"
#include "support/program_folder_override.h"
#include "support/sound_fakes.h"
#include "support/sound_server.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {
using sound_server::Capture;
using sound_server::kAmplitude;
using sound_server::kRate;
using sound_server::kSink;
using sound_server::SineWave;
using sound_server::SoundServer;

struct Levels {
    double left = 0;
    double right = 0;
    int soundingBlocks = 0;
};

// The RMS of each channel once a sound has settled: the median over the 10 ms blocks
// from 500 ms after the first sounding block to 50 ms before the last one (a late
// block of a slow machine does not move it).
Levels SettledLevels(const QByteArray& pcm)
{
    constexpr int kBlock = kRate / 100;
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    const int blocks = int(pcm.size() / 4 / kBlock);
    std::vector<double> left;
    std::vector<double> right;
    int first = -1;
    int last = -1;
    for (int b = 0; b < blocks; ++b) {
        double l = 0;
        double r = 0;
        for (int i = b * kBlock; i < (b + 1) * kBlock; ++i) {
            l += double(samples[2 * i]) * samples[2 * i];
            r += double(samples[2 * i + 1]) * samples[2 * i + 1];
        }
        left.push_back(std::sqrt(l / kBlock));
        right.push_back(std::sqrt(r / kBlock));
        if (left.back() + right.back() > 100) {
            first = first < 0 ? b : first;
            last = b;
        }
    }
    Levels levels;
    if (first < 0 || last - first < 60)
        return levels;
    levels.soundingBlocks = last - first + 1;
    const auto median = [&](std::vector<double> values) {
        values = std::vector<double>(values.begin() + first + 50, values.begin() + last - 4);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    levels.left = median(left);
    levels.right = median(right);
    return levels;
}

void PutLibrary(const QString& path, int waves)
{
    std::vector<TWaveItem> items;
    for (int i = 0; i < waves; ++i)
        items.push_back(TWaveItem{"sine", 0, false, SineWave()});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WaveListFile(items));
}

// What the sink plays from now until the player has played a sound out and 200 ms of
// silence have come after it. A busy machine can stall the player in the middle of a
// sound, so silence alone does not end it: the rest would be taken for the start of the
// next sound. Once the player is idle the sink has played everything; what the recorder
// brings after that is the sound's end, if still on its way, then silence.
QByteArray TakeSound(Capture& capture, AlsaSoundService& service)
{
    constexpr int kQuiet = 30;
    QByteArray pcm;
    qsizetype idleAt = -1;  // bytes recorded when the player was first seen idle
    const auto ended = [&] {
        const bool idle = service.WaitUntilIdle(0);
        pcm += capture.Take();
        if (idleAt < 0 && idle)
            idleAt = pcm.size();  // only what comes later surely follows the idle moment
        const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
        const qsizetype values = pcm.size() / 2;
        const auto loud = [&](qsizetype i) { return std::abs(samples[i]) > kQuiet; };
        qsizetype last = values - 1;
        while (last >= 0 && !loud(last))
            --last;
        const qsizetype quietFrom = std::max(last + 1, idleAt / 2);
        return idleAt >= 0 && last >= 0 && values - quietFrom >= 2 * kRate / 5;
    };
    EXPECT_TRUE(WaitUntil(ended, 15000)) << "no sound came and went";
    return pcm;
}

// The test sound's pan as the sink got it, against the sine's own amplitude: the
// loudest left sample, and the loudest samples of the sound's first 5 ms.
struct PanHeard {
    double topLeft = 0;
    double firstLeft = 0;
    double firstRight = 0;
};
PanHeard HeardPan(const QByteArray& pcm)
{
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    const qsizetype frames = pcm.size() / 4;
    PanHeard heard;
    qsizetype first = -1;
    for (qsizetype i = 0; i < frames; ++i) {
        const double left = std::abs(samples[2 * i]) / kAmplitude;
        const double right = std::abs(samples[2 * i + 1]) / kAmplitude;
        if (first < 0 && (left + right) * kAmplitude > 30)
            first = i;
        if (first >= 0 && i < first + kRate / 200) {
            heard.firstLeft = std::max(heard.firstLeft, left);
            heard.firstRight = std::max(heard.firstRight, right);
        }
        heard.topLeft = std::max(heard.topLeft, left);
    }
    return heard;
}

class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name))
    {
        had_ = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_ = false;
};
}  // namespace

TEST(DesktopSound, GhostLevelsAreTheProgramsOwnStreamAndTheDesktopVolumeStaysPut)
{
    SoundServer server;
    if (const QString why = server.Start(); !why.isEmpty())
        GTEST_SKIP() << "no sound server could be started here: " << why.toStdString();
    EnvironmentOverride address("PULSE_SERVER", server.Address().toUtf8());
    EnvironmentOverride home("HOME", server.Home().toUtf8());
    snd_config_update_free_global();  // ALSA's default device now leads to this server

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Res/Snd"));
    PutLibrary(folder.filePath(QStringLiteral("Res/Snd/3m.gsn")), 10);
    PutLibrary(folder.filePath(QStringLiteral("Res/Snd/0s.gsn")), 4);
    ProgramFolderOverride programFolder(folder.path());

    const QString volumeBefore = server.Pactl({QStringLiteral("get-sink-volume"), kSink});
    const QString muteBefore = server.Pactl({QStringLiteral("get-sink-mute"), kSink});
    ASSERT_TRUE(volumeBefore.contains(QStringLiteral("100%"))) << volumeBefore.toStdString();

    auto* service = dynamic_cast<AlsaSoundService*>(&Sound());
    ASSERT_NE(service, nullptr) << "the program's own sound service plays";
    // As below: a sink that idles until the first sound is recorded only from some way into it.
    sound_server::SinkKeptRunning running(server);
    Capture capture(server);
    ASSERT_TRUE(WaitUntil([&] { return !capture.Take().isEmpty(); }, 5000)) << "the recorder records";
    GhostTurnWindows windows;
    fmGhost->Roster.Ghosts[1] = {QStringLiteral("Ghost_1"), true, 1, 1, 1, 1, 1, 3, 0, 0, 0};  // plumber, always

    const double source = kAmplitude / std::sqrt(2.0);
    const auto expectLevels = [&](const Levels& heard, double left, double right) {
        EXPECT_GT(heard.soundingBlocks, 100) << "the sound was heard whole";
        EXPECT_NEAR(heard.left, left * source, 0.02 * source) << "left";
        EXPECT_NEAR(heard.right, right * source, 0.02 * source) << "right";
    };

    struct Case {
        const char* name;
        int effect;
        qint32 valueMax;
        double left;  // expected amplitude against the wave's own
        double right;
    };
    const Case cases[] = {
        {"both channels at half", 0, 100, 0.5, 0.5},
        {"left only, Value_Max 50 gives the full level", 1, 50, 1.0, 0.0},
        {"right only at half", 2, 100, 0.0, 0.5},
    };
    bool named = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture.Take();
        fmSound->Settings.Value_Max = c.valueMax;
        // Wait 300 ticks; then ghost 1, short sound, wave 6, the case's position.
        ScriptedRandom random({0, 0, 1, 6, c.effect});
        QSignalSpy effect(&fmSound->Player.Timer_Effect, &QTimer::timeout);
        for (int tick = 1; tick <= 300; ++tick)
            fmMain->Timer_GhostTimer();
        ASSERT_EQ(fmGhost->Active.ActiveSoundEffect, c.effect);
        ASSERT_TRUE(effect.wait(2000));
        if (!named) {
            QString streams;
            WaitUntil(  // a loaded machine opens the device late
                [&] {
                    streams = server.Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
                    return streams.contains(QStringLiteral("Sink Input #"));
                },
                10000);
            EXPECT_TRUE(streams.contains(QStringLiteral("application.name = \"Tarquell\""))) << streams.toStdString();
            EXPECT_TRUE(streams.contains(QStringLiteral("media.role = \"game\""))) << streams.toStdString();
            named = true;
        }
        expectLevels(SettledLevels(TakeSound(capture, *service)), c.left, c.right);
    }

    // The test sound pans from left to right and ends on the right at half.
    capture.Take();
    fmSound->Settings.Value_Max = 100;
    fmSound->Player.LoadSystemLibrary();
    fmSound->Player.PlaySystemSound(0);
    expectLevels(SettledLevels(TakeSound(capture, *service)), 0.0, 0.5);

    EXPECT_EQ(server.Pactl({QStringLiteral("get-sink-volume"), kSink}), volumeBefore);
    EXPECT_EQ(server.Pactl({QStringLiteral("get-sink-mute"), kSink}), muteBefore);
}

TEST(DesktopSound, TheTestSoundsPanIsHeardFromTheSoundsStart)
{
    SoundServer server;
    if (const QString why = server.Start(); !why.isEmpty())
        GTEST_SKIP() << "no sound server could be started here: " << why.toStdString();
    EnvironmentOverride address("PULSE_SERVER", server.Address().toUtf8());
    EnvironmentOverride home("HOME", server.Home().toUtf8());
    snd_config_update_free_global();

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Res/Snd"));
    PutLibrary(folder.filePath(QStringLiteral("Res/Snd/0s.gsn")), 4);
    ProgramFolderOverride programFolder(folder.path());
    auto* service = dynamic_cast<AlsaSoundService*>(&Sound());
    ASSERT_NE(service, nullptr);
    // The sink plays, and the recorder records it, before the first sound: the monitor
    // of a sink that idles records nothing, and a stream that wakes it is recorded only
    // from some way into its sound (the first 150-290 ms missing). With the sink
    // already running the same sound is recorded whole, its opening included.
    sound_server::SinkKeptRunning running(server);
    Capture capture(server);
    GhostTurnWindows windows;
    fmSound->Settings.Value_Max = 100;
    fmSound->Player.LoadSystemLibrary();
    ASSERT_TRUE(WaitUntil([&] { return !capture.Take().isEmpty(); }, 5000)) << "the recorder records";

    // The pan rises on the left to level 50, half the amplitude, for about 50 ms, then
    // moves to the right; each run starts where the last one ended, on the right.
    const double top = 32767.0 / 65535;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        capture.Take();
        fmSound->Player.PlaySystemSound(0);
        // Read while it plays: a full pipe would make the recorder drop samples.
        const PanHeard heard = HeardPan(TakeSound(capture, *service));
        ASSERT_TRUE(service->WaitUntilIdle(10000));
        EXPECT_GE(heard.topLeft, 0.9 * top) << "the left level reached during the pan";
        // The left rises a hundredth a millisecond; the sink's monitor may miss the first
        // few milliseconds of a stream that the sink mixes in at once.
        EXPECT_LE(heard.firstLeft, 0.15) << "the sound starts with the pan's first, low left levels";
        EXPECT_LE(heard.firstRight, 0.01) << "and not on the right, where the last pan ended";
    }
}
