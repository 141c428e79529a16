/*
 * Sound() returns the service last set, or while none is, an ALSA service built on first use;
 * setting returns the previous one.
 */
#include "platform/sound_service.h"

#include "platform/alsa_sound.h"

namespace {
SoundService*& CurrentSound()
{
    static SoundService* current = nullptr;
    return current;
}
}  // namespace

SoundService& Sound()
{
    if (CurrentSound())
        return *CurrentSound();
    static AlsaSoundService standard;
    return standard;
}

SoundService* SetSoundService(SoundService* service) { return std::exchange(CurrentSound(), service); }
