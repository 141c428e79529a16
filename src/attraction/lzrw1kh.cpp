/*
 * Decodes and encodes single LZRW1-KH chunks. A compressed chunk is a kind byte followed by groups
 * of up to 16 items. Each group is led by a big-endian 16-bit control word, read from its top bit
 * down: a clear bit is one literal byte, and a set bit is a two-byte copy (12-bit distance, 4-bit
 * length) or, when the distance is 0, a four-byte run. DecodeChunk takes unchecked fast paths
 * while it is far from both buffer ends and checks every item near them. EncodePiece finds runs
 * and hash-chained matches and hands the items to BlockWriter, which writes the same layout.
 */
#include "attraction/lzrw1kh.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lzrw1kh {

namespace {
// Copy distances are 12 bits, and 0 marks a run, so copies reach back 1..4095 bytes.
constexpr int kMaxDistance = 4095;
// A copy's length is stored in four bits as length minus 3, giving 3..18.
constexpr int kMinCopy = 3;
constexpr int kMaxCopy = 18;
// A run's count is stored as length minus 16; shorter repeats are left to copies and literals.
constexpr int kMinRun = 16;
constexpr int kMaxRun = kMinRun + 4095;  // the run count's top nibble must stay 0 (distance 0)
}  // namespace

// Gives the reason text that the wave-list reader puts into its error messages; the final return
// covers a value outside the enumeration.
const char* FailureText(ChunkFailure failure)
{
    switch (failure) {
    case ChunkFailure::None:
        return "no failure";
    case ChunkFailure::BadSize:
        return "its size is outside 1..32782 bytes";
    case ChunkFailure::CopyBeforeStart:
        return "a copy reaches before the chunk's start";
    case ChunkFailure::OutputTooLong:
        return "it yields more than 32781 bytes";
    case ChunkFailure::ItemCutOff:
        return "an item is cut off by the chunk's end";
    }
    return "unknown failure";
}

