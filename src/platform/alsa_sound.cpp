#include "platform/alsa_sound.h"

#include <alsa/asoundlib.h>

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/level_timeline.h"

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr int kFormatPcm = 1;
constexpr int kFormatExtensible = 0xFFFE;
using Clock = LevelTimeline::Clock;
constexpr int kPeriodsPerSecond = 100;  // once the queue is full, written 10 ms at a time
constexpr int kStepsPerSecond = 1000;   // each millisecond of a sound takes its own levels
// What the device may queue, as a desktop player asks: the program stalled for a few
// hundred milliseconds (a busy desktop) is not heard.
constexpr unsigned kBufferUs = 500000;
// The device's queue is kept full: what a sound's first moments bring (a pan) comes
// planned with it, so the levels of every frame are known when it is written, and a
// change made with SetVolume is heard from the first frame not written yet.
constexpr int kWaitStepMs = 10;
constexpr uint32_t kFullLevels = 0xFFFFFFFF;
}  // namespace

void SilenceAlsaErrors()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
}

void NameSoundStream()
{
    // The pulse plugin names its client after the binary ("ALSA plug-in [tarquell]");
    // the override replaces that. "game" keeps it among the applications, where
    // "event" would file it with the system's alert sounds.
    if (qEnvironmentVariableIsEmpty("PULSE_PROP_OVERRIDE"))
        qputenv("PULSE_PROP_OVERRIDE",
                "application.name='Tarquell' application.id='tarquell' application.icon_name='tarquell' "
                "media.role='game'");
}

std::optional<WaveFormat> ParseWavePcm(const QByteArray& image)
{
    std::optional<WaveFormat> pcm = ParseWaveFormat(image);
    if (!pcm || pcm->dataOffset < 0 || (pcm->formatTag != kFormatPcm && pcm->formatTag != kFormatExtensible) ||
        (pcm->bits != 8 && pcm->bits != 16) || pcm->channels < 1 || pcm->channels > 2 || pcm->rate < 1 ||
        pcm->rate > 384000)
        return std::nullopt;
    const int frameBytes = pcm->channels * pcm->bits / 8;
    pcm->dataSize -= pcm->dataSize % frameBytes;  // a cut-off image plays what it holds
    return pcm;
}

// --- sound service -------------------------------------------------------------

namespace {
constexpr auto kLeaveBehindAfter = std::chrono::seconds(2);

enum class Outcome { Finished, Interrupted };
}  // namespace

// What the interface thread and the worker share; the worker holds it too, so a worker
// left behind at the end still owns it.
struct AlsaSoundService::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool busy = false;
    bool quit = false;
    bool finished = false;
    QByteArray device;
    struct Request {
        QByteArray image;
        Clock::time_point asked;
    };
    std::optional<Request> pending;
    uint64_t generation = 0;
    LevelTimeline levels{kFullLevels};  // left in the high half, right in the low

    bool Interrupted(uint64_t of)
    {
        std::lock_guard lock(mutex);
        return quit || of != generation;
    }
    Outcome Play(const Request& request, uint64_t of);
    void Run();
};

AlsaSoundService::AlsaSoundService(QByteArray device) : shared_(std::make_shared<Shared>())
{
    SilenceAlsaErrors();
    NameSoundStream();
    shared_->device = std::move(device);
    worker_ = std::thread([shared = shared_] { shared->Run(); });
}

// Waits a while for the worker, then lets it go.
AlsaSoundService::~AlsaSoundService()
{
    std::unique_lock lock(shared_->mutex);
    ++shared_->generation;
    shared_->quit = true;
    shared_->wake.notify_all();
    const bool finished = shared_->idle.wait_for(lock, kLeaveBehindAfter, [this] { return shared_->finished; });
    lock.unlock();
    if (finished)
        worker_.join();
    else
        worker_.detach();
}

void AlsaSoundService::PlayWave(const QByteArray& image, const std::vector<PlannedLevels>& planned)
{
    {
        std::lock_guard lock(shared_->mutex);
        const Clock::time_point asked = Clock::now();
        std::vector<std::pair<Clock::duration, uint32_t>> changes;
        for (const PlannedLevels& p : planned)
            changes.emplace_back(p.at, uint32_t(p.left) << 16 | p.right);
        shared_->levels.Plan(changes, asked);              // before the worker can write a frame of the sound
        shared_->pending = Shared::Request{image, asked};  // shares the bytes: they stay alive while they play
        ++shared_->generation;
    }
    shared_->wake.notify_all();
}

void AlsaSoundService::StopSound()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending.reset();
        ++shared_->generation;
    }
    shared_->wake.notify_all();
}

void AlsaSoundService::SetVolume(quint16 left, quint16 right)
{
    shared_->levels.Set(uint32_t(left) << 16 | right, Clock::now());
}

bool AlsaSoundService::WaitUntilIdle(int timeoutMs)
{
    std::unique_lock lock(shared_->mutex);
    return shared_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return !shared_->busy && !shared_->pending; });
}

