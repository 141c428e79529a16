#pragma once
// A folder shaped like the kernel's /sys, with the files a hidraw node shows, standing
// in for /sys while any holder keeps it: TARQUELL_TEST_SYSFS points the program's
// sysfs reads at it. One folder serves every holder at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A vendor-defined descriptor of unnumbered reports of 8-bit fields: inputCount bytes in,
// outputCount bytes out.
inline Bytes VendorDescriptor(std::uint8_t inputCount, std::uint8_t outputCount)
{
    return {
        0x06, 0x00,        0xFF,  // usage page: vendor
        0x09, 0x01,               // usage
        0xA1, 0x01,               // collection: application
        0x15, 0x00,               // logical minimum 0
        0x26, 0xFF,        0x00,  // logical maximum 255
        0x75, 0x08,               // report size: 8 bits
        0x95, inputCount,         // report count
        0x09, 0x01,               // usage
        0x81, 0x02,               // input
        0x09, 0x02,               // usage
        0x95, outputCount,        // report count
        0x91, 0x02,               // output
        0xC0,                     // end collection
    };
}

// The maker's boards' 27 bytes: 8 bytes in, 8 out. Inline, so that it is made before
// any table of a file that includes it.
inline const Bytes kBoardDescriptor = VendorDescriptor(8, 8);

class FakeSysfs {
public:
    // The folder in use, made (and the variable set) when no one holds one.
    static std::shared_ptr<FakeSysfs> Shared();
    ~FakeSysfs();
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    std::filesystem::path Root() const { return root_; }

    // class/hidraw/NODE (a link into devices/, as the kernel has it) with its HID
    // device's uevent and report_descriptor, for the node of devicePath ("/dev/hidraw3").
    void AddHidraw(const std::string& devicePath, std::uint16_t vendorId, std::uint16_t productId,
                   const Bytes& descriptor);
    void RemoveHidraw(const std::string& devicePath);
    // The report_descriptor file of a node added above.
    std::filesystem::path DescriptorPath(const std::string& devicePath) const;

private:
    explicit FakeSysfs(std::filesystem::path root);
    std::filesystem::path root_;
    std::string oldValue_;
    bool hadValue_ = false;
};
