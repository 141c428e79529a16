// Decoding the shipped sound libraries against memcpy of the same bytes, and the time a
// whole ghost turn holds the interface thread (load the largest library, start playing).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <chrono>
#include <cstring>
#include <vector>

#include "attraction/ghost_turn.h"
#include "attraction/lzrw1kh.h"
#include "attraction/sound_player.h"
#include "attraction/wave_list.h"
#include "platform/program_folder.h"
#include "platform/sound_service.h"
#include "support/sound_fakes.h"

namespace {
const QString kShipped = QStringLiteral(TARQUELL_BUILD_DIR "/Res/Snd/");

// Every method does nothing, so loads and turns run without any real playback.
class NoSound : public SoundService {
public:
    void PlayWave(const QByteArray&, const std::vector<PlannedLevels>&) override {}
    void StopSound() override {}
    void SetVolume(quint16, quint16) override {}
};

// Reads every .gsn file in the shipped folder in name order. A file that cannot be opened is left
// out.
std::vector<QByteArray> ShippedFiles()
{
    std::vector<QByteArray> files;
    for (const QString& name : QDir(kShipped).entryList({QStringLiteral("*.gsn")}, QDir::Files, QDir::Name)) {
        QFile file(kShipped + name);
        if (file.open(QIODevice::ReadOnly))
            files.push_back(file.readAll());
    }
    return files;
}

// Every LZRW1-KH chunk of the shipped libraries, cut out of their compressed waves.
std::vector<QByteArray> CompressedChunks(const std::vector<QByteArray>& files)
{
    std::vector<QByteArray> chunks;
    for (const QByteArray& d : files) {
        auto i32 = [&](qsizetype at) { return qFromLittleEndian<qint32>(d.constData() + at); };
        // The wave count is read at byte 9, and one four-byte value per wave follows from byte 13.
        // Entries begin after that, so with 3 waves they start at byte 25.
        const qint32 n = i32(9);
        qsizetype p = 13 + 4 * qsizetype(n);
        for (qint32 i = 0; i < n; ++i) {
            // The entry's flag byte decides which fields follow. Bit 2 adds a length byte and that
            // many bytes, bit 4 adds four bytes, and without bit 8 nothing more follows.
            const uint8_t flags = uint8_t(d[p++]);
            if (flags & 2)
                p += 1 + uint8_t(d[p]);
            if (flags & 4)
                p += 4;
            if (!(flags & 8))
                continue;
            // With bit 8 but not bit 1, the rest is one block prefixed by its four-byte length,
            // and it is skipped whole. With bit 1, it is a run of length-prefixed chunks ending at
            // the outer length.
            if (!(flags & 1)) {
                p += 4 + i32(p);
                continue;
            }
            const qsizetype end = p + 4 + i32(p);
            // A chunk whose first byte is the stored kind is left out, so only chunks that go
            // through the decoder are kept, each with its kind byte.
            for (p += 4; p < end; p += 4 + i32(p))
                if (uint8_t(d[p + 4]) != lzrw1kh::kStoredKind)
                    chunks.push_back(d.mid(p + 4, i32(p)));
        }
    }
    return chunks;
}

void BM_DecodeVsMemcpy(benchmark::State& state)
{
    const std::vector<QByteArray> chunks = CompressedChunks(ShippedFiles());
    // Decoded one after another into one image, as a load does; memcpy moves the same
    // bytes in the same pieces from a copy of that image into another.
    std::vector<qsizetype> offsets;
    qsizetype total = 0;
    // A first decode into scratch finds each chunk's output size, and the offsets become running
    // sums of those sizes. Sizes 4096 and 1000 give offsets 0, 4096 and 5096, the last being the
    // total.
    std::vector<uint8_t> scratch(lzrw1kh::kOutputBufferSize);
    for (const QByteArray& c : chunks) {
        offsets.push_back(total);
        total += lzrw1kh::DecodeChunk(reinterpret_cast<const uint8_t*>(c.constData()), int(c.size()), scratch.data());
    }
    offsets.push_back(total);
    // A whole output buffer of room lies past the total, so the decode at any offset has
    // kOutputBufferSize bytes past its start.
    std::vector<uint8_t> image(size_t(total + lzrw1kh::kOutputBufferSize));
    for (size_t i = 0; i < chunks.size(); ++i)
        lzrw1kh::DecodeChunk(reinterpret_cast<const uint8_t*>(chunks[i].constData()), int(chunks[i].size()),
                             image.data() + offsets[i]);
    const std::vector<uint8_t> source = image;

    using Clock = std::chrono::steady_clock;
    Clock::duration decodeTime{};
    Clock::duration copyTime{};
    // The two passes are timed separately in each iteration. ClobberMemory makes the copies count
    // as used, so they are not dropped.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t i = 0; i < chunks.size(); ++i)
            benchmark::DoNotOptimize(lzrw1kh::DecodeChunk(reinterpret_cast<const uint8_t*>(chunks[i].constData()),
                                                          int(chunks[i].size()), image.data() + offsets[i]));
        const auto t1 = Clock::now();
        for (size_t i = 0; i < chunks.size(); ++i)
            std::memcpy(image.data() + offsets[i], source.data() + offsets[i], size_t(offsets[i + 1] - offsets[i]));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        decodeTime += t1 - t0;
        copyTime += t2 - t1;
    }
    // Both rates divide the same output megabytes by their own summed time. A ratio below 1 means
    // decoding is slower than copying; 200 MB/s against 8000 MB/s gives 0.025.
    const double mb = double(total) * double(state.iterations()) / 1e6;
    const double decodeMBps = mb / std::chrono::duration<double>(decodeTime).count();
    const double copyMBps = mb / std::chrono::duration<double>(copyTime).count();
    state.counters["decode_MBps"] = decodeMBps;
    state.counters["memcpy_MBps"] = copyMBps;
    state.counters["ratio"] = decodeMBps / copyMBps;
    state.counters["output_MB"] = double(total) / 1e6;
}
BENCHMARK(BM_DecodeVsMemcpy)->Unit(benchmark::kMillisecond);

