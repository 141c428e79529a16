#pragma once
// The program's HID controller: hands out the boards by vendor and product id, one
// holder at a time, and takes them back. A device handed out writes and reads one
// report at a time, byte 0 of every report being the report id (0 for boards whose
// reports carry no id). The program gets the hidapi controller, whose writes and reads
// never wait for the board (see HidapiDevice); tests install a factory of simulated
// boards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What keeps a listed device from being used, as its last exchange found.
struct HidDeviceProblem {
    enum class Kind {
        None,
        Unplugged,   // no longer there
        NoAccess,    // the user may not open its device node
        Busy,        // another program holds it
        CannotOpen,  // any other failure to open it
    };
    Kind kind = Kind::None;
    std::string path;    // its device node, "/dev/hidraw3"
    std::string detail;  // the system's words for a CannotOpen
};

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Sends one output report, opening the device first when needed.
    virtual bool WriteFile(const std::uint8_t* buffer, std::size_t length, std::size_t& written) = 0;
    // Reads one input report; false when none came in time or the device is gone. A
    // report may come shorter than asked for: read says how long it is.
    virtual bool ReadFile(std::uint8_t* buffer, std::size_t length, std::size_t& read) = 0;
    // Report lengths in bytes, the report id byte included.
    virtual std::size_t InputReportLength() const = 0;
    virtual std::size_t OutputReportLength() const = 0;
    // What stood in the way at the last exchange; Kind::None when nothing did.
    virtual HidDeviceProblem Problem() const { return {}; }
};

class HidDeviceController {
public:
    virtual ~HidDeviceController() = default;

    // Hands out the first listed device with these ids that is not checked out;
    // false, with no error, when there is none.
    virtual bool CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId) = 0;
    // Takes the device back and clears the reference.
    virtual void CheckIn(HidDevice*& device) = 0;
};

using HidControllerFactory = std::function<std::unique_ptr<HidDeviceController>()>;

// The controller the program uses; null when the HID library cannot start.
std::unique_ptr<HidDeviceController> CreateHidController();
// Replaces what CreateHidController makes; an empty factory restores hidapi.
// Returns the factory that was installed before.
HidControllerFactory SetHidControllerFactory(HidControllerFactory factory);
