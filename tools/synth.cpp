#include "synth.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>

namespace synth {

uint64_t Rng::Next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / double(1ull << 53); }
int Rng::Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }

Track::Track(double seconds) : samples_(size_t(std::max(1.0, seconds * kRate)), 0.0) {}

void Track::Add(int frame, double value)
{
    if (frame >= 0 && frame < Frames())
        samples_[size_t(frame)] += value;
}

namespace {
double Envelope(double t, double seconds, double attack, double decay)
{
    if (t < attack)
        return t / attack;
    const double release = std::min(0.02, seconds / 4);
    const double tail = t > seconds - release ? (seconds - t) / release : 1.0;
    return std::exp(-(t - attack) * decay) * tail;
}

// A two-pole band-pass resonator with unit gain at its centre.
class Resonator {
public:
    Resonator(double hz, double q) { Tune(hz, q); }
    void Tune(double hz, double q)
    {
        const double w = 2 * M_PI * std::min(hz, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x)
    {
        const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Removes the slow part of a signal (a one-pole high-pass).
class HighPass {
public:
    explicit HighPass(double hz) : k_(std::exp(-2 * M_PI * hz / kRate)) {}
    double operator()(double x)
    {
        low_ = (1 - k_) * x + k_ * low_;
        return x - low_;
    }

private:
    double k_;
    double low_ = 0;
};

// Rises from 0 and falls back to 0 over `fade` seconds at either end of `seconds`.
double Edges(double t, double seconds, double fade) { return std::clamp(std::min(t, seconds - t) / fade, 0.0, 1.0); }

// The sum of sin(h x) / h over `count` harmonics h = 1, 1 + step, 1 + 2 step ...; each
// harmonic is turned from the one before, so a rich tone costs two sines a sample.
double Harmonics(double x, int count, int step)
{
    const double s1 = std::sin(x);
    if (count == 1)
        return s1;
    const double c1 = std::cos(x);
    const double sStep = step == 1 ? s1 : 2 * s1 * c1;
    const double cStep = step == 1 ? c1 : c1 * c1 - s1 * s1;
    double sine = s1;
    double cosine = c1;
    double sum = 0;
    for (int k = 0, h = 1; k < count; ++k, h += step) {
        sum += sine / h;
        const double next = sine * cStep + cosine * sStep;
        cosine = cosine * cStep - sine * sStep;
        sine = next;
    }
    return sum;
}

// A bubble's ring: a sine whose pitch rises by `rise` over its life, dying away.
void Bubble(std::vector<double>& out, int start, double hz, double rise, double seconds, double amp)
{
    const int count = int(seconds * kRate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double u = double(i) / count;
        phase += 2 * M_PI * hz * std::pow(rise, u) / kRate;
        const double env = std::min(1.0, i / (0.001 * kRate)) * std::exp(-5 * u) * (1 - u);
        if (start + i >= 0 && start + i < int(out.size()))
            out[size_t(start + i)] += amp * env * std::sin(phase);
    }
}
}  // namespace

void Track::Tone(double at, double seconds, double freq, double endFreq, double amp, double attack, double decay,
                 int harmonics, double vibratoHz, double vibratoDepth)
{
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double vibrato = vibratoDepth > 0 ? 1 + vibratoDepth * std::sin(2 * M_PI * vibratoHz * t) : 1.0;
        phase += 2 * M_PI * (freq + (endFreq - freq) * t / seconds) * vibrato / kRate;
        Add(start + i, amp * Envelope(t, seconds, attack, decay) * Harmonics(phase, harmonics, 1));
    }
}

void Track::Noise(Rng& rng, double at, double seconds, double centre, double width, double amp, double attack,
                  double decay)
{
    // Two one-pole filters: a low-pass above the band and a high-pass below it.
    const double lowCut = std::max(20.0, centre - width / 2);
    const double highCut = std::min(kRate / 2.0 - 100, centre + width / 2);
    const double a = std::exp(-2 * M_PI * highCut / kRate);
    const double b = std::exp(-2 * M_PI * lowCut / kRate);
    double lp = 0;
    double slow = 0;
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        lp = (1 - a) * rng.Uniform(-1, 1) + a * lp;
        slow = (1 - b) * lp + b * slow;
        Add(start + i, amp * 3 * (lp - slow) * Envelope(t, seconds, attack, decay));
    }
}

void Track::Knock(Rng& rng, double at, double pitch, double amp)
{
    Noise(rng, at, 0.05, pitch * 6, pitch * 8, amp * 0.8, 0.001, 60);
    Tone(at, 0.25, pitch, pitch * 0.9, amp, 0.002, 22, 2);
    Tone(at, 0.15, pitch * 2.7, pitch * 2.6, amp * 0.4, 0.001, 35);
}

void Track::Click(Rng& rng, double at, double pitch, double amp)
{
    Noise(rng, at, 0.012, 5000, 6000, amp, 0.0005, 250);
    Tone(at, 0.12, pitch, pitch, amp * 0.35, 0.0005, 45, 1);
    Tone(at, 0.09, pitch * 1.51, pitch * 1.5, amp * 0.2, 0.0005, 55, 1);
}

void Track::Creak(Rng& rng, double at, double seconds, double fromHz, double toHz, double amp)
{
    // The body of the door or board: three modes of its own.
    Resonator body[] = {{rng.Uniform(180, 320), 5}, {rng.Uniform(550, 900), 8}, {rng.Uniform(1400, 2400), 12}};
    const double mix[] = {1.0, 0.8, 0.4};
    HighPass dc(60);
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    const int pressureStep = int(rng.Uniform(0.05, 0.12) * kRate);
    const double follow = 1 - std::exp(-1 / (0.04 * kRate));
    double pressure = 0.5;
    double target = 0.5;
    double drift = 0;   // the pitch's wander, in octaves' natural log
    double stick = 0;   // 0..1: stress built since the last slip
    double slip = 1;    // the strength of the current cycle
    double jitter = 1;  // the current cycle's length against the mean
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double u = t / seconds;
        if (i % pressureStep == 0)
            target = rng.Uniform(0.3, 1.0);
        pressure += (target - pressure) * follow;
        drift = drift * 0.9995 + rng.Uniform(-1, 1) * 0.002;
        // Harder pressure, higher pitch: the surfaces stick for a shorter time.
        const double hz = (fromHz + (toHz - fromHz) * u) * (0.7 + 0.6 * pressure) * std::exp(drift);
        stick += hz * jitter / kRate;
        if (stick >= 1) {
            stick -= 1;
            jitter = rng.Uniform(0.92, 1.08);
            slip = rng.Uniform(0.55, 1.0);
        }
        const double excitation = dc((stick - 0.5) * slip);
        double v = 0.2 * excitation;
        for (size_t m = 0; m < std::size(body); ++m)
            v += mix[m] * body[m](excitation);
        const double swell = std::sqrt(std::sin(M_PI * u));
        Add(start + i, amp * 2.5 * pressure * swell * Edges(t, seconds, 0.03) * v);
    }
}

