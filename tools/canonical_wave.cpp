/*
 * Walks the chunks of a RIFF/WAVE image, keeping the first "fmt " and the first "data" chunk. It
 * checks that the format is PCM (plain or extensible) with 8- or 16-bit samples, one or two
 * channels and a rate of 1..384000 Hz. It trims the data to whole frames and builds a fresh image
 * with a 16-byte "fmt " chunk followed by "data". That image must then pass ParseWavePcm. Any
 * refusal returns an empty image and a readable reason.
 */
#include "canonical_wave.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/alsa_sound.h"
#include "platform/wave_format.h"

namespace {
constexpr int kPcm = 1;
constexpr int kExtensible = 0xFFFE;

// Writes the low `bytes` bytes least significant first: Le(16, 4) gives 10 00 00 00.
QByteArray Le(uint32_t v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QString FormatName(int tag)
{
    switch (tag) {
    case 2:
        return QStringLiteral("ADPCM");
    case 3:
        return QStringLiteral("IEEE float");
    case 6:
        return QStringLiteral("A-law");
    case 7:
        return QStringLiteral("mu-law");
    case 0x11:
        return QStringLiteral("IMA ADPCM");
    case 0x55:
        return QStringLiteral("MPEG layer 3");
    default:
        return QStringLiteral("0x%1").arg(tag, 4, 16, QLatin1Char('0'));
    }
}

CanonicalWave Refused(const QString& why) { return {{}, why}; }
}  // namespace

CanonicalWave CanonicalPcmWave(const QByteArray& file)
{
    const char* data = file.constData();
    const qsizetype size = file.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Refused(QStringLiteral("not a RIFF/WAVE file"));

    std::optional<QByteArray> fmt;
    std::optional<QByteArray> frames;
    // A chunk header needs 8 bytes. Fewer trailing bytes end the walk and are ignored.
    for (qsizetype at = 12; size - at >= 8;) {
        const QByteArray id(data + at, 4);
        const qint64 chunkSize = ReadLe32(data + at + 4);
        const qsizetype body = at + 8;
        // The 32-bit size is held in qint64, so comparing it with the bytes left cannot overflow.
        if (chunkSize > size - body) {
            return Refused(QStringLiteral("the \"%1\" chunk at offset %2 claims %3 bytes, the file holds %4")
                               .arg(QString::fromLatin1(id))
                               .arg(at)
                               .arg(chunkSize)
                               .arg(size - body));
        }
        // Later duplicates of either chunk are skipped, not merged.
        if (id == "fmt " && !fmt)
            fmt = file.mid(body, chunkSize);
        else if (id == "data" && !frames)
            frames = file.mid(body, chunkSize);
        // A 3-byte chunk whose header is at 12 puts the next header at 12 + 8 + 3 + 1 = 24.
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!fmt)
        return Refused(QStringLiteral("no \"fmt \" chunk"));
    if (fmt->size() < 16)
        return Refused(QStringLiteral("the \"fmt \" chunk is %1 bytes, too short").arg(fmt->size()));
    if (!frames)
        return Refused(QStringLiteral("no \"data\" chunk"));

    int tag = ReadLe16(fmt->constData());
    const int channels = ReadLe16(fmt->constData() + 2);
    const qint64 rate = ReadLe32(fmt->constData() + 4);
    const int bits = ReadLe16(fmt->constData() + 14);
    // An extensible format is plain PCM when its sub-format GUID starts with the PCM tag.
    if (tag == kExtensible && fmt->size() >= 40)
        tag = ReadLe16(fmt->constData() + 24) == kPcm ? kPcm : -ReadLe16(fmt->constData() + 24);
    if (tag != kPcm)
        return Refused(QStringLiteral("format %1 cannot be played, only PCM").arg(FormatName(std::abs(tag))));
    if (bits != 8 && bits != 16)
        return Refused(QStringLiteral("%1-bit samples cannot be played, only 8 or 16 bit").arg(bits));
    if (channels < 1 || channels > 2)
        return Refused(QStringLiteral("%1 channels cannot be played, only mono or stereo").arg(channels));
    if (rate < 1 || rate > 384000)
        return Refused(QStringLiteral("a rate of %1 Hz cannot be played, only 1..384000 Hz").arg(rate));
    // Bytes per frame. For stereo 16-bit this is 4, so a 10-byte "data" chunk is chopped to 8.
    const int align = channels * bits / 8;
    frames->chop(frames->size() % align);
    if (frames->isEmpty())
        return Refused(QStringLiteral("the \"data\" chunk holds no whole frame"));

    const QByteArray format = Le(kPcm, 2) + Le(uint32_t(channels), 2) + Le(uint32_t(rate), 4) +
                              Le(uint32_t(rate * align), 4) + Le(uint32_t(align), 2) + Le(uint32_t(bits), 2);
    // The RIFF size counts from "WAVE" onward. An odd total gets one zero pad byte.
    QByteArray body = "WAVEfmt " + Le(16, 4) + format + "data" + Le(uint32_t(frames->size()), 4) + *frames;
    if (body.size() & 1)
        body.append('\0');
    CanonicalWave wave{"RIFF" + Le(uint32_t(body.size()), 4) + body, {}};
    if (!ParseWavePcm(wave.image))
        return Refused(QStringLiteral("the rewritten wave would not play"));  // the limits above drifted
    return wave;
}
