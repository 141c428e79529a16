/*
 * Walks the RIFF chunks after the 12-byte header and keeps the first format chunk with at least 16
 * bytes present. It stops at the first data chunk, recording where that chunk's bytes lie.
 */
#include "platform/wave_format.h"

#include <cstring>

uint32_t ReadLe32(const char* p)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

int ReadLe16(const char* p)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return u[0] | u[1] << 8;
}

std::optional<WaveFormat> ParseWaveFormat(const QByteArray& image)
{
    const char* data = image.constData();
    const qsizetype size = image.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<WaveFormat> format;
    qsizetype at = 12;
    // Each chunk has an 8-byte header: a four-character id, then a 32-bit little-endian size. The
    // loop ends once fewer than 8 bytes remain, or when a padded size carries the position past
    // the end.
    while (size - at >= 8) {
        const qsizetype chunkSize = ReadLe32(data + at + 4);
        const qsizetype body = at + 8;
        // This clips a size that claims more than the image holds. For example, with a size of 100
        // and 40 bytes left, 40 is used.
        const qsizetype available = std::min<qsizetype>(chunkSize, size - body);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16 && !format) {
            // The format fields sit at these body offsets: tag at 0, channels at 2, rate at 4 and
            // bits per sample at 14.
            format = WaveFormat{ReadLe16(data + body), ReadLe16(data + body + 2), int(ReadLe32(data + body + 4)),
                                ReadLe16(data + body + 14)};
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (format) {
                format->dataOffset = body;
                format->dataSize = available;
            }
            // A data chunk found before any usable format chunk returns empty.
            return format;
        }
        // For example, a chunk at 12 with size 3 has its body at 20, and the next chunk starts at
        // 20 + 3 + 1 = 24.
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    return format;
}
