#pragma once
// The sound service on ALSA. It plays on a thread of its own, so the interface thread
// never waits on the sound device: a request is handed over and the call returns. A
// worker stuck in the device at the end is left behind rather than waited for; it
// owns what it still uses.
//
// Every wave goes out as 16-bit stereo, so a mono wave can be placed left or right:
// the left/right levels are a gain on the samples. Each millisecond of a sound takes
// the levels in force at that point of the sound's time, counted from the request;
// a pan that comes planned with the sound is heard where it was planned, the
// device's opening and queue notwithstanding. The device's half-second queue is
// filled before it starts and kept full, so a busy desktop does not break a sound up;
// a level change made with SetVolume is heard from the first frame not yet written. A
// new sound or a stop drops what is queued. The desktop's mixer is never touched.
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

    void PlayWave(const QByteArray& image, const std::vector<PlannedLevels>& planned = {}) override;
    void StopSound() override;
    void SetVolume(quint16 left, quint16 right) override;
    // Waits until the last request has played out or been dropped; for tests.
    bool WaitUntilIdle(int timeoutMs);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// Gives the program's stream its name and role in desktop mixers, through the
// environment the PulseAudio client library reads (PipeWire's pulse server too);
// a value the user set is kept.
void NameSoundStream();

// Keeps ALSA from printing its own errors on stderr.
void SilenceAlsaErrors();
