/*
 * Each fake installs itself as the platform service while it lives and restores the replaced one;
 * Random logs each draw before taking a scripted value.
 */
#include "support/sound_fakes.h"

SoundRecorder::SoundRecorder() : previous_(SetSoundService(this)) {}
SoundRecorder::~SoundRecorder() { SetSoundService(previous_); }

ScriptedRandom::ScriptedRandom(std::deque<int> values) : script(std::move(values)), previous_(SetRandomSource(this)) {}
ScriptedRandom::~ScriptedRandom() { SetRandomSource(previous_); }

int ScriptedRandom::Random(int n)
{
    calls.push_back("R" + std::to_string(n));
    if (script.empty())
        return 0;
    const int value = script.front();
    script.pop_front();
    return value;
}
