#include "windows/main/presentation.h"

#include "windows/text/text_table.h"

#include <array>

namespace {

enum class Action {
    HideSetting,      // the settings panel and its button
    ShowLine,         // show line `target` with text `value`
    LineText,         // line `target` shows text `value`
    ClearLine,        // line `target` shows the empty text and stays visible
    Sound,            // system sound `target`
    ShowGhost,        // show ghost picture `target` with picture `value`
    GhostPicture,     // ghost picture `target` shows picture `value`
    LanguagePicture,  // ghost picture `target` shows its presentation picture
    End,
};

struct ScriptStep {
    int tick;
    Action action;
    int target = 0;
    int value = 0;
};

constexpr std::array kScript{
    ScriptStep{50, Action::HideSetting},
    ScriptStep{100, Action::ShowLine, 1, 450},
    ScriptStep{130, Action::Sound, 0},
    ScriptStep{210, Action::ShowGhost, 1, 0},
    ScriptStep{220, Action::ShowGhost, 2, 10},
    ScriptStep{230, Action::ShowGhost, 3, 20},
    ScriptStep{240, Action::ShowGhost, 4, 30},
    ScriptStep{300, Action::ShowLine, 2, 451},
    ScriptStep{330, Action::Sound, 1},
    ScriptStep{450, Action::LineText, 1, 452},
    ScriptStep{450, Action::ClearLine, 2},
    ScriptStep{510, Action::GhostPicture, 1, 1},
    ScriptStep{520, Action::GhostPicture, 2, 12},
    ScriptStep{530, Action::GhostPicture, 3, 23},
    ScriptStep{540, Action::GhostPicture, 4, 34},
    ScriptStep{600, Action::LineText, 2, 453},
    ScriptStep{630, Action::Sound, 2},
    ScriptStep{750, Action::LineText, 1, 454},
    ScriptStep{750, Action::ClearLine, 2},
    ScriptStep{810, Action::LanguagePicture, 1},
    ScriptStep{820, Action::LanguagePicture, 2},
    ScriptStep{830, Action::LanguagePicture, 3},
    ScriptStep{840, Action::LanguagePicture, 4},
    ScriptStep{900, Action::LineText, 2, 455},
    ScriptStep{1000, Action::Sound, 3},
    ScriptStep{1050, Action::LineText, 1, 456},
    ScriptStep{1050, Action::ClearLine, 2},
    ScriptStep{1110, Action::GhostPicture, 1, 0},
    ScriptStep{1120, Action::GhostPicture, 2, 10},
    ScriptStep{1130, Action::GhostPicture, 3, 20},
    ScriptStep{1140, Action::GhostPicture, 4, 30},
    ScriptStep{1200, Action::LineText, 2, 457},
    ScriptStep{kPresentationLastStep, Action::End},
};

// Each ghost's picture of its own specialty (ghost n, specialty n): 1, 12, 23, 34.
int OwnSpecialtyPicture(int ghost) { return 10 * (ghost - 1) + ghost; }

void EndPresentation(qint32& tick, PresentationStage& stage)
{
    tick = 0;
    stage.SetStartVisible(true);
    stage.SetTimerEnabled(false);
    for (int ghost = 1; ghost <= 4; ++ghost)
        stage.SetGhostPicture(ghost, OwnSpecialtyPicture(ghost));
    stage.SetLineVisible(1, false);
    stage.SetLineVisible(2, false);
    stage.SetSettingButtonVisible(true);
}

void Run(const ScriptStep& step, qint32& tick, qint32 languare, const TextTable& texts, PresentationStage& stage)
{
    switch (step.action) {
    case Action::HideSetting:
        stage.SetSettingPanelVisible(false);
        stage.SetSettingButtonVisible(false);
        break;
    case Action::ShowLine:
        stage.SetLineVisible(step.target, true);
        stage.SetLineText(step.target, texts[step.value]);
        break;
    case Action::LineText:
        stage.SetLineText(step.target, texts[step.value]);
        break;
    case Action::ClearLine:
        stage.SetLineText(step.target, QString());
        break;
    case Action::Sound:
        // A system library without this wave plays nothing here: a report would
        // take the focus from the main window and hold the presentation.
        if (step.target < stage.SystemWaveCount())
            stage.PlaySystemSound(step.target);
        break;
    case Action::ShowGhost:
        stage.SetGhostVisible(step.target, true);
        stage.SetGhostPicture(step.target, step.value);
        break;
    case Action::GhostPicture:
        stage.SetGhostPicture(step.target, step.value);
        break;
    case Action::LanguagePicture:
        // 9 the English, 8 the Russian picture; another language changes nothing.
        if (languare == 0 || languare == 1)
            stage.SetGhostPicture(step.target, 10 * (step.target - 1) + (languare == 0 ? 9 : 8));
        break;
    case Action::End:
        EndPresentation(tick, stage);
        break;
    }
}

}  // namespace

void StartPresentation(qint32& tick, PresentationStage& stage)
{
    stage.SetStartVisible(false);
    stage.SetTimerEnabled(true);
    tick = 0;
    stage.SetLineVisible(1, false);
    stage.SetLineVisible(2, false);
    for (int ghost = 1; ghost <= 4; ++ghost)
        stage.SetGhostVisible(ghost, false);
}

void PresentationStep(qint32& tick, qint32 languare, const TextTable& texts, PresentationStage& stage)
{
    if (!stage.IsActiveWindow())
        return;
    ++tick;
    // The counter moves before the actions run, so a step is never repeated.
    const qint32 now = tick;
    for (const ScriptStep& step : kScript)
        if (step.tick == now)
            Run(step, tick, languare, texts, stage);
}
