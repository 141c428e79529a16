#pragma once
// The sound player: loads a sound library into its one wave list, plays a wave of it,
// and sets the left/right level of the program's sound stream. The sound window holds it and
// shows the texts it writes in its labels.
#include <QString>
#include <QTimer>
#include <array>

#include "attraction/active_ghost_state.h"
#include "attraction/wave_list.h"

// The sound window's labels the player writes.
enum class SoundLabel { Lbl1, Lbl2, Lbl3, Lbl4, Lbl5, Lbl6, Lbl9, Label1, Label2 };
inline constexpr int kSoundLabelCount = 9;

class SoundPlayer {
public:
    SoundPlayer();
    virtual ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    TWaveList WaveList_Ghost;
    QTimer Timer_Effect;  // 100 ms; applies a ghost sound's stereo position once
    qint32 LeftLevel = 0;
    qint32 RightLevel = 0;
    qint32 Value_Max = 0;

    // The active-ghost fields the player reads and brings into range.
    void SetActiveGhost(ActiveGhostState* active);

    // Value_Max under ProgramKey: read (100 when missing; a wrong type throws) and written.
    void LoadValueMax();
    void SaveValueMax() const;

    void LoadGhostLibrary();
    void PlayGhostSound();
    void LoadSystemLibrary();
    // Plays wave Index and pans it from left to right; returns when the pan is done.
    // Throws "List index out of bounds (%d)" for an Index outside the list.
    void PlaySystemSound(qint32 Index);
    void NewVol(qint32 Channel);
    void Timer_EffectTimer();

    const QString& LabelText(SoundLabel label) const { return labels_[size_t(label)]; }
    static QString DesignCaption(SoundLabel label);

    // The path of a ghost library and of the system library.
    static QString GhostLibraryPath(qint32 special, qint32 soundKind);
    static QString SystemLibraryPath();

protected:
    // Runs after a label's text changed, for the window to show it.
    virtual void LabelChanged(SoundLabel label, const QString& text) {}

private:
    void SetLabel(SoundLabel label, const QString& text);

    ActiveGhostState ownActive_;
    ActiveGhostState* active_ = &ownActive_;
    std::array<QString, kSoundLabelCount> labels_;
};
