#pragma once
// The sound service and the mixer line on ALSA. Each adapter works on a thread of its
// own, so the interface thread never waits on the sound device: a request is handed
// over and the call returns. A worker stuck in the device at the end is left behind
// rather than waited for; it owns what it still uses.
#include <QByteArray>
#include <memory>
#include <optional>
#include <thread>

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

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

class AlsaMixerLine : public MixerLine {
public:
    explicit AlsaMixerLine(QByteArray card = "default");
    ~AlsaMixerLine() override;

    void SetVolume(quint16 left, quint16 right) override;
    bool WaitUntilIdle(int timeoutMs);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// Keeps ALSA from printing its own errors on stderr.
void SilenceAlsaErrors();
