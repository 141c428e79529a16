#include "board/my_device.h"

#include "platform/hid_controller.h"
#include "platform/random_source.h"
#include "platform/range_error.h"

#include <algorithm>

namespace {
// Bit of output report byte 2 for outputs 0..7; the board's wiring puts them out of order.
constexpr std::array<std::uint8_t, 8> kOutputBit{0x01, 0x02, 0x20, 0x40, 0x80, 0x04, 0x08, 0x10};

// The board's counter runs 2.795 times faster than the frequency shown; the division
// is done in extended precision.
constexpr long double kCounterPerHertz = 2.795L;

// What a device's problem means for the link; Waiting where nothing stands in the way.
BoardLink LinkOf(const HidDeviceProblem& problem)
{
    using Kind = HidDeviceProblem::Kind;
    using State = BoardLink::State;
    BoardLink link;
    link.path = problem.path;
    link.detail = problem.detail;
    switch (problem.kind) {
    case Kind::None:
        link.state = State::Waiting;
        break;
    case Kind::Unplugged:
        link.state = State::Unplugged;
        break;
    case Kind::NoAccess:
        link.state = State::NoAccess;
        break;
    case Kind::Busy:
        link.state = State::Busy;
        break;
    case Kind::CannotOpen:
        link.state = State::CannotOpen;
        break;
    }
    return link;
}

[[noreturn]] void ThrowRange(const char* array, int index)
{
    throw ERangeError(QStringLiteral("TMyDevice: index of %1 out of bouds - %2").arg(QLatin1String(array)).arg(index));
}

// Checks the device in however the exchange ends.
class CheckInGuard {
public:
    CheckInGuard(HidDeviceController& controller, HidDevice*& device) : controller_(controller), device_(device) {}
    ~CheckInGuard() { controller_.CheckIn(device_); }
    CheckInGuard(const CheckInGuard&) = delete;
    CheckInGuard& operator=(const CheckInGuard&) = delete;

private:
    HidDeviceController& controller_;
    HidDevice*& device_;
};
}  // namespace

TMyDevice::TMyDevice(HidDeviceController* controller) : controller_(controller) {}

std::uint8_t TMyDevice::GetAInput(int index) const
{
    if (index < 0 || index >= static_cast<int>(AInputs.size()))
        ThrowRange("AInputs", index);
    return AInputs[static_cast<std::size_t>(index)];
}

bool TMyDevice::GetDInput(int index) const
{
    if (index < 0 || index >= static_cast<int>(DInputs.size()))
        ThrowRange("DInputs", index);
    return DInputs[static_cast<std::size_t>(index)];
}

void TMyDevice::SetDOutput(int index, bool value)
{
    if (index < 0 || index >= static_cast<int>(FDOutputs.size()))
        ThrowRange("FDOutputs", index);
    FDOutputs[static_cast<std::size_t>(index)] = value;
    if (SendOnSet)
        Exchange();
}

std::uint8_t TMyDevice::OutputBits() const
{
    std::uint8_t bits = 0;
    for (std::size_t k = 0; k < kOutputBit.size(); ++k) {
        if (FDOutputs[k])
            bits |= kOutputBit[k];
    }
    return bits;
}

void TMyDevice::Decode(const std::array<std::uint8_t, kReportSize>& report)
{
    if ((report[1] & 0x01) == 0) {
        AInputs[0] = report[3];
        AInputs[1] = report[4];
        AInputs[2] = report[5];
        DInputs[8] = (report[6] & 0x02) != 0;
        ExtraInput = (report[6] & 0x04) != 0;
        return;
    }
    for (std::size_t k = 0; k < 8; ++k)
        DInputs[k] = (report[2] & (1u << k)) != 0;
    AInputs[3] = report[3];
    AInputs[4] = report[4];
    AInputs[5] = report[5];
    AInputs[6] = report[6];
    const unsigned counter = report[8] * 256u + report[7];
    Frequency = static_cast<double>(static_cast<long double>(counter) / kCounterPerHertz);
}

void TMyDevice::Exchange()
{
    if (!controller_)
        return;
    if (!controller_->CheckOutByID(device_, VendorId, ProductId)) {
        NoAnswer(LinkOf({HidDeviceProblem::Kind::Unplugged, {}, {}}));
        return;
    }
    CheckInGuard checkIn(*controller_, device_);
    if (device_->InputReportLength() < kReportSize || device_->OutputReportLength() < kOutputBitsLength) {
        // Anything read would be padded with zeros it never sent, and the outputs would not go out.
        link_ = {BoardLink::State::NotTheBoard, {}, {}, {}};
        silentFrom_.reset();
        return;
    }

    // Reports longer than ours are cut to our 9 bytes rather than overrun the buffer.
    std::array<std::uint8_t, kReportSize> buffer{};
    buffer[2] = OutputBits();
    std::size_t done = 0;
    device_->WriteFile(buffer.data(), std::min(device_->OutputReportLength(), buffer.size()), done);

    buffer.fill(0);
    const std::size_t inputLength = std::min(device_->InputReportLength(), buffer.size());
    if (device_->ReadFile(buffer.data(), inputLength, done) && done == inputLength) {
        Decode(buffer);
        Answered();
    } else {
        NoAnswer(LinkOf(device_->Problem()));
    }
}

void TMyDevice::Answered()
{
    link_ = {BoardLink::State::Answering, {}, {}, {}};
    silentFrom_.reset();
    quietSince_ = LocalTime();
}

void TMyDevice::NoAnswer(const BoardLink& problem)
{
    const auto now = std::chrono::steady_clock::now();
    if (problem.state != BoardLink::State::Waiting) {
        // It cannot answer at all; silence is counted afresh once it can.
        link_ = problem;
        silentFrom_.reset();
        return;
    }
    if (!silentFrom_) {
        silentFrom_ = now;
        if (link_.state != BoardLink::State::Answering) {
            link_ = {};
            quietSince_ = LocalTime();  // never answered since it became reachable
        }
    }
    if (now - *silentFrom_ >= kSilenceLimit)
        link_ = {BoardLink::State::NotAnswering, quietSince_, {}, {}};
}
