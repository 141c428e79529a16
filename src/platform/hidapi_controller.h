#pragma once
// The HID controller on hidapi's hidraw backend. It lists the devices again when its
// list is older than a second, so boards plugged in or out are seen without a
// notification service. A device opens on its first write or read and closes when it
// is checked in. A read waits at most kReadTimeoutMs for the board's next input report.
#include "platform/hid_controller.h"
#include "platform/hid_report_descriptor.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class HidapiController : public HidDeviceController {
public:
    // Ten silent boards hold the interface for at most 50 ms of every 100-ms tick.
    static constexpr int kReadTimeoutMs = 5;
    static constexpr std::chrono::milliseconds kListLifetime{1000};

    // Null when the library cannot start.
    static std::unique_ptr<HidapiController> Create();
    ~HidapiController() override;

    bool CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId) override;
    void CheckIn(HidDevice*& device) override;

private:
    HidapiController() = default;
    void RefreshListIfStale();

    struct Listed {
        std::string path;
        std::uint16_t vendorId;
        std::uint16_t productId;
        std::optional<HidReportLayout> layout;  // read at the first check-out
    };
    std::vector<Listed> list_;
    std::chrono::steady_clock::time_point listedAt_{};
    bool listed_ = false;
    std::map<std::string, std::unique_ptr<HidDevice>> checkedOut_;  // by path
};

// The report layout of a hidraw node ("/dev/hidraw3") from its descriptor in sysfs;
// the boards' own layout (9-byte reports without id) when it cannot be read.
HidReportLayout HidrawReportLayout(const std::string& devicePath);
