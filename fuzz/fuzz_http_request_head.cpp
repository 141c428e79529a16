// The web listener's request head reader over arbitrary bytes, fed in pieces of varying
// size as a socket would hand them over: it must never crash, must settle on an answer
// within the size cap, and must keep that answer whatever follows.
#include "platform/http_listener_request_head.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, so both whole heads and byte-by-byte
    // arrival are covered.
    const size_t piece = size_t(data[0] % 64) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    HttpRequestHead head;
    size_t fed = 0;
    HttpRequestHead::State settled = HttpRequestHead::State::Incomplete;
    while (fed < bytes.size()) {
        const HttpRequestHead::State state = head.Feed(bytes.substr(fed, piece));
        fed += std::min(piece, bytes.size() - fed);
        if (settled != HttpRequestHead::State::Incomplete && state != settled)
            std::abort();  // a decided head changed its mind
        settled = state;
        if (state == HttpRequestHead::State::Incomplete && fed > HttpRequestHead::kMaxBytes)
            std::abort();  // read past the cap without deciding
    }
    if (settled == HttpRequestHead::State::Complete && head.Request().method.empty())
        std::abort();
    return 0;
}
