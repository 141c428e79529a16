#include "platform/hidapi_controller.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
// The maker's boards: unnumbered 8-byte reports, 9 bytes with the id byte.
constexpr HidReportLayout kBoardLayout{9, 9, false};
constexpr std::size_t kMaxDescriptorSize = 4096;

class HidapiDevice : public HidDevice {
public:
    HidapiDevice(std::string path, HidReportLayout layout) : path_(std::move(path)), layout_(layout) {}
    ~HidapiDevice() override { Close(); }

    bool WriteFile(const std::uint8_t* buffer, std::size_t length, std::size_t& written) override
    {
        written = 0;
        if (!Open() || length == 0)
            return false;
        const int result = hid_write(handle_, buffer, length);
        if (result < 0)
            return false;
        written = static_cast<std::size_t>(result);
        return true;
    }

    bool ReadFile(std::uint8_t* buffer, std::size_t length, std::size_t& read) override
    {
        read = 0;
        if (!Open() || length == 0)
            return false;
        // hidapi gives an unnumbered report without its id byte; the caller expects
        // the id byte (0) in front, as for numbered reports.
        const std::size_t offset = layout_.numbered ? 0 : 1;
        if (offset == 1)
            buffer[0] = 0;
        const int result =
            hid_read_timeout(handle_, buffer + offset, length - offset, HidapiController::kReadTimeoutMs);
        if (result <= 0)
            return false;
        read = static_cast<std::size_t>(result) + offset;
        return true;
    }

    std::size_t InputReportLength() const override { return layout_.inputLength; }
    std::size_t OutputReportLength() const override { return layout_.outputLength; }

private:
    bool Open()
    {
        if (!handle_)
            handle_ = hid_open_path(path_.c_str());
        return handle_ != nullptr;
    }
    void Close()
    {
        if (handle_)
            hid_close(handle_);
        handle_ = nullptr;
    }

    std::string path_;
    HidReportLayout layout_;
    hid_device* handle_ = nullptr;
};
}  // namespace

HidReportLayout HidrawReportLayout(const std::string& devicePath)
{
    const std::string node = std::filesystem::path(devicePath).filename().string();
    std::ifstream file("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    std::vector<std::uint8_t> descriptor;
    if (file)
        std::copy_n(std::istreambuf_iterator<char>(file), kMaxDescriptorSize, std::back_inserter(descriptor));
    if (descriptor.empty())
        return kBoardLayout;
    return ParseReportDescriptor(descriptor);
}

std::unique_ptr<HidapiController> HidapiController::Create()
{
    if (hid_init() != 0)
        return nullptr;
    return std::unique_ptr<HidapiController>(new HidapiController());
}

HidapiController::~HidapiController()
{
    checkedOut_.clear();
    hid_exit();
}

void HidapiController::RefreshListIfStale()
{
    const auto now = std::chrono::steady_clock::now();
    if (listed_ && now - listedAt_ < kListLifetime)
        return;
    list_.clear();
    hid_device_info* devices = hid_enumerate(0, 0);
    for (const hid_device_info* info = devices; info; info = info->next) {
        if (info->path)
            list_.push_back({info->path, info->vendor_id, info->product_id, {}});
    }
    hid_free_enumeration(devices);
    listed_ = true;
    listedAt_ = now;
}

bool HidapiController::CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId)
{
    device = nullptr;
    RefreshListIfStale();
    for (Listed& listed : list_) {
        if (listed.vendorId != vendorId || listed.productId != productId || checkedOut_.count(listed.path))
            continue;
        if (!listed.layout)
            listed.layout = HidrawReportLayout(listed.path);
        auto handedOut = std::make_unique<HidapiDevice>(listed.path, *listed.layout);
        device = handedOut.get();
        checkedOut_.emplace(listed.path, std::move(handedOut));
        return true;
    }
    return false;
}

void HidapiController::CheckIn(HidDevice*& device)
{
    const auto it = std::find_if(checkedOut_.begin(), checkedOut_.end(),
                                 [device](const auto& entry) { return entry.second.get() == device; });
    if (it != checkedOut_.end())
        checkedOut_.erase(it);  // closes the handle
    device = nullptr;
}
