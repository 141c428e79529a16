/*
 * Parses a sound library into a TWaveList. The bytes must start with a nine-byte signature,
 * followed by a little-endian item count and an offset table that is skipped. Each item begins
 * with a flags byte whose bits 0x01, 0x02, 0x04 and 0x08 mark a compressed wave, a description, an
 * ident and a wave. Compressed waves are decoded chunk by chunk into one growing image, and every
 * wave passes a RIFF/WAVE header check. Failures throw EWaveListError, and failures inside an item
 * get the item's index and offset prefixed.
 */
#include "attraction/wave_list.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <new>

#include "attraction/lzrw1kh.h"
#include "platform/sound_service.h"

// Destruction goes through Clear, so a list that holds waves stops the sound first.
TWaveList::~TWaveList() { Clear(); }

const TWaveItem& TWaveList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[size_t(index)];
}

void TWaveList::Clear()
{
    // The sound service is stopped once, and only when some item holds a wave; a list with no
    // waves clears without touching it.
    for (const TWaveItem& item : items_) {
        if (!item.Wave.isEmpty()) {
            Sound().StopSound();
            break;
        }
    }
    items_.clear();
}

TWaveItem& TWaveList::Append() { return items_.emplace_back(); }

namespace {
const char kSignature[9] = {8, 'L', 'M', 'D', 'W', 'V', 'L', '3', '0'};

[[noreturn]] void Fail(const QString& why) { throw EWaveListError(why); }

// Reads the file's fields in order; every read checks what is left.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : begin_(reinterpret_cast<const uint8_t*>(bytes.constData())), p_(begin_), end_(p_ + bytes.size())
    {
    }

    qsizetype Left() const { return end_ - p_; }
    qsizetype Offset() const { return p_ - begin_; }
    uint8_t Byte()
    {
        Need(1);
        return *p_++;
    }
    qint32 Int32()
    {
        Need(4);
        // Little-endian: the bytes 01 00 00 00 read as 1, and FF FF FF FF read as -1.
        const uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return qint32(v);
    }
    // Returns a pointer into the file's bytes, so it lives only as long as they do.
    const uint8_t* Take(qsizetype n)
    {
        Need(n);
        const uint8_t* at = p_;
        p_ += n;
        return at;
    }
    void Skip(qint64 n)
    {
        // The offset table is never consulted; a short one shows up at the next read.
        p_ += std::min<qint64>(n, Left());
    }

private:
    void Need(qsizetype n) const
    {
        // A negative n is rejected too, so a negative size read from the file cannot move the
        // reader backwards.
        if (n < 0 || Left() < n)
            Fail(QStringLiteral("The file ends early: %1 bytes wanted at offset %2, %3 left")
                     .arg(n)
                     .arg(Offset())
                     .arg(Left()));
    }
    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
};

// Grows a byte array in steps that keep appends cheap, never far past the image limit.
void EnsureRoom(QByteArray& image, qsizetype used, qsizetype needed)
{
    // Example, first chunk: with capacity 0, used 0 and needed 32845, exactly 32845 is reserved.
    // Later reserves double the capacity, but never past kMaxWaveImage plus one buffer.
    if (image.capacity() < used + needed)
        image.reserve(std::clamp(image.capacity() * 2, used + needed, kMaxWaveImage + needed));
    // The size then spans a whole kOutputBufferSize window past used, slack included, as
    // DecodeChunk requires.
    image.resize(used + needed);
}

QString TooLarge() { return QStringLiteral("The wave image is larger than %1 MiB").arg(kMaxWaveImage >> 20); }

QByteArray ReadCompressed(Reader& in)
{
    QByteArray image;
    qsizetype used = 0;
    // remainder counts the bytes of all chunks together with their four-byte size fields; each
    // chunk takes size + 4 off it, and the loop stops once it reaches zero or below.
    qint64 remainder = in.Int32();
    while (remainder > 0) {
        const qsizetype at = in.Offset();
        const qint32 size = in.Int32();
        if (size < 1 || size > lzrw1kh::kMaxChunkSize)
            Fail(QStringLiteral("Bad chunk at offset %1: its size %2 is outside 1..%3")
                     .arg(at)
                     .arg(size)
                     .arg(lzrw1kh::kMaxChunkSize));
        const uint8_t* chunk = in.Take(size);
        // Room for a full output buffer is made before each decode, whatever the chunk's size.
        EnsureRoom(image, used, lzrw1kh::kOutputBufferSize);
        lzrw1kh::ChunkFailure why = lzrw1kh::ChunkFailure::None;
        const int yielded = lzrw1kh::DecodeChunk(chunk, size, reinterpret_cast<uint8_t*>(image.data()) + used, &why);
        if (yielded < 0)
            Fail(QStringLiteral("Bad chunk at offset %1: %2").arg(at).arg(QLatin1String(lzrw1kh::FailureText(why))));
        used += yielded;
        // The limit is checked after each chunk, so the image can exceed it by at most one chunk's
        // output before the error.
        if (used > kMaxWaveImage)
            Fail(TooLarge());
        remainder -= qint64(size) + 4;
    }
    // Drops the slack past the decoded bytes.
    image.resize(used);
    return image;
}

