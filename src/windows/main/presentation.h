#pragma once
// The first-start presentation: a script of steps on the main window, one step per 20-ms
// timer event while the main window is active (about 28 s in all). The script only
// counts; what a step shows or plays goes through PresentationStage.
#include <QString>

class TextTable;

// The parts of the main window the script drives.
class PresentationStage {
public:
    virtual ~PresentationStage() = default;
    virtual bool IsActiveWindow() const = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;  // Timer_Presentation
    virtual void SetStartVisible(bool visible) = 0;  // Sb_Attraction_Show
    virtual void SetSettingButtonVisible(bool visible) = 0;
    virtual void SetSettingPanelVisible(bool visible) = 0;
    // line 1 is Lbl1, line 2 is Lbl2
    virtual void SetLineVisible(int line, bool visible) = 0;
    virtual void SetLineText(int line, const QString& text) = 0;
    // ghost 1..4 is Img_Ghost_1 .. Img_Ghost_4; pictures of BitmapList_Ghost
    virtual void SetGhostVisible(int ghost, bool visible) = 0;
    virtual void SetGhostPicture(int ghost, int picture) = 0;
    // How many waves the loaded system library holds, and play one of them.
    virtual int SystemWaveCount() const = 0;
    virtual void PlaySystemSound(int wave) = 0;
};

inline constexpr int kPresentationLastStep = 1400;

// Starts (or restarts) the script at step 0: the Start control and the presentation's
// lines and pictures hidden, the timer on.
void StartPresentation(qint32& tick, PresentationStage& stage);

// One timer event: nothing while the main window is not active; otherwise the next step
// and its actions, read in the language `languare` at that moment. A sound step whose
// wave the system library does not hold plays nothing, and the script goes on.
void PresentationStep(qint32& tick, qint32 languare, const TextTable& texts, PresentationStage& stage);
