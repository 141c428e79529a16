// Report descriptors come from the device, through a sysfs file; no descriptor may crash
// the reader of the file or the parser. Each input is the file's contents: the reader
// must hand the parser all of a file the kernel could give (up to 4096 bytes), and
// nothing of a longer one.
#include "platform/hid_report_descriptor.h"
#include "platform/hidapi_controller.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
std::filesystem::path sysfsRoot;
std::filesystem::path descriptorFile;

void RemoveSysfs()
{
    std::error_code ignored;
    std::filesystem::remove_all(sysfsRoot, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string root = (std::filesystem::temp_directory_path() / "fuzz-sysfs-XXXXXX").string();
    if (!mkdtemp(root.data()))
        std::abort();
    sysfsRoot = root;
    std::atexit(RemoveSysfs);
    const std::filesystem::path device = sysfsRoot / "class/hidraw/hidraw0/device";
    std::filesystem::create_directories(device);
    descriptorFile = device / "report_descriptor";
    setenv("TARQUELL_TEST_SYSFS", root.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const HidReportLayout parsed = ParseReportDescriptor({data, size});
    if (parsed.inputLength > (1u << 21) + 1 || parsed.outputLength > (1u << 21) + 1)
        __builtin_trap();

    std::ofstream(descriptorFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const HidReportLayout read = HidrawReportLayout("/dev/hidraw0");
    const bool boards = read.inputLength == 9 && read.outputLength == 9 && !read.numbered;
    const bool sameAsParsed = read.inputLength == parsed.inputLength && read.outputLength == parsed.outputLength &&
                              read.numbered == parsed.numbered;
    // Only the boards' layout stands in for a descriptor that is empty, too long, or
    // declares reports longer than the kernel's 16 KiB.
    const bool fitsTheKernel = size > 0 && size <= 4096 && parsed.inputLength <= 16384 && parsed.outputLength <= 16384;
    if (fitsTheKernel ? !sameAsParsed : !boards)
        __builtin_trap();
    return 0;
}
