/*
 * Backs the HID controller interface with shared SimulatedBoard records. SimulatedBoards installs
 * a factory whose controllers see every board added so far. CheckOutByID wraps the first matching
 * free board in a SimulatedDevice, which flags the board as checked out for its lifetime. Reads
 * and writes act on the shared board, so a test sees outputs and read counts and can change a
 * board's script or presence while the program runs.
 */
#include "simulated_boards.h"

#include <algorithm>

namespace {
class SimulatedDevice : public HidDevice {
public:
    explicit SimulatedDevice(std::shared_ptr<SimulatedBoard> board) : board_(std::move(board))
    {
        board_->checkedOut = true;
    }
    ~SimulatedDevice() override { board_->checkedOut = false; }

    bool WriteFile(const std::uint8_t* buffer, std::size_t length, std::size_t& written) override
    {
        written = 0;
        if (!board_->present)
            return false;
        board_->outputs.emplace_back(buffer, buffer + length);
        written = length;
        if (board_->onWrite)
            board_->onWrite();
        return true;
    }

    bool ReadFile(std::uint8_t* buffer, std::size_t length, std::size_t& read) override
    {
        read = 0;
        // Counted before the checks, so reads of an unplugged or silent board count too.
        ++board_->reads;
        if (!board_->present || board_->silent)
            return false;
        if (!board_->script.empty()) {
            board_->lastInput = board_->script.front();
            board_->script.pop_front();
        }
        // Before any scripted input, lastInput is empty and the read returns nine zero bytes; at
        // most length bytes are copied.
        const Report report = board_->lastInput.value_or(Report{});
        read = std::min(length, report.size());
        std::copy_n(report.begin(), read, buffer);
        return true;
    }

    std::size_t InputReportLength() const override { return board_->inputLength; }
    std::size_t OutputReportLength() const override { return board_->outputLength; }

private:
    std::shared_ptr<SimulatedBoard> board_;
};
}  // namespace

SimulatedHidController::SimulatedHidController(std::vector<std::shared_ptr<SimulatedBoard>> boards)
    : boards_(std::move(boards))
{
}

SimulatedHidController::~SimulatedHidController()
{
    // Destroying the devices first clears each board's checkedOut flag before the output counts
    // are taken.
    checkedOut_.clear();
    for (const auto& board : boards_)
        board->outputsWhenControllerWent = board->outputs.size();
}

bool SimulatedHidController::CheckOutByID(HidDevice*& device, std::uint16_t vendorId, std::uint16_t productId)
{
    device = nullptr;
    for (const auto& board : boards_) {
        if (board->present && !board->checkedOut && board->vendorId == vendorId && board->productId == productId) {
            checkedOut_.push_back(std::make_unique<SimulatedDevice>(board));
            device = checkedOut_.back().get();
            return true;
        }
    }
    return false;
}

void SimulatedHidController::CheckIn(HidDevice*& device)
{
    // Erasing the owning pointer destroys the device, which frees its board for the next
    // check-out.
    std::erase_if(checkedOut_, [device](const auto& held) { return held.get() == device; });
    device = nullptr;
}

SimulatedBoards::SimulatedBoards()
{
    previous_ = SetHidControllerFactory([this]() -> std::unique_ptr<HidDeviceController> { return MakeController(); });
}

SimulatedBoards::~SimulatedBoards() { SetHidControllerFactory(std::move(previous_)); }

std::shared_ptr<SimulatedBoard> SimulatedBoards::Add(std::uint16_t productId, std::uint16_t vendorId)
{
    auto board = std::make_shared<SimulatedBoard>();
    board->productId = productId;
    board->vendorId = vendorId;
    boards_.push_back(board);
    return board;
}

std::unique_ptr<SimulatedHidController> SimulatedBoards::MakeController() const
{
    return std::make_unique<SimulatedHidController>(boards_);
}