void Track::Moan(Rng& rng, double at, double seconds, double fromHz, double toHz, Vowel from, Vowel to, double amp,
                 double breath)
{
    Resonator formants[] = {{from.f1, 6}, {from.f2, 9}, {from.f3, 14}};
    const double mix[] = {1.0, 0.6, 0.25};
    HighPass dc(50);
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    const double vibratoHz = rng.Uniform(4.2, 5.8);
    const double tremoloHz = rng.Uniform(0.4, 0.9);
    double phase = 0;
    double drift = 0;
    double previous = 0;
    double breathLow = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double u = t / seconds;
        if (i % 32 == 0) {
            // The vowel glides smoothly from one to the other.
            const double g = 0.5 - 0.5 * std::cos(M_PI * u);
            formants[0].Tune(from.f1 + (to.f1 - from.f1) * g, 6);
            formants[1].Tune(from.f2 + (to.f2 - from.f2) * g, 9);
            formants[2].Tune(from.f3 + (to.f3 - from.f3) * g, 14);
        }
        drift = drift * 0.9997 + rng.Uniform(-1, 1) * 0.0008;
        const double hz =
            (fromHz + (toHz - fromHz) * u) * (1 + 0.018 * std::sin(2 * M_PI * vibratoHz * t)) * std::exp(drift);
        phase += hz / kRate;
        phase -= std::floor(phase);
        // The glottis: a smooth opening and a quicker closing; its slope is the source.
        const double flow =
            phase < 0.6 ? 0.5 - 0.5 * std::cos(M_PI * phase / 0.6) : std::cos(0.5 * M_PI * (phase - 0.6) / 0.4);
        const double voiced = (flow - previous) * kRate / (hz * 4);
        previous = flow;
        breathLow = 0.6 * breathLow + 0.4 * rng.Uniform(-1, 1);
        // More breath where the voice fades in and out.
        const double air = breath * (1 + 1.5 * (1 - Edges(t, seconds, seconds * 0.25)));
        const double source = dc(voiced * (1 - breath) + breathLow * air * 1.6);
        double v = 0;
        for (size_t f = 0; f < std::size(formants); ++f)
            v += mix[f] * formants[f](source);
        const double swell = std::pow(std::sin(M_PI * u), 0.7) * (1 + 0.2 * std::sin(2 * M_PI * tremoloHz * t));
        Add(start + i, amp * 3 * swell * v);
    }
}