// Whether the magic word at `at` matches as far as the image holds it.
bool MagicAt(const QByteArray& image, int at, const char* magic)
{
    // held is how many of the word's 4 bytes the image contains; holding none counts as a match.
    const qsizetype held = std::clamp<qsizetype>(image.size() - at, 0, 4);
    return held == 0 || std::memcmp(image.constData() + at, magic, size_t(held)) == 0;
}

// Empty or a wave image; an image that is no wave gives an empty wave.
QByteArray CheckedImage(QByteArray image)
{
    if (image.isEmpty())
        return image;
    // RIFF, size, WAVE, "fmt ", format size, then 14 bytes of the format record. A
    // magic word that differs where the image holds it makes it no wave, even when the
    // image is too short; a short image whose words match so far is damage.
    struct Field {
        int at;
        const char* magic;
    };
    constexpr Field kMagic[] = {{0, "RIFF"}, {8, "WAVE"}, {12, "fmt "}};
    for (const Field& field : kMagic) {
        if (!MagicAt(image, field.at, field.magic))
            return {};
    }
    // Example: a 6-byte image starting "RIFF" matches at 0 and holds nothing at 8 or 12, so it
    // reaches this check and fails as damage; an image starting "RIFX" gives an empty wave
    // instead.
    if (image.size() < 34)
        Fail(QStringLiteral("The wave image ends early: %1 bytes hold no wave header").arg(image.size()));
    return image;
}

void ReadItem(Reader& in, TWaveItem& item)
{
    const uint8_t flags = in.Byte();
    item.Flags = flags;
    item.Compressed = (flags & 0x01) != 0;
    if (flags & 0x02) {
        const uint8_t length = in.Byte();
        // The length byte allows descriptions of 0..255 bytes.
        item.Description = QByteArray(reinterpret_cast<const char*>(in.Take(length)), length);
    }
    if (flags & 0x04)
        item.Ident = quint16(uint32_t(in.Int32()) & 0xFFFF);
    if (flags & 0x08) {
        QByteArray image;
        if (item.Compressed) {
            image = ReadCompressed(in);
        } else {
            const qsizetype at = in.Offset();
            const qint32 size = in.Int32();
            if (size < 0)
                Fail(QStringLiteral("A negative wave size at offset %1").arg(at));
            if (size > kMaxWaveImage)
                Fail(TooLarge());
            image = QByteArray(reinterpret_cast<const char*>(in.Take(size)), size);
        }
        item.Wave = CheckedImage(std::move(image));
    }
}
}  // namespace

void LoadWaveListFromBytes(TWaveList& list, const QByteArray& file)
{
    if (file.size() < 9)
        Fail(QStringLiteral("Too short for a sound library: %1 bytes").arg(file.size()));
    if (std::memcmp(file.constData(), kSignature, 9) != 0)
        Fail(QStringLiteral("Not a sound library: no signature"));
    Reader in(file);
    in.Take(9);
    // The list is cleared only after the signature passes, so a file that is no library leaves the
    // list as it was.
    list.Clear();
    const qint32 count = in.Int32();
    // A count of zero or below leaves the list empty.
    if (count <= 0)
        return;
    // Multiplying in 64 bits keeps a large count from overflowing, and Skip stops at the end of
    // the bytes.
    in.Skip(qint64(count) * 4);
    for (qint32 i = 0; i < count; ++i) {
        const qsizetype at = in.Offset();
        try {
            // The item is appended before it is read, so an item that fails stays in the list with
            // the fields it got, after the items read before it.
            ReadItem(in, list.Append());
        } catch (const EWaveListError& error) {
            Fail(QStringLiteral("Item %1 at offset %2: %3").arg(i).arg(at).arg(error.Message()));
        } catch (const std::bad_alloc&) {
            // A wave too large for memory is reported as a library error like the others.
            Fail(QStringLiteral("Item %1 at offset %2: not enough memory for its wave").arg(i).arg(at));
        }
    }
}

void LoadWaveList(TWaveList& list, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The file cannot be opened: %1").arg(file.errorString()));
    LoadWaveListFromBytes(list, file.readAll());
}
