// Any bytes as a WAV file given to the packer: it either refuses the file with a reason
// or writes the one plain layout the program reads, holding whole frames of the file's
// own data chunk.
#include "canonical_wave.h"
#include "fuzz_check.h"
#include "platform/alsa_sound.h"
#include "platform/wave_format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: the sanitizer sees any read past the fuzzer's own buffer.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const CanonicalWave wave = CanonicalPcmWave(file);
    if (wave.image.isEmpty()) {
        Check(!wave.refusal.isEmpty());
        return 0;
    }
    Check(wave.refusal.isEmpty());

    const QByteArray& image = wave.image;
    Check(image.size() >= 44 && image.size() % 2 == 0);
    Check(std::memcmp(image.constData(), "RIFF", 4) == 0 && std::memcmp(image.constData() + 8, "WAVEfmt ", 8) == 0);
    Check(ReadLe32(image.constData() + 4) == image.size() - 8);
    Check(ReadLe32(image.constData() + 16) == 16);
    Check(std::memcmp(image.constData() + 36, "data", 4) == 0);

    const auto pcm = ParseWavePcm(image);
    Check(pcm.has_value());
    Check(pcm->dataOffset == 44);
    Check(pcm->dataSize > 0 && pcm->dataSize == ReadLe32(image.constData() + 40));
    Check(pcm->dataSize % (pcm->channels * pcm->bits / 8) == 0);
    // The frames are the file's own bytes, not made up.
    Check(file.contains(image.mid(44, qsizetype(pcm->dataSize))));
    return 0;
}
