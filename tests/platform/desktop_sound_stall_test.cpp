// The program's sound service in a process of its own, on a private sound server, as a
// busy desktop treats it: stopped now and then, asked for sound after sound.
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <vector>

using sound_server::Capture;
using sound_server::kRate;
using sound_server::SineWave;
using sound_server::SoundServer;

namespace {
// The sounding stretches of a capture (left or right above the noise), in frames, with
// any silence shorter than `bridge` frames taken as part of the stretch around it.
std::vector<std::pair<qsizetype, qsizetype>> Sounding(const QByteArray& pcm, qsizetype bridge)
{
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    const qsizetype frames = pcm.size() / 4;
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype i = 0; i < frames; ++i) {
        if (std::abs(samples[2 * i]) + std::abs(samples[2 * i + 1]) <= 60)
            continue;
        if (!runs.empty() && i - runs.back().second <= bridge)
            runs.back().second = i + 1;
        else
            runs.emplace_back(i, i + 1);
    }
    return runs;
}

std::string Described(const std::vector<std::pair<qsizetype, qsizetype>>& runs)
{
    std::string text;
    for (const auto& [from, to] : runs)
        text += QStringLiteral(" %1..%2 s")
                    .arg(double(from) / kRate, 0, 'f', 3)
                    .arg(double(to) / kRate, 0, 'f', 3)
                    .toStdString();
    return text;
}

// Waits until a capture brings silence, then drops what it brought: a recorder's first
// moments may hold what its sink played before.
void Quiet(Capture& capture)
{
    QByteArray pcm;
    EXPECT_TRUE(WaitUntil(
        [&] {
            pcm += capture.Take();
            const qsizetype tail = kRate / 4 * 4;
            return pcm.size() >= 2 * tail && Sounding(pcm.right(tail), 0).empty();
        },
        10000));
}

// Stops processes for a moment, as a loaded scheduler may, and listens meanwhile.
void Stall(std::initializer_list<QProcess*> processes, std::chrono::milliseconds pause,
           const std::function<void(std::chrono::milliseconds)>& listen)
{
    std::vector<pid_t> stopped;
    for (QProcess* process : processes) {
        if (process->state() == QProcess::Running && ::kill(pid_t(process->processId()), SIGSTOP) == 0)
            stopped.push_back(pid_t(process->processId()));
    }
    listen(pause);
    for (pid_t pid : stopped)
        ::kill(pid, SIGCONT);
}

QString WriteWave(const QTemporaryDir& dir, const char* name, const QByteArray& wave)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
    return path;
}
}  // namespace

