// Any bytes as a wave image handed to the sound output: the header parser must stay
// inside the image, and what it lets through to the device must be whole frames of a
// format the device is set up for, lying inside the image.
#include "fuzz_check.h"
#include "platform/alsa_sound.h"
#include "platform/wave_format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: the sanitizer sees any read past the fuzzer's own buffer.
    const QByteArray image = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto format = ParseWaveFormat(image); format && format->dataOffset >= 0) {
        Check(format->dataOffset >= 20 && format->dataSize >= 0);
        Check(format->dataOffset + format->dataSize <= image.size());
    }

    const auto pcm = ParseWavePcm(image);
    if (!pcm)
        return 0;
    Check(pcm->channels == 1 || pcm->channels == 2);
    Check(pcm->bits == 8 || pcm->bits == 16);
    Check(pcm->rate >= 1);
    Check(pcm->dataOffset >= 0 && pcm->dataSize >= 0 && pcm->dataOffset + pcm->dataSize <= image.size());
    Check(pcm->dataSize % (pcm->channels * pcm->bits / 8) == 0);
    // Touch every frame byte the device would be given.
    unsigned sum = 0;
    for (qsizetype i = 0; i < pcm->dataSize; ++i)
        sum += uint8_t(image[pcm->dataOffset + i]);
    return int(sum & 0);
}