// Every failure goes through fail, so the reason is stored only when why is given, and -1 is
// returned.
int DecodeChunk(const uint8_t* chunk, int size, uint8_t* out, ChunkFailure* why)
{
    const auto fail = [why](ChunkFailure failure) {
        if (why)
            *why = failure;
        return -1;
    };
    if (size < 1 || size > kMaxChunkSize)
        return fail(ChunkFailure::BadSize);
    // A stored chunk is its payload verbatim; the size check above already keeps it within
    // kMaxChunkOutput bytes.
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
    // The first control word sits right after the kind byte; bits counts the items it still
    // governs.
    unsigned control = (unsigned(chunk[1]) << 8) | chunk[2];
    int bits = 16;

    while (p < end) {
        // After 16 items the next two bytes are a new control word; the encoder writes one only
        // when another item follows.
        if (bits == 0) {
            if (end - p < 2)
                break;  // a lone trailing byte can hold no item
            control = (unsigned(p[0]) << 8) | p[1];
            p += 2;
            bits = 16;
            continue;
        }
        // A whole group of 16 items far from both ends (16 items read at most 64
        // bytes, and a literal row reads 16 more): no bounds checks but the copy
        // distance and the run length.
        if (bits == 16 && end - p >= 16 * 4 + 16 && outEnd - o >= 16 * kMaxCopy + 16) {
            // left counts the group's items still to do. The margins checked above (80 input
            // bytes, 16 * 18 + 16 = 304 output bytes) cover the whole group, so copy lengths are
            // not checked against outEnd here.
            int left = 16;
            while (left > 0) {
                if ((control & 0x8000) == 0) {
                    // __builtin_clz counts the leading zeros of the 32-bit value, so minus 16
                    // gives the clear top bits of the 16-bit word: control 0x1800 gives 19 - 16 =
                    // 3 literals. Zero is handled apart because clz of 0 is undefined; 16 bytes
                    // are copied, but only the literals advance the pointers.
                    const int literals = std::min(control == 0 ? 16 : __builtin_clz(control) - 16, left);
                    std::memcpy(o, p, 16);
                    o += literals;
                    p += literals;
                    control = (control << literals) & 0xFFFF;
                    left -= literals;
                    continue;
                }
                const unsigned b1 = p[1];
                // Worked example: the bytes 0x12 0xC4 give distance 0x12 << 4 | 0xC = 300 and
                // length 4 + 3 = 7.
                const unsigned distance = (unsigned(p[0]) << 4) | (b1 >> 4);
                if (distance != 0) {
                    const unsigned length = (b1 & 0x0F) + kMinCopy;
                    p += 2;
                    // A distance larger than the bytes written so far would read before out.
                    if (distance > unsigned(o - out))
                        return fail(ChunkFailure::CopyBeforeStart);
                    const uint8_t* from = o - distance;
                    if (distance >= 16) {
                        std::memcpy(o, from, 16);
                        std::memcpy(o + 16, from + 16, 16);
                    } else {
                        for (unsigned i = 0; i < length; ++i)
                            o[i] = from[i];
                    }
                    o += length;
                } else {
                    // Distance 0 means a run: the second byte (its top nibble 0) and the third
                    // form the count, so 0x00 0x00 0x54 gives 84 + 16 = 100 copies of the fourth
                    // byte.
                    const unsigned length = ((b1 << 8) | p[2]) + kMinRun;
                    const uint8_t value = p[3];
                    p += 4;
                    // A run can reach 4111 bytes, more than the group's margin, so it alone is
                    // checked here.
                    if (length > unsigned(outEnd - o))
                        return fail(ChunkFailure::OutputTooLong);
                    std::memset(o, value, length);
                    o += length;
                    if (outEnd - o < 16 * kMaxCopy + 16) {
                        // Too near the end for the rest of the group: finish it carefully.
                        control = (control << 1) & 0xFFFF;
                        // The shift above accounts for this run, so bits holds the group's
                        // remaining items for the checked path below.
                        bits = left - 1;
                        break;
                    }
                }
                control = (control << 1) & 0xFFFF;
                --left;
            }
            // A finished group leaves bits at 0 so the next pass reads a new control word.
            if (left == 0)
                bits = 0;
            continue;
        }
        // A row of literals: one wide copy, when there is room on both sides.
        if ((control & 0x8000) == 0 && end - p >= 16 && outEnd - o >= 16) {
            const int zeros = control == 0 ? 16 : __builtin_clz(control) - 16;
            // The row is capped at the items left under this control word.
            const int literals = std::min(zeros, bits);
            std::memcpy(o, p, 16);
            o += literals;
            p += literals;
            control = (control << literals) & 0xFFFF;
            bits -= literals;
            continue;
        }
        // This is the checked path, used near either end of the buffers, where each item is tested
        // against both limits.
        if (control & 0x8000) {
            if (end - p < 2)
                return fail(ChunkFailure::ItemCutOff);
            const unsigned b0 = p[0];
            const unsigned b1 = p[1];
            const unsigned distance = (b0 << 4) | (b1 >> 4);
            if (distance != 0) {
                const unsigned length = (b1 & 0x0F) + kMinCopy;
                p += 2;
                if (distance > unsigned(o - out))
                    return fail(ChunkFailure::CopyBeforeStart);
                if (length > unsigned(outEnd - o))
                    return fail(ChunkFailure::OutputTooLong);
                const uint8_t* from = o - distance;
                if (distance >= 16) {
                    // Two 16-byte steps cover the longest copy (18); each reads only
                    // bytes already written, and the second may spill into the slack.
                    std::memcpy(o, from, 16);
                    std::memcpy(o + 16, from + 16, 16);
                } else if (distance >= 8) {
                    // With a distance of at least 8, each 8-byte step reads only bytes already
                    // written; the last step may write up to 7 bytes past length, into the slack.
                    for (unsigned i = 0; i < length; i += 8)
                        std::memcpy(o + i, from + i, 8);
                } else {
                    // Distances under 8 overlap the bytes being written, so copying forward one
                    // byte at a time repeats the pattern: distance 1 with length 5 repeats one
                    // byte five times.
                    for (unsigned i = 0; i < length; ++i)
                        o[i] = from[i];
                }
                o += length;
            } else {
                if (end - p < 4)
                    return fail(ChunkFailure::ItemCutOff);
                const unsigned length = ((b1 << 8) | p[2]) + kMinRun;
                const uint8_t value = p[3];
                p += 4;
                if (length > unsigned(outEnd - o))
                    return fail(ChunkFailure::OutputTooLong);
                std::memset(o, value, length);
                o += length;
            }
        } else {
            // A literal writes a single byte, so a full output is the only limit it checks.
            if (o == outEnd)
                return fail(ChunkFailure::OutputTooLong);
            *o++ = *p++;
        }
        // Each handled item uses up the control word's top bit.
        control = (control << 1) & 0xFFFF;
        --bits;
    }
    // The loop also ends with control bits unused when the input runs out; the bytes written so
    // far are the result.
    return int(o - out);
}

