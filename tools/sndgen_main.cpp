// tarquell-sndgen OUTDIR: synthesises the shipped sound libraries into OUTDIR: the
// twelve ghost libraries 0b.gsn .. 5m.gsn (ten sounds each; "b" long, "m" short)
// and the system library 0s.gsn (four test sounds).
#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "attraction/wave_list_writer.h"
#include "synth.h"

using synth::Rng;
using synth::Track;

namespace {
double Length(Rng& rng, bool longSound) { return longSound ? rng.Uniform(3.4, 7.5) : rng.Uniform(0.6, 1.8); }

synth::Vowel AnyVowel(Rng& rng)
{
    const synth::Vowel vowels[] = {synth::kVowelOo, synth::kVowelOh, synth::kVowelAh};
    return vowels[rng.Int(0, 2)];
}

// 0: a moan or a whisper.
Track Ghost(Rng& rng, bool longSound, int index)
{
    Track t(Length(rng, longSound));
    const double s = t.Seconds();
    if (index % 2 == 0) {
        const double f = index % 4 == 0 ? rng.Uniform(95, 160) : rng.Uniform(220, 330);  // a groan or a wail
        t.Moan(rng, 0, s, f, f * rng.Uniform(0.7, 1.25), AnyVowel(rng), AnyVowel(rng), 1.0, rng.Uniform(0.12, 0.35));
        if (longSound)  // a second voice joins, a fifth below
            t.Moan(rng, s * 0.3, s * 0.7, f * 0.67, f * 0.6, AnyVowel(rng), synth::kVowelOo, 0.5, 0.3);
    } else {
        for (double at = 0.02; at < s - 0.15;) {
            const double syllable = std::min(rng.Uniform(0.1, 0.4), s - at);
            t.Whisper(rng, at, syllable, AnyVowel(rng), rng.Uniform(0.5, 1.0));
            at += syllable + rng.Uniform(0.02, 0.2);
        }
    }
    return t;
}

// 1: door creaks, latches and knocks.
Track Doorman(Rng& rng, bool longSound, int index)
{
    Track t(Length(rng, longSound));
    const double s = t.Seconds();
    const double hinge = rng.Uniform(90, 160);
    if (longSound) {
        // The door opens, the latch falls, someone knocks, and the door swings back.
        const double opening = s * rng.Uniform(0.3, 0.4);
        t.Creak(rng, 0, opening, hinge, hinge * rng.Uniform(1.6, 2.6), 0.9);
        t.Click(rng, opening + 0.05, rng.Uniform(1800, 3000), 0.8);
        double at = opening + rng.Uniform(0.4, 0.6);
        for (int k = rng.Int(2, 4); k > 0; --k, at += rng.Uniform(0.25, 0.4))
            t.Knock(rng, at, rng.Uniform(90, 150), 1.0);
        const double closing = std::max(at + 0.2, s * 0.7);
        t.Creak(rng, closing, s - closing, hinge * rng.Uniform(2, 3), hinge, 0.8);
    } else if (index % 3 == 0) {
        t.Creak(rng, 0, s, hinge * rng.Uniform(0.8, 1.5), hinge * rng.Uniform(1.2, 3), 0.9);
    } else if (index % 3 == 1) {
        // A handle turns, the latch clicks and springs back.
        const double turn = rng.Uniform(0.25, 0.4);
        t.Creak(rng, 0, turn, hinge * 2, hinge * 2.5, 0.35);
        t.Click(rng, turn, rng.Uniform(1500, 3200), 1.0);
        t.Click(rng, turn + rng.Uniform(0.15, 0.3), rng.Uniform(1200, 2500), 0.6);
    } else {
        for (double at = 0.0; at < s - 0.25; at += rng.Uniform(0.22, 0.35))
            t.Knock(rng, at, rng.Uniform(90, 150), rng.Uniform(0.7, 1.0));
    }
    return t;
}

// 2: switch clicks and mains hum.
Track Electrician(Rng& rng, bool longSound, int index)
{
    Track t(Length(rng, longSound));
    const double s = t.Seconds();
    const double mains = index % 2 == 0 ? 50 : 100;
    if (longSound || index % 3 != 1) {
        const double from = longSound ? 0.25 : 0.08;
        t.Click(rng, 0, rng.Uniform(2500, 4000), 1.0);
        t.Tone(from, s - from - 0.12, mains, mains, 0.5, 0.05, 0.05, 9);
        if (longSound) {
            for (int k = rng.Int(3, 12); k > 0; --k)
                t.Noise(rng, rng.Uniform(from, s - 0.4), 0.02, 4000, 6000, rng.Uniform(0.3, 0.8), 0.001, 150);
        }
        t.Click(rng, s - 0.15, rng.Uniform(2500, 4000), 1.0);
    } else {
        // A switch sparks before it catches.
        t.Click(rng, 0, rng.Uniform(2500, 4000), 1.0);
        for (double at = 0.05; at < s - 0.3; at += rng.Uniform(0.02, 0.09))
            t.Noise(rng, at, 0.015, 4500, 6000, rng.Uniform(0.2, 0.7), 0.001, 180);
        t.Click(rng, s - 0.2, rng.Uniform(2500, 4000), 0.9);
    }
    return t;
}

// 3: drips, taps and gurgles.
Track Plumber(Rng& rng, bool longSound, int index)
{
    Track t(Length(rng, longSound));
    const double s = t.Seconds();
    const int kind = longSound ? 3 : index % 3;
    auto drips = [&](double from, double to, double spacing) {
        for (double at = from; at < to; at += rng.Uniform(0.1, spacing))
            t.Drip(rng, at, rng.Uniform(0.4, 1.0));
    };
    auto gurgle = [&](double from, double to) {
        for (double at = from; at < to; at += rng.Uniform(0.04, 0.12))
            t.Tone(at, 0.07, rng.Uniform(120, 260), rng.Uniform(300, 500), rng.Uniform(0.3, 0.7), 0.003, 25, 2);
    };
    if (kind == 0) {
        drips(0, s - 0.1, 0.4);
    } else if (kind == 1) {
        t.Stream(rng, 0, s, 1.0);
    } else if (kind == 2) {
        gurgle(0, s - 0.08);
    } else {
        // Drops, then the tap runs, then the drain gurgles.
        const double tap = rng.Uniform(0.25, 0.35) * s;
        drips(0, tap, 0.7);
        const double run = s * rng.Uniform(0.35, 0.45);
        t.Stream(rng, tap, run, 1.0);
        gurgle(tap + run - 0.2, s - 0.08);
    }
    return t;
}

// 4: doorbells and knocks.
Track Postman(Rng& rng, bool longSound, int index)
{
    Track t(Length(rng, longSound));
    const double s = t.Seconds();
    auto dingDong = [&](double at, double span) {
        const double high = rng.Uniform(620, 700);
        t.Tone(at, span, high, high, 1.0, 0.003, 2.2, 3);
        t.Tone(at + span * 0.45, span * 0.55, high * 0.8, high * 0.8, 1.0, 0.003, 2.2, 3);
    };
    if (longSound) {
        // Ring, knock, and ring again to the end.
        const double ring = std::min(1.4, s / 3);
        dingDong(0, ring);
        double at = ring + 0.2;
        for (int k = rng.Int(2, 4); k > 0 && at < s - 1.5; --k, at += rng.Uniform(0.25, 0.35))
            t.Knock(rng, at, rng.Uniform(100, 160), 0.9);
        const double again = std::max(at + 0.3, s - 1.4);
        dingDong(again, s - again);
    } else if (index % 2 == 0) {
        dingDong(0, s);
    } else {
        for (double at = 0; at < s - 0.25; at += rng.Uniform(0.2, 0.3))
            t.Knock(rng, at, rng.Uniform(100, 170), rng.Uniform(0.7, 1.0));
    }
    return t;
}

// 5: footsteps and things knocked over.
Track Pedestrian(Rng& rng, bool longSound, int index)
{
    const bool steps = longSound || index % 2 == 0;
    const double stride = rng.Uniform(0.42, 0.62);
    // At least two whole steps.
    Track t(steps ? std::max(Length(rng, longSound), 2 * stride + 0.35) : Length(rng, longSound));
    const double s = t.Seconds();
    auto crash = [&](double at) {
        t.Noise(rng, at, std::min(0.8, s - at - 0.02), 2500, 4500, 1.0, 0.002, 6);
        for (int k = rng.Int(4, 9); k > 0; --k)
            t.Click(rng, at + rng.Uniform(0.02, std::min(0.6, s - at - 0.15)), rng.Uniform(1500, 4500), 0.5);
        t.Knock(rng, at, rng.Uniform(70, 110), 0.8);
    };
    if (steps) {
        const double weight = rng.Uniform(0.7, 1.0);
        bool left = rng.Int(0, 1) == 1;
        for (double at = 0; at < s - 0.3; at += stride * rng.Uniform(0.92, 1.08), left = !left)
            t.Step(rng, at, weight, left);
        if (longSound)
            t.Fade(s / 3, s / 3);  // passing by
        if (longSound && index % 3 == 0)
            crash(s * 0.7);
    } else {
        crash(0);
    }
    return t;
}

// The test sounds of the system library: four short, distinct signals.
Track Test(int index)
{
    Track t(index == 3 ? 0.75 : 0.5);
    switch (index) {
    case 0:
        t.Tone(0.01, 0.45, 880, 880, 1.0, 0.005, 4, 2);
        break;
    case 1:
        t.Tone(0.01, 0.22, 523, 523, 1.0, 0.005, 3, 2);
        t.Tone(0.24, 0.25, 784, 784, 1.0, 0.005, 3, 2);
        break;
    case 2:
        t.Tone(0.01, 0.48, 1300, 420, 1.0, 0.005, 2, 3);
        break;
    default:
        for (int k = 0; k < 3; ++k)
            t.Tone(0.01 + 0.24 * k, 0.16, 1046, 1046, 1.0, 0.003, 6, 1);
        break;
    }
    return t;
}

using Composer = std::function<Track(Rng&, bool, int)>;

const char* const kSpecialty[] = {"Ghost", "Doorman", "Electrician", "Plumber", "Postman", "Pedestrian"};

bool Write(const QString& path, const QByteArray& bytes)
{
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarquell-sndgen OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "tarquell-sndgen: cannot create %s\n", argv[1]);
        return 1;
    }
    const Composer composers[] = {Ghost, Doorman, Electrician, Plumber, Postman, Pedestrian};
    for (int special = 0; special < 6; ++special) {
        for (const bool longSound : {true, false}) {
            std::vector<TWaveItem> items;
            for (int i = 0; i < 10; ++i) {
                Rng rng(uint64_t(special) * 1000 + (longSound ? 0 : 100) + uint64_t(i) + 1);
                const QByteArray description =
                    QByteArray(kSpecialty[special]) + (longSound ? " long " : " short ") + QByteArray::number(i);
                // Every other sound compressed, so the files use both forms.
                items.push_back(
                    TWaveItem{description, quint16(i + 1), i % 2 == 0, composers[special](rng, longSound, i).Wave()});
            }
            const QString name = QString::number(special) + (longSound ? "b" : "m") + ".gsn";
            if (!Write(QDir(out).filePath(name), WaveListFile(items)))
                return 1;
        }
    }
    std::vector<TWaveItem> tests;
    for (int i = 0; i < 4; ++i)
        tests.push_back(TWaveItem{"Test " + QByteArray::number(i), 0, i % 2 == 1, Test(i).Wave()});
    return Write(QDir(out).filePath(QStringLiteral("0s.gsn")), WaveListFile(tests)) ? 0 : 1;
}
