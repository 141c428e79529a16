// tarquell-sndgen OUTDIR: synthesises the shipped sound libraries into OUTDIR: the
// twelve ghost libraries 0b.gsn .. 5m.gsn (ten sounds each; "b" long, "m" short)
// and the system library 0s.gsn (four test sounds).
#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "attraction/wave_list_writer.h"
#include "synth.h"

using synth::Rng;
using synth::Track;

namespace {
// Draws the track length as the first value from each sound's fresh generator, so the length
// depends on the seed alone: long sounds get 3.4 to 7.5 s and short ones 0.6 to 1.8 s.
double Length(Rng& rng, bool longSound) { return longSound ? rng.Uniform(3.4, 7.5) : rng.Uniform(0.6, 1.8); }

synth::Vowel AnyVowel(Rng& rng)
{
    const synth::Vowel vowels[] = {synth::kVowelOo, synth::kVowelOh, synth::kVowelAh};
    // Rng::Int(0, 2) returns 0 + Next() % 3, so the index is always 0, 1 or 2 and any of the three
    // vowels can come out.
    return vowels[rng.Int(0, 2)];
}

// A sound of a specialty: fills the whole track. The ten of a specialty differ in what
// makes them (voice, noise, strikes, tones), in their envelope and in their spectrum;
// the long and the short library play the same ten at their own lengths.
using Recipe = void (*)(Track&, Rng&);

// Things that happen one after another over [from, to), spaced `lo`..`hi` seconds.
template <class Each>
void Repeat(Rng& rng, double from, double to, double lo, double hi, Each each)
{
    // The first event falls on `from` itself, and each later spacing is drawn only after the
    // callback has made its own draws from the same generator. Reordering draws therefore changes
    // everything after them. Nothing happens when `to` <= `from`. An event that starts before `to`
    // may run past the track end, where Track::Add drops the frames.
    for (double at = from; at < to; at += rng.Uniform(lo, hi))
        each(at);
}

// 0: ghosts.
constexpr Recipe kGhost[] = {
    [](Track& t, Rng& rng) {  // a low groan
        const double f = rng.Uniform(85, 115);
        // The groan glides down to 75 to 90% of its starting pitch over the whole track. A breath
        // of 0.15 mixes source = voiced * 0.85 + breath noise, so it stays mostly voiced.
        t.Moan(rng, 0, t.Seconds(), f, f * rng.Uniform(0.75, 0.9), synth::kVowelOo, synth::kVowelOh, 1.0, 0.15);
    },
    [](Track& t, Rng& rng) {  // a high wail
        const double f = rng.Uniform(340, 440);
        // The mirror of the groan: the wail rises by 20 to 40% while the vowel moves from ah to
        // oo.
        t.Moan(rng, 0, t.Seconds(), f, f * rng.Uniform(1.2, 1.4), synth::kVowelAh, synth::kVowelOo, 1.0, 0.1);
    },
    [](Track& t, Rng& rng) {  // whispers
        const double s = t.Seconds();
        // Syllables stop 0.15 s before the end, and each is cut to the time left. For example,
        // with s = 0.7 and at = 0.5, the loop still runs (0.5 < 0.55) and the syllable is at most
        // 0.2 s.
        for (double at = 0.02; at < s - 0.15;) {
            const double syllable = std::min(rng.Uniform(0.1, 0.4), s - at);
            const synth::Vowel vowel = AnyVowel(rng);
            t.Whisper(rng, at, syllable, vowel, rng.Uniform(0.5, 1.0));
            at += syllable + rng.Uniform(0.02, 0.2);
        }
    },
    [](Track& t, Rng& rng) {  // the wind howls
        const double from = rng.Uniform(380, 500);
        // A narrow noise band (q 30) howls as its centre climbs from 380 to 500 Hz up to 750 to
        // 1000 Hz.
        t.Wind(rng, 0, t.Seconds(), from, rng.Uniform(750, 1000), 30, 1.0);
    },
    [](Track& t, Rng& rng) {  // a laugh
        // `f` is not const because each "ha" is 3% lower than the one before. After five notes it
        // is 0.97^5 ≈ 0.86 of the first.
        double f = rng.Uniform(170, 230);
        Repeat(rng, 0, t.Seconds() - 0.15, 0.15, 0.2, [&](double at) {
            t.Moan(rng, at, 0.12, f, f * 0.92, synth::kVowelAh, synth::kVowelAh, 1.0, 0.45);
            f *= 0.97;
        });
    },
    [](Track& t, Rng& rng) {  // chains rattle
        Repeat(rng, 0, t.Seconds() - 0.12, 0.015, 0.07, [&](double at) {
            // A braced list evaluates its elements left to right, so pitch is always drawn before
            // level. As plain function arguments their order would be unspecified and the seeded
            // sounds could differ between compilers.
            const auto [pitch, level] = std::array{rng.Uniform(2500, 5000), rng.Uniform(0.3, 1.0)};
            t.Click(rng, at, pitch, level);
        });
    },
    [](Track& t, Rng& rng) {  // a glass harmonica, eerily pure
        const double s = t.Seconds();
        const double f = rng.Uniform(700, 950);
        // These are pure sines (1 harmonic) with a 30% attack, a slow decay and a 1% vibrato near
        // 5.5 Hz. The second voice, about a fifth up, sounds only over the middle 60% of the
        // track.
        t.Tone(0, s, f, f * rng.Uniform(0.8, 1.2), 1.0, s * 0.3, 0.3, 1, 5.5, 0.01);
        t.Tone(s * 0.2, s * 0.8, f * 1.5, f * 1.4, 0.4, s * 0.3, 0.3, 1, 6, 0.01);
    },
    [](Track& t, Rng& rng) {  // a heart beats
        const double beat = rng.Uniform(0.55, 0.8);
        // The beat interval is fixed once per sound. The loop stops 0.35 s before the end so the
        // second thump, which ends 0.32 s after the beat, fits in the track.
        for (double at = 0; at < t.Seconds() - 0.35; at += beat) {
            // With a decay of 22 per second the thump is down to exp(-2.2) ≈ 0.11 after 0.1 s.
            t.Tone(at, 0.14, 60, 48, 1.0, 0.004, 22, 5);
            t.Tone(at + 0.2, 0.12, 70, 55, 0.7, 0.004, 26, 5);
        }
    },
    [](Track& t, Rng& rng) {  // a deep drone from below
        const double s = t.Seconds();
        // A 110 Hz wide band around 140 Hz gives one-pole cuts at 85 and 195 Hz. A 55 Hz tone with
        // 7 harmonics sits under it.
        t.Noise(rng, 0, s, 110, 140, 1.0, s * 0.3, 0.1);
        t.Tone(0, s, 55, 52, 0.6, s * 0.3, 0.1, 7);
    },
    [](Track& t, Rng& rng) {  // a choir of three
        const double s = t.Seconds();
        const double f = rng.Uniform(190, 240);
        // Each Moan draws its own vibrato rate and drift from the generator, so the three voices
        // at 1, 1.26 and 1.5 times the pitch do not move in lockstep.
        for (double ratio : {1.0, 1.26, 1.5})
            t.Moan(rng, 0, s, f * ratio, f * ratio * 0.97, synth::kVowelAh, synth::kVowelOh, 0.5, 0.05);
    },
};

// 1: doors.
constexpr Recipe kDoorman[] = {
    [](Track& t, Rng& rng) {  // a slow creak
        const double hinge = rng.Uniform(90, 140);
        t.Creak(rng, 0, t.Seconds(), hinge, hinge * rng.Uniform(1.6, 2.6), 0.9);
    },
    [](Track& t, Rng& rng) {  // a handle turns, the latch clicks and springs back
        const double s = t.Seconds();
        // The handle turns over the first 40%, and the latch clicks when the turn ends. For a 0.6
        // s track the turn ends at 0.24 s and the spring-back click comes at 0.48 s.
        const double turn = s * 0.4;
        t.Creak(rng, 0, turn, 260, 330, 0.35);
        t.Click(rng, turn, rng.Uniform(1500, 3200), 1.0);
        t.Click(rng, s - 0.12, rng.Uniform(1200, 2500), 0.6);
    },
    [](Track& t, Rng& rng) {  // someone knocks
        Repeat(rng, 0, t.Seconds() - 0.25, 0.22, 0.35, [&](double at) {
            const auto [pitch, level] = std::array{rng.Uniform(90, 150), rng.Uniform(0.7, 1.0)};
            t.Knock(rng, at, pitch, level);
        });
    },
    [](Track& t, Rng& rng) {  // the door swings, then slams
        const double s = t.Seconds();
        // The slam takes the last 0.45 s or the last 40%, whichever is shorter. For s = 1.0 the
        // slam is at 0.6 s; for s = 5 it is at 4.55 s.
        const double slam = s - std::min(0.45, s * 0.4);
        t.Creak(rng, 0, slam, 160, 220, 0.4);
        t.Noise(rng, slam, s - slam, 900, 1700, 1.0, 0.002, 9);
        t.Knock(rng, slam, rng.Uniform(55, 75), 1.0);
    },
    [](Track& t, Rng& rng) {  // a key in the lock
        Repeat(rng, 0, t.Seconds() - 0.15, 0.08, 0.25, [&](double at) {
            const auto [pitch, level] = std::array{rng.Uniform(3500, 5500), rng.Uniform(0.4, 0.9)};
            t.Click(rng, at, pitch, level);
            // Each key click gets a faint metallic ring 10 ms later.
            t.Bell(at + 0.01, 0.1, rng.Uniform(2500, 3800), 0.2, 30);
        });
    },
    [](Track& t, Rng& rng) {  // a shrill hinge, back and forth
        const double s = t.Seconds();
        // There are at least two swings. For s = 3.4 there are int(6.8) = 6 swings of 0.567 s,
        // each creaking for 90% of its slot. Even swings rise to 1.4 times their pitch and odd
        // swings fall to 0.7 times.
        const int swings = std::max(2, int(s / 0.5));
        for (int k = 0; k < swings; ++k) {
            const double at = s * k / swings;
            const double hz = rng.Uniform(550, 800);
            t.Creak(rng, at, s / swings * 0.9, hz, hz * (k % 2 ? 0.7 : 1.4), 0.9);
        }
    },
    [](Track& t, Rng& rng) {  // a heavy door drags on the floor
        const double s = t.Seconds();
        // The 300 Hz band around 260 Hz is cut at 110 and 410 Hz. The 35 to 50 Hz creak slips
        // slowly enough to be heard as a drag.
        t.Noise(rng, 0, s, 260, 300, 1.0, s * 0.2, 0.2);
        t.Creak(rng, 0, s, 35, 50, 0.8);
    },
    [](Track& t, Rng& rng) {  // a rap on the glass
        Repeat(rng, 0, t.Seconds() - 0.2, 0.12, 0.3, [&](double at) {
            // The knock and the bell start at the same instant, so the rap sounds glassy.
            t.Knock(rng, at, rng.Uniform(700, 1000), 0.6);
            t.Bell(at, 0.15, rng.Uniform(1800, 2400), 0.3, 25);
        });
    },
    [](Track& t, Rng& rng) {  // the knob is rattled
        // Strikes come only 35 to 60 ms apart, so they blur into a rattle.
        Repeat(rng, 0, t.Seconds() - 0.1, 0.035, 0.06, [&](double at) {
            const auto [pitch, level] = std::array{rng.Uniform(250, 380), rng.Uniform(0.4, 0.8)};
            t.Knock(rng, at, pitch, level);
        });
    },
    [](Track& t, Rng& rng) {  // opens, the latch falls, a knock, it swings back
        const double s = t.Seconds();
        const double hinge = rng.Uniform(90, 160);
        // The door opens over the first 35%, is knocked at 55%, and swings back from 65% to
        // exactly the end (0.65 s + 0.35 s = s), falling from 2.5 times the hinge pitch to the
        // hinge pitch.
        const double opening = s * 0.35;
        t.Creak(rng, 0, opening, hinge, hinge * 2, 0.9);
        t.Click(rng, opening + 0.02, rng.Uniform(1800, 3000), 0.8);
        t.Knock(rng, s * 0.55, rng.Uniform(90, 150), 1.0);
        t.Creak(rng, s * 0.65, s * 0.35, hinge * 2.5, hinge, 0.8);
    },
};

// 2: electricity.
constexpr Recipe kElectrician[] = {
    [](Track& t, Rng& rng) {  // a switch, mains hum, a switch
        const double s = t.Seconds();
        t.Click(rng, 0, rng.Uniform(2500, 4000), 1.0);
        // The hum starts 80 ms in and lasts s - 0.2, so it ends at s - 0.12, the moment of the
        // second click.
        t.Tone(0.08, s - 0.2, 50, 50, 0.5, 0.05, 0.05, 9);
        t.Click(rng, s - 0.12, rng.Uniform(2500, 4000), 1.0);
    },
    [](Track& t, Rng& rng) {  // a tube flickers on
        const double s = t.Seconds();
        Repeat(rng, 0, s - 0.1, 0.05, 0.2, [&](double at) {
            // Each flicker is cut to the time left. A flutterHz of 0 keeps Buzz at a steady level.
            t.Buzz(at, std::min(rng.Uniform(0.03, 0.15), s - at), 100, 0.8, 12, 0);
            t.Click(rng, at, 3000, 0.3);
        });
    },
    [](Track& t, Rng& rng) {  // sparks
        // Each spark is a 15 ms high noise burst with a very fast decay (180 per second).
        Repeat(rng, 0, t.Seconds() - 0.05, 0.02, 0.09,
               [&](double at) { t.Noise(rng, at, 0.015, 4500, 6000, rng.Uniform(0.2, 0.7), 0.001, 180); });
    },
    [](Track& t, Rng& rng) {  // the switch is flicked on and off
        Repeat(rng, 0, t.Seconds() - 0.12, 0.1, 0.2, [&](double at) {
            t.Click(rng, at, rng.Uniform(1200, 1800), 1.0);
            t.Knock(rng, at, rng.Uniform(300, 400), 0.6);
        });
    },
    [](Track& t, Rng& rng) {  // a transformer buzzes
        // The flutter gain is 0.6 + 0.4 sin, so the buzz swells between 0.2 and 1.0 at 0.3 to 0.7
        // Hz. Only the odd harmonics under 0.45 of the sample rate are summed.
        t.Buzz(0, t.Seconds(), 100, 1.0, 25, rng.Uniform(0.3, 0.7));
    },
    [](Track& t, Rng& rng) {  // an arc zaps
        const double s = t.Seconds();
        Repeat(rng, 0, s - 0.3, 0.25, 0.5, [&](double at) {
            // Each zap sweeps down from 2.5 to 3.5 kHz to 200 Hz in 0.25 s, over a noise burst.
            t.Tone(at, 0.25, rng.Uniform(2500, 3500), 200, 1.0, 0.002, 8, 4);
            t.Noise(rng, at, 0.2, 2000, 3000, 0.5, 0.002, 12);
        });
    },
    [](Track& t, Rng& rng) {  // a relay ticks
        // A spacing of 0.11 to 0.13 s makes the ticking almost regular.
        Repeat(rng, 0, t.Seconds() - 0.1, 0.11, 0.13, [&](double at) { t.Click(rng, at, 1800, 0.8); });
    },
    [](Track& t, Rng& rng) {  // a motor spins up
        const double s = t.Seconds();
        // The tone glides the whole length, with a long attack (20% of s) as the motor spins up,
        // while noise fades in over half the track.
        const auto [from, to] = std::array{rng.Uniform(60, 90), rng.Uniform(450, 650)};
        t.Tone(0, s, from, to, 1.0, s * 0.2, 0.05, 5);
        t.Noise(rng, 0, s, 1500, 2000, 0.3, s * 0.5, 0.05);
    },
    [](Track& t, Rng& rng) {  // a radio between stations
        const double s = t.Seconds();
        // The wide band's upper cut is capped just under half the sample rate. Clicks crackle on
        // top of it.
        t.Noise(rng, 0, s, 5000, 9500, 1.0, 0.05, 0.05);
        Repeat(rng, 0, s - 0.05, 0.05, 0.3, [&](double at) { t.Click(rng, at, 800, 0.6); });
    },
    [](Track& t, Rng& rng) {  // an alarm beeps
        // The alarm has a fixed 0.3 s period, sounding for 0.15 s of each.
        const double pitch = rng.Uniform(1800, 2300);
        for (double at = 0; at < t.Seconds() - 0.15; at += 0.3)
            t.Buzz(at, 0.15, pitch, 0.8, 3, 0);
    },
};

// 3: water and pipes.
constexpr Recipe kPlumber[] = {
    [](Track& t, Rng& rng) {  // drips
        Repeat(rng, 0, t.Seconds() - 0.1, 0.1, 0.4, [&](double at) { t.Drip(rng, at, rng.Uniform(0.4, 1.0)); });
    },
    [](Track& t, Rng& rng) { t.Stream(rng, 0, t.Seconds(), 1.0); },  // a tap runs
    [](Track& t, Rng& rng) {                                         // the drain gurgles
        // Each gurgle is a 70 ms upward chirp with two harmonics.
        Repeat(rng, 0, t.Seconds() - 0.08, 0.04, 0.12, [&](double at) {
            const auto [from, to, level] =
                std::array{rng.Uniform(120, 260), rng.Uniform(300, 500), rng.Uniform(0.3, 0.7)};
            t.Tone(at, 0.07, from, to, level, 0.003, 25, 2);
        });
    },
    [](Track& t, Rng& rng) {  // a cistern flushes
        const double s = t.Seconds();
        // A broad high rush runs over the whole track, and a low rumble joins from 30% to the end.
        t.Noise(rng, 0, s, 1200, 2000, 1.0, s * 0.15, 0.6);
        t.Noise(rng, s * 0.3, s * 0.7, 300, 400, 0.6, s * 0.2, 0.5);
    },
    [](Track& t, Rng& rng) {  // the pipes bang
        Repeat(rng, 0, t.Seconds() - 0.4, 0.2, 0.4, [&](double at) {
            t.Knock(rng, at, rng.Uniform(110, 160), 0.8);
            t.Bell(at, 0.5, rng.Uniform(380, 520), 0.5, 4);
        });
    },
    [](Track& t, Rng& rng) {  // a leak hisses
        // A centre of 6 to 7 kHz with a 2 kHz width gives a bright hiss with a 50 ms attack and
        // almost no decay.
        t.Noise(rng, 0, t.Seconds(), rng.Uniform(6000, 7000), 2000, 1.0, 0.05, 0.02);
    },
    [](Track& t, Rng& rng) {  // a pot bubbles
        Repeat(rng, 0, t.Seconds() - 0.06, 0.01, 0.05, [&](double at) {
            // The four values are drawn in list order, as with every paired draw in these recipes.
            const auto [seconds, from, to, level] = std::array{rng.Uniform(0.02, 0.05), rng.Uniform(150, 300),
                                                               rng.Uniform(350, 600), rng.Uniform(0.3, 1.0)};
            t.Tone(at, seconds, from, to, level, 0.002, 40, 1);
        });
    },
    [](Track& t, Rng& rng) {  // a pipe groans
        const double s = t.Seconds();
        const double f = rng.Uniform(70, 95);
        // Vibrato at 0.7 Hz with a 4% depth makes the pipe's slow 8-harmonic tone waver.
        t.Tone(0, s, f, f * rng.Uniform(1.1, 1.3), 1.0, s * 0.2, 0.1, 8, 0.7, 0.04);
    },
    [](Track& t, Rng& rng) {  // a splash, and what drips after
        const double s = t.Seconds();
        // The splash takes the first 0.5 s or 40% of the track, and the drips begin where it ends.
        // For s = 0.8 that is 0.32 s.
        t.Noise(rng, 0, std::min(0.5, s * 0.4), 2500, 4000, 1.0, 0.003, 6);
        Repeat(rng, std::min(0.5, s * 0.4), s - 0.1, 0.05, 0.2, [&](double at) { t.Drip(rng, at, 0.5); });
    },
    [](Track& t, Rng& rng) {  // a tap squeaks open and runs
        const double s = t.Seconds();
        // The stream starts at 80% of the squeak, so the two overlap. For s = 1.0 the squeak lasts
        // 0.3 s and the stream runs from 0.24 s for 0.76 s.
        const double squeak = std::min(0.5, s * 0.3);
        t.Creak(rng, 0, squeak, 700, 950, 0.9);
        t.Stream(rng, squeak * 0.8, s - squeak * 0.8, 0.8);
    },
};

// 4: at the front door.
constexpr Recipe kPostman[] = {
    [](Track& t, Rng& rng) {  // ding-dong
        const double s = t.Seconds();
        const double high = rng.Uniform(620, 700);
        // "Ding" rings for the whole track. "Dong" is 0.8 times its pitch, starts at 45% and runs
        // to exactly the end.
        t.Tone(0, s, high, high, 1.0, 0.003, 2.2, 3);
        t.Tone(s * 0.45, s * 0.55, high * 0.8, high * 0.8, 1.0, 0.003, 2.2, 3);
    },
    [](Track& t, Rng& rng) {  // knocks
        Repeat(rng, 0, t.Seconds() - 0.25, 0.2, 0.3, [&](double at) {
            const auto [pitch, level] = std::array{rng.Uniform(100, 170), rng.Uniform(0.7, 1.0)};
            t.Knock(rng, at, pitch, level);
        });
    },
    [](Track& t, Rng& rng) {  // an electric bell rings
        const double s = t.Seconds();
        const double f = rng.Uniform(850, 1000);
        // Strikes 45 ms apart each ring for 60 ms, so they overlap into a continuous ringing.
        for (double at = 0; at < s - 0.06; at += 0.045)
            t.Bell(at, 0.06, f, 0.8, 10);
    },
    [](Track& t, Rng& rng) {  // the letterbox flaps
        Repeat(rng, 0, t.Seconds() - 0.3, 0.3, 0.5, [&](double at) {
            t.Click(rng, at, rng.Uniform(900, 1400), 1.0);
            // An 18 Hz vibrato at 5% depth makes the flap's low tone flutter.
            t.Tone(at, 0.3, 310, 300, 0.5, 0.002, 10, 2, 18, 0.05);
        });
    },
    [](Track& t, Rng& rng) {  // paper rustles
        Repeat(rng, 0, t.Seconds() - 0.05, 0.02, 0.1, [&](double at) {
            const auto [seconds, centre, level] =
                std::array{rng.Uniform(0.03, 0.1), rng.Uniform(3000, 6000), rng.Uniform(0.3, 1.0)};
            t.Noise(rng, at, seconds, centre, 5000, level, 0.005, 30);
        });
    },
    [](Track& t, Rng& rng) {  // a bicycle bell
        Repeat(rng, 0, t.Seconds() - 0.2, 0.12, 0.45,
               [&](double at) { t.Bell(at, 0.4, rng.Uniform(2300, 2600), 1.0, 5); });
    },
    [](Track& t, Rng& rng) {  // a whistle
        const double s = t.Seconds();
        // There are at least two notes. For s = 1.0 there are int(2.5) = 2, and each fills 90% of
        // its slot so the notes are heard apart.
        const int notes = std::max(2, int(s / 0.4));
        for (int k = 0; k < notes; ++k) {
            const double f = rng.Uniform(1300, 2200);
            t.Tone(s * k / notes, s / notes * 0.9, f, f * rng.Uniform(0.95, 1.05), 1.0, 0.02, 0.5, 1, 6, 0.01);
        }
    },
    [](Track& t, Rng& rng) {  // steps come to the door
        const double s = t.Seconds();
        // Step pitches the left foot at 78 Hz and the right at 92 Hz (times random spread), so
        // alternating feet differ.
        bool left = true;
        for (double at = 0; at < s - 0.3; at += rng.Uniform(0.4, 0.5), left = !left)
            t.Step(rng, at, 1.0, left);
        // Fading in over the first 80%, with out = 0 leaving the end alone, makes the steps
        // approach.
        t.Fade(s * 0.8, 0);
    },
    [](Track& t, Rng& rng) {  // parcels thud down
        Repeat(rng, 0, t.Seconds() - 0.3, 0.3, 0.7, [&](double at) {
            t.Knock(rng, at, rng.Uniform(45, 60), 1.0);
            t.Noise(rng, at, 0.25, 300, 400, 0.8, 0.003, 14);
        });
    },
    [](Track& t, Rng& rng) {  // a chime of four notes
        const double s = t.Seconds();
        const double base = rng.Uniform(330, 400);
        const double tune[] = {1.5, 1.2, 1.34, 1.0};
        for (int k = 0; k < 4; ++k)
            t.Bell(s * k / 4, s - s * k / 4, base * tune[k], 0.8, 1.5);
    },
};

// 5: people passing by.
constexpr Recipe kPedestrian[] = {
    [](Track& t, Rng& rng) {  // footsteps
        const double stride = rng.Uniform(0.42, 0.62);
        // The starting foot is random, and each stride varies by up to 8% around the drawn mean.
        bool left = rng.Int(0, 1) == 1;
        for (double at = 0; at < t.Seconds() - 0.3; at += stride * rng.Uniform(0.92, 1.08), left = !left)
            t.Step(rng, at, 0.9, left);
        // Fading in over the first third and out over the last makes the walker pass by.
        t.Fade(t.Seconds() / 3, t.Seconds() / 3);
    },
    [](Track& t, Rng& rng) {  // someone runs
        bool left = true;
        // The feet alternate between 150 and 170 Hz knocks.
        for (double at = 0; at < t.Seconds() - 0.2; at += rng.Uniform(0.17, 0.21), left = !left)
            t.Knock(rng, at, left ? 150 : 170, rng.Uniform(0.5, 0.8));
    },
    [](Track& t, Rng& rng) {  // things are knocked over
        const double s = t.Seconds();
        // The crash noise lasts at most 0.8 s and always ends before the track does. The knock at
        // 0 is added after the clicks, so its draws come last.
        t.Noise(rng, 0, std::min(0.8, s - 0.02), 2500, 4500, 1.0, 0.002, 6);
        Repeat(rng, 0.02, s - 0.15, 0.04, 0.15, [&](double at) { t.Click(rng, at, rng.Uniform(1500, 4500), 0.5); });
        t.Knock(rng, 0, rng.Uniform(70, 110), 0.8);
    },
    [](Track& t, Rng& rng) {  // feet shuffle
        Repeat(rng, 0, t.Seconds() - 0.3, 0.15, 0.3,
               [&](double at) { t.Noise(rng, at, 0.3, rng.Uniform(700, 1000), 900, 1.0, 0.1, 4); });
    },
    [](Track& t, Rng& rng) {  // the stairs creak under each step
        // Each tread is a knock followed 20 ms later by a 0.3 s creak.
        Repeat(rng, 0, t.Seconds() - 0.35, 0.5, 0.7, [&](double at) {
            t.Knock(rng, at, rng.Uniform(80, 100), 0.6);
            const auto [from, to] = std::array{rng.Uniform(200, 300), rng.Uniform(150, 250)};
            t.Creak(rng, at + 0.02, 0.3, from, to, 0.8);
        });
    },
    [](Track& t, Rng& rng) {  // a whistled tune
        const double s = t.Seconds();
        const double tune[] = {1.0, 1.12, 1.26, 1.5, 1.26, 1.12};
        const double base = rng.Uniform(900, 1100);
        // There are at least three notes. For s = 3.5 there are 11, and k % 6 walks the six-step
        // tune about twice.
        const int notes = std::max(3, int(s / 0.3));
        for (int k = 0; k < notes; ++k)
            t.Tone(s * k / notes, s / notes * 0.95, base * tune[k % 6], base * tune[k % 6], 1.0, 0.03, 1, 2, 5, 0.006);
    },
    [](Track& t, Rng& rng) {  // a cough
        const double s = t.Seconds();
        Repeat(rng, 0, s - 0.2, 0.25, 0.4, [&](double at) {
            // The cough burst is cut to the time left. The breath of 0.7 makes the voiced part
            // mostly air.
            t.Noise(rng, at, std::min(0.35, s - at), 1200, 1600, 1.0, 0.005, 6);
            t.Moan(rng, at, 0.15, 140, 120, synth::kVowelAh, synth::kVowelAh, 0.7, 0.7);
        });
    },
    [](Track& t, Rng& rng) {  // keys jingle
        Repeat(rng, 0, t.Seconds() - 0.15, 0.01, 0.05, [&](double at) {
            const auto [pitch, level] = std::array{rng.Uniform(3000, 4500), rng.Uniform(0.2, 0.8)};
            // Short bells 10 to 50 ms apart overlap into a jingle.
            t.Bell(at, 0.12, pitch, level, 20);
        });
    },
    [](Track& t, Rng& rng) {  // heavy boots stamp
        Repeat(rng, 0, t.Seconds() - 0.3, 0.3, 0.45, [&](double at) {
            t.Knock(rng, at, rng.Uniform(60, 80), 1.0);
            // The 300 Hz band around 300 Hz is cut at 150 and 450 Hz, which gives a dull thud.
            t.Noise(rng, at, 0.2, 300, 300, 0.8, 0.002, 10);
        });
    },
    [](Track& t, Rng& rng) {  // a bottle clinks and rolls
        const double s = t.Seconds();
        // Quiet low noise for the roll runs all the way, and clinks are laid over it.
        t.Noise(rng, 0, s, 400, 500, 0.3, 0.05, 0.1);
        Repeat(rng, 0, s - 0.2, 0.1, 0.4, [&](double at) { t.Bell(at, 0.2, rng.Uniform(1400, 1800), 0.8, 12); });
    },
};

// The test sounds of the system library: four short, distinct signals.
Track Test(int index)
{
    // Index 3 gets 0.75 s to hold its three pips; every other index, including any above 3, gets
    // 0.5 s.
    Track t(index == 3 ? 0.75 : 0.5);
    switch (index) {
    case 0:
        // A single 880 Hz tone.
        t.Tone(0.01, 0.45, 880, 880, 1.0, 0.005, 4, 2);
        break;
    case 1:
        // Two notes rising from 523 to 784 Hz, the second starting 10 ms after the first ends.
        t.Tone(0.01, 0.22, 523, 523, 1.0, 0.005, 3, 2);
        t.Tone(0.24, 0.25, 784, 784, 1.0, 0.005, 3, 2);
        break;
    case 2:
        // One sweep down from 1300 to 420 Hz.
        t.Tone(0.01, 0.48, 1300, 420, 1.0, 0.005, 2, 3);
        break;
    default:
        // Pips start at 0.01, 0.25 and 0.49 s. The last ends at 0.65 s, inside the 0.75 s track.
        for (int k = 0; k < 3; ++k)
            t.Tone(0.01 + 0.24 * k, 0.16, 1046, 1046, 1.0, 0.003, 6, 1);
        break;
    }
    return t;
}

// These names are in the same order as the recipe tables in main and label each sound's
// description.
const char* const kSpecialty[] = {"Ghost", "Doorman", "Electrician", "Plumber", "Postman", "Pedestrian"};

bool Write(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed or
    // short write leaves any earlier file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "tarquell-sndgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for wrong usage and 1 for any failure to create or write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarquell-sndgen OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "tarquell-sndgen: cannot create %s\n", argv[1]);
        return 1;
    }
    // Each table holds ten recipes, matching i in 0..9 below.
    const Recipe* const recipes[] = {kGhost, kDoorman, kElectrician, kPlumber, kPostman, kPedestrian};
    for (int special = 0; special < 6; ++special) {
        for (const bool longSound : {true, false}) {
            std::vector<TWaveItem> items;
            for (int i = 0; i < 10; ++i) {
                // Every sound has its own seed, so output is reproducible and no sound depends on
                // another. For example, specialty 2, short, i = 3 gives 2000 + 100 + 3 + 1 = 2104.
                // Long and short versions of the same i get different seeds, so they differ in
                // detail as well as length.
                Rng rng(uint64_t(special) * 1000 + (longSound ? 0 : 100) + uint64_t(i) + 1);
                const QByteArray description =
                    QByteArray(kSpecialty[special]) + (longSound ? " long " : " short ") + QByteArray::number(i);
                // The length is drawn before the recipe's own draws; moving this call would change
                // every sound.
                Track track(Length(rng, longSound));
                recipes[special][i](track, rng);
                // Every other sound compressed, so the files use both forms.
                items.push_back(TWaveItem{description, quint16(i + 1), i % 2 == 0, track.Wave()});
            }
            // For example, specialty 3 gives "3b.gsn" for the long library and "3m.gsn" for the
            // short one.
            const QString name = QString::number(special) + (longSound ? "b" : "m") + ".gsn";
            // The first failure stops the run, and libraries already written stay on disk.
            if (!Write(QDir(out).filePath(name), WaveListFile(items)))
                return 1;
        }
    }
    std::vector<TWaveItem> tests;
    // Test sounds use id 0 and are compressed on odd indices, the opposite parity to the specialty
    // libraries.
    for (int i = 0; i < 4; ++i)
        tests.push_back(TWaveItem{"Test " + QByteArray::number(i), 0, i % 2 == 1, Test(i).Wave()});
    // The system library is written last, and the exit status is that of this final write.
    return Write(QDir(out).filePath(QStringLiteral("0s.gsn")), WaveListFile(tests)) ? 0 : 1;
}
