// Report descriptors come from the device; no descriptor may crash the reader.
#include "platform/hid_report_descriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const HidReportLayout layout = ParseReportDescriptor({data, size});
    if (layout.inputLength > (1u << 21) + 1 || layout.outputLength > (1u << 21) + 1)
        __builtin_trap();
    return 0;
}
