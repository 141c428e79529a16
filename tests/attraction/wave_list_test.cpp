/*
 * Exercises the wave list reader, the lzrw1kh chunk decoder and encoder, and the writer using
 * hand-built byte images. The helpers build a library from a 9-byte signature, a 32-bit
 * little-endian count, an offset table of four bytes per item, and items that each start with a
 * flags byte. Each load case is written to a temporary file and read into a list that already
 * holds one wave, so the case shows both whether EWaveListError was thrown and what the list
 * keeps. The decoder cases call DecodeChunk on single chunks, and the round-trip tests pass images
 * through CompressedWaveData and WaveListFile and read them back.
 */
#include "attraction/wave_list.h"
#include "attraction/lzrw1kh.h"
#include "attraction/wave_list_writer.h"
#include "support/sound_fakes.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

namespace {
// Little-endian 32-bit encoding: byte i holds bits 8i..8i+7 of the two's-complement value, so
// I32(1) is 01 00 00 00 and I32(-1) is four 0xFF bytes.
QByteArray I32(qint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return b;
}
QByteArray Signature() { return QByteArray("\x08LMDWVL30", 9); }
// With table false, or a count of zero or below, no offset table follows, so a case can append its
// own; Header(2) is 9 + 4 + 8 = 21 bytes.
QByteArray Header(qint32 count, bool table = true)
{
    QByteArray b = Signature() + I32(count);
    if (table && count > 0)
        b += QByteArray(count * 4, '\0');
    return b;
}
// A minimal wave image: the 44-byte header of 16-bit mono PCM and `samples` bytes of data.
QByteArray TinyWave(const QByteArray& samples = QByteArray(4, '\x10'))
{
    // The RIFF size word is the image length minus its first 8 bytes, that is 36 plus the data
    // size, so the default TinyWave() is 48 bytes with a size word of 40.
    return "RIFF" + I32(36 + samples.size()) + "WAVEfmt " + I32(16) +
           QByteArray("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16) + "data" +
           I32(samples.size()) + samples;
}
// Flags 0x08 marks an item that carries a wave: a 32-bit byte count follows, then the image,
// uncompressed.
QByteArray StoredItem(const QByteArray& image) { return QByteArray(1, '\x08') + I32(image.size()) + image; }
// Each int keeps only its low 8 bits, so Bytes({0x40, 0, 0}) is exactly three bytes.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// One load scenario: the file bytes, whether LoadWaveList returns without throwing, and the wave
// of each item left in the list, whose count must equal waves.size().
struct LoadCase {
    const char* name;
    QByteArray file;
    bool loads;
    std::vector<QByteArray> waves;  // one per item the list holds afterwards
};

// Loaded before every case: when the first byte or the signature is wrong the list still holds
// exactly this wave, while any failure after the signature has already replaced it, as "cut inside
// the count" leaving no items shows.
const QByteArray kPrevious = TinyWave("prev");

std::vector<LoadCase> LoadCases()
{
    const QByteArray wave = TinyWave();
    // The same image with its first word changed, so the item is read but holds no wave.
    const QByteArray notRiff = "RIFX" + TinyWave().mid(4);
    // 4 + 4 + 8 + 32765 = 32781 bytes, so with a 0x80 kind byte it forms a stored chunk of 32782
    // bytes; the case below frames it as T = 32786 (the 4-byte chunk size plus the chunk) and
    // chunk size 32782, and the "too large" case adds one byte to both.
    const QByteArray fullStored = "RIFF" + I32(0) + "WAVEfmt " + QByteArray(32781 - 16, '\x5a');
    // Flags 0x09 adds 0x01 to a wave item: a 32-bit total T follows, and when T is above zero,
    // chunk records of a 32-bit size and a chunk; T of zero or below gives an empty wave. A stored
    // image is compared with the RIFF header only as far as its length: a differing byte means no
    // wave and reading goes on, while a matching prefix that ends early fails. A failing item
    // stays in the list with an empty wave and nothing after it is added; garbage offsets and
    // trailing bytes change nothing.
    return {
        {"empty library", Header(0), true, {}},
        {"negative count", Header(-3), true, {}},
        {"first byte 7", Bytes({7}) + Header(0).mid(1), false, {kPrevious}},
        {"first byte 9", Bytes({9}) + Header(0).mid(1), false, {kPrevious}},
        {"shorter than signature", Signature().left(8), false, {kPrevious}},
        {"flags 0 is a full item", Header(1) + Bytes({0}), true, {{}}},
        {"stored wave", Header(1) + StoredItem(wave), true, {wave}},
        {"not RIFF gives empty wave, next loads", Header(2) + StoredItem(notRiff) + StoredItem(wave), true, {{}, wave}},
        {"20-byte RIFF image fails", Header(2) + StoredItem(wave.left(20)) + StoredItem(wave), false, {{}}},
        {"33-byte RIFF image fails", Header(1) + StoredItem(wave.left(33)), false, {{}}},
        {"4-byte RIFF image fails", Header(1) + StoredItem(wave.left(4)), false, {{}}},
        {"2-byte image of another word is no wave, next loads",
         Header(2) + StoredItem("XY") + StoredItem(wave),
         true,
         {{}, wave}},
        {"10-byte image whose second word differs is no wave",
         Header(2) + StoredItem(QByteArray("RIFF\0\0\0\0ZZ", 10)) + StoredItem(wave),
         true,
         {{}, wave}},
        {"14-byte image whose third word differs is no wave", Header(1) + StoredItem(wave.left(12) + "fX"), true, {{}}},
        {"2-byte image matching so far fails", Header(2) + StoredItem("RI") + StoredItem(wave), false, {{}}},
        {"10-byte image matching so far fails", Header(1) + StoredItem(wave.left(10)), false, {{}}},
        {"compressed T=0", Header(1) + Bytes({9}) + I32(0), true, {{}}},
        {"compressed T<0", Header(1) + Bytes({9}) + I32(-7), true, {{}}},
        {"full stored chunk",
         Header(1) + Bytes({9}) + I32(32786) + I32(32782) + Bytes({0x80}) + fullStored,
         true,
         {fullStored}},
        {"chunk of 0 bytes", Header(1) + Bytes({9}) + I32(4) + I32(0), false, {{}}},
        {"stored chunk too large",
         Header(1) + Bytes({9}) + I32(32787) + I32(32783) + Bytes({0x80}) + fullStored + "x",
         false,
         {{}}},
        {"chunk cut off", Header(1) + Bytes({9}) + I32(20) + I32(16) + Bytes({0x80}) + "RIFF", false, {{}}},
        {"offset table of garbage",
         Header(2, false) + I32(-1) + I32(12345) + StoredItem(wave) + Bytes({0}),
         true,
         {wave, {}}},
        {"trailing bytes ignored", Header(1) + StoredItem(wave) + "trailing junk", true, {wave}},
        {"count beyond the items", Header(3) + StoredItem(wave), false, {wave, {}}},
        {"cut inside the count", Signature() + Bytes({1, 0}), false, {}},
        {"cut inside an ident", Header(1) + Bytes({0x04, 5, 0}), false, {{}}},
        {"cut inside a description", Header(1) + Bytes({0x02, 10}) + "abc", false, {{}}},
        {"negative wave size", Header(1) + Bytes({8}) + I32(-1), false, {{}}},
        {"wave size beyond the file", Header(1) + Bytes({8}) + I32(1000) + wave, false, {{}}},
    };
}
}  // namespace

// Each case overwrites the same file with Truncate, so no bytes from an earlier, longer case
// remain.
TEST(WaveList, LoadsEveryCaseOrFailsLeavingWhatTheFormatSays)
{
    QTemporaryDir dir;
    SoundRecorder sound;
    for (const LoadCase& c : LoadCases()) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("x.gsn"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();

        TWaveList list;
        // Refilled before each load so every case starts from the single kPrevious item.
        LoadWaveListFromBytes(list, Header(1) + StoredItem(kPrevious));
        bool loaded = true;
        try {
            LoadWaveList(list, path);
        } catch (const EWaveListError&) {
            loaded = false;
        }
        EXPECT_EQ(loaded, c.loads);
        // ASSERT ends the whole test at the first wrong count, since the loop below indexes
        // c.waves by list position.
        ASSERT_EQ(list.Count(), int(c.waves.size()));
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Items(i).Wave, c.waves[size_t(i)]) << "item " << i;
    }
}