void Track::Whisper(Rng& rng, double at, double seconds, Vowel vowel, double amp)
{
    Resonator formants[] = {{vowel.f1 * 1.1, 4}, {vowel.f2 * 1.1, 6}, {vowel.f3, 8}, {rng.Uniform(3500, 5500), 3}};
    const double mix[] = {0.5, 0.7, 0.5, rng.Uniform(0.3, 0.9)};  // the last: a hiss of an 's'
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double noise = rng.Uniform(-1, 1);
        double v = 0;
        for (size_t f = 0; f < std::size(formants); ++f)
            v += mix[f] * formants[f](noise);
        Add(start + i, amp * 2 * Envelope(t, seconds, seconds * 0.3, 2.5) * v);
    }
}

void Track::Drip(Rng& rng, double at, double amp)
{
    const double seconds = rng.Uniform(0.035, 0.12);
    const auto [hz, rise] = std::array{rng.Uniform(450, 1500), rng.Uniform(1.3, 3.2)};
    Bubble(samples_, int(at * kRate), hz, rise, seconds, amp);
    const auto [centre, splash] = std::array{rng.Uniform(3000, 6000), rng.Uniform(0.05, 0.25)};
    Noise(rng, at, 0.006, centre, 4000, amp * splash, 0.0005, 300);
}

void Track::Stream(Rng& rng, double at, double seconds, double amp)
{
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    const double modHz[] = {rng.Uniform(0.5, 0.9), rng.Uniform(1.5, 2.5)};
    Resonator bed(rng.Uniform(700, 1100), 0.8);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double swirl = 1 + 0.25 * std::sin(2 * M_PI * modHz[0] * t) + 0.15 * std::sin(2 * M_PI * modHz[1] * t);
        Add(start + i, amp * 0.5 * swirl * Edges(t, seconds, 0.25) * bed(rng.Uniform(-1, 1)));
    }
    for (double t = 0; t < seconds - 0.03; t += rng.Uniform(0.003, 0.018)) {
        const double a = amp * rng.Uniform(0.08, 0.45) * Edges(t, seconds, 0.25);
        const auto [hz, rise, life] =
            std::array{rng.Uniform(900, 3600), rng.Uniform(1.1, 2.0), rng.Uniform(0.008, 0.03)};
        Bubble(samples_, start + int(t * kRate), hz, rise, life, a);
    }
}