// Holes of 5 ms or more in a sound whose player stops for 300 ms now and then, against
// paplay playing the same sound beside it, stopped the same way, on a sink of its own.
TEST(DesktopSound, ASoundRidesOutStallsOfItsPlayerAsADesktopPlayerDoes)
{
    SoundServer server;
    if (const QString why = server.Start(); !why.isEmpty())
        GTEST_SKIP() << "no sound server could be started here: " << why.toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("paplay")).isEmpty())
        GTEST_SKIP() << "paplay is not installed";
    const QString beside = QStringLiteral("beside");
    server.Pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                  QStringLiteral("sink_name=%1").arg(beside), QStringLiteral("rate=%1").arg(kRate),
                  QStringLiteral("channels=2")});
    QTemporaryDir dir;
    constexpr double kSeconds = 5;
    const QString wave = WriteWave(dir, "tone.wav", SineWave(kSeconds));

    sound_server::SinkKeptRunning running(server);
    sound_server::SinkKeptRunning runningBeside(server, beside);
    Capture ours(server);
    Capture theirs(server, beside);
    QProcessEnvironment env = server.ClientEnvironment();
    QProcess player;
    player.setProcessEnvironment(env);
    QProcess paplay;
    paplay.setProcessEnvironment(env);
    QByteArray heard;
    QByteArray heardBeside;
    const auto listen = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        do {
            heard += ours.Take();
            heardBeside += theirs.Take();
        } while (std::chrono::steady_clock::now() < until);
    };
    Quiet(ours);
    Quiet(theirs);
    player.start(QStringLiteral(TARQUELL_SOUND_PLAY_PROCESS), {wave});
    paplay.start(QStringLiteral("paplay"), {QStringLiteral("--device=%1").arg(beside), wave});
    ASSERT_TRUE(player.waitForStarted(5000) && paplay.waitForStarted(5000));
    // Every 1.3 s, both players stop for 300 ms.
    for (int stall = 0; stall < 3; ++stall) {
        listen(std::chrono::milliseconds(1000));
        Stall({&player, &paplay}, std::chrono::milliseconds(300), listen);
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
            listen(std::chrono::milliseconds(10));
            return player.state() == QProcess::NotRunning && paplay.state() == QProcess::NotRunning;
        },
        20000));
    EXPECT_EQ(player.exitCode(), 0);
    listen(std::chrono::milliseconds(500));

    const auto ourRuns = Sounding(heard, kRate / 200);
    const auto theirRuns = Sounding(heardBeside, kRate / 200);
    ASSERT_FALSE(ourRuns.empty());
    ASSERT_FALSE(theirRuns.empty());
    EXPECT_LE(ourRuns.size(), theirRuns.size())
        << "holes: ours " << ourRuns.size() - 1 << ", paplay's " << theirRuns.size() - 1;
    qsizetype sounded = 0;
    for (const auto& [from, to] : ourRuns)
        sounded += to - from;
    EXPECT_GE(double(sounded) / kRate, kSeconds - 0.02) << "the whole sound was heard: " << Described(ourRuns);
}

// Test sounds asked 1.2 s apart, each with its pan: every start heard, each sound whole,
// on a quiet desktop and when the player stops for 300 ms just after each request,
// while the sound is barely under way.
struct SeriesCase {
    const char* name;
    int sounds;
    bool stallAfterEachRequest;
};
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

class SoundSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(SoundSeries, EverySoundIsHeardWhole)
{
    const SeriesCase c = GetParam();
    SoundServer server;
    if (const QString why = server.Start(); !why.isEmpty())
        GTEST_SKIP() << "no sound server could be started here: " << why.toStdString();
    QTemporaryDir dir;
    const QString wave = WriteWave(dir, "short.wav", SineWave(0.5));
    sound_server::SinkKeptRunning running(server);
    Capture capture(server);
    QProcess player;
    player.setProcessEnvironment(server.ClientEnvironment());
    QByteArray heard;
    const auto listen = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        do {
            heard += capture.Take();
        } while (std::chrono::steady_clock::now() < until);
    };
    Quiet(capture);
    player.start(QStringLiteral(TARQUELL_SOUND_PLAY_PROCESS),
                 {wave, QString::number(c.sounds), QStringLiteral("1200")});
    ASSERT_TRUE(WaitUntil(
        [&] {
            listen(std::chrono::milliseconds(2));
            if (c.stallAfterEachRequest && player.canReadLine() && player.readLine() == "asked\n") {
                listen(std::chrono::milliseconds(20));
                Stall({&player}, std::chrono::milliseconds(300), listen);
            }
            return player.state() == QProcess::NotRunning;
        },
        30000));
    EXPECT_EQ(player.exitCode(), 0);
    listen(std::chrono::milliseconds(300));
    const auto runs = Sounding(heard, kRate / 200);
    ASSERT_EQ(runs.size(), size_t(c.sounds)) << Described(runs);
    for (const auto& [from, to] : runs)
        EXPECT_NEAR(double(to - from) / kRate, 0.5, 0.02) << "a sound heard whole: " << Described(runs);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundSeries,
                         ::testing::Values(SeriesCase{"OnAQuietDesktop", 10, false},
                                           SeriesCase{"PlayerStoppedJustAfterEachRequest", 5, true}),
                         RowName());
