// The ALSA adapters for real, without a sound card: a temporary HOME whose .asoundrc
// makes the default PCM a file over the null device, and the default control a tiny
// plugin with one stereo 'Master' element.
#include "platform/alsa_sound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {
class AlsaSandbox {
public:
    AlsaSandbox()
    {
        SilenceAlsaErrors();
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    }
    // The default PCM's definition; the default control is always the test plugin.
    void Use(const QByteArray& pcmDefault)
    {
        QFile rc(dir_.filePath(QStringLiteral(".asoundrc")));
        EXPECT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write(pcmDefault + "\n");
        rc.write("ctl_type.tarquell_master { lib \"" TARQUELL_TEST_ALSA_CTL "\" }\n");
        rc.write("ctl.!default { type tarquell_master }\n");
        rc.close();
        snd_config_update_free_global();  // read the new configuration at the next open
    }
    ~AlsaSandbox()
    {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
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
    return "pcm.!default { type file; slave.pcm \"null\"; file \"" + file.toUtf8() + "\"; format \"raw\" }";
}

QByteArray Le(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(AlsaSoundService, PlayedFramesArriveByteForByteInTheDefaultDevice)
{
    struct Case {
        const char* name;
        int channels;
        int rate;
        int bits;
        int frameBytes;
        QByteArray extraChunk;
    };
    const Case cases[] = {
        {"16-bit stereo 44100", 2, 44100, 16, 40000, {}},
        {"16-bit mono 22050", 1, 22050, 16, 30000, {}},
        {"8-bit mono 11025", 1, 11025, 8, 12345, {}},
        {"8-bit stereo 8000 after a list chunk", 2, 8000, 8, 9000, "LIST" + Le(5, 4) + "abcde" + QByteArray(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlsaSandbox sandbox;
        const QString out = sandbox.Path("out.raw");
        sandbox.Use(FileOverNull(out));
        AlsaSoundService service;
        const QByteArray frames = Ramp(c.frameBytes);
        service.PlayWave(WaveImage(c.channels, c.rate, c.bits, frames, c.extraChunk));
        ASSERT_TRUE(service.WaitUntilIdle(20000));
        EXPECT_EQ(ReadAll(out), frames);
    }
}

TEST(AlsaSoundService, WhatCannotPlayIsSilentlyDropped)
{
    AlsaSandbox sandbox;
    sandbox.Use("pcm.!default { type hw; card 97 }");
    AlsaSoundService noDevice;
    noDevice.PlayWave(WaveImage(1, 8000, 8, Ramp(100)));
    EXPECT_TRUE(noDevice.WaitUntilIdle(10000)) << "no device: nothing, and no hang";

    sandbox.Use(FileOverNull(sandbox.Path("out.raw")));
    AlsaSoundService service;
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
    EXPECT_FALSE(QFile::exists(sandbox.Path("out.raw")));
}

TEST(AlsaSoundService, ReadsTheFormatOfTheWaveImage)
{
    const auto pcm = ParseWavePcm(WaveImage(2, 48000, 16, Ramp(4003)));
    ASSERT_TRUE(pcm);
    EXPECT_EQ((std::array{pcm->channels, pcm->rate, pcm->bits}), (std::array{2, 48000, 16}));
    EXPECT_EQ(pcm->dataOffset, 44);
    EXPECT_EQ(pcm->dataSize, 4000) << "whole frames only";
    const auto cut = ParseWavePcm(WaveImage(1, 8000, 8, Ramp(100)).left(60));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->dataSize, 16) << "a cut-off image plays what it holds";
}

TEST(AlsaMixerLine, SetsLeftAndRightOfTheFirstVolumeElementAndUnmutes)
{
    AlsaSandbox sandbox;
    sandbox.Use(FileOverNull(sandbox.Path("unused.raw")));
    void* plugin = dlopen(TARQUELL_TEST_ALSA_CTL, RTLD_NOW);
    ASSERT_NE(plugin, nullptr);
    auto* volume = static_cast<long*>(dlsym(plugin, "tarquell_master_volume"));
    auto* unmuted = static_cast<long*>(dlsym(plugin, "tarquell_master_switch"));
    ASSERT_TRUE(volume && unmuted);

    struct Case {
        quint16 left;
        quint16 right;
        long expectLeft;
        long expectRight;
    };
    const Case cases[] = {{32767, 0, 50, 0}, {65535, 655, 100, 1}, {0, 65535, 0, 100}};
    AlsaMixerLine mixer;
    for (const Case& c : cases) {
        unmuted[0] = unmuted[1] = 0;
        mixer.SetVolume(c.left, c.right);
        ASSERT_TRUE(mixer.WaitUntilIdle(10000));
        EXPECT_EQ((std::array{volume[0], volume[1]}), (std::array{c.expectLeft, c.expectRight}));
        EXPECT_EQ((std::array{unmuted[0], unmuted[1]}), (std::array{1L, 1L}));
    }
    dlclose(plugin);
}
