#pragma once
// A PulseAudio daemon of a test's own, with a null sink standing for the desktop's
// speakers, and a recorder of what a sink plays (through its monitor). ALSA's default
// device leads there once PULSE_SERVER and HOME name it.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sound_server {

inline constexpr int kRate = 44100;
inline constexpr double kAmplitude = 16384;
inline const QString kSink = QStringLiteral("tarquell_speakers");

class SoundServer {
public:
    ~SoundServer();
    // Empty when the server runs, else why it could not start.
    QString Start();
    QString Address() const { return QStringLiteral("unix:") + Socket(); }
    QString Home() const { return dir_.path(); }
    QString Pactl(const QStringList& args) const;
    QProcessEnvironment ClientEnvironment() const;

private:
    QString Socket() const { return dir_.filePath(QStringLiteral("native")); }

    QTemporaryDir dir_;
    QProcess daemon_;
};

// Everything a sink plays, as 16-bit stereo at kRate.
class Capture {
public:
    explicit Capture(const SoundServer& server, const QString& sink = kSink);
    ~Capture();
    // What arrived since the last call.
    QByteArray Take();

private:
    QProcess parec_;
};

// Silence played on a sink for as long as it lives: the sink runs, and its monitor
// delivers from the start what others play on it (an idle sink's monitor gives
// nothing, then loses the first moments of the next sound).
class SinkKeptRunning {
public:
    SinkKeptRunning(const SoundServer& server, const QString& sink = kSink);
    ~SinkKeptRunning();

private:
    QProcess pacat_;
};

// A RIFF/WAVE image of a 1 kHz sine at kAmplitude, mono, 16 bit.
QByteArray SineWave(double seconds = 1.2);

}  // namespace sound_server