void AlsaSoundService::Shared::Run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit || pending; });
        if (quit)
            break;
        Request request = std::move(*pending);
        pending.reset();
        const uint64_t of = generation;
        busy = true;
        lock.unlock();
        Play(request, of);
        request.image = QByteArray();
        lock.lock();
        busy = false;
        if (!pending)
            idle.notify_all();
    }
    finished = true;
    idle.notify_all();
}

namespace {
int Sample(const WaveFormat& wave, const char* at)
{
    if (wave.bits == 8)
        return (int(uint8_t(*at)) - 128) * 256;
    return int16_t(uint16_t(uint8_t(at[0])) | uint16_t(uint8_t(at[1])) << 8);
}

// Frames of the wave as 16-bit stereo from out[2 * at] on, each channel scaled by its level.
void ToStereo(const WaveFormat& wave, const char* frames, size_t count, uint32_t levels, std::vector<int16_t>& out,
              size_t at)
{
    const int64_t left = levels >> 16;
    const int64_t right = levels & 0xFFFF;
    const int sampleBytes = wave.bits / 8;
    for (size_t i = 0; i < count; ++i) {
        const char* frame = frames + i * size_t(wave.channels * sampleBytes);
        const int l = Sample(wave, frame);
        const int r = wave.channels == 2 ? Sample(wave, frame + sampleBytes) : l;
        out[2 * (at + i)] = int16_t(l * left / 65535);
        out[2 * (at + i) + 1] = int16_t(r * right / 65535);
    }
}
}  // namespace

Outcome AlsaSoundService::Shared::Play(const Request& request, uint64_t of)
{
    const QByteArray& image = request.image;
    const std::optional<WaveFormat> wave = ParseWavePcm(image);
    if (!wave || wave->dataSize == 0)
        return Outcome::Finished;

    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return Outcome::Finished;  // no output device: silence
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, unsigned(wave->rate), 1,
                           kBufferUs) < 0) {
        snd_pcm_close(pcm);
        return Outcome::Finished;
    }

    const size_t frameBytes = size_t(wave->channels * wave->bits / 8);
    const char* frames = image.constData() + wave->dataOffset;
    const size_t total = size_t(wave->dataSize) / frameBytes;
    const size_t period = std::max<size_t>(32, size_t(wave->rate / kPeriodsPerSecond));
    const size_t step = std::max<size_t>(1, size_t(wave->rate / kStepsPerSecond));
    // Frame n of the sound is at request.asked + n / rate in the levels' time.
    const auto timeOf = [&](size_t frame) {
        return request.asked +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frame) / wave->rate));
    };
    {
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_malloc(&sw);
        snd_pcm_uframes_t bufferFrames = 0;
        snd_pcm_uframes_t periodFrames = 0;
        if (sw && snd_pcm_sw_params_current(pcm, sw) == 0 &&
            snd_pcm_get_params(pcm, &bufferFrames, &periodFrames) == 0) {
            // The device starts once its queue is full: the writer fills it in a few
            // milliseconds, and a stall meanwhile delays the sound rather than breaking
            // it up. The same after a restart.
            const size_t start = std::clamp<size_t>(bufferFrames, 1, total);
            snd_pcm_sw_params_set_start_threshold(pcm, sw, snd_pcm_uframes_t(start));
            snd_pcm_sw_params(pcm, sw);
        }
        snd_pcm_sw_params_free(sw);
    }
    std::vector<int16_t> buffer;
    size_t next = 0;    // the first frame not yet converted
    size_t queued = 0;  // converted frames not yet written
    size_t written = 0;
    Outcome outcome = Outcome::Finished;
    while (next < total || queued > written) {
        if (Interrupted(of)) {
            outcome = Outcome::Interrupted;
            break;
        }
        if (written == queued) {
            // As much as the device has room for, in one write: its queue is filled at
            // once before it starts, never left half-filled by a stall between writes.
            const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm);
            queued = std::min(std::max(period, room > 0 ? size_t(room) : size_t(0)), total - next);
            buffer.resize(queued * 2);
            for (size_t done = 0; done < queued; done += step) {
                const size_t count = std::min(step, queued - done);
                ToStereo(*wave, frames + (next + done) * frameBytes, count, levels.At(timeOf(next + done)), buffer,
                         done);
            }
            next += queued;
            written = 0;
        }
        const snd_pcm_sframes_t n =
            snd_pcm_writei(pcm, buffer.data() + 2 * written, snd_pcm_uframes_t(queued - written));
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm, kWaitStepMs);
            continue;
        }
        if (n < 0) {
            if (snd_pcm_recover(pcm, int(n), 1) < 0)
                break;
            continue;
        }
        written += size_t(n);
    }
    if (outcome == Outcome::Finished) {
        // Let the queued frames play out, still listening for the next request.
        while (snd_pcm_drain(pcm) == -EAGAIN) {
            if (Interrupted(of)) {
                outcome = Outcome::Interrupted;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
        }
    }
    if (outcome == Outcome::Interrupted)
        snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    return outcome;
}
