#include "platform/alsa_sound.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstring>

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

AlsaSoundService::AlsaSoundService(QByteArray device) : device_(std::move(device))
{
    SilenceAlsaErrors();
    worker_ = std::thread([this] { Run(); });
}

AlsaSoundService::~AlsaSoundService()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        ++generation_;
    }
    wake_.notify_all();
    worker_.join();
}

void AlsaSoundService::PlayWave(const QByteArray& image)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = image;  // shares the bytes; the owner keeps them alive until it stops the sound
        ++generation_;
    }
    wake_.notify_all();
}

void AlsaSoundService::StopSound()
{
    {
        std::lock_guard lock(mutex_);
        pending_.reset();
        ++generation_;
    }
    wake_.notify_all();
}

bool AlsaSoundService::WaitUntilIdle(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !busy_ && !pending_; });
}

bool AlsaSoundService::Interrupted(uint64_t generation)
{
    std::lock_guard lock(mutex_);
    return quit_ || generation != generation_;
}

void AlsaSoundService::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_)
            return;
        QByteArray image = std::move(*pending_);
        pending_.reset();
        const uint64_t generation = generation_;
        busy_ = true;
        lock.unlock();
        Play(image, generation);
        image = QByteArray();
        lock.lock();
        busy_ = false;
        if (!pending_)
            idle_.notify_all();
    }
}

AlsaSoundService::Outcome AlsaSoundService::Play(const QByteArray& image, uint64_t generation)
{
    const std::optional<WaveFormat> wave = ParseWavePcm(image);
    if (!wave || wave->dataSize == 0)
        return Outcome::Finished;

    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device_.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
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
        if (Interrupted(generation)) {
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
            if (Interrupted(generation)) {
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

AlsaMixerLine::AlsaMixerLine(QByteArray card) : card_(std::move(card))
{
    SilenceAlsaErrors();
    worker_ = std::thread([this] { Run(); });
}

AlsaMixerLine::~AlsaMixerLine()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AlsaMixerLine::SetVolume(quint16 left, quint16 right)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = std::make_pair(left, right);
    }
    wake_.notify_all();
}

bool AlsaMixerLine::WaitUntilIdle(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !busy_ && !pending_; });
}

void AlsaMixerLine::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_)
            return;
        const auto [left, right] = *pending_;
        pending_.reset();
        busy_ = true;
        lock.unlock();
        Apply(left, right);
        lock.lock();
        busy_ = false;
        if (!pending_)
            idle_.notify_all();
    }
}

namespace {
long Scaled(quint16 value, long min, long max)
{
    return min + long((int64_t(value) * (int64_t(max) - min) + 32767) / 65535);
}
}  // namespace

void AlsaMixerLine::Apply(quint16 left, quint16 right)
{
    // Opened for each change: a card that comes or goes between changes is found.
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return;
    if (snd_mixer_attach(mixer, card_.constData()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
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