namespace {
// Builds a compressed chunk: the kind byte, then control words reserved as two zero bytes and
// filled in bit by bit as their items are appended after them.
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
    // distance must be 1..4095 and length 3..18; for example, 300 and 7 become the bytes 0x12 and
    // 0xC4.
    void Copy(int distance, int length)
    {
        NextBit(true);
        out_.append(char(distance >> 4));
        out_.append(char(((distance & 0x0F) << 4) | (length - kMinCopy)));
    }
    // A run is flagged like a copy and told apart by its zero first byte and zero top nibble;
    // length must be 16..4111 so that the count fits in 12 bits.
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
    // Records where the word starts and zeroes both of its bytes, so clear bits need no writing.
    void StartControlWord()
    {
        controlAt_ = out_.size();
        out_.append(2, char(0));
        used_ = 0;
    }
    void NextBit(bool set)
    {
        // A new control word is opened only when a 17th item arrives, so a chunk never ends with
        // an unused word.
        if (used_ == 16)
            StartControlWord();
        if (set) {
            // The bit 0x8000 >> used_ is split across the big-endian pair: for the tenth item
            // (used_ 9) it is 0x0040, which lands in the low byte.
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

// Gives a 12-bit hash of the next three bytes, used as an index into head; callers make sure three
// bytes remain.
unsigned Hash(const uint8_t* p) { return ((unsigned(p[0]) << 8) ^ (unsigned(p[1]) << 4) ^ p[2]) & 0xFFF; }
}  // namespace

QByteArray EncodePiece(const uint8_t* piece, int size)
{
    // Hash chains find the longest of several earlier matches. Copies shorter than
    // kMinUsefulCopy save almost nothing in sound data and cost the decoder an item each.
    constexpr int kChainDepth = 8;
    constexpr int kMinUsefulCopy = 4;
    // The reserve covers one byte per literal, two control bytes per 16 items and the kind byte;
    // it only sets the capacity.
    BlockWriter writer(size + size / 8 + 8);
    // head holds the latest position for each hash, and previous links each position to the
    // earlier one with the same hash; -1 ends a chain.
    std::vector<int> head(4096, -1);
    std::vector<int> previous(size_t(size), -1);
    auto insert = [&](int at) {
        // The last two positions have no three bytes to hash and are never linked.
        if (at + kMinCopy > size)
            return;
        const unsigned h = Hash(piece + at);
        previous[size_t(at)] = head[h];
        head[h] = at;
    };
    int i = 0;
    while (i < size) {
        // Counts equal bytes from i, capped at kMaxRun so the count fits the run item.
        int run = 1;
        while (i + run < size && run < kMaxRun && piece[i + run] == piece[i])
            ++run;
        if (run >= kMinRun) {
            writer.Run(piece[i], run);
            // Every position an item covers is linked, so later copies can point into it.
            for (int k = 0; k < run; ++k)
                insert(i + k);
            i += run;
            continue;
        }
        int best = 0;
        int distance = 0;
        if (i + kMinCopy <= size) {
            const int limit = std::min(kMaxCopy, size - i);
            int candidate = head[Hash(piece + i)];
            // Candidates come only from positions already passed, so the distance is at least 1;
            // the walk stops after 8 links or once a candidate lies farther back than 4095.
            for (int depth = 0; depth < kChainDepth && candidate >= 0 && i - candidate <= kMaxDistance; ++depth) {
                int length = 0;
                // A match may extend past i into the bytes being matched; the decoder rebuilds
                // such overlaps by copying forward.
                while (length < limit && piece[candidate + length] == piece[i + length])
                    ++length;
                if (length > best) {
                    best = length;
                    distance = i - candidate;
                    if (best == limit)
                        break;
                }
                candidate = previous[size_t(candidate)];
            }
        }
        // A match of only 3 bytes is still written as literals.
        if (best >= kMinUsefulCopy) {
            writer.Copy(distance, best);
            for (int k = 0; k < best; ++k)
                insert(i + k);
            i += best;
        } else {
            writer.Literal(piece[i]);
            insert(i);
            ++i;
        }
    }
    return writer.Take();
}

}  // namespace lzrw1kh
