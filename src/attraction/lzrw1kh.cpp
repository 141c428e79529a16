#include "attraction/lzrw1kh.h"

#include <array>
#include <cstring>
#include <vector>

namespace lzrw1kh {

namespace {
constexpr int kMaxDistance = 4095;
constexpr int kMinCopy = 3;
constexpr int kMaxCopy = 18;
constexpr int kMinRun = 16;
constexpr int kMaxRun = kMinRun + 4095;  // the run count's top nibble must stay 0 (distance 0)
}  // namespace

int DecodeChunk(const uint8_t* chunk, int size, uint8_t* out)
{
    if (size < 1 || size > kMaxChunkSize)
        return -1;
    if (chunk[0] == kStoredKind) {
        std::memcpy(out, chunk + 1, size_t(size - 1));
        return size - 1;
    }
    if (size < 3)
        return 0;  // no room for an item after the first control word

    const uint8_t* p = chunk + 3;
    const uint8_t* const end = chunk + size;
    uint8_t* o = out;
    uint8_t* const outEnd = out + kMaxChunkOutput;
    unsigned control = (unsigned(chunk[1]) << 8) | chunk[2];
    int bits = 16;

    while (p < end) {
        if (bits == 0) {
            if (end - p < 2)
                break;  // a lone trailing byte can hold no item
            control = (unsigned(p[0]) << 8) | p[1];
            p += 2;
            bits = 16;
            continue;
        }
        // Eight literals in a row: one wide copy.
        if (bits >= 8 && (control & 0xFF00) == 0 && end - p >= 8 && outEnd - o >= 8) {
            std::memcpy(o, p, 8);
            o += 8;
            p += 8;
            control = (control << 8) & 0xFFFF;
            bits -= 8;
            continue;
        }
        if (control & 0x8000) {
            if (end - p < 2)
                return -1;
            const unsigned b0 = p[0];
            const unsigned b1 = p[1];
            const unsigned distance = (b0 << 4) | (b1 >> 4);
            if (distance != 0) {
                const unsigned length = (b1 & 0x0F) + kMinCopy;
                p += 2;
                if (distance > unsigned(o - out) || length > unsigned(outEnd - o))
                    return -1;
                const uint8_t* from = o - distance;
                if (distance >= 8) {
                    // Each 8-byte step reads only bytes already written; the last step
                    // may spill into the slack past the output.
                    for (unsigned i = 0; i < length; i += 8)
                        std::memcpy(o + i, from + i, 8);
                } else {
                    for (unsigned i = 0; i < length; ++i)
                        o[i] = from[i];
                }
                o += length;
            } else {
                if (end - p < 4)
                    return -1;
                const unsigned length = ((b1 << 8) | p[2]) + kMinRun;
                const uint8_t value = p[3];
                p += 4;
                if (length > unsigned(outEnd - o))
                    return -1;
                std::memset(o, value, length);
                o += length;
            }
        } else {
            if (o == outEnd)
                return -1;
            *o++ = *p++;
        }
        control = (control << 1) & 0xFFFF;
        --bits;
    }
    return int(o - out);
}

namespace {
class BlockWriter {
public:
    explicit BlockWriter(int capacity)
    {
        out_.reserve(capacity);
        out_.append(char(kCompressedKind));
        StartControlWord();
    }

    void Literal(uint8_t byte)
    {
        NextBit(false);
        out_.append(char(byte));
    }
    void Copy(int distance, int length)
    {
        NextBit(true);
        out_.append(char(distance >> 4));
        out_.append(char(((distance & 0x0F) << 4) | (length - kMinCopy)));
    }
    void Run(uint8_t value, int length)
    {
        const int count = length - kMinRun;
        NextBit(true);
        out_.append(char(0));
        out_.append(char(count >> 8));
        out_.append(char(count & 0xFF));
        out_.append(char(value));
    }
    QByteArray Take() { return std::move(out_); }

private:
    void StartControlWord()
    {
        controlAt_ = out_.size();
        out_.append(2, char(0));
        used_ = 0;
    }
    void NextBit(bool set)
    {
        if (used_ == 16)
            StartControlWord();
        if (set) {
            const unsigned bit = 0x8000u >> used_;
            out_[controlAt_] = char(uint8_t(out_[controlAt_]) | (bit >> 8));
            out_[controlAt_ + 1] = char(uint8_t(out_[controlAt_ + 1]) | (bit & 0xFF));
        }
        ++used_;
    }

    QByteArray out_;
    qsizetype controlAt_ = 0;
    int used_ = 0;
};

unsigned Hash(const uint8_t* p) { return ((unsigned(p[0]) << 8) ^ (unsigned(p[1]) << 4) ^ p[2]) & 0xFFF; }
}  // namespace

QByteArray EncodePiece(const uint8_t* piece, int size)
{
    BlockWriter writer(size + size / 8 + 8);
    std::vector<int> recent(4096, -1);
    int i = 0;
    while (i < size) {
        int run = 1;
        while (i + run < size && run < kMaxRun && piece[i + run] == piece[i])
            ++run;
        if (run >= kMinRun) {
            writer.Run(piece[i], run);
            i += run;
            continue;
        }
        int best = 0;
        int distance = 0;
        if (i + kMinCopy <= size) {
            const unsigned h = Hash(piece + i);
            const int candidate = recent[h];
            recent[h] = i;
            if (candidate >= 0 && i - candidate <= kMaxDistance) {
                const int limit = std::min(kMaxCopy, size - i);
                while (best < limit && piece[candidate + best] == piece[i + best])
                    ++best;
                distance = i - candidate;
            }
        }
        if (best >= kMinCopy) {
            writer.Copy(distance, best);
            for (int k = 1; k < best && i + k + kMinCopy <= size; ++k)
                recent[Hash(piece + i + k)] = i + k;
            i += best;
        } else {
            writer.Literal(piece[i]);
            ++i;
        }
    }
    return writer.Take();
}

}  // namespace lzrw1kh
