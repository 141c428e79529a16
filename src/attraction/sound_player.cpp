#include "attraction/sound_player.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>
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
        if (!wave.isEmpty())
            Sound().PlayWave(wave);
    }
    Timer_Effect.start();
}

void SoundPlayer::Timer_EffectTimer()
{
    switch (active_->ActiveSoundEffect) {
    case 0:
        LeftLevel = 50;
        NewVol();
        RightLevel = 50;
        NewVol();
        break;
    case 1:
        LeftLevel = 50;
        NewVol();
        RightLevel = 0;
        NewVol();
        break;
    case 2:
        LeftLevel = 0;
        NewVol();
        RightLevel = 50;
        NewVol();
        break;
    default:
        break;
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
    for (int s = 1; s <= 200; ++s) {
        if (s == 1) {
            RightLevel = 0;
            NewVol();
        }
        if (s <= 50) {
            LeftLevel = s;
            NewVol();
            // The pan's first levels are set before the sound is asked for, so they are
            // the ones its first samples are heard with.
            if (s == 1 && !wave.isEmpty())
                Sound().PlayWave(wave);
        } else if (s >= 101 && s <= 150) {
            LeftLevel = 150 - s;
            NewVol();
            RightLevel = s - 100;
            NewVol();
        } else {
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SoundPlayer::NewVol()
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
    const auto left = qint64(std::nearbyintl(factor * LeftLevel));
    const auto right = qint64(std::nearbyintl(factor * RightLevel));
    Sound().SetVolume(Level(left), Level(right));
    report_->LevelsSet(quint16(left & 0xFFFF), quint16(right & 0xFFFF));
}
