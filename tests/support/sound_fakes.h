#pragma once
// Stand-ins for the sound service, the random generator and the clock
// while a test runs: each records what the program asked and installs itself for its
// lifetime.
#include <QByteArray>
#include <QTime>
#include <deque>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/random_source.h"
#include "platform/sound_service.h"

inline void PrintTo(const PlannedLevels& p, std::ostream* os)
{
    *os << p.at.count() << " ms: " << p.left << "/" << p.right;
}

class SoundRecorder : public SoundService {
public:
    SoundRecorder();
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    void PlayWave(const QByteArray& image, const std::vector<PlannedLevels>& planned = {}) override
    {
        played.push_back(image);
        volumesBeforePlay.push_back(volumes.size());
        plans.push_back(planned);
        for (const PlannedLevels& p : planned)
            volumes.emplace_back(p.left, p.right);
    }
    void StopSound() override { ++stops; }
    void SetVolume(quint16 left, quint16 right) override { volumes.emplace_back(left, right); }

    std::vector<QByteArray> played;
    std::vector<size_t> volumesBeforePlay;          // how many level changes came before each play
    std::vector<std::vector<PlannedLevels>> plans;  // what each play brought with it, also in volumes
    int stops = 0;
    std::vector<std::pair<quint16, quint16>> volumes;

private:
    SoundService* previous_;
};

// Hands out the scripted values in order (0 once the script runs out) and records the
// range of every draw and every reseed: "seed", then "R<n>" per draw.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> script = {});
    ~ScriptedRandom() override;
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    void Randomize() override { calls.emplace_back("seed"); }
    int Random(int n) override;

    std::deque<int> script;
    std::vector<std::string> calls;

private:
    RandomSource* previous_;
};

// The local time is this while it lives.
class FixedClock {
public:
    explicit FixedClock(QTime time) { OverrideLocalTime(time); }
    ~FixedClock() { OverrideLocalTime(std::nullopt); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void Set(QTime time) { OverrideLocalTime(time); }
};