// The whole load of every shipped library from memory: stored and compressed waves.
void BM_LoadShippedLibraries(benchmark::State& state)
{
    NoSound quiet;
    // The previous sound service is put back at the end.
    SoundService* previous = SetSoundService(&quiet);
    const std::vector<QByteArray> files = ShippedFiles();
    TWaveList list;
    // Sums the decoded size of every wave in every file over all iterations, so the reported rate
    // is decoded output per second. The one list is reloaded for each file.
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const QByteArray& file : files) {
            LoadWaveListFromBytes(list, file);
            for (int i = 0; i < list.Count(); ++i)
                bytes += list.Items(i).Wave.size();
        }
    }
    state.SetBytesProcessed(bytes);
    SetSoundService(previous);
}
BENCHMARK(BM_LoadShippedLibraries)->Unit(benchmark::kMillisecond);

// A ghost turn that loads the largest library from disk and starts a wave playing.
void BM_GhostTurn(benchmark::State& state)
{
    NoSound quiet;
    SoundService* previousSound = SetSoundService(&quiet);
    QString largest;
    qint64 largestSize = -1;
    // The pattern ?b.gsn matches one character followed by b.gsn, and the largest such file is
    // picked. The ghost's Special is set from that character, so 3b.gsn gives 3.
    for (const QFileInfo& info : QDir(kShipped).entryInfoList({QStringLiteral("?b.gsn")}, QDir::Files))
        if (info.size() > largestSize)
            largestSize = info.size(), largest = info.fileName();
    // Points the program folder at the build directory, which holds kShipped, and it is reset to
    // an empty path at the end.
    OverrideProgramFolder(QStringLiteral(TARQUELL_BUILD_DIR));
    GhostRoster roster;
    roster.Ghosts[1].ON = true;
    roster.Ghosts[1].Regime = 1;
    roster.Ghosts[1].Special = largest.left(1).toInt();
    SoundSettings settings;
    SoundPlayer player{settings};
    ActiveGhostState active;
    player.SetActiveGhost(&active);
    // Forwards the turn's library load and play to the player; showing unknown hours does nothing
    // here.
    struct Actions : GhostTurnActions {
        SoundPlayer* player;
        void LoadGhostLibrary() override { player->LoadGhostLibrary(); }
        void PlayGhostSound() override { player->PlayGhostSound(); }
        void ShowUnknownHours() override {}
    } actions;
    actions.player = &player;
    ScriptedRandom random;
    for (auto _ : state) {
        // The script is set again in each iteration, so every turn starts from the same sequence.
        random.script = {0, 0, 3, 0};  // ghost 1, long sound, wave 3, both channels
        GhostTurn(roster, active, actions);
        // Stopped after each turn, so no effect timer left running carries into the next
        // iteration.
        player.Timer_Effect.stop();
    }
    state.SetLabel(largest.toStdString());
    OverrideProgramFolder(QString());
    SetSoundService(previousSound);
}
BENCHMARK(BM_GhostTurn)->Unit(benchmark::kMillisecond);
}  // namespace
