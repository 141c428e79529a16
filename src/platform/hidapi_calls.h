#pragma once
// The few hidapi calls the HID controller makes, behind an interface so that tests can
// stand in for the library and the kernel driver behind it (slow opens, writes that
// hang, short reads, devices that vanish).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidapiListing {
    std::string path;  // "/dev/hidraw3"
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// An open device; destroying it closes it.
class HidapiHandle {
public:
    virtual ~HidapiHandle() = default;
    // hid_write: the report with its id byte in front; bytes written or -1.
    virtual int Write(const std::uint8_t* data, std::size_t length) = 0;
    // hid_read_timeout: bytes of one input report (without the id byte of an
    // unnumbered report), 0 when none came within timeoutMs, -1 on error.
    virtual int Read(std::uint8_t* data, std::size_t length, int timeoutMs) = 0;
};

class HidapiCalls {
public:
    virtual ~HidapiCalls() = default;
    // hid_enumerate for one vendor.
    virtual std::vector<HidapiListing> Enumerate(std::uint16_t vendorId) = 0;
    // hid_open_path; null with the errno of the failure in error.
    virtual std::unique_ptr<HidapiHandle> Open(const std::string& path, int& error) = 0;
};

// The real library; null when it cannot start. It ends when the last holder lets go.
std::shared_ptr<HidapiCalls> SystemHidapi();
