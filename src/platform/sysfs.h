#pragma once
// Files the kernel hands the program (sysfs attributes, /proc), read with no size
// assumed: a sysfs file says 4096 bytes whatever it holds, and may come in pieces.
// Tests point the sysfs root at a fixture folder of the same shape with
// TARQUELL_TEST_SYSFS, so that they go through the code a real device drives; it is
// no setting for users.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "/sys", or the folder TARQUELL_TEST_SYSFS names; no trailing slash.
std::string SysfsRoot();

// The whole of a regular file of at most limit bytes; none when it cannot be opened
// or read, is no regular file, or holds more.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& path, std::size_t limit);
