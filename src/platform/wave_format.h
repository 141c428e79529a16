#pragma once
// Reads the format record and the frames' place out of a RIFF/WAVE image.
#include <QByteArray>
#include <cstdint>
#include <optional>

struct WaveFormat {
    int formatTag = 0;  // 1 = PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    qsizetype dataOffset = -1;  // -1 when the image has no data chunk
    qsizetype dataSize = 0;     // as far as the image holds it
};

// Little-endian fields of a RIFF image.
uint32_t ReadLe32(const char* p);
int ReadLe16(const char* p);

// Empty unless the image is RIFF/WAVE with a format chunk before any data chunk.
std::optional<WaveFormat> ParseWaveFormat(const QByteArray& image);
