// Any bytes as a sound library file, and as one chunk: no crash, no read or write
// outside the buffers, whatever the load decides.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "attraction/lzrw1kh.h"
#include "attraction/wave_list.h"
#include "no_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallNoSound();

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