TEST(WaveList, ReadsDescriptionIdentAndFlagsAndStopsTheSoundBeforeReleasingWaves)
{
    SoundRecorder sound;
    TWaveList list;
    // Flags 0x0F carry a description (a length byte, then its bytes), an ident, the compressed bit
    // and a wave whose total T of 0 leaves it empty.
    LoadWaveListFromBytes(list, Header(1) + Bytes({0x0F, 3}) + "Boo" + Bytes({5, 0, 1, 0}) + I32(0));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Description, QByteArray("Boo"));
    EXPECT_EQ(list.Items(0).Ident, 5);
    EXPECT_TRUE(list.Items(0).Compressed);
    EXPECT_EQ(sound.stops, 0) << "no wave was released";

    // Replacing this list releases only the empty wave of the first load; loading Header(0) then
    // releases the 48-byte TinyWave, the one release that stops the sound.
    LoadWaveListFromBytes(list, Header(1) + StoredItem(TinyWave()));
    LoadWaveListFromBytes(list, Header(0));
    EXPECT_EQ(sound.stops, 1) << "only the release of a real wave stops the sound";

    // A file that cannot be opened also throws EWaveListError.
    EXPECT_THROW(LoadWaveList(list, QStringLiteral("/nonexistent/0b.gsn")), EWaveListError);
    try {
        (void)list.Items(4);
        FAIL();
    } catch (const AppError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("List index out of bounds (4)"));
    }
}

