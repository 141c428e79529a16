/*
 * Writes a text field of a client record: a length byte, then at most 255 bytes, zero-padded to
 * 256.
 */
#include "netserver/net_user.h"

#include <algorithm>
#include <cstring>

void TNetUser::SetText(int offset, const QByteArray& text)
{
    const int length = int(std::min<qsizetype>(text.size(), kMaxText));
    std::fill(bytes.begin() + offset, bytes.begin() + offset + 256, std::uint8_t(0));
    bytes[size_t(offset)] = std::uint8_t(length);
    if (length > 0)
        std::memcpy(&bytes[size_t(offset) + 1], text.constData(), size_t(length));
}
