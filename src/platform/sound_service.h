#pragma once
// The sound service: asynchronous playback of a RIFF/WAVE image from memory, one
// sound at a time, on the program's own output stream, and that stream's left/right
// level. The desktop's volume is never touched. The program uses the ALSA adapter;
// tests install recorders in its place.
#include <QByteArray>
#include <QtGlobal>

class SoundService {
public:
    virtual ~SoundService() = default;
    // Returns at once. A new sound stops the one playing. When the image cannot be
    // played or there is no output device nothing is heard and nothing is reported.
    virtual void PlayWave(const QByteArray& image) = 0;
    virtual void StopSound() = 0;
    // The level of each channel of the program's stream, 0..65535 and linear in
    // amplitude (32767 is half); it holds for the sound playing and the ones after,
    // from the point of the playing sound reached in the time since it was asked for.
    virtual void SetVolume(quint16 left, quint16 right) = 0;
};

SoundService& Sound();

// For tests: the previous one is returned; nullptr goes back to the ALSA adapter.
SoundService* SetSoundService(SoundService* service);