void Track::Step(Rng& rng, double at, double weight, bool leftFoot)
{
    const double pitch = (leftFoot ? 78 : 92) * rng.Uniform(0.88, 1.12);
    Knock(rng, at, pitch, weight * rng.Uniform(0.75, 1.0));  // the heel
    const double roll = rng.Uniform(0.05, 0.1);
    const auto [toe, toeWeight] = std::array{rng.Uniform(1.2, 1.5), rng.Uniform(0.25, 0.5)};
    Knock(rng, at + roll, pitch * toe, weight * toeWeight);  // the toe
    const auto [scuff, scuffHz, scuffWeight] =
        std::array{rng.Uniform(0.05, 0.14), rng.Uniform(1800, 3500), rng.Uniform(0.08, 0.3)};
    Noise(rng, at + roll * 0.5, scuff, scuffHz, 2500, weight * scuffWeight, 0.01, 25);  // the sole scuffs
    if (rng.Uniform(0, 1) < 0.2) {
        const auto [hz, give, bend] = std::array{rng.Uniform(150, 300), rng.Uniform(0.15, 0.3), rng.Uniform(0.8, 1.3)};
        Creak(rng, at + 0.03, give, hz, hz * bend, weight * 0.3);  // a board gives
    }
}

void Track::Bell(double at, double seconds, double freq, double amp, double decay)
{
    constexpr double kRatio[] = {1.0, 2.76, 5.40, 8.93};
    constexpr double kLevel[] = {1.0, 0.6, 0.4, 0.25};
    for (size_t p = 0; p < std::size(kRatio); ++p) {
        if (freq * kRatio[p] < kRate * 0.45)
            Tone(at, seconds, freq * kRatio[p], freq * kRatio[p], amp * kLevel[p], 0.001, decay * (1 + p));
    }
}

void Track::Buzz(double at, double seconds, double freq, double amp, int harmonics, double flutterHz)
{
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    int odd = 0;  // the odd harmonics under the top of the band
    while (odd < harmonics && freq * (2 * odd + 1) < kRate * 0.45)
        ++odd;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        phase += 2 * M_PI * freq / kRate;
        const double v = Harmonics(phase, odd, 2);
        const double flutter = flutterHz > 0 ? 0.6 + 0.4 * std::sin(2 * M_PI * flutterHz * t) : 1.0;
        Add(start + i, amp * flutter * Edges(t, seconds, 0.01) * v);
    }
}

void Track::Wind(Rng& rng, double at, double seconds, double fromHz, double toHz, double q, double amp)
{
    Resonator howl(fromHz, q);
    Resonator body(fromHz * 0.5, 1.5);
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    const double waverHz = rng.Uniform(0.3, 0.8);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double u = t / seconds;
        if (i % 32 == 0)
            howl.Tune((fromHz + (toHz - fromHz) * u) * (1 + 0.08 * std::sin(2 * M_PI * waverHz * t)), q);
        const double noise = rng.Uniform(-1, 1);
        const double swell = 0.6 + 0.4 * std::sin(M_PI * u);
        Add(start + i, amp * swell * Edges(t, seconds, 0.2) * (4 * howl(noise) + 0.3 * body(noise)));
    }
}

void Track::Fade(double in, double out)
{
    for (int i = 0; i < Frames(); ++i) {
        const double t = double(i) / kRate;
        double g = 1;
        if (in > 0 && t < in)
            g *= t / in;
        if (out > 0 && Seconds() - t < out)
            g *= (Seconds() - t) / out;
        samples_[size_t(i)] *= g;
    }
}

namespace {
constexpr double kCeiling = 0.89;       // -1 dBFS: no peak of a louder sound clips
constexpr double kSilence = 32.5;       // below -60 dBFS counts as silence at the ends
constexpr int kKeptEdge = kRate / 200;  // 5 ms of it kept, so no sound starts on a step
// -1 dBTP: a desktop resamples these waves, and its resampler reaches the peaks between
// the samples (as measured 4x oversampled); none may clip at full volume.
constexpr double kTruePeakCeiling = 0.891;
constexpr double kEdgeSilence = 327;  // -40 dBFS: a first or last sample above it clicks

double IntegratedLoudness(const std::vector<double>& samples)
{
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(ebur128_init(1, kRate, EBUR128_MODE_I),
                                                                   [](ebur128_state* s) { ebur128_destroy(&s); });
    ebur128_add_frames_double(state.get(), samples.data(), samples.size());
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(state.get(), &lufs);
    return lufs;
}

// The true peak of the stored samples, 4x oversampled, against full scale.
double TruePeak(const std::vector<qint16>& pcm)
{
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(ebur128_init(1, kRate, EBUR128_MODE_TRUE_PEAK),
                                                                   [](ebur128_state* s) { ebur128_destroy(&s); });
    ebur128_add_frames_short(state.get(), pcm.data(), pcm.size());
    double peak = 0;
    ebur128_true_peak(state.get(), 0, &peak);
    return peak;
}

// Scaled by `gain` and held under the ceiling: the gain drops at once on a peak
// and comes back over about 80 ms.
std::vector<double> Limited(const std::vector<double>& samples, double gain)
{
    const double release = std::exp(-1 / (0.08 * kRate));
    std::vector<double> out(samples.size());
    double envelope = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = samples[i] * gain;
        envelope = std::max(std::abs(v), envelope * release);
        out[i] = envelope > kCeiling ? v * kCeiling / envelope : v;
    }
    return out;
}

