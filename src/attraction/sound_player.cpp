#include "attraction/sound_player.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "attraction/sound_library_paths.h"
#include "platform/guard.h"
#include "platform/registry_hive.h"
#include "platform/sound_service.h"

namespace {
// The stream's level is 0..65535; a larger value (Value_Max below 50) is held at the
// top instead of wrapping round to a quieter one.
quint16 Level(qint64 value) { return quint16(std::clamp<qint64>(value, 0, 65535)); }

// Where the reports go while nobody shows them.
class NoReport : public SoundPlayerReport {
public:
    void LibraryPathChosen(const QString&) override {}
    void GhostSoundChosen(const ActiveGhostState&) override {}
    void GhostLibraryLoaded(LibraryLoad, qint32) override {}
    void LevelsSet(quint16, quint16) override {}
};
NoReport noReport;

// The stereo position of a ghost sound's effect: left and right level, or none.
std::optional<std::pair<qint32, qint32>> EffectPosition(qint32 effect)
{
    switch (effect) {
    case 0:
        return std::pair{50, 50};
    case 1:
        return std::pair{50, 0};
    case 2:
        return std::pair{0, 50};
    default:
        return std::nullopt;
    }
}

// The test sound's pan, one entry per level change: the left rises to 50 over 50 ms,
// then the sound moves over to the right in another 50; a 1 ms pause follows each step.
struct PanStep {
    qint32 left;
    qint32 right;
    bool pauseAfter;
};
std::vector<PanStep> TestSoundPan(qint32 leftBefore)
{
    std::vector<PanStep> pan;
    for (int s = 1; s <= 200; ++s) {
        if (s == 1)
            pan.push_back({leftBefore, 0, false});
        if (s <= 50) {
            pan.push_back({s, 0, true});
        } else if (s >= 101 && s <= 150) {
            pan.push_back({150 - s, s - 101, false});
            pan.push_back({150 - s, s - 100, true});
        }
    }
    return pan;
}
constexpr std::chrono::milliseconds kPanPause{1};
}  // namespace

SoundPlayer::SoundPlayer(SoundSettings& settings) : settings_(settings), report_(&noReport)
{
    Timer_Effect.setInterval(100);
    QObject::connect(&Timer_Effect, &QTimer::timeout, [this] { GuardedCallback([this] { Timer_EffectTimer(); }); });
}

void SoundPlayer::SetActiveGhost(ActiveGhostState* active) { active_ = active ? active : &ownActive_; }

void SoundPlayer::SetReport(SoundPlayerReport* report) { report_ = report ? report : &noReport; }

void SoundPlayer::LoadGhostLibrary()
{
    ActiveGhostState& ghost = *active_;
    if (ghost.ActiveSpecial < 0 || ghost.ActiveSpecial > 5)
        ghost.ActiveSpecial = 0;
    if (ghost.ActiveSoundNumber < 0 || ghost.ActiveSoundNumber > 9)
        ghost.ActiveSoundNumber = 0;

    report_->GhostSoundChosen(ghost);

    const QString path = GhostLibraryPath(ghost.ActiveSpecial, ghost.ActiveSoundKind);
    report_->LibraryPathChosen(path);
    LibraryLoad result = LibraryLoad::Missing;
    if (QFileInfo(path).isFile()) {
        try {
            LoadWaveList(WaveList_Ghost, path);
            result = LibraryLoad::Ok;
        } catch (const AppError&) {
            result = LibraryLoad::Damaged;
        }
    }
    report_->GhostLibraryLoaded(result, WaveList_Ghost.Count());
}

void SoundPlayer::PlayGhostSound()
{
    const qint32 number = active_->ActiveSoundNumber;
    if (WaveList_Ghost.Count() == 10 && number >= 0 && number < 10) {
        const QByteArray& wave = WaveList_Ghost.Items(number).Wave;
        if (!wave.isEmpty()) {
            // The position the effect's tick will set goes with the sound, planned for
            // the tick's time, so the sound can be queued ahead from its start.
            std::vector<PlannedLevels> planned;
            if (const auto position = EffectPosition(active_->ActiveSoundEffect))
                planned.push_back(Planned(Timer_Effect.intervalAsDuration(), position->first, position->second));
            Sound().PlayWave(wave, planned);
        }
    }
    Timer_Effect.start();
}

void SoundPlayer::Timer_EffectTimer()
{
    if (const auto position = EffectPosition(active_->ActiveSoundEffect)) {
        LeftLevel = position->first;
        NewVol();
        RightLevel = position->second;
        NewVol();
    }
    Timer_Effect.stop();
}

void SoundPlayer::LoadSystemLibrary()
{
    const QString path = SystemLibraryPath();
    report_->LibraryPathChosen(path);
    if (!QFileInfo(path).isFile())
        return;
    try {
        LoadWaveList(WaveList_Ghost, path);
    } catch (const AppError&) {
        // The test sounds then find what the failed load left.
    }
}

void SoundPlayer::PlaySystemSound(qint32 Index)
{
    const QByteArray& wave = WaveList_Ghost.Items(Index).Wave;
    const std::vector<PanStep> pan = TestSoundPan(LeftLevel);
    // The whole pan goes with the sound, each change at its point of the sound, so the
    // sound can be queued ahead from its first moment; this thread then walks the pan
    // step by step, showing each change as it comes to it.
    const bool planned = !wave.isEmpty();
    if (planned) {
        std::vector<PlannedLevels> levels;
        std::chrono::milliseconds at{0};
        for (const PanStep& step : pan) {
            levels.push_back(Planned(at, step.left, step.right));
            if (step.pauseAfter)
                at += kPanPause;
        }
        Sound().PlayWave(wave, levels);
    }
    for (const PanStep& step : pan) {
        LeftLevel = step.left;
        RightLevel = step.right;
        SetLevels(!planned);
        if (step.pauseAfter)
            std::this_thread::sleep_for(kPanPause);
    }
}

void SoundPlayer::NewVol() { SetLevels(true); }

std::pair<qint64, qint64> SoundPlayer::Levels(qint32 left, qint32 right)
{
    qint32& Value_Max = settings_.Value_Max;
    if (Value_Max < 1 || Value_Max > 100) {
        Value_Max = std::clamp(Value_Max, 1, 100);
        // The program's own correction is no change of the user's: a stored value that
        // could not be read stays as it is.
        RegistryHive::Instance().RecordUnchanged([this] { settings_.SaveValueMax(); });
    }
    // Extended precision and rounding half to even, as the levels were always computed.
    const long double factor = 100.0L / Value_Max * 655.35L;
    return {qint64(std::nearbyintl(factor * left)), qint64(std::nearbyintl(factor * right))};
}

PlannedLevels SoundPlayer::Planned(std::chrono::milliseconds at, qint32 left, qint32 right)
{
    const auto [l, r] = Levels(left, right);
    return {at, Level(l), Level(r)};
}

void SoundPlayer::SetLevels(bool toStream)
{
    const auto [left, right] = Levels(LeftLevel, RightLevel);
    if (toStream)
        Sound().SetVolume(Level(left), Level(right));
    report_->LevelsSet(quint16(left & 0xFFFF), quint16(right & 0xFFFF));
}
