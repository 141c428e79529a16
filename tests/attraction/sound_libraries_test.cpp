// The packer and the shipped sound libraries, as the build made them.
#include "attraction/wave_list.h"
#include "platform/alsa_sound.h"
#include "platform/wave_format.h"
#include "support/sound_fakes.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <numeric>

namespace {
// Every path to the shipped libraries and to the tools is built on the build folder the test was
// compiled with.
const QString kBuild = QStringLiteral(TARQUELL_BUILD_DIR);
const QString kShipped = kBuild + QStringLiteral("/Res/Snd/");

// Outcome of one tool run; code is -1 when the process did not exit normally, so a test that
// expects 0 fails on a crash too.
struct ToolRun {
    int code;
    QString out;
    QString err;
};

// Waits up to 60 seconds; a run that takes longer fails the test through EXPECT and is still read
// as it stands. Both output streams are decoded as UTF-8.
ToolRun Tool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
ToolRun Gsn(const QStringList& args) { return Tool(kBuild + QStringLiteral("/tarquell-gsn"), args); }

// The integrated loudness (EBU R128) of a 16-bit mono wave, its true peak (4x
// oversampled, as a desktop's resampler may reach between the samples) in dBTP, its
// first and last sample, and the silence (under -60 dBFS) at its start and end, in
// seconds.
struct Measured {
    double lufs = 0;
    double truePeakDb = 0;
    int first = 0;
    int last = 0;
    double leadingSilence = 0;
    double trailingSilence = 0;
};
// Frames are dataSize/2 because each mono sample takes two bytes, so an odd trailing byte is
// ignored; libebur128 gets one channel at the wave's own rate.
Measured Measure(const QByteArray& wave, const WaveFormat& format)
{
    const auto* samples = reinterpret_cast<const int16_t*>(wave.constData() + format.dataOffset);
    const size_t frames = size_t(format.dataSize / 2);
    ebur128_state* state = ebur128_init(1, unsigned(format.rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_short(state, samples, frames);
    Measured m;
    ebur128_loudness_global(state, &m.lufs);
    double truePeak = 0;
    ebur128_true_peak(state, 0, &truePeak);
    ebur128_destroy(&state);
    // The 1e-9 floor keeps a silent wave at -180 dB instead of taking the log of zero.
    m.truePeakDb = 20 * std::log10(std::max(truePeak, 1e-9));
    // An empty wave reports 0 for both its first and its last sample.
    m.first = frames > 0 ? samples[0] : 0;
    m.last = frames > 0 ? samples[frames - 1] : 0;
    // Magnitude 32 or less counts as silent: 32/32768 is about -60.2 dBFS.
    const auto silent = [&](size_t i) { return std::abs(samples[i]) <= 32; };
    size_t lead = 0;
    // Both scans stop at the end, so an all-silent wave counts its whole length as leading and as
    // trailing silence.
    while (lead < frames && silent(lead))
        ++lead;
    size_t trail = 0;
    while (trail < frames && silent(frames - 1 - trail))
        ++trail;
    m.leadingSilence = double(lead) / format.rate;
    m.trailingSilence = double(trail) / format.rate;
    return m;
}

// The power in each third-octave band (centres 10^(n/10) Hz, 31.6 Hz .. 10 kHz), in dB,
// of a 16-bit mono wave: Hann-windowed 4096-frame blocks, half overlapping, summed.
std::vector<double> ThirdOctaveSpectrum(const QByteArray& wave, const WaveFormat& format)
{
    // 4096 = 2^12 frames per block; at 22050 Hz one bin is 22050/4096, about 5.38 Hz, wide.
    constexpr int kSize = 4096;
    // The window, the turns and the bit-reversed order of an in-place radix-2 transform,
    // in plain arrays so the sanitizer build runs it in seconds.
    static const auto tables = [] {
        struct {
            std::vector<double> window, cosine, sine;
            std::vector<int> reversed;
        } t;
        for (int i = 0; i < kSize; ++i) {
            // Hann window: 0 at i = 0, rising to 1 at i = 2048.
            t.window.push_back(0.5 - 0.5 * std::cos(2 * M_PI * i / kSize));
            // r is i with its 12 low bits reversed, since the loop runs for bit = 1, 2, ..., 2048;
            // e.g. i = 1 gives 2048, i = 3 gives 3072.
            int r = 0;
            for (int bit = 1, j = i; bit < kSize; bit <<= 1, j >>= 1)
                r = (r << 1) | (j & 1);
            t.reversed.push_back(r);
        }
        for (int k = 0; k < kSize / 2; ++k) {
            t.cosine.push_back(std::cos(2 * M_PI * k / kSize));
            // The sine is stored negated, so the turns are e^(-2πik/4096), the sign of the forward
            // transform.
            t.sine.push_back(-std::sin(2 * M_PI * k / kSize));
        }
        return t;
    }();
    const auto* samples = reinterpret_cast<const int16_t*>(wave.constData() + format.dataOffset);
    const qsizetype frames = format.dataSize / 2;
    std::vector<double> power(kSize / 2 + 1, 0.0);
    std::vector<double> reBlock(kSize);
    std::vector<double> imBlock(kSize);
    double* re = reBlock.data();
    double* im = imBlock.data();
    const double* window = tables.window.data();
    const double* cosine = tables.cosine.data();
    const double* sine = tables.sine.data();
    // Blocks start every 2048 frames, so each frame falls in two half-overlapping blocks;
    // max(frames, 1) still runs one all-zero block for an empty wave, leaving every band at the
    // floor below.
    for (qsizetype start = 0; start < std::max<qsizetype>(frames, 1); start += kSize / 2) {
        for (int i = 0; i < kSize; ++i) {
            // Samples are loaded already in bit-reversed order so the butterflies can run in
            // place; at - start is the frame's place in the block, so the window still goes by
            // time, and frames past the end are padded with zeros.
            const qsizetype at = start + tables.reversed[size_t(i)];
            re[i] = at < frames ? window[at - start] * samples[at] : 0.0;
            im[i] = 0;
        }
        // Each pass merges transforms of size half into ones of size 2*half; stride picks every
        // 4096/(2*half)-th turn, so half = 1 uses only turn 0 and half = 2048 uses all 2048.
        for (int half = 1; half < kSize; half <<= 1) {
            const int stride = kSize / (2 * half);
            for (int at = 0; at < kSize; at += 2 * half) {
                for (int k = 0; k < half; ++k) {
                    const double c = cosine[k * stride];
                    const double s = sine[k * stride];
                    double* a = re + at + k;
                    double* b = im + at + k;
                    // The odd element times the turn; a[half] must be written before *a, because
                    // both results need the old *a.
                    const double oddRe = a[half] * c - b[half] * s;
                    const double oddIm = a[half] * s + b[half] * c;
                    a[half] = *a - oddRe;
                    b[half] = *b - oddIm;
                    *a += oddRe;
                    *b += oddIm;
                }
            }
        }
        // Only bins 0..2048 (DC through Nyquist) are kept, because a real input's upper half
        // mirrors them.
        for (int k = 0; k <= kSize / 2; ++k)
            power[size_t(k)] += re[k] * re[k] + im[k] * im[k];
    }
    std::vector<double> bands;
    // n = 15..40 gives 26 bands, from 10^1.5 ≈ 31.6 Hz to 10^4 = 10 kHz.
    for (int n = 15; n <= 40; ++n) {
        const double centre = std::pow(10.0, n / 10.0);
        // The edges lie a twentieth of a decade either side, about ×0.891 and ×1.122. E.g. the
        // 31.6 Hz band spans 28.2..35.5 Hz and at 22050 Hz takes only bin 6 (32.3 Hz). A bin at
        // exactly high belongs to the next band.
        const double low = centre * std::pow(10.0, -0.05);
        const double high = centre * std::pow(10.0, 0.05);
        double sum = 1e-3;  // far under one quantisation step's noise in any band
        for (int k = 0; k <= kSize / 2; ++k) {
            const double hz = double(k) * format.rate / kSize;
            if (hz >= low && hz < high)
                sum += power[size_t(k)];
        }
        bands.push_back(10 * std::log10(sum));
    }
    return bands;
}

// Mean-centred sum of products over the root of both sums of squares; a constant input makes 0/0,
// a NaN that never passes a > comparison.
double Pearson(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = double(a.size());
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return ab / std::sqrt(aa * bb);
}

// A file that cannot be opened reads as empty, so a missing file compares equal only to an empty
// one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// ASSERT_TRUE inside a void helper returns from the helper only; the calling test goes on with the
// failure recorded.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

// Seven specials × two kinds, less the system's skipped "m", make 13 libraries: 0b..5m hold ten
// ghost sounds each, and 0s holds at least four system sounds.
TEST(ShippedLibraries, TwelveGhostLibrariesOfTenSoundsOfOneLoudnessAndTheSystemLibrary)
{
    SoundRecorder quiet;
    bool sawCompressed = false;
    bool sawStored = false;
    // Special 6 stands for the system library 0s.gsn, read once through its "b" turn.
    for (int special = 0; special <= 6; ++special) {
        for (const char* kind : {"b", "m"}) {
            const bool system = special == 6;
            if (system && QByteArray(kind) == "m")
                continue;
            const QString name = system ? QStringLiteral("0s.gsn") : QString::number(special) + kind + ".gsn";
            SCOPED_TRACE(name.toStdString());
            TWaveList list;
            ASSERT_NO_THROW(LoadWaveList(list, kShipped + name));
            if (system)
                EXPECT_GE(list.Count(), 4);
            else
                EXPECT_EQ(list.Count(), 10);
            QSet<QByteArray> distinct;
            for (int i = 0; i < list.Count(); ++i) {
                const TWaveItem& item = list.Items(i);
                (item.Compressed ? sawCompressed : sawStored) = true;
                const auto format = ParseWaveFormat(item.Wave);
                ASSERT_TRUE(format && format->dataOffset > 0) << i;
                ASSERT_EQ((std::array{format->formatTag, format->channels, format->bits}), (std::array{1, 1, 16}));
                // Duration = dataSize / (rate × channels × 2 bytes); e.g. 132300 bytes of 22050 Hz
                // mono give 3.0 s. Ghost "b" sounds must last 3..8 s, all others 0.3..2 s.
                const double seconds = double(format->dataSize) / (format->rate * format->channels * 2);
                const bool longSound = !system && QByteArray(kind) == "b";
                EXPECT_GE(seconds, longSound ? 3.0 : 0.3) << i;
                EXPECT_LE(seconds, longSound ? 8.0 : 2.0) << i;
                const Measured heard = Measure(item.Wave, *format);
                // Every sound must be within 1 LU of -20 LUFS and peak at no more than -1 dBTP.
                EXPECT_NEAR(heard.lufs, -20, 1) << i;
                EXPECT_LE(heard.truePeakDb, -1) << i;
                // Within -40 dBFS of silence: no click where it starts or ends.
                EXPECT_LE(std::abs(heard.first), 327) << i;
                EXPECT_LE(std::abs(heard.last), 327) << i;
                // 5 ms allows at most 110 silent frames at 22050 Hz.
                EXPECT_LE(heard.leadingSilence, 0.005) << i;
                EXPECT_LE(heard.trailingSilence, 0.005) << i;
                distinct.insert(item.Wave);
            }
            // The set holds each distinct image once, so an equal count means no sound repeats
            // within a library.
            EXPECT_EQ(distinct.size(), list.Count());
        }
    }
    EXPECT_TRUE(sawCompressed && sawStored);
}

TEST(ShippedLibraries, TenSoundsOfALibraryDifferInTheirSpectra)
{
    // Two sounds whose third-octave spectra correlate above 0.99 sound like one sound
    // again, whatever their pitch; a library may hold a few such pairs, not more.
    SoundRecorder quiet;
    // Only the 12 ghost libraries are checked; the system library has no ten-sound rule.
    for (int special = 0; special <= 5; ++special) {
        for (const char* kind : {"b", "m"}) {
            const QString name = QString::number(special) + kind + ".gsn";
            SCOPED_TRACE(name.toStdString());
            TWaveList list;
            ASSERT_NO_THROW(LoadWaveList(list, kShipped + name));
            ASSERT_EQ(list.Count(), 10);
            std::vector<std::vector<double>> spectra;
            for (int i = 0; i < list.Count(); ++i) {
                const auto format = ParseWaveFormat(list.Items(i).Wave);
                ASSERT_TRUE(format && format->dataOffset > 0 && format->bits == 16 && format->channels == 1);
                spectra.push_back(ThirdOctaveSpectrum(list.Items(i).Wave, *format));
            }
            QStringList alike;
            // Each of the 45 unordered pairs of ten sounds is compared once; pairs above 0.99 are
            // recorded with their indices and r to four places for the failure message.
            for (size_t a = 0; a < spectra.size(); ++a) {
                for (size_t b = a + 1; b < spectra.size(); ++b) {
                    const double r = Pearson(spectra[a], spectra[b]);
                    if (r > 0.99)
                        alike << QStringLiteral("%1~%2 (%3)").arg(a).arg(b).arg(r, 0, 'f', 4);
                }
            }
            EXPECT_LE(alike.size(), 4) << "pairs alike: " << alike.join(", ").toStdString();
        }
    }
}

TEST(ShippedLibraries, AreTheSameOnEveryBuild)
{
    QTemporaryDir dir;
    // Regenerates every library into a fresh folder and requires exit code 0. A file the generator
    // did not write reads back empty and fails the compare below.
    ASSERT_EQ(Tool(kBuild + QStringLiteral("/tools/tarquell-sndgen"), {dir.path()}).code, 0);
    const QStringList names = QDir(kShipped).entryList({QStringLiteral("*.gsn")}, QDir::Files);
    // The same thirteen libraries the first test loads.
    EXPECT_EQ(names.size(), 13);
    for (const QString& name : names)
        EXPECT_EQ(ReadAll(dir.filePath(name)), ReadAll(kShipped + name)) << name.toStdString();
}

TEST(Packer, PacksListsAndExtractsRealFiles)
{
    QTemporaryDir dir;
    // Two real waves out of a shipped library.
    for (int i : {0, 3})
        ASSERT_EQ(Gsn({QStringLiteral("extract"), kShipped + "2m.gsn", QString::number(i),
                       dir.filePath(QString::number(i) + ".wav")})
                      .code,
                  0);
    SoundRecorder quiet;
    TWaveList shipped;
    LoadWaveList(shipped, kShipped + "2m.gsn");
    // An extracted wave is the item's image unchanged.
    EXPECT_EQ(ReadAll(dir.filePath("0.wav")), shipped.Items(0).Wave);

    const QString out = dir.filePath(QStringLiteral("mine.gsn"));
    // The item keeps the description in the byte form compared below, while list prints it back as
    // the text it was given.
    ToolRun packed = Gsn({QStringLiteral("pack"), out, QStringLiteral("--compress"), QStringLiteral("--description"),
                          QStringLiteral("Скрип двери"), dir.filePath("0.wav"), dir.filePath("3.wav")});
    ASSERT_EQ(packed.code, 0) << packed.err.toStdString();
    TWaveList mine;
    LoadWaveList(mine, out);
    ASSERT_EQ(mine.Count(), 2);
    EXPECT_EQ(mine.Items(1).Wave, shipped.Items(3).Wave);
    EXPECT_TRUE(mine.Items(1).Compressed);
    EXPECT_EQ(mine.Items(1).Description, QByteArray("\xD1\xEA\xF0\xE8\xEF \xE4\xE2\xE5\xF0\xE8"));

    const ToolRun listed = Gsn({QStringLiteral("list"), out});
    ASSERT_EQ(listed.code, 0);
    const QString size = QString::number(shipped.Items(0).Wave.size());
    // size is taken from the shipped item, so the expected line follows the real wave's byte
    // count.
    EXPECT_EQ(listed.out.split('\n', Qt::SkipEmptyParts).first(),
              QStringLiteral("0 flags=0x0b description=\"Скрип двери\" ident=0 size=%1 format=1 channels=1 "
                             "rate=22050 bits=16")
                  .arg(size));
    // Two newlines: exactly one line per packed item.
    EXPECT_EQ(listed.out.count('\n'), 2);

    const ToolRun extracted = Gsn({QStringLiteral("extract"), out, QStringLiteral("1"), dir.filePath("back.wav")});
    ASSERT_EQ(extracted.code, 0);
    // Extract after pack returns the original image, so compression round-trips.
    EXPECT_EQ(ReadAll(dir.filePath("back.wav")), shipped.Items(3).Wave);
}

namespace {
// Low byte first; bits above 8 × bytes are dropped. E.g. Le(0x1234, 2) gives 0x34 0x12.
QByteArray Le(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}
QByteArray Chunk(const char* id, const QByteArray& body)
{
    // The size field holds the body's own length. An odd body gets one zero pad byte outside that
    // count, because RIFF keeps chunks at even offsets.
    return QByteArray(id, 4) + Le(body.size(), 4) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}
QByteArray FormatBody(int tag, int channels, int rate, int bits)
{
    // align is bytes per frame and the byte rate is rate × align; e.g. 2 channels of 16 bits at
    // 48000 Hz give 4 and 192000.
    const int align = channels * bits / 8;
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}
// The size counts "WAVE" plus the chunks, which is the file size less 8.
QByteArray Riff(const QByteArray& chunks) { return "RIFF" + Le(chunks.size() + 4, 4) + "WAVE" + chunks; }
QByteArray Frames(int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 37 + i / 7) & 0xFF);
    return b;
}
// The 9-byte signature and two 4-byte fields (1 and 0) come before the item, so a hand-made
// library's item starts at offset 17.
QByteArray Library(const QByteArray& item) { return QByteArray("\x08LMDWVL30", 9) + Le(1, 4) + Le(0, 4) + item; }

// One compressed wave whose chunks of 35 bytes each claim 32781 bytes of runs, until
// the image passes 256 MiB.
QByteArray HugeClaimedImage()
{
    // 3 + 8 × 4 = 35 bytes per chunk.
    QByteArray chunk = QByteArray("\x40\xFF\xFF", 3);
    for (int run = 0; run < 8; ++run) {
        // Seven runs of 4111 and one of 32781 − 28777 = 4004, summing to 32781. Each run's length
        // − 16 is written high byte first; e.g. 4111 gives 0x0F 0xFF.
        const int length = run < 7 ? 4111 : 32781 - 7 * 4111;
        chunk += QByteArray(1, '\0') + char((length - 16) >> 8) + char((length - 16) & 0xFF) + 'x';
    }
    QByteArray chunks;
    // One chunk for every 32781 claimed bytes, from 0 up to and including kMaxWaveImage, so the
    // claim first passes that limit while the file itself stays small.
    for (qsizetype image = 0; image <= kMaxWaveImage; image += 32781)
        chunks += Le(chunk.size(), 4) + chunk;
    return Library("\x09" + Le(chunks.size(), 4) + chunks);
}
}  // namespace

TEST(Packer, WritesOrdinaryWavesInTheLayoutTheProgramPlays)
{
    struct Case {
        const char* name;
        QByteArray file;
        int channels;
        int rate;
        int bits;
        QByteArray frames;
    };
    // The plain 16-byte body with tag 0xFFFE, then a 22-byte extension: 16 valid bits, channel
    // mask 3 and a 16-byte sub-format. The packer must write it out as tag 1.
    const QByteArray extensible = FormatBody(0xFFFE, 2, 48000, 16) + Le(22, 2) + Le(16, 2) + Le(3, 4) + Le(1, 2) +
                                  QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // 8-bit mono keeps all 1001 bytes because its frames are one byte. 16-bit stereo has 4-byte
    // frames, so 1003 loses 1003 % 4 = 3 bytes and keeps 1000.
    const Case cases[] = {
        {"LIST chunk first",
         Riff(Chunk("LIST", "INFOISFT" + Le(6, 4) + "Lavf\0\0") + Chunk("fmt ", FormatBody(1, 1, 22050, 16)) +
              Chunk("data", Frames(4000))),
         1, 22050, 16, Frames(4000)},
        {"8-bit stereo", Riff(Chunk("fmt ", FormatBody(1, 2, 11025, 8)) + Chunk("data", Frames(3000))), 2, 11025, 8,
         Frames(3000)},
        {"8-bit mono of odd length", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 8)) + Chunk("data", Frames(1001))), 1,
         8000, 8, Frames(1001)},
        {"data before fmt, fact between",
         Riff(Chunk("data", Frames(800)) + Chunk("fact", Le(200, 4)) + Chunk("fmt ", FormatBody(1, 2, 44100, 16))), 2,
         44100, 16, Frames(800)},
        {"extensible PCM", Riff(Chunk("fmt ", extensible) + Chunk("data", Frames(2000))), 2, 48000, 16, Frames(2000)},
        {"part of a frame at the end", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 16)) + Chunk("data", Frames(1003))),
         2, 22050, 16, Frames(1000)},
    };
    QTemporaryDir dir;
    SoundRecorder quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath(QStringLiteral("in.wav"));
        const QString out = dir.filePath(QStringLiteral("out.gsn"));
        WriteAll(wav, c.file);
        // Every case reuses the same two paths, so each pack writes over the last case's library.
        const ToolRun run = Gsn({QStringLiteral("pack"), out, QStringLiteral("--compress"), wav});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        TWaveList list;
        LoadWaveList(list, out);
        ASSERT_EQ(list.Count(), 1);
        const QByteArray& wave = list.Items(0).Wave;
        ASSERT_FALSE(wave.isEmpty()) << "the program would find no wave";
        // Whatever the input order, the output starts with RIFF, the file size less 8, WAVE and
        // fmt, so the data begins at 44.
        EXPECT_EQ(wave.left(16), "RIFF" + Le(wave.size() - 8, 4) + "WAVEfmt ");
        const auto pcm = ParseWavePcm(wave);
        ASSERT_TRUE(pcm);
        EXPECT_EQ((std::array{pcm->formatTag, pcm->channels, pcm->rate, pcm->bits}),
                  (std::array{1, c.channels, c.rate, c.bits}));
        EXPECT_EQ(pcm->dataOffset, 44);
        // The samples must come through byte for byte; the packer converts only the header.
        EXPECT_EQ(wave.mid(44, pcm->dataSize), c.frames);
    }
}

