// The ALSA adapter for real, without a sound card: a temporary HOME whose .asoundrc
// makes the default PCM a file over the null device.
#include "platform/alsa_sound.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace {
class AlsaSandbox {
public:
    // HOME and XDG_CONFIG_HOME point into the temporary directory, so the user configuration ALSA
    // finds is only what Use writes; the destructor restores the old values.
    AlsaSandbox()
    {
        SilenceAlsaErrors();
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    }
    // The default PCM's definition.
    void Use(const QByteArray& pcmDefault)
    {
        QFile rc(dir_.filePath(QStringLiteral(".asoundrc")));
        EXPECT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write(pcmDefault + "\n");
        rc.close();
        snd_config_update_free_global();  // read the new configuration at the next open
    }
    ~AlsaSandbox()
    {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        // Drops the cached configuration so later opens read the restored HOME.
        snd_config_update_free_global();
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

QByteArray FileOverNull(const QString& file)
{
    // An ALSA file PCM that passes the samples on to the null device and copies the raw bytes into
    // file, so the test reads exactly what was played.
    return "pcm.!default { type file; slave.pcm \"null\"; file \"" + file.toUtf8() + "\"; format \"raw\" }";
}

// Gives the little-endian bytes of v, low byte first; Le(0x1234, 2) gives 0x34 then 0x12.
QByteArray Le(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Builds a 16-byte PCM fmt chunk, the optional extra chunk, and then the data chunk, with the RIFF
// size counting everything after its own field; for 2 channels at 16 bits, align is 4 and the byte
// rate is rate*4.
QByteArray WaveImage(int channels, int rate, int bits, const QByteArray& frames, const QByteArray& extraChunk = {})
{
    const int align = channels * bits / 8;
    const QByteArray fmt = Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
    const QByteArray body = "WAVEfmt " + Le(16, 4) + fmt + extraChunk + "data" + Le(frames.size(), 4) + frames;
    return "RIFF" + Le(body.size(), 4) + body;
}

QByteArray Ramp(int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 7 + i / 256) & 0xFF);
    return b;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A missing file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// What the device should get: 16-bit stereo, each channel scaled by its level.
QByteArray Stereo16(const QByteArray& frames, int channels, int bits, quint16 left, quint16 right)
{
    QByteArray out;
    const int sampleBytes = bits / 8;
    // Only whole frames are converted, and a trailing partial frame is dropped.
    for (qsizetype at = 0; at + channels * sampleBytes <= frames.size(); at += channels * sampleBytes) {
        for (int channel = 0; channel < 2; ++channel) {
            // A mono sample feeds both output channels.
            const char* s = frames.constData() + at + (channels == 2 ? channel * sampleBytes : 0);
            const auto* u = reinterpret_cast<const uint8_t*>(s);
            // 8-bit samples are unsigned and centred on 128, so 0 becomes -32768 and 255 becomes
            // 32512; 16-bit samples are read as little-endian signed values.
            const int value = bits == 8 ? (u[0] - 128) * 256 : int16_t(u[0] | u[1] << 8);
            // Level 65535 keeps the sample, while 32767 roughly halves it: 10000*32767/65535
            // truncates to 4999.
            out += Le(quint16(int16_t(value * int64_t(channel == 0 ? left : right) / 65535)), 2);
        }
    }
    return out;
}

TEST(AlsaSoundService, PlaysEveryWaveAsStereoScaledByTheStreamLevels)
{
    struct Case {
        const char* name;
        int channels;
        int rate;
        int bits;
        int frameBytes;
        quint16 left;
        quint16 right;
        QByteArray extraChunk;
    };
    const Case cases[] = {
        {"16-bit stereo at full level, unchanged", 2, 44100, 16, 40000, 65535, 65535, {}},
        {"16-bit mono at half level on the left", 1, 22050, 16, 30000, 32767, 0, {}},
        {"8-bit mono on the right", 1, 11025, 8, 12345, 0, 65535, {}},
        {"8-bit stereo after a list chunk", 2, 8000, 8, 9000, 655, 40000,
         "LIST" + Le(5, 4) + "abcde" + QByteArray(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlsaSandbox sandbox;
        const QString out = sandbox.Path("out.raw");
        sandbox.Use(FileOverNull(out));
        AlsaSoundService service;
        service.SetVolume(c.left, c.right);
        const QByteArray frames = Ramp(c.frameBytes);
        service.PlayWave(WaveImage(c.channels, c.rate, c.bits, frames, c.extraChunk));
        // Playback runs apart from this thread, so the test waits for it to finish before reading
        // the file.
        ASSERT_TRUE(service.WaitUntilIdle(20000));
        const QByteArray expected = Stereo16(frames, c.channels, c.bits, c.left, c.right);
        const QByteArray output = ReadAll(out);
        // Nothing but silence comes before the sound, if anything.
        ASSERT_GE(output.size(), expected.size());
        const QByteArray lead = output.left(output.size() - expected.size());
        // Leading silence may last up to a tenth of a second in 4-byte stereo frames; at 44100 Hz
        // that is 17640 bytes.
        EXPECT_LE(lead.size(), c.rate / 10 * 4);
        EXPECT_EQ(lead.count('\0'), lead.size()) << "silence";
        const QByteArray played = output.mid(lead.size());
        EXPECT_TRUE(played == expected);
        // With both levels full, scaling leaves 16-bit stereo samples unchanged byte for byte.
        if (c.channels == 2 && c.bits == 16 && c.left == 65535 && c.right == 65535) {
            EXPECT_TRUE(played == frames) << "full level leaves the samples as they are";
        }
    }
}

// A device that opens late, here a file that is a pipe nobody reads yet: the sound's
// first samples still take the levels in force when it was asked for, and a change
// planned with it is heard at its point of the sound, not from the start.
TEST(AlsaSoundService, ASoundOnADeviceThatOpensLateStartsWithTheLevelsItWasAskedWith)
{
    AlsaSandbox sandbox;
    const QString out = sandbox.Path("late.raw");
    // A FIFO blocks the file PCM's open until ReadAll opens it for reading, so the device opens
    // late.
    ASSERT_EQ(mkfifo(out.toLocal8Bit().constData(), 0600), 0);
    sandbox.Use(FileOverNull(out));
    AlsaSoundService service;
    constexpr int kRate = 44100;
    constexpr int kValue = 10000;
    QByteArray frames;
    for (int i = 0; i < kRate * 3 / 10; ++i)
        frames += Le(quint16(kValue), 2);

    // Two level changes come before playing, and the sound must start at the later one: 655 on the
    // left and 0 on the right.
    service.SetVolume(0, 65535);  // where the last sound ended
    service.SetVolume(655, 0);
    const auto asked = std::chrono::steady_clock::now();
    const auto changed = std::chrono::milliseconds(5);  // the pan's next step
    // The second argument schedules a level change 5 ms into the sound's own time, to 0 on the
    // left and 32767 on the right.
    service.PlayWave(WaveImage(1, kRate, 16, frames), {{changed, 0, 32767}});
    // The device stays shut for 300 ms.
    std::this_thread::sleep_until(asked + std::chrono::milliseconds(300));
    // Opening the FIFO here releases the waiting device and reads what it writes.
    const QByteArray output = ReadAll(out);
    ASSERT_TRUE(service.WaitUntilIdle(20000));

    const auto* samples = reinterpret_cast<const int16_t*>(output.constData());
    // Each 16-bit stereo frame takes four bytes.
    const qsizetype count = output.size() / 4;
    qsizetype first = 0;
    // Skips the leading silent frames to find where the sound begins.
    while (first < count && samples[2 * first] == 0 && samples[2 * first + 1] == 0)
        ++first;
    ASSERT_GE(count - first, qsizetype(kRate * 3 / 10)) << "the sound played whole";
    // 10000*655/65535 truncates to 99.
    EXPECT_EQ(samples[2 * first], kValue * 655 / 65535) << "the first sample at the first left level";
    EXPECT_EQ(samples[2 * first + 1], 0) << "and nothing on the right";
    // 20 ms after the change in the sound's own time.
    const qsizetype later =
        first + qsizetype(std::chrono::duration<double>(changed + std::chrono::milliseconds(20)).count() * kRate);
    ASSERT_LT(later, count);
    EXPECT_EQ(samples[2 * later], 0);
    EXPECT_EQ(samples[2 * later + 1], kValue * 32767 / 65535) << "the change heard where it was made";
}

TEST(AlsaSoundService, WhatCannotPlayIsSilentlyDropped)
{
    AlsaSandbox sandbox;
    // No device answers to this card, so opening the default PCM fails.
    sandbox.Use("pcm.!default { type hw; card 97 }");
    AlsaSoundService noDevice;
    noDevice.PlayWave(WaveImage(1, 8000, 8, Ramp(100)));
    EXPECT_TRUE(noDevice.WaitUntilIdle(10000)) << "no device: nothing, and no hang";

    sandbox.Use(FileOverNull(sandbox.Path("out.raw")));
    AlsaSoundService service;
    // In order: empty, a bare RIFF tag, three channels, 24 bits, a zero rate, and an image cut off
    // at 40 bytes, before the end of its 44-byte header.
    const QByteArray bad[] = {
        QByteArray(),
        QByteArray("RIFF"),
        WaveImage(3, 8000, 16, Ramp(60)),
        WaveImage(1, 8000, 24, Ramp(60)),
        WaveImage(1, 0, 16, Ramp(60)),
        WaveImage(1, 8000, 16, Ramp(60)).left(40),
    };
    for (const QByteArray& image : bad)
        service.PlayWave(image);
    service.StopSound();
    EXPECT_TRUE(service.WaitUntilIdle(10000));
    // None of these opened the device, so the file PCM never created out.raw.
    EXPECT_FALSE(QFile::exists(sandbox.Path("out.raw")));
}

TEST(AlsaSoundService, ReadsTheFormatOfTheWaveImage)
{
    const auto pcm = ParseWavePcm(WaveImage(2, 48000, 16, Ramp(4003)));
    ASSERT_TRUE(pcm);
    EXPECT_EQ((std::array{pcm->channels, pcm->rate, pcm->bits}), (std::array{2, 48000, 16}));
    // 44 is the 12 RIFF bytes, 24 for the fmt chunk and 8 for the data header.
    EXPECT_EQ(pcm->dataOffset, 44);
    // 4003 bytes of 4-byte frames give 1000 whole frames, which is 4000 bytes.
    EXPECT_EQ(pcm->dataSize, 4000) << "whole frames only";
    const auto cut = ParseWavePcm(WaveImage(1, 8000, 8, Ramp(100)).left(60));
    ASSERT_TRUE(cut);
    // Cutting a 144-byte image to 60 bytes leaves 16 data bytes, all of them whole 1-byte frames.
    EXPECT_EQ(cut->dataSize, 16) << "a cut-off image plays what it holds";
}