namespace {
// fails defaults to None so success cases give only name, chunk and output; for a failure,
// DecodeChunk must return -1.
struct DecodeCase {
    const char* name;
    QByteArray chunk;
    QByteArray output;  // expected image bytes
    lzrw1kh::ChunkFailure fails = lzrw1kh::ChunkFailure::None;
};

QByteArray SixteenLiterals() { return QByteArray("0123456789abcdef"); }

// Layout the cases rely on: a kind byte, 0x80 stored (the rest copied as is) or 0x40 compressed. A
// compressed body is groups of a two-byte control word, first byte high, whose bits from the top
// flag up to 16 items: 0 is one literal byte, 1 a copy with offset (b0 << 4) | (b1 >> 4) and
// length (b1 & 0x0F) + 3, or, when that offset is 0, a four-byte run of (((b1 & 0x0F) << 8) | b2)
// + 16 copies of b3. E.g. 0x00 0x23 after "ab" copies 6 bytes from 2 back, giving "abababab".
std::vector<DecodeCase> DecodeCases()
{
    using enum lzrw1kh::ChunkFailure;
    // Control 0xFF00 flags all eight items as runs; 8 × 4111 = 32888 bytes exceeds the output
    // limit, while seven runs under control 0xFE00 (28777 bytes) plus one literal stay within it.
    QByteArray manyRuns = Bytes({0x40, 0xFF, 0x00});
    for (int i = 0; i < 8; ++i)
        manyRuns += Bytes({0, 0x0F, 0xFF, 'r'});  // 8 runs of 4111 bytes: past the limit
    QByteArray sevenRuns = Bytes({0x40, 0xFE, 0x00});
    for (int i = 0; i < 7; ++i)
        sevenRuns += Bytes({0, 0x0F, 0xFF, 'r'});
    sevenRuns += "x";  // 28777 bytes and one literal
    // A stored chunk of 32782 bytes: byte 0 becomes the 0x80 kind, so the output is the other
    // 32781 bytes; one byte more is refused with BadSize, as is a 32783-byte compressed chunk.
    const QByteArray full(32782, 'S');
    QByteArray stored = full;
    stored[0] = char(0x80);
    return {
        {"literals", Bytes({0x40, 0, 0}) + "abc", "abc"},
        {"overlapping copy", Bytes({0x40, 0x20, 0}) + "ab" + Bytes({0x00, 0x23}), "abababab"},
        {"long overlapping copy", Bytes({0x40, 0x20, 0}) + "ab" + Bytes({0x00, 0x2F}),
         "ab" + QByteArray("ab").repeated(9)},
        {"distant copies after a second control word",
         Bytes({0x40, 0, 0}) + SixteenLiterals() + Bytes({0xC0, 0, 0x01, 0x0F, 0x00, 0xAF}),
         SixteenLiterals() + "0123456789abcdef01" + "89abcdef0189abcdef"},
        {"run", Bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x10, 0x41}), QByteArray(32, 'A')},
        {"control word before the 17th item",
         Bytes({0x40, 0, 0}) + SixteenLiterals() + Bytes({0x80, 0}) + Bytes({0x01, 0x01}), SixteenLiterals() + "0123"},
        {"lone byte where a control word is due", Bytes({0x40, 0, 0}) + SixteenLiterals() + "z", SixteenLiterals()},
        {"kind byte only", Bytes({0x40}), ""},
        {"full stored chunk", stored, full.mid(1)},
        {"output at the limit", sevenRuns + QByteArray(0, '\0'), QByteArray(28777, 'r') + "x"},
        {"no bytes", QByteArray(), {}, BadSize},
        {"stored chunk too large", stored + "x", {}, BadSize},
        {"compressed chunk too large", Bytes({0x40, 0, 0}) + QByteArray(32780, 'c'), {}, BadSize},
        {"copy before the output", Bytes({0x40, 0x80, 0x00, 0x00, 0x13}), {}, CopyBeforeStart},
        {"copy reaching one too far", Bytes({0x40, 0x40, 0x00}) + "a" + Bytes({0x00, 0x20}), {}, CopyBeforeStart},
        {"output past the limit", manyRuns, {}, OutputTooLong},
        {"copy item cut off", Bytes({0x40, 0x40, 0x00}) + "a" + Bytes({0x00}), {}, ItemCutOff},
        {"run item cut off", Bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x10}), {}, ItemCutOff},
    };
}
}  // namespace

