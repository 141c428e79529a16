/*
 * Carries out the presentation's steps on the main window's controls: its two lines, ghost
 * pictures, Start and settings controls, and the presentation timer.
 */
#include "windows/main/presentation_stage.h"

#include "widgets/image_control.h"

#include <QLabel>
#include <QTimer>

bool MainPresentationStage::IsActiveWindow() const { return c_.window->isActiveWindow(); }

void MainPresentationStage::SetTimerEnabled(bool enabled)
{
    if (enabled)
        c_.Timer_Presentation->start();
    else
        c_.Timer_Presentation->stop();
}

void MainPresentationStage::SetStartVisible(bool visible) { c_.Sb_Attraction_Show->setVisible(visible); }
void MainPresentationStage::SetSettingButtonVisible(bool visible) { c_.Sb_Setting->setVisible(visible); }
void MainPresentationStage::SetSettingPanelVisible(bool visible) { c_.Panel_Setting->setVisible(visible); }

// Any line number other than 1 selects Lbl2, so only 1 and 2 are meaningful.
QLabel* MainPresentationStage::Line(int line) const { return line == 1 ? c_.Lbl1 : c_.Lbl2; }

void MainPresentationStage::SetLineVisible(int line, bool visible) { Line(line)->setVisible(visible); }

void MainPresentationStage::SetLineText(int line, const QString& text)
{
    QLabel* label = Line(line);
    label->setText(text);
    label->adjustSize();  // the lines are sized to their text
}

// Ghost n goes to Img_Ghost[n - 1], so callers pass 1..4, as the script does.
void MainPresentationStage::SetGhostVisible(int ghost, bool visible)
{
    c_.Img_Ghost[size_t(ghost - 1)]->setVisible(visible);
}

void MainPresentationStage::SetGhostPicture(int ghost, int picture)
{
    c_.Img_Ghost[size_t(ghost - 1)]->SetImageIndex(picture);
}
