/*
 * Gives each listed board a worker thread that owns its hidapi handle; the caller's side and the
 * worker meet only in Shared, under its mutex. WriteFile leaves the newest report in pendingOutput
 * and wakes the worker. The worker writes it, reads one answer into completedInput and waits
 * again, and ReadFile takes that answer if one has come. Failed opens are retried at most once per
 * kReopenInterval, looking the board up again first. Stop and the destructor end the thread,
 * waiting until a deadline and detaching it if it has not finished by then.
 */
#include "platform/hidapi_device.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// hidraw queues at most 64 input reports per open handle.
constexpr int kMaxQueuedReports = 64;
// Used when a device is destroyed without Stop having set a deadline.
constexpr std::chrono::milliseconds kDefaultStopWait{1000};

// What the board's page says of a failed open.
HidDeviceProblem ProblemOf(const std::string& path, int error)
{
    using Kind = HidDeviceProblem::Kind;
    // Permission errors, a busy node and a vanished device get their own kinds; any other errno
    // keeps the system's text in detail.
    switch (error) {
    case EACCES:
    case EPERM:
        return {Kind::NoAccess, path, {}};
    case EBUSY:
        return {Kind::Busy, path, {}};
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {Kind::Unplugged, path, {}};
    default:
        return {Kind::CannotOpen, path, std::system_category().message(error)};
    }
}

std::string Hex4(std::uint16_t value)
{
    char text[8];
    // Example: 0x1A2B is written as 1A2B; the four digits and the terminator fit in eight chars.
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}
}  // namespace

struct HidapiDevice::Shared {
    // Fixed at construction.
    std::shared_ptr<HidapiCalls> calls;
    std::shared_ptr<std::mutex> libraryLock;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    HidReportLayout layout;

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Bytes> pendingOutput;   // newest report handed over, not yet written
    std::optional<Bytes> completedInput;  // newest report read, not yet taken
    HidDeviceProblem problem;
    // stop is set by Stop. finished is set by the worker as its last step, and the destructor
    // waits on it.
    bool stop = false;
    bool finished = false;
};

// The worker thread's side: the handle and the exchanges. Only the worker touches it.
class HidapiDevice::Worker {
public:
    Worker(Shared& shared, std::string path) : s_(shared), path_(std::move(path)) {}

    void Exchange(const Bytes& output)
    {
        // When the board cannot be opened the report is dropped, not kept for a later exchange.
        if (!EnsureOpen())
            return;
        if (!DropQueuedInput()) {
            Close();
            return;
        }
        // A failed write still gets its read; the handle is given up afterwards.
        const bool written = handle_->Write(output.data(), output.size()) >= 0;
        // Any failure of the handle closes it, so the next exchange opens again, looking the board
        // up first.
        if (!ReadAnswer() || !written)
            Close();
    }

    void Close()
    {
        handle_.reset();
        // The next open looks the board up again, since it may be back on another node.
        lookUp_ = true;
    }

private:
    // hidapi leaves the id byte out of unnumbered reports, so they reach the caller with a zero
    // byte in front. Numbered reports keep the id hidapi gives them.
    std::size_t IdBytes() const { return s_.layout.numbered ? 0 : 1; }

    bool EnsureOpen()
    {
        if (handle_)
            return true;
        const auto now = Clock::now();
        // Example: after an open at time t, an exchange before t plus kReopenInterval does not try
        // again, and its report is dropped.
        if (lastOpen_ && now - *lastOpen_ < kReopenInterval)
            return false;
        lastOpen_ = now;
        int error = 0;
        {
            // The library lock is shared by all the controller's devices and by its own listing,
            // so listings and opens on different threads do not overlap.
            std::lock_guard library(*s_.libraryLock);
            if (lookUp_ && !LookUp()) {
                SetProblem({HidDeviceProblem::Kind::Unplugged, path_, {}});
                return false;
            }
            handle_ = s_.calls->Open(path_, error);
        }
        if (!handle_) {
            lookUp_ = true;
            Report(error);
            return false;
        }
        // A successful open clears the last reported line, so the same failure is printed again if
        // it comes back later.
        lookUp_ = false;
        reported_.clear();
        SetProblem({});
        return true;
    }

    // The board may have come back on another node.
    bool LookUp()
    {
        const std::vector<HidapiListing> listed = s_.calls->Enumerate(s_.vendorId);
        const auto ours = [this](const HidapiListing& l) {
            return l.vendorId == s_.vendorId && l.productId == s_.productId;
        };
        // The node the board was on is preferred; failing that, the first listing with the same
        // ids is taken.
        auto it = std::find_if(listed.begin(), listed.end(),
                               [&](const HidapiListing& l) { return ours(l) && l.path == path_; });
        if (it == listed.end())
            it = std::find_if(listed.begin(), listed.end(), ours);
        if (it == listed.end())
            return false;
        path_ = it->path;
        return true;
    }

    // Reports queued since the last exchange are old; the read is for the answer to
    // this exchange's write, as on a freshly opened handle.
    bool DropQueuedInput()
    {
        // At least one byte, so a board with no input report still reads into a real buffer.
        Bytes buffer(std::max<std::size_t>(s_.layout.inputLength, 1));
        // At most 64 reads, the depth of hidraw's queue, so a board that keeps sending cannot hold
        // the worker here.
        for (int n = 0; n < kMaxQueuedReports; ++n) {
            const int result = handle_->Read(buffer.data(), buffer.size(), 0);
            if (result < 0)
                return false;
            // A zero-timeout read that returns 0 means the queue is empty.
            if (result == 0)
                break;
        }
        return true;
    }

