#pragma once
// Report lengths from a HID report descriptor, counted as the HID class driver counts
// them: the longest report of each kind plus one byte for the report id, which is 0
// on devices whose reports carry none.
#include <cstddef>
#include <cstdint>
#include <span>

struct HidReportLayout {
    std::size_t inputLength = 0;   // 0 when the device has no input report
    std::size_t outputLength = 0;  // 0 when the device has no output report
    bool numbered = false;         // the reports carry a report id byte
};

// Reads the main items of the descriptor; a truncated or malformed tail ends the reading.
HidReportLayout ParseReportDescriptor(std::span<const std::uint8_t> descriptor);