TEST(Lzrw1kh, DecodesItemsAndRefusesEveryChunkOutsideTheLimits)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        // DecodeChunk writes into this buffer and returns the number of bytes produced.
        std::vector<uint8_t> out(lzrw1kh::kOutputBufferSize);
        lzrw1kh::ChunkFailure why = lzrw1kh::ChunkFailure::None;
        const int n = lzrw1kh::DecodeChunk(reinterpret_cast<const uint8_t*>(c.chunk.constData()), int(c.chunk.size()),
                                           out.data(), &why);
        // why must hold the expected failure, and stay None on success.
        EXPECT_EQ(why, c.fails);
        if (c.fails != lzrw1kh::ChunkFailure::None) {
            EXPECT_EQ(n, -1);
        } else {
            ASSERT_GE(n, 0);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), n), c.output);
        }
    }
}

namespace {
QByteArray RandomBytes(int size, quint32 seed)
{
    // Seeded, so every run produces the same bytes and the expected chunk kinds below stay fixed.
    QRandomGenerator rng(seed);
    QByteArray b(size, '\0');
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}
// 16-bit PCM of silence, then a steady hum.
QByteArray ToneSamples(int frames)
{
    // Frames before frames/4 are zero; after that a sine with a 50-frame period and amplitude
    // 12000 follows, written low byte first, giving runs and repeats to compress.
    QByteArray b;
    for (int i = 0; i < frames; ++i) {
        const double envelope = i < frames / 4 ? 0.0 : 1.0;
        const auto s = qint16(12000 * envelope * std::sin(i * 2 * M_PI / 50));
        b.append(char(s & 0xFF));
        b.append(char((s >> 8) & 0xFF));
    }
    return b;
}
// The kind bytes of the chunks of a compressed wave data block.
QByteArray ChunkKinds(const QByteArray& data)
{
    QByteArray kinds;
    // The block starts with a 4-byte total, skipped here; each record is a 32-bit size and a chunk
    // whose first byte is its kind, so at steps by 4 + size.
    for (qsizetype at = 4; at < data.size();) {
        const qint32 size = qFromLittleEndian<qint32>(data.constData() + at);
        kinds.append(data[at + 4]);
        at += 4 + size;
    }
    return kinds;
}
}  // namespace