TEST(Packer, BadInputGetsOneLineErrorSayingWhyAndLeavesNoOutput)
{
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("ok.wav"));
    // A real system wave, used as the good input beside each bad one.
    ASSERT_EQ(Gsn({QStringLiteral("extract"), kShipped + "0s.gsn", QStringLiteral("0"), wave}).code, 0);
    const auto file = [&](const char* name, const QByteArray& bytes) {
        WriteAll(dir.filePath(name), bytes);
        return dir.filePath(name);
    };
    const QString text = file("text.wav", "just some text, not a wave at all.....");
    // Signature plus four bytes; item 0 would start at offset 13 but the file ends there.
    const QString broken = file("broken.gsn", QByteArray("\x08LMDWVL30\x05\0\0\0", 13));
    const QString tiny = file("tiny.gsn", QByteArray("\x08LMD", 4));
    const QString badCopy =
        file("copy.gsn", Library("\x09" + Le(9, 4) + Le(5, 4) + QByteArray("\x40\x80\x00\x00\x13", 5)));
    const QString huge = file("huge.gsn", HugeClaimedImage());
    const QString floats =
        file("float.wav", Riff(Chunk("fmt ", FormatBody(3, 1, 44100, 32)) + Chunk("data", Frames(400))));
    const QString deep =
        file("deep.wav", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 24)) + Chunk("data", Frames(600))));
    const QString surround =
        file("six.wav", Riff(Chunk("fmt ", FormatBody(1, 6, 44100, 16)) + Chunk("data", Frames(1200))));
    const QString cut =
        file("cut.wav", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("data", Frames(100))).left(100));
    const QString noData = file("nodata.wav", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16))));
    // An existing library may be packed over; it is untouched when packing fails.
    const QByteArray library = ReadAll(kShipped + "0s.gsn");
    const QString out = file("out.gsn", library);
    const QString notes = file("notes.txt", "a user's own notes");
    const QByteArray recording = ReadAll(wave);
    // The same file under another spelling; the packer must see through "/./" to refuse writing
    // over its own input.
    const QString sameRecording = dir.path() + QStringLiteral("/./ok.wav");

    struct Case {
        QStringList args;
        QString says;
    };
    const QString pack = QStringLiteral("pack");
    const QString list = QStringLiteral("list");
    const QString extract = QStringLiteral("extract");
    const Case cases[] = {
        {{}, "usage:"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{list}, "usage:"},
        {{list, dir.filePath("missing.gsn")},
         "missing.gsn: not a readable sound library: The file cannot be opened: No such file"},
        {{list, tiny}, "tiny.gsn: not a readable sound library: Too short for a sound library: 4 bytes"},
        {{list, wave}, "ok.wav: not a readable sound library: Not a sound library: no signature"},
        {{list, broken}, "broken.gsn: not a readable sound library: Item 0 at offset 13: The file ends early"},
        {{list, badCopy},
         "copy.gsn: not a readable sound library: Item 0 at offset 17: Bad chunk at offset 22: a copy reaches before "
         "the chunk's start"},
        {{list, huge},
         "huge.gsn: not a readable sound library: Item 0 at offset 17: The wave image is larger than 256 MiB"},
        {{extract, kShipped + "0s.gsn", "4", out}, "no item 4"},
        {{extract, kShipped + "0s.gsn", "-1", out}, "no item -1"},
        {{extract, kShipped + "0s.gsn", "x", out}, "no item x"},
        {{extract, kShipped + "0s.gsn", "0", dir.filePath("no/such/dir/x.wav")}, "cannot write"},
        {{pack, out}, "no wave files to pack"},
        {{pack, out, wave, dir.filePath("missing.wav")}, "missing.wav: cannot read"},
        {{pack, out, wave, text}, "text.wav: not a RIFF/WAVE file"},
        {{pack, out, wave, floats}, "float.wav: format IEEE float cannot be played, only PCM"},
        {{pack, out, deep}, "deep.wav: 24-bit samples cannot be played, only 8 or 16 bit"},
        {{pack, out, surround}, "six.wav: 6 channels cannot be played, only mono or stereo"},
        {{pack, out, cut}, "cut.wav: the \"data\" chunk at offset 36 claims 100 bytes, the file holds 56"},
        {{pack, out, noData}, "nodata.wav: no \"data\" chunk"},
        {{pack, out, "--loud", wave}, "unknown option --loud"},
        {{pack, out, "--description", "★", wave}, "outside Windows-1251"},
        {{pack, out, "--description", QString(256, 'd'), wave}, "longer than 255 bytes"},
        {{pack, out, "--description"}, "unknown option --description"},
        // The library's name forgotten: the first wave would be replaced by a library.
        {{pack, wave, text}, "ok.wav: exists and is not a sound library"},
        {{pack, notes, wave}, "notes.txt: exists and is not a sound library"},
        {{pack, out, wave, out}, "out.gsn: the library to write is also one of the waves to pack"},
        {{pack, wave, "--compress", sameRecording}, "ok.wav: the library to write is also one of the waves"},
    };
    // Every case must exit non-zero, give its reason on stderr, and leave out.gsn, ok.wav and
    // notes.txt as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = Gsn(c.args);
        EXPECT_NE(run.code, 0);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(ReadAll(out) == library) << "the output is untouched";
        EXPECT_TRUE(ReadAll(wave) == recording) << "so is every wave";
        EXPECT_EQ(ReadAll(notes), QByteArray("a user's own notes"));
    }
    // Twelve files written by file() plus the extracted ok.wav make 13; any partial or temporary
    // output left by a failed run would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 13) << "no stray files";
}

TEST(Packer, HelpShowsTheUsage)
{
    // Both spellings must exit 0, print the usage on stdout and write nothing to stderr.
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ToolRun run = Gsn({QString::fromLatin1(option)});
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: tarquell-gsn list FILE"))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("tarquell-gsn pack OUT.gsn"))) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}