// The loudest of a sample and the three points a quarter apart after it, each read
// through a windowed sinc (Lanczos, 8 taps), as an oversampling resampler sees them.
std::vector<double> OversampledPeaks(const std::vector<double>& v)
{
    constexpr int kTaps = 4;
    std::array<std::array<double, 2 * kTaps>, 3> weights{};
    for (int q = 1; q <= 3; ++q) {
        for (int k = -kTaps + 1; k <= kTaps; ++k) {
            const double x = k - q / 4.0;
            weights[size_t(q - 1)][size_t(k + kTaps - 1)] =
                std::sin(M_PI * x) / (M_PI * x) * std::sin(M_PI * x / kTaps) / (M_PI * x / kTaps);
        }
    }
    const auto n = std::ptrdiff_t(v.size());
    std::vector<double> peaks(v.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double peak = std::abs(v[size_t(i)]);
        for (const auto& w : weights) {
            double sum = 0;
            for (int k = -kTaps + 1; k <= kTaps; ++k) {
                const std::ptrdiff_t at = i + k;
                if (at >= 0 && at < n)
                    sum += w[size_t(k + kTaps - 1)] * v[size_t(at)];
            }
            peak = std::max(peak, std::abs(sum));
        }
        peaks[size_t(i)] = peak;
    }
    return peaks;
}

