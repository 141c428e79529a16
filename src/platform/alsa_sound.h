#pragma once
// The sound service and the mixer line on ALSA. Each adapter works on a thread of its
// own, so the interface thread never waits on the sound device: a request is handed
// over and the call returns.
#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/sound_service.h"

#include "platform/wave_format.h"

// What the service plays: PCM 8 or 16 bit, 1 or 2 channels, 1..384000 Hz, with
// dataSize cut to whole frames; anything else gives nothing.
std::optional<WaveFormat> ParseWavePcm(const QByteArray& image);

class AlsaSoundService : public SoundService {
public:
    explicit AlsaSoundService(QByteArray device = "default");
    ~AlsaSoundService() override;

    void PlayWave(const QByteArray& image) override;
    void StopSound() override;
    // Waits until the last request has played out or been dropped; for tests.
    bool WaitUntilIdle(int timeoutMs);

private:
    enum class Outcome { Finished, Interrupted };
    void Run();
    Outcome Play(const QByteArray& image, uint64_t generation);
    bool Interrupted(uint64_t generation);

    const QByteArray device_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<QByteArray> pending_;
    uint64_t generation_ = 0;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;
};

class AlsaMixerLine : public MixerLine {
public:
    explicit AlsaMixerLine(QByteArray card = "default");
    ~AlsaMixerLine() override;

    void SetVolume(quint16 left, quint16 right) override;
    bool WaitUntilIdle(int timeoutMs);

private:
    void Run();
    void Apply(quint16 left, quint16 right);

    const QByteArray card_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::pair<quint16, quint16>> pending_;  // the latest request wins
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;
};

// Keeps ALSA from printing its own errors on stderr.
void SilenceAlsaErrors();
