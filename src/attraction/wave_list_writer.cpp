/*
 * Serializes a wave list into the sound library file layout. WaveListFile writes a header and an
 * offset table, then each item behind a flags byte that says which fields follow.
 * CompressedWaveData supplies the chunked form of a wave when the item asks for it. Every integer
 * goes out as 32 bits, least significant byte first, through PutInt32, and SetInt32 fills in table
 * entries once each item's position is known.
 */
#include "attraction/wave_list_writer.h"

#include "attraction/lzrw1kh.h"

namespace {
void PutInt32(QByteArray& out, qint32 value)
{
    const uint32_t v = uint32_t(value);
    // The byte order is fixed, whatever the host uses: 0x01020304 is written as 04 03 02 01.
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.append(bytes, 4);
}

// Overwrites four bytes that must already have been appended at at, since operator[] does not grow
// the array.
void SetInt32(QByteArray& out, qsizetype at, qint32 value)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}
}  // namespace

QByteArray CompressedWaveData(const QByteArray& image)
{
    QByteArray chunks;
    const auto* data = reinterpret_cast<const uint8_t*>(image.constData());
    // Each piece is kMaxChunkOutput bytes long and the last takes whatever remains, so an empty
    // image gives no chunks and just a zero total length.
    for (qsizetype at = 0; at < image.size(); at += lzrw1kh::kMaxChunkOutput) {
        const int size = int(std::min<qsizetype>(lzrw1kh::kMaxChunkOutput, image.size() - at));
        QByteArray chunk = lzrw1kh::EncodePiece(data + at, size);
        // When encoding would make the piece longer, it is replaced by a kind byte and the raw
        // bytes, so a chunk is at most one byte longer than its piece.
        if (chunk.size() > size) {
            chunk.clear();
            chunk.append(char(lzrw1kh::kStoredKind));
            chunk.append(image.constData() + at, size);
        }
        PutInt32(chunks, qint32(chunk.size()));
        chunks.append(chunk);
    }
    QByteArray out;
    // The total length of all chunks, each carrying its own length prefix, goes in front of them.
    PutInt32(out, qint32(chunks.size()));
    out.append(chunks);
    return out;
}

QByteArray WaveListFile(const std::vector<TWaveItem>& items)
{
    QByteArray out;
    // A length byte of 8, then the eight signature characters.
    out.append(char(8));
    out.append("LMDWVL30", 8);
    PutInt32(out, qint32(items.size()));
    // The zeros reserve one slot per item, and each slot is filled with that item's offset as the
    // item is written.
    const qsizetype table = out.size();
    out.append(qsizetype(items.size()) * 4, char(0));
    for (size_t i = 0; i < items.size(); ++i) {
        const TWaveItem& item = items[i];
        SetInt32(out, table + qsizetype(i) * 4, qint32(out.size()));
        const QByteArray description = item.Description.left(255);
        uint8_t flags = 0;
        // An empty wave sets neither 0x01 nor 0x08, so the Compressed flag of an item without a
        // wave is not recorded, and the item's own Flags byte is never used.
        if (item.Compressed && !item.Wave.isEmpty())
            flags |= 0x01;
        if (!description.isEmpty())
            flags |= 0x02;
        if (item.Ident != 0)
            flags |= 0x04;
        if (!item.Wave.isEmpty())
            flags |= 0x08;
        out.append(char(flags));
        if (flags & 0x02) {
            // The cut to 255 above keeps this length within one byte.
            out.append(char(description.size()));
            out.append(description);
        }
        if (flags & 0x04)
            PutInt32(out, item.Ident);
        if (flags & 0x08) {
            if (item.Compressed) {
                out.append(CompressedWaveData(item.Wave));
            } else {
                PutInt32(out, qint32(item.Wave.size()));
                out.append(item.Wave);
            }
        }
    }
    return out;
}