    // False when the handle failed; a board that stays silent is only a failed read.
    bool ReadAnswer()
    {
        const std::size_t offset = IdBytes();
        // A board with no input report gets no read.
        if (s_.layout.inputLength <= offset)
            return true;
        Bytes input(s_.layout.inputLength, 0);
        // Example: with the 9-byte board layout, the read asks for 8 bytes at offset 1, and a
        // 5-byte answer leaves completedInput 6 bytes long.
        const int result = handle_->Read(input.data() + offset, input.size() - offset, kReadTimeoutMs);
        if (result < 0)
            return false;
        // On a timeout, any answer not yet taken stays in place.
        if (result > 0) {
            input.resize(offset + static_cast<std::size_t>(result));
            std::lock_guard lock(s_.mutex);
            s_.completedInput = std::move(input);
        }
        return true;
    }

    void SetProblem(HidDeviceProblem problem)
    {
        std::lock_guard lock(s_.mutex);
        s_.problem = std::move(problem);
    }

    // One line on standard error for each new reason a found board cannot be opened.
    void Report(int error)
    {
        HidDeviceProblem problem = ProblemOf(path_, error);
        // An unplugged board is recorded in problem but never printed.
        const bool worthSaying = problem.kind != HidDeviceProblem::Kind::Unplugged;
        SetProblem(std::move(problem));
        if (!worthSaying)
            return;
        const std::string line = "tarquell: cannot open board " + Hex4(s_.vendorId) + ":" + Hex4(s_.productId) +
                                 " at " + path_ + ": " + std::system_category().message(error);
        // The same line twice in a row is printed once.
        if (line == reported_)
            return;
        reported_ = line;
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    Shared& s_;
    std::string path_;
    std::unique_ptr<HidapiHandle> handle_;
    std::optional<Clock::time_point> lastOpen_;
    bool lookUp_ = false;  // the first open uses the path found at discovery
    std::string reported_;
};

HidapiDevice::HidapiDevice(std::shared_ptr<HidapiCalls> calls, std::shared_ptr<std::mutex> libraryLock,
                           const HidapiListing& listing, HidReportLayout layout)
    : shared_(std::make_shared<Shared>()), listedPath_(listing.path)
{
    shared_->calls = std::move(calls);
    shared_->libraryLock = std::move(libraryLock);
    shared_->vendorId = listing.vendorId;
    shared_->productId = listing.productId;
    shared_->layout = layout;
    // The thread holds its own reference to Shared, so Shared outlives the device when the thread
    // is detached.
    worker_ = std::thread(&HidapiDevice::Run, shared_, listing.path);
}

HidapiDevice::~HidapiDevice()
{
    // A zero deadline means Stop was never called. The controller's destructor calls Stop on every
    // board first, so they share one deadline.
    if (deadline_ == Clock::time_point{})
        Stop(Clock::now() + kDefaultStopWait);
    std::unique_lock lock(shared_->mutex);
    // finished is set only by the worker at its end, so join is called only once the thread has
    // left its loop.
    const bool ended = shared_->changed.wait_until(lock, deadline_, [this] { return shared_->finished; });
    lock.unlock();
    if (ended)
        worker_.join();
    else
        worker_.detach();  // held in the kernel (a write can take 5 s); it ends on its own
}

void HidapiDevice::Stop(std::chrono::steady_clock::time_point deadline)
{
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    deadline_ = deadline;
    shared_->changed.notify_all();
}

void HidapiDevice::Run(std::shared_ptr<Shared> shared, std::string path)
{
    Worker worker(*shared, std::move(path));
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->pendingOutput || shared->stop; });
        // A report still pending when stop comes is exchanged first; the loop ends only when
        // nothing is pending.
        if (!shared->pendingOutput)
            break;
        // The report is moved out and the lock released for the exchange, so WriteFile and
        // ReadFile never wait on board I/O. A report written meanwhile waits as the next
        // pendingOutput.
        const Bytes output = std::move(*shared->pendingOutput);
        shared->pendingOutput.reset();
        lock.unlock();
        worker.Exchange(output);
        lock.lock();
    }
    lock.unlock();
    // The handle is closed outside the lock, like every exchange, so callers are not held by it.
    worker.Close();
    lock.lock();
    shared->finished = true;
    shared->changed.notify_all();
}

bool HidapiDevice::WriteFile(const std::uint8_t* buffer, std::size_t length, std::size_t& written)
{
    written = 0;
    // An empty report is refused. Any other is counted as fully written at once, before the worker
    // has sent it.
    if (length == 0)
        return false;
    std::lock_guard lock(shared_->mutex);
    shared_->pendingOutput = Bytes(buffer, buffer + length);  // a report not yet sent is replaced
    shared_->changed.notify_all();
    written = length;
    return true;
}

bool HidapiDevice::ReadFile(std::uint8_t* buffer, std::size_t length, std::size_t& read)
{
    read = 0;
    std::lock_guard lock(shared_->mutex);
    if (!shared_->completedInput)
        return false;
    // A longer answer is cut to the caller's length; it is taken either way, so each answer is
    // read at most once.
    read = std::min(length, shared_->completedInput->size());
    std::copy_n(shared_->completedInput->begin(), read, buffer);
    shared_->completedInput.reset();
    return true;
}

std::size_t HidapiDevice::InputReportLength() const { return shared_->layout.inputLength; }
std::size_t HidapiDevice::OutputReportLength() const { return shared_->layout.outputLength; }

HidDeviceProblem HidapiDevice::Problem() const
{
    std::lock_guard lock(shared_->mutex);
    // A copy is returned under the lock, since the worker replaces the problem.
    return shared_->problem;
}

std::uint16_t HidapiDevice::VendorId() const { return shared_->vendorId; }
std::uint16_t HidapiDevice::ProductId() const { return shared_->productId; }
