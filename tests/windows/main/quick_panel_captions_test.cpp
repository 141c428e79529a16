// Every value a quick panel can show, in both languages: the caption whole and clear of
// the panel's arrows and edges.
#include "support/caption_boxes.h"
#include "support/main_window_fixture.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/main/quick_panels.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <QLabel>

namespace {
class QuickPanelCaptions : public MainWindowFixture {};

// Maps each setting row to the main window's method that redraws that row for one ghost; all four
// GhostSetting values are covered.
void ShowRow(int ghost, GhostSetting setting)
{
    switch (setting) {
    case GhostSetting::Special:
        return fmMain->ShowGhostSpecial(ghost);
    case GhostSetting::Regime:
        return fmMain->ShowGhostRegime(ghost);
    case GhostSetting::Nrav:
        return fmMain->ShowGhostNrav(ghost);
    case GhostSetting::Volume:
        return fmMain->ShowGhostVolume(ghost);
    }
}
}  // namespace

TEST_F(QuickPanelCaptions, EveryValueWholeAndClearOfTheArrowsInBothLanguages)
{
    fmMain->Show();
    for (int language : {0, 1}) {
        // Sets the language and then applies it, so every caption below is drawn in that language.
        fmLogo->Languare = language;
        fmHelp->ApplyLanguage();
        for (int ghost = 1; ghost <= 8; ++ghost) {
            QWidget* panel = fmMain->findChild<QWidget*>(QStringLiteral("Panel_Ghost_%1").arg(ghost));
            ASSERT_NE(panel, nullptr);
            panel->show();  // those over the pictures show while hovered
            // Collected once per panel: every widget inside it, and these are the boxes
            // CaptionProblems measures.
            QList<QWidget*> captions = panel->findChildren<QWidget*>();
            for (GhostSetting setting : kGhostSettings) {
                TGhostRecord& record = fmGhost->Roster.Ghosts[size_t(ghost)];
                // Every value from 0 up to the row's top, inclusive, is written straight into the
                // record and then redrawn.
                for (qint32 value = 0; value <= SettingTop(ghost, setting); ++value) {
                    SettingField(record, setting) = value;
                    ShowRow(ghost, setting);
                    const QStringList problems = CaptionProblems(fmMain, captions);
                    EXPECT_TRUE(problems.isEmpty()) << "ghost " << ghost << ", " << SettingRowName(setting) << " "
                                                    << value << ", language " << language << ":\n"
                                                    << problems.join(QLatin1Char('\n')).toStdString();
                }
            }
            // Ghosts 1..4 go back to hidden after their check, in line with the hover-only panels
            // noted above.
            if (ghost <= 4)
                panel->hide();
        }
    }
}
