#include "platform/alsa_sound.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr int kFormatPcm = 1;
constexpr int kFormatExtensible = 0xFFFE;
constexpr snd_pcm_uframes_t kFramesPerWrite = 1024;
constexpr int kWaitStepMs = 20;
}  // namespace

void SilenceAlsaErrors()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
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

// Hands requests to a worker thread and ends it: waits a while for it, then lets it go.
struct WorkerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool busy = false;
    bool quit = false;
    bool finished = false;
};

void EndWorker(WorkerState& state, std::thread& worker)
{
    std::unique_lock lock(state.mutex);
    state.quit = true;
    state.wake.notify_all();
    const bool finished = state.idle.wait_for(lock, kLeaveBehindAfter, [&] { return state.finished; });
    lock.unlock();
    if (finished)
        worker.join();
    else
        worker.detach();
}

enum class Outcome { Finished, Interrupted };
}  // namespace

struct AlsaSoundService::Shared : WorkerState {
    QByteArray device;
    std::optional<QByteArray> pending;
    uint64_t generation = 0;

    bool Interrupted(uint64_t of)
    {
        std::lock_guard lock(mutex);
        return quit || of != generation;
    }
    Outcome Play(const QByteArray& image, uint64_t of);
    void Run();
};

AlsaSoundService::AlsaSoundService(QByteArray device) : shared_(std::make_shared<Shared>())
{
    SilenceAlsaErrors();
    shared_->device = std::move(device);
    worker_ = std::thread([shared = shared_] { shared->Run(); });
}

AlsaSoundService::~AlsaSoundService()
{
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->generation;
    }
    EndWorker(*shared_, worker_);
}

void AlsaSoundService::PlayWave(const QByteArray& image)
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending = image;  // shares the bytes: they stay alive while they play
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
        QByteArray image = std::move(*pending);
        pending.reset();
        const uint64_t of = generation;
        busy = true;
        lock.unlock();
        Play(image, of);
        image = QByteArray();
        lock.lock();
        busy = false;
        if (!pending)
            idle.notify_all();
    }
    finished = true;
    idle.notify_all();
}

Outcome AlsaSoundService::Shared::Play(const QByteArray& image, uint64_t of)
{
    const std::optional<WaveFormat> wave = ParseWavePcm(image);
    if (!wave || wave->dataSize == 0)
        return Outcome::Finished;

    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return Outcome::Finished;  // no output device: silence
    const snd_pcm_format_t format = wave->bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(wave->channels),
                           unsigned(wave->rate), 1, 100000) < 0) {
        snd_pcm_close(pcm);
        return Outcome::Finished;
    }

    const int frameBytes = wave->channels * wave->bits / 8;
    const char* frames = image.constData() + wave->dataOffset;
    snd_pcm_uframes_t left = snd_pcm_uframes_t(wave->dataSize / frameBytes);
    Outcome outcome = Outcome::Finished;
    while (left > 0) {
        if (Interrupted(of)) {
            outcome = Outcome::Interrupted;
            break;
        }
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames, std::min(left, kFramesPerWrite));
        if (written == -EAGAIN) {
            snd_pcm_wait(pcm, kWaitStepMs);
            continue;
        }
        if (written < 0) {
            if (snd_pcm_recover(pcm, int(written), 1) < 0)
                break;
            continue;
        }
        frames += written * frameBytes;
        left -= snd_pcm_uframes_t(written);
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

// --- mixer line ----------------------------------------------------------------

struct AlsaMixerLine::Shared : WorkerState {
    QByteArray card;
    std::optional<std::pair<quint16, quint16>> pending;  // the latest request wins

    void Run();
    void Apply(quint16 left, quint16 right);
};

AlsaMixerLine::AlsaMixerLine(QByteArray card) : shared_(std::make_shared<Shared>())
{
    SilenceAlsaErrors();
    shared_->card = std::move(card);
    worker_ = std::thread([shared = shared_] { shared->Run(); });
}

AlsaMixerLine::~AlsaMixerLine() { EndWorker(*shared_, worker_); }

void AlsaMixerLine::SetVolume(quint16 left, quint16 right)
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending = std::make_pair(left, right);
    }
    shared_->wake.notify_all();
}

bool AlsaMixerLine::WaitUntilIdle(int timeoutMs)
{
    std::unique_lock lock(shared_->mutex);
    return shared_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return !shared_->busy && !shared_->pending; });
}

void AlsaMixerLine::Shared::Run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit || pending; });
        if (quit)
            break;
        const auto [left, right] = *pending;
        pending.reset();
        busy = true;
        lock.unlock();
        Apply(left, right);
        lock.lock();
        busy = false;
        if (!pending)
            idle.notify_all();
    }
    finished = true;
    idle.notify_all();
}

namespace {
long Scaled(quint16 value, long min, long max)
{
    return min + long((int64_t(value) * (int64_t(max) - min) + 32767) / 65535);
}
}  // namespace

void AlsaMixerLine::Shared::Apply(quint16 left, quint16 right)
{
    // Opened for each change: a card that comes or goes between changes is found.
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return;
    if (snd_mixer_attach(mixer, card.constData()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return;
    }
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem; elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem) || !snd_mixer_selem_has_playback_volume(elem))
            continue;
        long min = 0;
        long max = 0;
        if (snd_mixer_selem_get_playback_volume_range(elem, &min, &max) < 0 || max < min)
            break;
        if (snd_mixer_selem_is_playback_mono(elem)) {
            snd_mixer_selem_set_playback_volume(elem, SND_MIXER_SCHN_MONO, Scaled(left, min, max));
        } else {
            snd_mixer_selem_set_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, Scaled(left, min, max));
            snd_mixer_selem_set_playback_volume(elem, SND_MIXER_SCHN_FRONT_RIGHT, Scaled(right, min, max));
        }
        if (snd_mixer_selem_has_playback_switch(elem))
            snd_mixer_selem_set_playback_switch_all(elem, 1);
        break;
    }
    snd_mixer_close(mixer);
}
