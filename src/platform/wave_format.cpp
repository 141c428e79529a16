#include "platform/wave_format.h"

#include <cstring>

namespace {
uint32_t Le32(const char* p)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
int Le16(const char* p)
{
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return u[0] | u[1] << 8;
}
}  // namespace

std::optional<WaveFormat> ParseWaveFormat(const QByteArray& image)
{
    const char* data = image.constData();
    const qsizetype size = image.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<WaveFormat> format;
    qsizetype at = 12;
    while (size - at >= 8) {
        const qsizetype chunkSize = Le32(data + at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = std::min<qsizetype>(chunkSize, size - body);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16 && !format) {
            format = WaveFormat{Le16(data + body), Le16(data + body + 2), int(Le32(data + body + 4)),
                                Le16(data + body + 14)};
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (format) {
                format->dataOffset = body;
                format->dataSize = available;
            }
            return format;
        }
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    return format;
}
