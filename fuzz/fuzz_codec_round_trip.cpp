// The packer's codec: any bytes encoded and decoded again come back unchanged, one
// piece at a time and as a whole wave written to a sound library and read back from
// it; and the decoder refuses or accepts any bytes as a chunk without a fault.
#include "attraction/lzrw1kh.h"
#include "attraction/wave_list.h"
#include "attraction/wave_list_writer.h"
#include "fuzz_check.h"
#include "no_sound.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// The smallest header the library reader keeps as a wave image.
QByteArray WaveImage(const uint8_t* data, size_t size)
{
    QByteArray image("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0data\0\0\0\0", 44);
    image.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return image;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallNoSound();

    std::vector<uint8_t> out(lzrw1kh::kOutputBufferSize);
    for (size_t at = 0; at < size; at += lzrw1kh::kMaxChunkOutput) {
        const int piece = int(std::min<size_t>(lzrw1kh::kMaxChunkOutput, size - at));
        const QByteArray chunk = lzrw1kh::EncodePiece(data + at, piece);
        // An exactly sized copy, so the sanitizer sees any read past the chunk.
        const std::vector<uint8_t> exact(chunk.begin(), chunk.end());
        if (exact.size() <= size_t(lzrw1kh::kMaxChunkSize)) {
            const int n = lzrw1kh::DecodeChunk(exact.data(), int(exact.size()), out.data());
            Check(n == piece && std::memcmp(out.data(), data + at, size_t(piece)) == 0);
        }
    }

    const QByteArray image = WaveImage(data, size);
    const QByteArray file = WaveListFile({TWaveItem{"d", 1, true, image}});
    TWaveList list;
    LoadWaveListFromBytes(list, file);
    Check(list.Count() == 1 && list.Items(0).Compressed && list.Items(0).Wave == image);

    if (size >= 1 && size <= size_t(lzrw1kh::kMaxChunkSize)) {
        const std::vector<uint8_t> exact(data, data + size);
        const int n = lzrw1kh::DecodeChunk(exact.data(), int(size), out.data());
        Check(n <= lzrw1kh::kMaxChunkOutput);
    }
    return 0;
}
