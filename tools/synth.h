#pragma once
// A small synthesiser for the shipped sound libraries: every sound is made from
// oscillators, filtered noise, resonators and envelopes, the same on every build.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;
// Every shipped wave has this integrated loudness (EBU R128), so no sound of one
// library is much louder than another.
inline constexpr double kTargetLufs = -20;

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

// The first three formants of a vowel, in Hz.
struct Vowel {
    double f1;
    double f2;
    double f3;
};
inline constexpr Vowel kVowelOo{320, 800, 2300};
inline constexpr Vowel kVowelOh{480, 900, 2500};
inline constexpr Vowel kVowelAh{700, 1150, 2600};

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
    // Stick-slip friction (a hinge, a floorboard): the surfaces stick, stress builds
    // and slips, at a rate that is the creak's pitch; the rate follows the pressure,
    // drifts from `fromHz` to `toHz` and wanders, and the wood's body colours it.
    void Creak(Rng& rng, double at, double seconds, double fromHz, double toHz, double amp);
    // A voice: a glottal pulse train through the vowel's formants, with vibrato, a
    // slow pitch drift and breath noise; `breath` 0..1 is the share of breath.
    void Moan(Rng& rng, double at, double seconds, double fromHz, double toHz, Vowel from, Vowel to, double amp,
              double breath);
    // A whispered syllable: breath noise through a vowel's formants.
    void Whisper(Rng& rng, double at, double seconds, Vowel vowel, double amp);
    // A water drop: the ringing of the bubble it traps, its pitch rising as it closes,
    // and a faint splash; every drop is drawn a little differently.
    void Drip(Rng& rng, double at, double amp);
    // Running water: a dense stream of small bubbles over a soft noise bed.
    void Stream(Rng& rng, double at, double seconds, double amp);
    // One footstep: heel, then the roll to the toe with a scuff; each drawn anew.
    void Step(Rng& rng, double at, double weight, bool leftFoot);
    // A struck metal body: a few inharmonic partials, the higher dying sooner.
    void Bell(double at, double seconds, double freq, double amp, double decay);
    // A buzz: odd harmonics of `freq` (a square-like wave), its loudness fluttering at
    // `flutterHz` (0: steady).
    void Buzz(double at, double seconds, double freq, double amp, int harmonics, double flutterHz);
    // Wind: noise through a narrow resonance that glides from `fromHz` to `toHz` and
    // wavers; `q` sets how much it whistles.
    void Wind(Rng& rng, double at, double seconds, double fromHz, double toHz, double q, double amp);
    // Slow swelling of the whole track's loudness at the start and end.
    void Fade(double in, double out);

    // 16-bit mono PCM in a RIFF/WAVE image at kTargetLufs, its true peak (4x
    // oversampled) at -1 dBTP at most, silence at either end trimmed and its first and
    // last sample near silence.
    QByteArray Wave() const;

private:
    void Add(int frame, double value);
    std::vector<double> samples_;
};

}  // namespace synth