// Scaled by `gain` and held under `ceiling` between the samples too: the gain falls
// smoothly over 2 ms ahead of a peak and comes back as smoothly, so limiting adds no
// edge of its own for a resampler to overshoot on.
std::vector<double> SmoothlyLimited(const std::vector<double>& samples, double gain, double ceiling)
{
    constexpr std::ptrdiff_t kReach = kRate / 500;
    const auto n = std::ptrdiff_t(samples.size());
    std::vector<double> v(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        v[i] = samples[i] * gain;
    const std::vector<double> peaks = OversampledPeaks(v);
    std::vector<double> need(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        need[i] = peaks[i] > ceiling ? ceiling / peaks[i] : 1.0;
    // The least gain any peak within reach needs (a sliding minimum) ...
    std::vector<double> lowest(v.size());
    std::deque<std::ptrdiff_t> window;  // indices of rising need
    for (std::ptrdiff_t i = 0, next = 0; i < n; ++i) {
        for (; next < n && next <= i + kReach; ++next) {
            while (!window.empty() && need[size_t(window.back())] >= need[size_t(next)])
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() < i - kReach)
            window.pop_front();
        lowest[size_t(i)] = need[size_t(window.front())];
    }
    // ... averaged over the same reach, so the gain stays under each peak's need.
    std::vector<double> out(v.size());
    double sum = 0;
    for (std::ptrdiff_t j = -kReach; j <= kReach; ++j)
        sum += j >= 0 && j < n ? lowest[size_t(j)] : 1.0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        out[size_t(i)] = v[size_t(i)] * sum / double(2 * kReach + 1);
        const std::ptrdiff_t in = i + kReach + 1;
        const std::ptrdiff_t gone = i - kReach;
        sum += (in < n ? lowest[size_t(in)] : 1.0) - (gone >= 0 ? lowest[size_t(gone)] : 1.0);
    }
    return out;
}

// Each sound is made as loud as the target with `limited`, quantised, and cut where it
// is still under -60 dBFS at the ends, but for a few milliseconds.
template <class Limit>
std::vector<qint16> Stored(const std::vector<double>& sound, double top, Limit limited)
{
    // Find the gain that brings the limited sound to the target loudness.
    double gain = 0.5 / top;
    std::vector<double> out = limited(sound, gain);
    for (int round = 0; round < 12; ++round) {
        const double lufs = IntegratedLoudness(out);
        if (!std::isfinite(lufs) || std::abs(lufs - kTargetLufs) < 0.05)
            break;
        gain *= std::pow(10.0, (kTargetLufs - lufs) / 20);
        out = limited(sound, gain);
    }

    std::vector<qint16> pcm(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        pcm[i] = qint16(std::lround(std::clamp(out[i] * 32767, -32767.0, 32767.0)));
    const auto loud = [](qint16 v) { return std::abs(v) > kSilence; };
    const auto loudFirst = std::find_if(pcm.begin(), pcm.end(), loud);
    const auto loudLast = std::find_if(pcm.rbegin(), pcm.rend(), loud).base();
    const auto from = loudFirst - std::min<std::ptrdiff_t>(kKeptEdge, loudFirst - pcm.begin());
    const auto to = loudLast + std::min<std::ptrdiff_t>(kKeptEdge, pcm.end() - loudLast);
    return std::vector<qint16>(from, to);
}

bool Clean(const std::vector<qint16>& pcm)
{
    return !pcm.empty() && std::abs(pcm.front()) <= kEdgeSilence && std::abs(pcm.back()) <= kEdgeSilence &&
           TruePeak(pcm) <= kTruePeakCeiling;
}
}  // namespace

QByteArray Track::Wave() const
{
    double top = 1e-9;
    for (double s : samples_)
        top = std::max(top, std::abs(s));
    // Cut what stays 60 dB under the peak at either end, so the loudness is that of
    // the sound as it will be stored.
    const auto audible = [floor = top / 1000](double s) { return std::abs(s) > floor; };
    const auto first = std::find_if(samples_.begin(), samples_.end(), audible);
    const auto last = std::find_if(samples_.rbegin(), samples_.rend(), audible).base();
    std::vector<double> sound(first - std::min<std::ptrdiff_t>(kKeptEdge, first - samples_.begin()),
                              last + std::min<std::ptrdiff_t>(kKeptEdge, samples_.end() - last));

    std::vector<qint16> pcm = Stored(sound, top, Limited);
    if (!Clean(pcm)) {
        // A sound that starts or ends at full strength fades in and out over 5 ms...
        for (int i = 0; i < kKeptEdge && i < int(sound.size()); ++i) {
            const double fade = 0.5 - 0.5 * std::cos(M_PI * i / kKeptEdge);
            sound[size_t(i)] *= fade;
            sound[sound.size() - 1 - size_t(i)] *= fade;
        }
        // ... and its peaks are held down between the samples, the ceiling lowered by
        // what the stored sound still overshoots.
        double ceiling = kTruePeakCeiling * 0.98;
        for (int round = 0; round < 8; ++round) {
            pcm = Stored(sound, top, [ceiling](const std::vector<double>& s, double gain) {
                return SmoothlyLimited(s, gain, ceiling);
            });
            if (Clean(pcm))
                break;
            ceiling *= std::min(0.99, kTruePeakCeiling / TruePeak(pcm));
        }
    }

    QByteArray data(qsizetype(pcm.size()) * 2, '\0');
    for (size_t i = 0; i < pcm.size(); ++i) {
        data[qsizetype(i) * 2] = char(pcm[i] & 0xFF);
        data[qsizetype(i) * 2 + 1] = char((pcm[i] >> 8) & 0xFF);
    }
    auto le = [](uint32_t v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    const QByteArray fmt = le(1, 2) + le(1, 2) + le(kRate, 4) + le(kRate * 2, 4) + le(2, 2) + le(16, 2);
    const QByteArray body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(uint32_t(data.size()), 4) + data;
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

}  // namespace synth
