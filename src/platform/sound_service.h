#pragma once
// The sound service: asynchronous playback of a RIFF/WAVE image from memory, one
// sound at a time, on the program's own output stream, and that stream's left/right
// level. The desktop's volume is never touched. The program uses the ALSA adapter;
// tests install recorders in its place.
#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <vector>

// A level change that a sound brings with it: from `at` into the sound on, the levels
// are these.
struct PlannedLevels {
    std::chrono::milliseconds at;
    quint16 left;
    quint16 right;
    bool operator==(const PlannedLevels&) const = default;
};

class SoundService {
public:
    virtual ~SoundService() = default;
    // Returns at once. A new sound stops the one playing. When the image cannot be
    // played or there is no output device nothing is heard and nothing is reported.
    // The planned levels are heard at their points of the sound, counted from this
    // call, and the last of them stays for the sounds after, as if set with SetVolume;
    // what the sound before had planned and not yet reached takes effect at once.
    virtual void PlayWave(const QByteArray& image, const std::vector<PlannedLevels>& planned = {}) = 0;
    virtual void StopSound() = 0;
    // The level of each channel of the program's stream, 0..65535 and linear in
    // amplitude (32767 is half); it holds from now on, for the sound playing and the
    // ones after. The sound playing may have been queued up to half a second ahead:
    // the change is heard from what was not queued yet. A change that must be heard at
    // its point of a sound goes with the sound, planned.
    virtual void SetVolume(quint16 left, quint16 right) = 0;
};

SoundService& Sound();

// For tests: the previous one is returned; nullptr goes back to the ALSA adapter.
SoundService* SetSoundService(SoundService* service);
