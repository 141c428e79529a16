/*
 * A fake HID library and its boards for tests. FakeHidapi keeps the boards it adds, lists present
 * ones by vendor and opens handles to them. Each FakeHidBoard guards its state with its own mutex
 * and mirrors its node into the shared fake sysfs. A handle remembers the board's generation, and
 * Unplug or a vanishing write bumps it, so older handles fail even after a later PlugIn. A write
 * arms an answer that Read returns once its delay has passed.
 */
#include "support/fake_hidapi.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
}  // namespace

class FakeHidHandle : public HidapiHandle {
public:
    FakeHidHandle(std::shared_ptr<FakeHidBoard> board, int generation)
        : board_(std::move(board)), generation_(generation)
    {
    }

    int Write(const std::uint8_t* data, std::size_t length) override
    {
        const auto started = Clock::now();
        // While writeHangMs is nonzero the write waits, checking every 2 ms, and fails once it has
        // waited that long. Clearing the value lets the write go on.
        while (int hang = board_->writeHangMs.load()) {
            if (Clock::now() - started >= milliseconds(hang))
                return -1;  // the USB timeout
            std::this_thread::sleep_for(milliseconds(2));
        }
        std::lock_guard lock(board_->mutex_);
        if (!Alive())
            return -1;
        board_->lastOutput_.assign(data, data + length);
        // A silent board takes the write but never answers.
        if (!board_->silent)
            board_->answerAt_ = Clock::now() + milliseconds(board_->answerDelayMs.load());
        // The write still succeeds, but the board is gone afterwards and this handle is dead.
        if (board_->vanishAfterWrite) {
            board_->present_ = false;
            ++board_->generation_;
        }
        return static_cast<int>(length);
    }

    int Read(std::uint8_t* data, std::size_t length, int timeoutMs) override
    {
        const auto deadline = Clock::now() + milliseconds(timeoutMs);
        for (;;) {
            {
                std::lock_guard lock(board_->mutex_);
                if (!Alive())
                    return -1;
                // An armed answer is returned once and then disarmed.
                if (board_->answerAt_ && *board_->answerAt_ <= Clock::now()) {
                    board_->answerAt_.reset();
                    // The byte count is the smallest of length, answerBytes and 8: a length of 64
                    // with answerBytes 5 copies 5.
                    const std::size_t n =
                        std::min({length, static_cast<std::size_t>(board_->answerBytes.load()), std::size_t{8}});
                    std::copy_n(board_->answer_.begin() + 1, n, data);  // no id byte: unnumbered
                    return static_cast<int>(n);
                }
            }
            // Returns 0 on timeout. The lock is released while sleeping, so writes and unplugs can
            // happen meanwhile.
            if (Clock::now() >= deadline)
                return 0;
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

private:
    bool Alive() const { return board_->present_ && board_->generation_ == generation_; }

    std::shared_ptr<FakeHidBoard> board_;
    int generation_;
};

void FakeHidBoard::SetAnswer(const Report& report)
{
    std::lock_guard lock(mutex_);
    answer_ = report;
}

std::vector<std::uint8_t> FakeHidBoard::LastOutput() const
{
    std::lock_guard lock(mutex_);
    return lastOutput_;
}

std::string FakeHidBoard::Path() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

bool FakeHidBoard::Present() const
{
    std::lock_guard lock(mutex_);
    return present_;
}

void FakeHidBoard::Unplug()
{
    std::lock_guard lock(mutex_);
    present_ = false;
    ++generation_;
    sysfs_->RemoveHidraw(path_);
}

void FakeHidBoard::PlugIn(const std::string& path)
{
    std::lock_guard lock(mutex_);
    path_ = path;
    present_ = true;
    // A new plug-in drops any answer pending from before.
    answerAt_.reset();
    AddNode();
}

void FakeHidBoard::SetDescriptor(const Bytes& descriptor)
{
    std::lock_guard lock(mutex_);
    descriptor_ = descriptor;
    AddNode();
}

// Takes no lock: PlugIn and SetDescriptor hold mutex_, and Add calls it before the board is
// shared.
void FakeHidBoard::AddNode() { sysfs_->AddHidraw(path_, vendorId, productId, descriptor_); }

std::shared_ptr<FakeHidBoard> FakeHidapi::Add(std::uint16_t productId, const std::string& path, std::uint16_t vendorId,
                                              const Bytes& descriptor)
{
    auto board = std::make_shared<FakeHidBoard>();
    board->productId = productId;
    board->vendorId = vendorId;
    board->path_ = path;
    board->sysfs_ = sysfs_;
    board->descriptor_ = descriptor;
    board->AddNode();
    std::lock_guard lock(mutex_);
    boards_.push_back(board);
    return board;
}

std::vector<HidapiListing> FakeHidapi::Enumerate(std::uint16_t vendorId)
{
    std::lock_guard lock(mutex_);
    // Every call's vendor id is recorded, for EnumeratedVendors.
    enumerated_.push_back(vendorId);
    std::vector<HidapiListing> listed;
    for (const auto& board : boards_) {
        // Vendor 0 lists every present board.
        if (board->Present() && (vendorId == 0 || board->vendorId == vendorId))
            listed.push_back({board->Path(), board->vendorId, board->productId});
    }
    return listed;
}

std::unique_ptr<HidapiHandle> FakeHidapi::Open(const std::string& path, int& error)
{
    std::shared_ptr<FakeHidBoard> board;
    {
        std::lock_guard lock(mutex_);
        for (const auto& candidate : boards_) {
            // If several boards share a path, the last one added wins.
            if (candidate->Path() == path)
                board = candidate;
        }
    }
    // The delay is slept outside both locks, so an unplug during the open is seen by the check
    // below.
    if (board)
        std::this_thread::sleep_for(milliseconds(board->openDelayMs.load()));
    error = ENOENT;
    if (!board || !board->Present())
        return nullptr;
    error = board->openError;
    if (error)
        return nullptr;
    ++board->opens;
    std::lock_guard lock(board->mutex_);
    board->answerAt_.reset();  // the driver drops what came in while it opened
    // The handle takes the current generation, so it dies on the next unplug or vanishing write.
    return std::make_unique<FakeHidHandle>(board, board->generation_);
}

std::vector<std::uint16_t> FakeHidapi::EnumeratedVendors() const
{
    std::lock_guard lock(mutex_);
    return enumerated_;
}
