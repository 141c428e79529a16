#pragma once
// One of the maker's USB boards (vendor 0xABCC, product 1..10) and the last state it
// reported. Each exchange checks the board out of the program's HID controller, sends
// one output report with outputs 0..7, reads one input report (page 0 or page 1 of the
// inputs) and checks the board in again. A board that is absent or silent, or a report
// shorter than the board's input report, leaves the inputs as they were; Link() says
// which of these the page is looking at. A device with the board's ids whose reports
// are too short to carry the board's data is not the board: it gets no report at all.
#include "board/board_link.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

class HidDeviceController;
class HidDevice;

class TMyDevice {
public:
    static constexpr std::size_t kReportSize = 9;
    // The output report as far as its output bits (id, 0, bits): what a device's output
    // report must carry at least.
    static constexpr std::size_t kOutputBitsLength = 3;
    // A board whose whole answer has not come for this long is not answering: reports
    // arrive one exchange late, and a reopen may take a while.
    static constexpr std::chrono::milliseconds kSilenceLimit{500};

    // The controller is not owned; it outlives the wrapper.
    explicit TMyDevice(HidDeviceController* controller);
    TMyDevice(const TMyDevice&) = delete;
    TMyDevice& operator=(const TMyDevice&) = delete;

    std::uint16_t VendorId = 0xABCC;
    std::uint16_t ProductId = 1;
    // Counter of input page 1 divided by 2.795.
    double Frequency = 0;
    // Input page 0, byte 6 bit 2.
    bool ExtraInput = false;
    // When set, every output assignment runs an exchange at once.
    bool SendOnSet = false;

    // Range-checked access; an index outside the array raises ERangeError.
    std::uint8_t GetAInput(int index) const;
    bool GetDInput(int index) const;
    // Outputs 0..7 go to the board; 8..12 are only kept.
    void SetDOutput(int index, bool value);

    void Update() { Exchange(); }
    void Exchange();

    // The link as the exchanges so far found it.
    const BoardLink& Link() const { return link_; }

private:
    std::uint8_t OutputBits() const;
    void Decode(const std::array<std::uint8_t, kReportSize>& report);
    void Answered();
    void NoAnswer(const BoardLink& problem);

    HidDevice* device_ = nullptr;  // checked out only during an exchange
    HidDeviceController* controller_;
    std::array<std::uint8_t, 7> AInputs{};
    std::array<bool, 9> DInputs{};
    std::array<bool, 13> FDOutputs{};

    BoardLink link_;
    // Since when no whole report has come; unset while the board answers.
    std::optional<std::chrono::steady_clock::time_point> silentFrom_;
    QTime quietSince_;  // wall clock of the last whole report, or of the first try when none came
};
