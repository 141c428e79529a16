#include "attraction/sound_player.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/guard.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/registry_keys.h"
#include "platform/sound_service.h"

namespace {
const QString kValueMax = QStringLiteral("Value_Max");

// The stream's level is 0..65535; a larger value (Value_Max below 50) is held at the
// top instead of wrapping round to a quieter one.
quint16 Level(qint64 value) { return quint16(std::clamp<qint64>(value, 0, 65535)); }
}  // namespace

SoundPlayer::SoundPlayer()
{
    Timer_Effect.setInterval(100);
    QObject::connect(&Timer_Effect, &QTimer::timeout, [this] { GuardedCallback([this] { Timer_EffectTimer(); }); });
    for (int i = 0; i < kSoundLabelCount; ++i)
        labels_[size_t(i)] = DesignCaption(SoundLabel(i));
}

SoundPlayer::~SoundPlayer() = default;

QString SoundPlayer::DesignCaption(SoundLabel label)
{
    switch (label) {
    case SoundLabel::Lbl1: return QStringLiteral("Имя библы:");
    case SoundLabel::Lbl2: return QStringLiteral("Звуков");
    case SoundLabel::Lbl3: return QStringLiteral("Тип звука");
    case SoundLabel::Lbl4: return QStringLiteral("Номер звука");
    case SoundLabel::Lbl5: return QStringLiteral("Специальность");
    case SoundLabel::Lbl6: return QStringLiteral("Эффект");
    case SoundLabel::Lbl9: return QStringLiteral("Ошибка");
    case SoundLabel::Label1: return QStringLiteral("Label1");
    case SoundLabel::Label2: return QStringLiteral("Label2");
    }
    return {};
}

void SoundPlayer::SetActiveGhost(ActiveGhostState* active) { active_ = active ? active : &ownActive_; }

void SoundPlayer::SetLabel(SoundLabel label, const QString& text)
{
    labels_[size_t(label)] = text;
    LabelChanged(label, text);
}

void SoundPlayer::LoadValueMax()
{
    const RegistryLoad load([this] { SaveValueMax(); });
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    Value_Max = reg.ValueExists(kValueMax) ? reg.ReadInteger(kValueMax) : 100;
    reg.CloseKey();
}

void SoundPlayer::SaveValueMax() const
{
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    reg.WriteInteger(kValueMax, Value_Max);
    reg.CloseKey();
}

QString SoundPlayer::GhostLibraryPath(qint32 special, qint32 soundKind)
{
    return ProgramFolder() + QStringLiteral("Res/Snd/") + QString::number(special) +
           (soundKind == 0 ? QStringLiteral("b") : QStringLiteral("m")) + QStringLiteral(".gsn");
}

QString SoundPlayer::SystemLibraryPath() { return ProgramFolder() + QStringLiteral("Res/Snd/0s.gsn"); }

void SoundPlayer::LoadGhostLibrary()
{
    ActiveGhostState& ghost = *active_;
    if (ghost.ActiveSpecial < 0 || ghost.ActiveSpecial > 5)
        ghost.ActiveSpecial = 0;
    if (ghost.ActiveSoundNumber < 0 || ghost.ActiveSoundNumber > 9)
        ghost.ActiveSoundNumber = 0;

    SetLabel(SoundLabel::Lbl5, QStringLiteral("Специальность: ") + QString::number(ghost.ActiveSpecial));
    SetLabel(SoundLabel::Lbl4, QStringLiteral("Номер звука: ") + QString::number(ghost.ActiveSoundNumber));
    switch (ghost.ActiveSoundEffect) {
    case 0: SetLabel(SoundLabel::Lbl6, QStringLiteral("Эффект: 0: L:50   R:50")); break;
    case 1: SetLabel(SoundLabel::Lbl6, QStringLiteral("Эффект: 1: L:50   R:0")); break;
    case 2: SetLabel(SoundLabel::Lbl6, QStringLiteral("Эффект: 2: L:0    R:50")); break;
    default: break;
    }
    SetLabel(SoundLabel::Lbl3, ghost.ActiveSoundKind == 0 ? QStringLiteral("Тип звука: Длинный")
                                                          : QStringLiteral("Тип звука: Короткий"));

    const QString path = GhostLibraryPath(ghost.ActiveSpecial, ghost.ActiveSoundKind);
    SetLabel(SoundLabel::Lbl1, path);
    if (QFileInfo(path).isFile()) {
        try {
            LoadWaveList(WaveList_Ghost, path);
            SetLabel(SoundLabel::Lbl9, QStringLiteral("Библа: ОК"));
        } catch (const AppError&) {
            SetLabel(SoundLabel::Lbl9, QStringLiteral("Ошибка: Библа кривая"));
        }
    } else {
        SetLabel(SoundLabel::Lbl9, QStringLiteral("Ошибка: Библы нет"));
    }
    SetLabel(SoundLabel::Lbl2, QStringLiteral("Звуков в Библе: ") + QString::number(WaveList_Ghost.Count()));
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
    case 0: LeftLevel = 50; NewVol(0); RightLevel = 50; NewVol(1); break;
    case 1: LeftLevel = 50; NewVol(0); RightLevel = 0; NewVol(1); break;
    case 2: LeftLevel = 0; NewVol(0); RightLevel = 50; NewVol(1); break;
    default: break;
    }
    Timer_Effect.stop();
}

void SoundPlayer::LoadSystemLibrary()
{
    const QString path = SystemLibraryPath();
    SetLabel(SoundLabel::Lbl1, path);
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
    if (!wave.isEmpty())
        Sound().PlayWave(wave);
    for (int s = 1; s <= 200; ++s) {
        if (s == 1) {
            RightLevel = 0;
            NewVol(1);
        }
        if (s <= 50) {
            LeftLevel = s;
            NewVol(0);
        } else if (s >= 101 && s <= 150) {
            LeftLevel = 150 - s;
            NewVol(0);
            RightLevel = s - 100;
            NewVol(1);
        } else {
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SoundPlayer::NewVol(qint32 Channel)
{
    if (Value_Max < 1 || Value_Max > 100) {
        Value_Max = std::clamp(Value_Max, 1, 100);
        // The program's own correction is no change of the user's: a stored value that
        // could not be read stays as it is.
        RegistryHive::Instance().RecordUnchanged([this] { SaveValueMax(); });
    }
    // Extended precision and rounding half to even, as the levels were always computed.
    const long double factor = 100.0L / Value_Max * 655.35L;
    const auto left = qint64(std::nearbyintl(factor * LeftLevel));
    const auto right = qint64(std::nearbyintl(factor * RightLevel));
    Sound().SetVolume(Level(left), Level(right));
    SetLabel(SoundLabel::Label1, QStringLiteral("L: %1 (max: 65535)").arg(quint16(left & 0xFFFF)));
    SetLabel(SoundLabel::Label2, QStringLiteral("R: %1 (max: 65535)").arg(quint16(right & 0xFFFF)));
}
