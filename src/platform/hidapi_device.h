#pragma once
// One board on hidapi. Its handle stays open from the first exchange until a write or
// read fails; then a later exchange opens it again, at most once a second, looking the
// board up again first in case it came back on another node. All device I/O runs on
// the device's own worker thread: WriteFile hands the report over and returns at once,
// ReadFile returns the newest input report the worker has read since the last call.
#include "platform/hid_controller.h"
#include "platform/hid_report_descriptor.h"
#include "platform/hidapi_calls.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

class HidapiDevice : public HidDevice {
public:
    // A read waits this long for the board's answer: five polling intervals of a
    // low-speed interrupt endpoint (10 ms).
    static constexpr int kReadTimeoutMs = 50;
    static constexpr std::chrono::milliseconds kReopenInterval{1000};

    // The library lock serialises the calls that touch hidapi's global state (enumerate, open).
    HidapiDevice(std::shared_ptr<HidapiCalls> calls, std::shared_ptr<std::mutex> libraryLock,
                 const HidapiListing& listing, HidReportLayout layout);
    // Sends what is still pending, waiting for the worker until the deadline at most.
    ~HidapiDevice() override;
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    bool WriteFile(const std::uint8_t* buffer, std::size_t length, std::size_t& written) override;
    bool ReadFile(std::uint8_t* buffer, std::size_t length, std::size_t& read) override;
    std::size_t InputReportLength() const override;
    std::size_t OutputReportLength() const override;
    HidDeviceProblem Problem() const override;

    std::uint16_t VendorId() const;
    std::uint16_t ProductId() const;
    const std::string& ListedPath() const { return listedPath_; }

    // Asks the worker to finish its pending report and end; the destructor waits for
    // it until this deadline (default: one second from destruction).
    void Stop(std::chrono::steady_clock::time_point deadline);

    bool checkedOut = false;

private:
    struct Shared;
    class Worker;
    static void Run(std::shared_ptr<Shared> shared, std::string path);

    std::shared_ptr<Shared> shared_;
    std::string listedPath_;
    std::thread worker_;
    std::chrono::steady_clock::time_point deadline_{};
};
