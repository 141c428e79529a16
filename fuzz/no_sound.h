#pragma once
// A sound service that plays nothing, so that no fuzz run opens the sound device.
#include "platform/sound_service.h"

class NoSound : public SoundService {
public:
    void PlayWave(const QByteArray&, const std::vector<PlannedLevels>&) override {}
    void StopSound() override {}
    void SetVolume(quint16, quint16) override {}
};

// Installs it once for the whole run.
inline void InstallNoSound()
{
    static NoSound quiet;
    static const bool installed = (SetSoundService(&quiet), true);
    (void)installed;
}
