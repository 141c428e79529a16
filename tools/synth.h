#pragma once
// A small synthesiser for the shipped sound libraries: every sound is made from
// oscillators, filtered noise and envelopes, the same on every build.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;

// A deterministic generator (splitmix64), so the libraries are the same on every build.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform(double lo, double hi);  // [lo, hi)
    int Int(int lo, int hi);               // lo..hi
private:
    uint64_t state_;
};

class Track {
public:
    explicit Track(double seconds);
    int Frames() const { return int(samples_.size()); }
    double Seconds() const { return double(Frames()) / kRate; }

    // A tone with harmonics, glide and vibrato, under an attack/decay envelope.
    void Tone(double at, double seconds, double freq, double endFreq, double amp, double attack, double decay,
              int harmonics = 1, double vibratoHz = 0, double vibratoDepth = 0);
    // Noise through a band filter around `centre`, under an attack/decay envelope.
    void Noise(Rng& rng, double at, double seconds, double centre, double width, double amp, double attack,
               double decay);
    // A struck body: a noise click and a few decaying resonances.
    void Knock(Rng& rng, double at, double pitch, double amp);
    // A sharp metallic click (switches, latches).
    void Click(Rng& rng, double at, double pitch, double amp);
    // Friction: a train of small pulses whose rate wanders (creaks).
    void Creak(Rng& rng, double at, double seconds, double rate, double amp);
    // A water drop: a short rising sine.
    void Drip(double at, double pitch, double amp);
    // Slow swelling of the whole track's loudness at the start and end.
    void Fade(double in, double out);

    // 16-bit mono PCM in a RIFF/WAVE image, peak at `peak` of full scale.
    QByteArray Wave(double peak = 0.8) const;

private:
    void Add(int frame, double value);
    std::vector<double> samples_;
};

}  // namespace synth
