/*
 * Runs a private PulseAudio daemon with one null sink in a temporary home, plus client processes:
 * parec records a sink's monitor, pacat keeps a sink busy with silence, and pactl queries the
 * daemon. Each client gets ClientEnvironment, which points PULSE_SERVER at the daemon's socket.
 * Each destructor terminates its process and kills it if it lingers. SineWave builds a test wave
 * file in memory.
 */
#include "support/sound_server.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

namespace sound_server {

SoundServer::~SoundServer()
{
    // Gives the daemon five seconds to end on SIGTERM before killing it.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished(2000);
    }
}

QString SoundServer::Start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        return QStringLiteral("pulseaudio, pactl or parec is not installed");
    QDir(dir_.path()).mkpath(QStringLiteral("run"));
    // The runtime folder is owner-only; the HOME and XDG folders set below keep the daemon's
    // socket and settings inside the temporary folder, apart from the user's own server.
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("PULSE_SERVER"));
    daemon_.setProcessEnvironment(env);
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.start(program,
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
                   QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                   // Blocks go over the socket: this server's shared-memory path aborts under
                   // load ("Cannot send block reference with non-registered memfd ID").
                   QStringLiteral("--disable-shm=yes"),
                   QStringLiteral("--load=module-null-sink sink_name=%1 rate=%2 channels=2").arg(kSink).arg(kRate),
                   QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(Socket())});
    if (!daemon_.waitForStarted(5000))
        return QStringLiteral("pulseaudio does not start: ") + daemon_.errorString();
    // Polls up to 100 times, 100 ms apart, about 10 s in all. The daemon is ready once its socket
    // file exists and pactl info names the null sink; if it exits early, its merged output becomes
    // the reason.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (daemon_.state() == QProcess::NotRunning)
            return QStringLiteral("pulseaudio ended: ") + QString::fromLocal8Bit(daemon_.readAll());
        if (QFile::exists(Socket()) && Pactl({QStringLiteral("info")}).contains(kSink))
            return {};
        QTest::qWait(100);
    }
    return QStringLiteral("pulseaudio did not answer within 10 s: ") + QString::fromLocal8Bit(daemon_.readAll());
}

QString SoundServer::Pactl(const QStringList& args) const
{
    QProcess pactl;
    pactl.setProcessEnvironment(ClientEnvironment());
    pactl.start(QStringLiteral("pactl"), args);
    // Waits up to ten seconds and returns only standard output, so a failed pactl gives an empty
    // string.
    pactl.waitForFinished(10000);
    return QString::fromUtf8(pactl.readAllStandardOutput());
}
QProcessEnvironment SoundServer::ClientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), Address());
    env.insert(QStringLiteral("HOME"), dir_.path());
    return env;
}

Capture::Capture(const SoundServer& server, const QString& sink)
{
    parec_.setProcessEnvironment(server.ClientEnvironment());
    // Records the sink's monitor as raw samples, four bytes per stereo frame, so one second is
    // 44100 × 4 = 176400 bytes.
    parec_.start(QStringLiteral("parec"), {QStringLiteral("--device=%1.monitor").arg(sink), QStringLiteral("--raw"),
                                           QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                                           QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10")});
    parec_.waitForStarted(5000);
}
Capture::~Capture()
{
    parec_.terminate();
    if (!parec_.waitForFinished(5000))
        parec_.kill();
    parec_.waitForFinished(2000);
}

SinkKeptRunning::SinkKeptRunning(const SoundServer& server, const QString& sink)
{
    pacat_.setProcessEnvironment(server.ClientEnvironment());
    // Plays /dev/zero, an endless stream of zero samples, so the sink keeps running until the
    // destructor stops pacat.
    pacat_.start(QStringLiteral("pacat"),
                 {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--device=%1").arg(sink),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                  QStringLiteral("--channels=2"), QStringLiteral("/dev/zero")});
    pacat_.waitForStarted(5000);
}

SinkKeptRunning::~SinkKeptRunning()
{
    pacat_.terminate();
    if (!pacat_.waitForFinished(5000))
        pacat_.kill();
    pacat_.waitForFinished(2000);
}

QByteArray Capture::Take()
{
    // Waits at most 200 ms for new data, then returns whatever parec wrote since the last call,
    // possibly nothing.
    parec_.waitForReadyRead(200);
    return parec_.readAllStandardOutput();
}

QByteArray SineWave(double seconds)
{
    QByteArray pcm;
    // kRate × seconds samples, 52920 for the default 1.2 s, each written low byte first, give
    // 105840 data bytes.
    for (int i = 0; i < int(kRate * seconds); ++i) {
        const auto v = qint16(std::lround(kAmplitude * std::sin(2 * M_PI * 1000 * i / kRate)));
        pcm.append(char(v & 0xFF));
        pcm.append(char((v >> 8) & 0xFF));
    }
    auto le = [](quint32 v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    // Fmt fields: PCM format 1, one channel, kRate samples per second, kRate × 2 bytes per second,
    // 2-byte blocks, 16 bits per sample.
    const QByteArray fmt = le(1, 2) + le(1, 2) + le(kRate, 4) + le(kRate * 2, 4) + le(2, 2) + le(16, 2);
    const QByteArray body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(pcm.size(), 4) + pcm;
    // The RIFF size counts everything after its own eight-byte header, that is, the body.
    return "RIFF" + le(body.size(), 4) + body;
}

}  // namespace sound_server
