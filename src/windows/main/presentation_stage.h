/*
 * Binds the abstract PresentationStage to the main window. Widget calls go to the controls copied
 * into c_ at construction. The sound count and playback go to the two functions passed in, so the
 * script never touches the sound library itself.
 */
#pragma once
// The presentation script played on the main window's controls.
#include "windows/main/main_controls.h"
#include "windows/main/presentation.h"

#include <functional>

class MainPresentationStage : public PresentationStage {
public:
    // `waveCount` tells how many waves the system library holds, `play` plays one.
    MainPresentationStage(const MainControls& controls, std::function<int()> waveCount, std::function<void(int)> play)
        : c_(controls), waveCount_(std::move(waveCount)), play_(std::move(play))
    {
    }

    bool IsActiveWindow() const override;
    void SetTimerEnabled(bool enabled) override;
    void SetStartVisible(bool visible) override;
    void SetSettingButtonVisible(bool visible) override;
    void SetSettingPanelVisible(bool visible) override;
    void SetLineVisible(int line, bool visible) override;
    void SetLineText(int line, const QString& text) override;
    void SetGhostVisible(int ghost, bool visible) override;
    void SetGhostPicture(int ghost, int picture) override;
    // Each call asks the function again, so a library loaded or changed later is seen at the next
    // sound step.
    int SystemWaveCount() const override { return waveCount_(); }
    void PlaySystemSound(int wave) override { play_(wave); }

private:
    QLabel* Line(int line) const;
    MainControls c_;
    std::function<int()> waveCount_;
    std::function<void(int)> play_;
};
