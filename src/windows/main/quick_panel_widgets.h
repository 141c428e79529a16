#pragma once
// The labels of the ghost quick-settings panels, and the panel rows' view onto them.
// Every label carries its name (Lbl_Ghost_3_Nrav_Up ...), so the language switch and
// the hover polling find it by that name.
#include "windows/main/quick_panels.h"

#include <functional>

class QLabel;
class QWidget;

// Fills `panel` with ghost n's title, four rows of "<", value and ">", and for ghosts
// 1..4 the "Test" label. Panels 1..4 are 120 x 120 over the ghost pictures, panels 5..8
// plain 190 x 100 panels in their own colour.
void BuildQuickPanel(QWidget* panel, int ghost);

// Runs `click` with the arrow's handler when the left button clicks an arrow label of a
// panel inside `window`.
void BindQuickPanelArrows(QWidget* window, std::function<void(const QuickPanelHandler&)> click);

// A label's text colour, 0x00BBGGRR.
void SetLabelColour(QLabel* label, quint32 bgr);
quint32 LabelColour(const QLabel* label);

// The rows' captions and hints go to the value labels found by name inside `window`;
// the specialty pictures of ghosts 1..4 go to `setPicture`.
class QuickPanelLabels : public QuickPanelView {
public:
    QuickPanelLabels(QWidget* window, std::function<void(int ghost, int picture)> setPicture)
        : window_(window), setPicture_(std::move(setPicture))
    {
    }
    void SetValueCaption(int ghost, GhostSetting setting, const QString& text) override;
    void SetValueHint(int ghost, GhostSetting setting, const QString& text) override;
    void SetGhostPicture(int ghost, int picture) override { setPicture_(ghost, picture); }

private:
    QLabel* ValueLabel(int ghost, GhostSetting setting) const;
    QWidget* window_;
    std::function<void(int, int)> setPicture_;
};
