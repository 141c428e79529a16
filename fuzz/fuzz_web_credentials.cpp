// The web listener's credential rule over arbitrary Authorization header values: it must
// never crash, and must only let in a header that really carries one of the two pairs.
#include "web/web_access_rule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const WebAccessRule rule{{"user", "1"}, {"admin", "pa:ss"}};
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    const bool allowed = rule.Allows(header);

    const auto parsed = ParseBasicCredentials(header);
    const bool expected = parsed && ((parsed->login == "user" && parsed->password == "1") ||
                                     (parsed->login == "admin" && parsed->password == "pa:ss"));
    if (allowed != expected)
        std::abort();
    return 0;
}
