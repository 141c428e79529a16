#include "platform/hidapi_controller.h"

#include "platform/hidapi_device.h"
#include "platform/sysfs.h"

#include <algorithm>
#include <filesystem>

namespace {
// The maker's boards: unnumbered 8-byte reports, 9 bytes with the id byte.
constexpr HidReportLayout kBoardLayout{9, 9, false};
// The kernel's HID_MAX_DESCRIPTOR_SIZE: it hands out no longer descriptor.
constexpr std::size_t kMaxDescriptorSize = 4096;
// The kernel's HID_MAX_BUFFER_SIZE: it binds no device that declares a longer report,
// so a descriptor that does is no real one, and its lengths would size our buffers.
constexpr std::size_t kMaxReportLength = 16384;
}  // namespace

HidReportLayout HidrawReportLayout(const std::string& devicePath)
{
    const std::string node = std::filesystem::path(devicePath).filename().string();
    const auto descriptor =
        ReadSmallFile(SysfsRoot() + "/class/hidraw/" + node + "/device/report_descriptor", kMaxDescriptorSize);
    if (!descriptor || descriptor->empty())
        return kBoardLayout;
    const HidReportLayout layout = ParseReportDescriptor(*descriptor);
    if (layout.inputLength > kMaxReportLength || layout.outputLength > kMaxReportLength)
        return kBoardLayout;
    return layout;
}

std::unique_ptr<HidapiController> HidapiController::Create()
{
    auto calls = SystemHidapi();
    if (!calls)
        return nullptr;
    return Create(std::move(calls));
}

std::unique_ptr<HidapiController> HidapiController::Create(std::shared_ptr<HidapiCalls> calls)
{
    return std::unique_ptr<HidapiController>(new HidapiController(std::move(calls)));
}

HidapiController::HidapiController(std::shared_ptr<HidapiCalls> calls)
    : calls_(std::move(calls)), libraryLock_(std::make_shared<std::mutex>())
{
}

HidapiController::~HidapiController()
{
    // All boards finish their last reports at the same time, within one wait.
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    for (const auto& device : devices_)
        device->Stop(deadline);
    devices_.clear();
}

HidapiDevice* HidapiController::FindListed(std::uint16_t vendorId, std::uint16_t productId) const
{
    for (const auto& device : devices_) {
        if (device->VendorId() == vendorId && device->ProductId() == productId && !device->checkedOut)
            return device.get();
    }
    return nullptr;
}

void HidapiController::List(std::uint16_t vendorId)
{
    const auto now = std::chrono::steady_clock::now();
    const auto last = listedAt_.find(vendorId);
    if (last != listedAt_.end() && now - last->second < kListLifetime)
        return;
    listedAt_[vendorId] = now;
    std::vector<HidapiListing> listed;
    {
        std::lock_guard library(*libraryLock_);
        listed = calls_->Enumerate(vendorId);
    }
    for (const HidapiListing& entry : listed) {
        const bool known = std::any_of(devices_.begin(), devices_.end(),
                                       [&](const auto& device) { return device->ListedPath() == entry.path; });
        if (!known && entry.vendorId == vendorId)
            devices_.push_back(
                std::make_unique<HidapiDevice>(calls_, libraryLock_, entry, HidrawReportLayout(entry.path)));
    }
}

bool HidapiController::CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId)
{
    HidapiDevice* found = FindListed(vendorId, productId);
    if (!found) {
        List(vendorId);
        found = FindListed(vendorId, productId);
    }
    device = found;
    if (!found)
        return false;
    found->checkedOut = true;
    return true;
}

void HidapiController::CheckIn(HidDevice*& device)
{
    for (const auto& listed : devices_) {
        if (listed.get() == device)
            listed->checkedOut = false;  // the handle stays open for the next exchange
    }
    device = nullptr;
}
