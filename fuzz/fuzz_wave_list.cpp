// Any bytes as a sound library file, and as one chunk: no crash, no read or write
// outside the buffers, whatever the load decides.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "attraction/lzrw1kh.h"
#include "attraction/wave_list.h"
#include "platform/sound_service.h"

namespace {
class NoSound : public SoundService {
public:
    void PlayWave(const QByteArray&) override {}
    void StopSound() override {}
    void SetVolume(quint16, quint16) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NoSound quiet;
    static const bool installed = (SetSoundService(&quiet), true);
    (void)installed;

    TWaveList list;
    try {
        LoadWaveListFromBytes(list, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EWaveListError&) {
    }
    for (int i = 0; i < list.Count(); ++i)
        (void)list.Items(i).Wave.size();

    if (size <= size_t(lzrw1kh::kMaxChunkSize) + 8) {
        // An exactly sized copy, so the sanitizer sees any read past the chunk.
        std::vector<uint8_t> chunk(data, data + size);
        std::vector<uint8_t> out(lzrw1kh::kOutputBufferSize);
        const int n = lzrw1kh::DecodeChunk(chunk.data(), int(size), out.data());
        if (n > lzrw1kh::kMaxChunkOutput)
            __builtin_trap();
    }
    return 0;
}
