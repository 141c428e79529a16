// The main window's quick-settings panels: their labels, the arrows' click handlers and
// the row refreshes, all through the one parameterised piece in quick_panels.h.
#include "platform/guard.h"
#include "widgets/click_label.h"
#include "widgets/image_control.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/main/quick_panel_widgets.h"

namespace {

// The rows write their captions into the panels' labels and the specialty pictures into
// the ghost pictures.
QuickPanelLabels PanelView(TfmMain* window)
{
    // The picture callback looks up Img_Ghost_n by object name on each call. When no child has
    // that name, the picture is left unchanged.
    return QuickPanelLabels(window, [window](int n, int picture) {
        if (auto* image = window->findChild<TImageControl*>(QStringLiteral("Img_Ghost_%1").arg(n)))
            image->SetImageIndex(picture);
    });
}

void RefreshRow(TfmMain* window, int ghost, GhostSetting setting)
{
    // A new view and QuickPanels are built for each refresh over the ghost window's roster and the
    // help texts, and nothing is kept between calls.
    QuickPanelLabels view = PanelView(window);
    QuickPanels(fmGhost->Roster, fmHelp->Texts, view).Refresh(ghost, setting);
}

void StepRow(TfmMain* window, const QuickPanelHandler& handler)
{
    QuickPanelLabels view = PanelView(window);
    QuickPanels(fmGhost->Roster, fmHelp->Texts, view).Step(handler.ghost, handler.setting, handler.direction);
}

}  // namespace

void TfmMain::BuildQuickPanels()
{
    QWidget* panels[] = {Panel_Ghost_1, Panel_Ghost_2, Panel_Ghost_3, Panel_Ghost_4,
                         Panel_Ghost_5, Panel_Ghost_6, Panel_Ghost_7, Panel_Ghost_8};
    // panels[n - 1] belongs to ghost n, so kGhostCount must not exceed the eight entries here.
    for (int n = 1; n <= kGhostCount; ++n)
        BuildQuickPanel(panels[n - 1], n);
    // Each arrow click steps its ghost's setting inside Guarded.
    BindQuickPanelArrows(this, [this](const QuickPanelHandler& handler) { Guarded([&] { StepRow(this, handler); }); });
    void (TfmMain::*const tests[])() = {&TfmMain::Lbl_Test_Ghost_1Click, &TfmMain::Lbl_Test_Ghost_2Click,
                                        &TfmMain::Lbl_Test_Ghost_3Click, &TfmMain::Lbl_Test_Ghost_4Click};
    // Only ghosts 1..4 have "Test" labels. tests[n - 1] binds label n to its own click handler.
    for (int n = 1; n <= 4; ++n) {
        auto* test = findChild<TClickLabel*>(QStringLiteral("Lbl_Test_Ghost_%1").arg(n));
        connect(test, &TClickLabel::clicked, this, GuardedSlot(this, tests[n - 1]));
    }
}

void TfmMain::ShowGhostSpecial(int n) { RefreshRow(this, n, GhostSetting::Special); }
void TfmMain::ShowGhostRegime(int n) { RefreshRow(this, n, GhostSetting::Regime); }
void TfmMain::ShowGhostNrav(int n) { RefreshRow(this, n, GhostSetting::Nrav); }
void TfmMain::ShowGhostVolume(int n) { RefreshRow(this, n, GhostSetting::Volume); }
