#pragma once
// The sound player: loads a sound library into its one wave list, plays a wave of it,
// and sets the left/right level of the program's sound stream. The sound window holds it
// and shows what it reports.
#include <QString>
#include <QTimer>

#include "attraction/active_ghost_state.h"
#include "attraction/sound_settings.h"
#include "attraction/wave_list.h"
#include "platform/sound_service.h"

enum class LibraryLoad { Ok, Damaged, Missing };

// What the player did, as it does it; the sound window shows each in its labels.
class SoundPlayerReport {
public:
    virtual ~SoundPlayerReport() = default;
    virtual void LibraryPathChosen(const QString& path) = 0;
    // The drawn sound about to load, its specialty and wave number already in range.
    virtual void GhostSoundChosen(const ActiveGhostState& ghost) = 0;
    virtual void GhostLibraryLoaded(LibraryLoad result, qint32 waveCount) = 0;
    // The levels as computed, cut to their low 16 bits (the stream gets them held at 65535).
    virtual void LevelsSet(quint16 left, quint16 right) = 0;
};

class SoundPlayer {
public:
    // The player brings settings.Value_Max into 1..100 at a volume change.
    explicit SoundPlayer(SoundSettings& settings);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    TWaveList WaveList_Ghost;
    QTimer Timer_Effect;  // 100 ms; applies a ghost sound's stereo position once
    qint32 LeftLevel = 0;
    qint32 RightLevel = 0;

    // The active-ghost fields the player reads and brings into range.
    void SetActiveGhost(ActiveGhostState* active);
    void SetReport(SoundPlayerReport* report);

    void LoadGhostLibrary();
    void PlayGhostSound();
    void LoadSystemLibrary();
    // Plays wave Index and pans it from left to right; returns when the pan is done.
    // The pan's levels go to the sound service with the wave, planned.
    // Throws "List index out of bounds (%d)" for an Index outside the list.
    void PlaySystemSound(qint32 Index);
    void NewVol();
    void Timer_EffectTimer();

private:
    // The stream's levels for these left/right levels; brings Value_Max into range first.
    std::pair<qint64, qint64> Levels(qint32 left, qint32 right);
    PlannedLevels Planned(std::chrono::milliseconds at, qint32 left, qint32 right);
    // Shows the levels of LeftLevel/RightLevel, and gives them to the stream if asked.
    void SetLevels(bool toStream);

    SoundSettings& settings_;
    ActiveGhostState ownActive_;
    ActiveGhostState* active_ = &ownActive_;
    SoundPlayerReport* report_;
};