TEST(Lzrw1kh, RoundTripsThroughTheWriterAndTheReader)
{
    SoundRecorder sound;
    struct Image {
        const char* name;
        QByteArray bytes;
        QByteArray kinds;  // expected chunk kinds
    };
    // Pieces are 32781 bytes: 80044 bytes split into 32781 + 32781 + 14482, each compressing to a
    // 0x40 chunk.
    const QByteArray tone = TinyWave(ToneSamples(40000));  // 80044 bytes: three chunks
    // Random data does not compress, so each of the three pieces of this 70044-byte image is
    // stored.
    const QByteArray noise = TinyWave(RandomBytes(70000, 7));
    // 44044 bytes: the first 32781-byte piece, 30044 bytes of it random, is stored; the remaining
    // 11263 bytes of zeros and a block repeated three times compress.
    QByteArray mixed = TinyWave(RandomBytes(30000, 9) + QByteArray(5000, '\0') + RandomBytes(3000, 3).repeated(3));
    const Image images[] = {
        {"tone", tone, Bytes({0x40, 0x40, 0x40})},
        {"noise", noise, Bytes({0x80, 0x80, 0x80})},
        {"mixed", mixed, Bytes({0x80, 0x40})},
        {"exact piece", TinyWave(RandomBytes(32781 - 44, 5)), Bytes({0x80})},
    };
    std::vector<TWaveItem> items;
    for (const Image& image : images) {
        SCOPED_TRACE(image.name);
        EXPECT_EQ(ChunkKinds(CompressedWaveData(image.bytes)), image.kinds);
        items.push_back(TWaveItem{image.name, 0, true, image.bytes});
    }
    // Fifth item: ident 7, written uncompressed, no description; the last check reads its flags
    // byte.
    items.push_back(TWaveItem{"", 7, false, tone});
    // Default item, with no description or wave, written as a single 0 flags byte.
    items.push_back(TWaveItem{});

    const QByteArray file = WaveListFile(items);
    TWaveList list;
    LoadWaveListFromBytes(list, file);
    ASSERT_EQ(list.Count(), int(items.size()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Items(i).Wave, items[size_t(i)].Wave) << i;
        EXPECT_EQ(list.Items(i).Description, items[size_t(i)].Description) << i;
        EXPECT_EQ(list.Items(i).Ident, items[size_t(i)].Ident) << i;
    }
    EXPECT_EQ(file.back(), '\0') << "an empty item is the flags byte alone";
    // The offset table starts after 9 signature and 4 count bytes; entry 4 at 13 + 16 gives the
    // position of the fifth item, whose flags are 0x04 | 0x08.
    EXPECT_EQ(file.at(qFromLittleEndian<qint32>(file.constData() + 13 + 4 * 4)), char(0x0C))
        << "ident and stored wave, no description";
}

TEST(Lzrw1kh, RandomDataOfEveryShapeRoundTripsChunkByChunk)
{
    QRandomGenerator rng(42);
    std::vector<uint8_t> out(lzrw1kh::kOutputBufferSize);
    for (int round = 0; round < 300; ++round) {
        // bounded excludes its upper end, so sizes run from 1 to kMaxChunkOutput inclusive.
        const int size = int(rng.bounded(1, lzrw1kh::kMaxChunkOutput + 1));
        // Alphabets from 1 to 256 symbols range from one repeated byte to fully random bytes,
        // varying how well the piece compresses.
        const int alphabet = int(rng.bounded(1, 257));
        QByteArray piece(size, '\0');
        for (char& c : piece)
            c = char(rng.bounded(alphabet));
        // Every third round overwrites the middle third with 'q' so long runs get encoded too.
        if (round % 3 == 0)
            piece.replace(size / 3, size / 3, QByteArray(size / 3, 'q'));
        const QByteArray chunk = lzrw1kh::EncodePiece(reinterpret_cast<const uint8_t*>(piece.constData()), size);
        if (chunk.size() > lzrw1kh::kMaxChunkSize)
            continue;  // longer than the piece: the writer stores it
        // No failure pointer is passed; n serves as the output length in the comparison.
        const int n =
            lzrw1kh::DecodeChunk(reinterpret_cast<const uint8_t*>(chunk.constData()), int(chunk.size()), out.data());
        ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), n), piece) << "round " << round;
    }
}
