#pragma once
// Simulated USB HID boards behind the program's HID controller interface. A board
// answers every read with its next scripted input report (the last one again once the
// script is used up, all zeros before any), and records every output report written
// to it. A board can be silent (every read times out) or unplugged at any moment.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/hid_controller.h"

using Report = std::array<std::uint8_t, 9>;

struct SimulatedBoard {
    std::uint16_t vendorId = 0xABCC;
    std::uint16_t productId = 1;
    std::size_t inputLength = 9;
    std::size_t outputLength = 9;

    bool present = true;  // false: unplugged
    bool silent = false;  // never answers a read
    std::deque<Report> script;
    std::optional<Report> lastInput;
    std::function<void()> onWrite;  // runs after each recorded write

    std::vector<std::vector<std::uint8_t>> outputs;
    int reads = 0;  // reads attempted
    bool checkedOut = false;
    // Number of outputs recorded when the controller was destroyed; unset while it lives.
    std::optional<std::size_t> outputsWhenControllerWent;

    void Answer(const Report& report) { script.push_back(report); }
};

class SimulatedHidController : public HidDeviceController {
public:
    explicit SimulatedHidController(std::vector<std::shared_ptr<SimulatedBoard>> boards);
    ~SimulatedHidController() override;

    bool CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId) override;
    void CheckIn(HidDevice*& device) override;

private:
    std::vector<std::shared_ptr<SimulatedBoard>> boards_;
    std::vector<std::unique_ptr<HidDevice>> checkedOut_;
};

// While it lives, CreateHidController hands out a simulated controller serving the
// boards added here.
class SimulatedBoards {
public:
    SimulatedBoards();
    ~SimulatedBoards();
    SimulatedBoards(const SimulatedBoards&) = delete;
    SimulatedBoards& operator=(const SimulatedBoards&) = delete;

    std::shared_ptr<SimulatedBoard> Add(std::uint16_t productId, std::uint16_t vendorId = 0xABCC);
    std::unique_ptr<SimulatedHidController> MakeController() const;

private:
    std::vector<std::shared_ptr<SimulatedBoard>> boards_;
    HidControllerFactory previous_;
};
