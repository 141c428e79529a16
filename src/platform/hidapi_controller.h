#pragma once
// The HID controller on hidapi's hidraw backend. It lists the devices of the vendor
// asked for only when a check-out finds none of those ids listed, at most once a
// second; the boards it has listed stay listed for its whole life, and each keeps its
// handle open and does its I/O on its own thread (HidapiDevice), so a check-out, a
// write or a read never waits for a board.
#include "platform/hid_controller.h"
#include "platform/hid_report_descriptor.h"
#include "platform/hidapi_calls.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HidapiDevice;

class HidapiController : public HidDeviceController {
public:
    static constexpr std::chrono::milliseconds kListLifetime{1000};
    // At program end the boards get this long, together, to take their last reports.
    static constexpr std::chrono::milliseconds kStopWait{1000};

    // Null when the library cannot start.
    static std::unique_ptr<HidapiController> Create();
    // On other calls than the system's (a test's stand-in).
    static std::unique_ptr<HidapiController> Create(std::shared_ptr<HidapiCalls> calls);
    ~HidapiController() override;

    bool CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId) override;
    void CheckIn(HidDevice*& device) override;

private:
    explicit HidapiController(std::shared_ptr<HidapiCalls> calls);
    HidapiDevice* FindListed(std::uint16_t vendorId, std::uint16_t productId) const;
    void List(std::uint16_t vendorId);

    std::shared_ptr<HidapiCalls> calls_;
    std::shared_ptr<std::mutex> libraryLock_;
    std::vector<std::unique_ptr<HidapiDevice>> devices_;
    std::map<std::uint16_t, std::chrono::steady_clock::time_point> listedAt_;  // by vendor
};

// The report layout of a hidraw node ("/dev/hidraw3") from its descriptor in sysfs;
// the boards' own layout (9-byte reports without id) when there is none, it cannot be
// read, or it is longer (4096 bytes) or declares longer reports (16 KiB) than the
// kernel ever has.
HidReportLayout HidrawReportLayout(const std::string& devicePath);
