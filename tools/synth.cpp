#include "synth.h"

#include <algorithm>
#include <cmath>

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
}  // namespace

void Track::Tone(double at, double seconds, double freq, double endFreq, double amp, double attack, double decay,
                 int harmonics, double vibratoHz, double vibratoDepth)
{
    const int start = int(at * kRate);
    const int count = int(seconds * kRate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double f = (freq + (endFreq - freq) * t / seconds) *
                         (1 + vibratoDepth * std::sin(2 * M_PI * vibratoHz * t));
        phase += 2 * M_PI * f / kRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin(phase * h) / h;
        Add(start + i, amp * Envelope(t, seconds, attack, decay) * v);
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

void Track::Creak(Rng& rng, double at, double seconds, double rate, double amp)
{
    double t = 0;
    double r = rate;
    while (t < seconds) {
        const double swell = std::sin(M_PI * t / seconds);
        const int start = int((at + t) * kRate);
        // One pulse: a damped resonance of the wood.
        for (int i = 0; i < int(0.012 * kRate); ++i) {
            const double u = double(i) / kRate;
            Add(start + i, amp * swell * std::exp(-u * 400) * std::sin(2 * M_PI * 900 * u));
        }
        r = std::clamp(r * rng.Uniform(0.93, 1.08), rate * 0.4, rate * 2.5);
        t += 1.0 / r;
    }
}

void Track::Drip(double at, double pitch, double amp) { Tone(at, 0.09, pitch, pitch * 2.2, amp, 0.002, 30); }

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

QByteArray Track::Wave(double peak) const
{
    double top = 1e-9;
    for (double s : samples_)
        top = std::max(top, std::abs(s));
    const double gain = peak * 32767 / top;
    QByteArray pcm;
    pcm.reserve(Frames() * 2);
    for (double s : samples_) {
        const auto v = qint16(std::lround(std::clamp(s * gain, -32767.0, 32767.0)));
        pcm.append(char(v & 0xFF));
        pcm.append(char((v >> 8) & 0xFF));
    }
    auto le = [](uint32_t v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    const QByteArray fmt = le(1, 2) + le(1, 2) + le(kRate, 4) + le(kRate * 2, 4) + le(2, 2) + le(16, 2);
    const QByteArray body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(uint32_t(pcm.size()), 4) + pcm;
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

}  // namespace synth
