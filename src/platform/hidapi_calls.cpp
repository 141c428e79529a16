/*
 * Puts the interface on the library itself. SystemHidapi starts the library and hands out a shared
 * SystemCalls whose destructor ends it. Each opened path becomes a SystemHandle that closes its
 * device when destroyed. Enumerate copies the listings out before freeing the library's list.
 */
#include "platform/hidapi_calls.h"

#include <hidapi/hidapi.h>

#include <cerrno>

namespace {
class SystemHandle : public HidapiHandle {
public:
    explicit SystemHandle(hid_device* device) : device_(device) {}
    ~SystemHandle() override { hid_close(device_); }
    SystemHandle(const SystemHandle&) = delete;
    SystemHandle& operator=(const SystemHandle&) = delete;

    int Write(const std::uint8_t* data, std::size_t length) override { return hid_write(device_, data, length); }
    int Read(std::uint8_t* data, std::size_t length, int timeoutMs) override
    {
        return hid_read_timeout(device_, data, length, timeoutMs);
    }

private:
    hid_device* device_;
};

class SystemCalls : public HidapiCalls {
public:
    ~SystemCalls() override { hid_exit(); }

    std::vector<HidapiListing> Enumerate(std::uint16_t vendorId) override
    {
        std::vector<HidapiListing> listed;
        // A product id of 0 asks hidapi for every product of the vendor.
        hid_device_info* devices = hid_enumerate(vendorId, 0);
        for (const hid_device_info* info = devices; info; info = info->next) {
            // Listings without a path are left out, since devices are opened by path.
            if (info->path)
                listed.push_back({info->path, info->vendor_id, info->product_id});
        }
        hid_free_enumeration(devices);
        return listed;
    }

    std::unique_ptr<HidapiHandle> Open(const std::string& path, int& error) override
    {
        // errno is cleared first, so a failure that sets none is told apart and reported as EIO.
        errno = 0;
        hid_device* device = hid_open_path(path.c_str());
        error = device ? 0 : (errno ? errno : EIO);
        if (!device)
            return nullptr;
        return std::make_unique<SystemHandle>(device);
    }
};
}  // namespace

std::shared_ptr<HidapiCalls> SystemHidapi()
{
    if (hid_init() != 0)
        return nullptr;
    return std::make_shared<SystemCalls>();
}
