/*
 * Walks the descriptor's short items once, keeping the global Report Size, Report Count and Report
 * ID, which Push and Pop save and restore. At each Input or Output main item it adds size times
 * count bits to a total kept per report id. Each kind's length is then its largest total in bytes,
 * plus the id byte.
 */
#include "platform/hid_report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
// Item types and tags of the short items we need.
constexpr int kMain = 0, kGlobal = 1;
constexpr int kInput = 8, kOutput = 9;
constexpr int kReportSize = 7, kReportId = 8, kReportCount = 9, kPush = 10, kPop = 11;
constexpr std::uint8_t kLongItem = 0xFE;
// Keeps pathological descriptors from growing the state stack or the bit counts.
constexpr std::size_t kMaxStackDepth = 64;
constexpr std::uint64_t kMaxBits = 1u << 24;

struct GlobalState {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0;
};

std::size_t LengthOf(const std::map<std::uint32_t, std::uint64_t>& bitsById)
{
    std::uint64_t bits = 0;
    for (const auto& [id, count] : bitsById)
        bits = std::max(bits, count);
    // Example: Report Size 8 and Report Count 8 give 64 bits; (64+7)/8 is 8 bytes, plus one for
    // the id makes 9. The id byte is counted even when the reports are unnumbered.
    return bitsById.empty() ? 0 : static_cast<std::size_t>((bits + 7) / 8 + 1);
}
}  // namespace

HidReportLayout ParseReportDescriptor(std::span<const std::uint8_t> descriptor)
{
    HidReportLayout layout;
    GlobalState state;
    std::vector<GlobalState> stack;
    std::map<std::uint32_t, std::uint64_t> inputBits, outputBits;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItem) {
            if (pos + 1 >= descriptor.size())
                break;
            // A long item is its prefix, a data-size byte and a tag byte, then the data, and it is
            // skipped whole. A skip past the end ends the loop at the while test.
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        // The low two bits give the data size, where 3 means 4 bytes. Example: prefix 0x95 has
        // size 1, type (bits 2-3) 1, global, and tag (bits 4-7) 9, Report Count.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + 1 + size > descriptor.size())
            break;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(descriptor[pos + 1 + i]) << (8 * i);
        pos += 1 + size;

        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == kGlobal) {
            switch (tag) {
            case kReportSize:
                state.reportSize = value;
                break;
            case kReportCount:
                state.reportCount = value;
                break;
            case kReportId:
                state.reportId = value;
                // A single Report ID anywhere marks every report as numbered.
                layout.numbered = true;
                break;
            case kPush:
                // A Push beyond the depth limit is ignored, and a Pop with nothing pushed leaves
                // the state as it is.
                if (stack.size() < kMaxStackDepth)
                    stack.push_back(state);
                break;
            case kPop:
                if (!stack.empty()) {
                    state = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (type == kMain && (tag == kInput || tag == kOutput)) {
            // Items that come before any Report ID count under id 0.
            auto& bits = (tag == kInput ? inputBits : outputBits)[state.reportId];
            const std::uint64_t added = std::uint64_t{state.reportSize} * state.reportCount;
            bits = std::min(kMaxBits, bits + std::min(kMaxBits, added));
        }
    }
    layout.inputLength = LengthOf(inputBits);
    layout.outputLength = LengthOf(outputBits);
    return layout;
}
