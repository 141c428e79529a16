#pragma once
// The sound service and the mixer line: asynchronous playback of a RIFF/WAVE image
// from memory, one sound at a time, and the left/right volume of one mixer line.
// The program uses the ALSA adapters; tests install recorders in their place.
#include <QByteArray>
#include <QtGlobal>

class SoundService {
public:
    virtual ~SoundService() = default;
    // Returns at once. A new sound stops the one playing. When the image cannot be
    // played or there is no output device nothing is heard and nothing is reported.
    virtual void PlayWave(const QByteArray& image) = 0;
    virtual void StopSound() = 0;
};

class MixerLine {
public:
    virtual ~MixerLine() = default;
    // Volume per channel (0..65535) and mute off; a line with one channel takes
    // only the left value. Every failure is ignored.
    virtual void SetVolume(quint16 left, quint16 right) = 0;
};

SoundService& Sound();
MixerLine& Mixer();

// For tests: the previous one is returned; nullptr goes back to the ALSA adapter.
SoundService* SetSoundService(SoundService* service);
MixerLine* SetMixerLine(MixerLine* line);
