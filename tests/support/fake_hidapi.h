#pragma once
// A stand-in for hidapi and the kernel's HID driver behind it, with what real boards
// and the driver do: an open can fail (no access) or take its time, a write can hang
// until the USB timeout, a report can come short, late or not at all, and a board can
// be unplugged at any moment (its open handles then fail for good) and come back on
// another node. A board answers each write with its current input report. Each board
// plugged in has its node in the fake sysfs (FakeSysfs), with its report descriptor,
// as the kernel shows it.
#include "platform/hidapi_calls.h"
#include "support/fake_sysfs.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct FakeHidBoard {
    using Report = std::array<std::uint8_t, 9>;

    std::uint16_t vendorId = 0xABCC;
    std::uint16_t productId = 1;

    // Faults, changed by the test at any time.
    std::atomic<int> openError{0};      // errno of every open; 0: opens
    std::atomic<int> openDelayMs{0};    // every open sleeps this long
    std::atomic<int> answerDelayMs{0};  // the answer comes this long after the write
    std::atomic<bool> silent{false};    // never answers
    std::atomic<int> answerBytes{8};    // bytes of each answer delivered (the id byte never is)
    std::atomic<int> writeHangMs{0};    // writes hang; after this long they fail as timed out
    std::atomic<bool> vanishAfterWrite{false};

    std::atomic<int> opens{0};  // successful opens

    void SetAnswer(const Report& report);
    std::vector<std::uint8_t> LastOutput() const;  // last report written whole
    std::string Path() const;
    bool Present() const;
    void Unplug();
    void PlugIn(const std::string& path);
    // What its sysfs node says of its reports from now on.
    void SetDescriptor(const Bytes& descriptor);

private:
    friend class FakeHidapi;
    friend class FakeHidHandle;
    void AddNode();

    mutable std::mutex mutex_;
    std::shared_ptr<FakeSysfs> sysfs_;
    Bytes descriptor_;
    std::string path_;
    bool present_ = true;
    int generation_ = 0;  // counts unplugs; handles of an older one are dead
    Report answer_{};
    std::optional<std::chrono::steady_clock::time_point> answerAt_;
    std::vector<std::uint8_t> lastOutput_;
};

class FakeHidapi : public HidapiCalls {
public:
    // The descriptor goes into the board's sysfs node.
    std::shared_ptr<FakeHidBoard> Add(std::uint16_t productId, const std::string& path, std::uint16_t vendorId = 0xABCC,
                                      const Bytes& descriptor = kBoardDescriptor);

    std::vector<HidapiListing> Enumerate(std::uint16_t vendorId) override;
    std::unique_ptr<HidapiHandle> Open(const std::string& path, int& error) override;

    std::vector<std::uint16_t> EnumeratedVendors() const;  // the vendor of every listing, in order

    FakeSysfs& Sysfs() { return *sysfs_; }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<FakeSysfs> sysfs_ = FakeSysfs::Shared();
    std::vector<std::shared_ptr<FakeHidBoard>> boards_;
    std::vector<std::uint16_t> enumerated_;
};
