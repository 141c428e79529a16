// What a user can click, see and read in the real windows: each control is hit-tested at
// its centre through the window's own widget tree, so a control lying under another one,
// or showing no picture, is found as the user would find it.
#include "platform/registry_keys.h"
#include "support/child_windows.h"
#include "widgets/bitmap_list.h"
#include "widgets/hints.h"
#include "widgets/image_control.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/quick_panels.h"
#include "windows/settings/fm_nastr.h"

#include <gtest/gtest.h>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

namespace {

// Builds QStrings from UTF-8 literals, because the hint texts below contain characters outside
// ASCII, such as the typographic apostrophe.
QString U(const char* text) { return QString::fromUtf8(text); }

// The widget the window finds under the centre of `control`.
QWidget* WidgetAtCentre(QWidget* control)
{
    // childAt takes a point in the window's coordinates, so the control's centre is first mapped
    // into its top-level window. childAt returns the topmost visible widget at that point, so a
    // sibling laid over the control comes back instead of the control.
    QWidget* window = control->window();
    return window->childAt(control->mapTo(window, control->rect().center()));
}

// Visible with a picture of its list, and on top at its centre.
std::string ImageButtonFault(TImageControl* button)
{
    // The checks run in order, and the first one that fails names the fault. An empty string means
    // every check passed, so the caller can compare with "" and still see the reason when it
    // fails.
    if (!button->isVisible())
        return "hidden";
    if (!button->BitmapList() || !button->BitmapList()->At(button->ImageIndex()))
        return "no picture at index " + std::to_string(button->ImageIndex());
    if (WidgetAtCentre(button) != button)
        return "covered";
    return {};
}

// Redraws one quick panel row of a ghost after its roster field has been written directly. Each
// GhostSetting has its own Show method on the main window.
void Refresh(int ghost, GhostSetting setting)
{
    switch (setting) {
    case GhostSetting::Special:
        fmMain->ShowGhostSpecial(ghost);
        break;
    case GhostSetting::Regime:
        fmMain->ShowGhostRegime(ghost);
        break;
    case GhostSetting::Nrav:
        fmMain->ShowGhostNrav(ghost);
        break;
    case GhostSetting::Volume:
        fmMain->ShowGhostVolume(ghost);
        break;
    }
}

// Shows the main window without the splash and the presentation.
void ShowMain()
{
    fmMain->LogoShown = true;
    fmLogo->Premier = false;
    fmMain->Show();
}

}  // namespace

TEST(ClickableControls, EveryQuickPanelArrowIsOnTopOfItsRowInBothLanguagesAndEveryValue)
{
    ChildWindows program;
    ShowMain();
    // The panels are shown first because childAt finds only visible widgets, so arrows on hidden
    // panels would never be found under their own centre.
    for (int n = 1; n <= 4; ++n)
        fmMain->findChild<QWidget*>(QStringLiteral("Panel_Ghost_%1").arg(n))->show();

    // Every covered arrow is collected rather than failing at the first one, so a single run
    // reports every language, ghost, setting and value that is covered.
    QStringList covered;
    for (int language : {0, 1}) {
        program.UseLanguage(language);
        for (int ghost = 1; ghost <= kGhostCount; ++ghost)
            for (GhostSetting setting : kGhostSettings)
                for (qint32 value = 0; value <= SettingTop(ghost, setting); ++value) {
                    SettingField(fmGhost->Roster.Ghosts[size_t(ghost)], setting) = value;
                    Refresh(ghost, setting);
                    for (const char* direction : {"Down", "Up"}) {
                        const QString name = QuickPanelLabelName(ghost, setting, direction);
                        auto* arrow = fmMain->findChild<QLabel*>(name);
                        ASSERT_NE(arrow, nullptr) << name.toStdString();
                        if (WidgetAtCentre(arrow) != arrow)
                            covered << QStringLiteral("%1 language %2 value %3 under %4")
                                           .arg(name)
                                           .arg(language)
                                           .arg(value)
                                           .arg(WidgetAtCentre(arrow)->objectName());
                    }
                }
    }
    EXPECT_TRUE(covered.isEmpty()) << covered.join(QLatin1Char('\n')).toStdString();

    // Ghost 8's ">" under "Occasionally": a click on it steps the specialty.
    program.UseLanguage(0);
    fmGhost->Roster.Ghosts[8].Special = 0;
    fmMain->ShowGhostSpecial(8);
    auto* up = fmMain->findChild<QLabel*>(QStringLiteral("Lbl_Ghost_8_Special_Up"));
    // The click goes to whichever widget childAt finds at the arrow's centre, with the point
    // mapped through the main window into that widget's coordinates. If anything covered the
    // arrow, the click would land there and Special would stay 0.
    QWidget* target = WidgetAtCentre(up);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(fmMain, up->mapTo(fmMain, up->rect().center())));
    EXPECT_EQ(fmGhost->Roster.Ghosts[8].Special, 1);
}

TEST(ClickableControls, SettingsWindowsShowAClosingFaceWhateverLanguageIsStored)
{
    struct Case {
        const char* name;
        qint32 stored;
        int idleFace, hoveredFace;
    };
    // Language 0 picks the English faces 6 and 7, and language 1 the Russian faces 21 and 22. Any
    // other stored value, here 2 and -1, falls back to the English pair.
    const Case cases[] = {
        {"English", 0, 6, 7},
        {"Russian", 1, 21, 22},
        {"unknown language 2", 2, 6, 7},
        {"negative language", -1, 6, 7},
    };
    for (const Case& c : cases) {
        // The hive is filled before the windows are built, so the stored language is read at
        // startup. The assert shows the value is kept exactly as stored, not clamped.
        ChildWindows program(
            [&c](TempHive& hive) { hive.PutInteger(ProgramKey, QStringLiteral("Languare"), c.stored); });
        ASSERT_EQ(fmLogo->Languare, c.stored) << c.name;
        ShowMain();
        const struct {
            TForm* window;
            TImageControl* close;
            std::function<void()> tick;
        } windows[] = {
            {fmGhost, fmGhost->Sb_Close, [] { fmGhost->Timer_WorkTimer(); }},
            {fmNastr, fmNastr->Sb_Close, [] { fmNastr->Timer_WorkTimer(); }},
        };
        for (const auto& w : windows) {
            const std::string where = std::string(c.name) + " in " + w.window->objectName().toStdString();
            w.window->Show();
            // The close button's face follows the cursor position read by the window's poll. So
            // the cursor is parked at 0,0 and the poll is run once by hand.
            OverrideCursorPos(QPoint(0, 0));
            w.tick();
            EXPECT_EQ(ImageButtonFault(w.close), "") << where;
            EXPECT_EQ(w.close->ImageIndex(), c.idleFace) << where;
            OverrideCursorPos(w.close->mapToGlobal(w.close->rect().center()));
            w.tick();
            EXPECT_EQ(w.close->ImageIndex(), c.hoveredFace) << where;
            QTest::mouseClick(w.close, Qt::LeftButton);
            EXPECT_FALSE(w.window->isVisible()) << where;
        }
    }
}

TEST(ClickableControls, HintsShowLineFeedCarriageReturnAsOneLineBreak)
{
    const struct {
        const char* name;
        const char *stored, *shown;
    } cases[] = {
        {"LF CR", "Ghost’s working time:\n\rThe ghost is inactive", "Ghost’s working time:\nThe ghost is inactive"},
        {"CR LF", "one\r\ntwo", "one\ntwo"},
        {"lone CR", "one\rtwo", "one\ntwo"},
        {"plain LF", "one\ntwo", "one\ntwo"},
        {"two breaks", "a\n\r\n\rb", "a\n\nb"},
    };
    // LF CR, CR LF and a lone CR each become one LF, so "a\n\r\n\rb" shows as two breaks, not
    // four.
    for (const auto& c : cases)
        EXPECT_EQ(HintDisplayText(U(c.stored)).toStdString(), c.shown) << c.name;

    // The regime hint of a quick panel and a specialty hint of the ghost settings
    // window, as their widgets show them.
    ChildWindows program;
    ShowMain();
    program.UseLanguage(0);
    fmGhost->Roster.Ghosts[2].Regime = 2;
    fmMain->ShowGhostRegime(2);
    auto* regime = fmMain->findChild<QLabel*>(QStringLiteral("Lbl_Ghost_2_Regime_Nastr"));
    // The widget keeps the raw pair; only the tooltip shown through the help event is converted.
    ASSERT_TRUE(regime->toolTip().contains(QStringLiteral("\n\r")));  // kept as the texts give it
    // A QHelpEvent sent straight to the label makes it show its tooltip as a hover would, and
    // QToolTip::text then returns the text on screen.
    QHelpEvent help(QEvent::ToolTip, regime->rect().center(), regime->mapToGlobal(regime->rect().center()));
    QApplication::sendEvent(regime, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Ghost’s working time:\nThe ghost appears only at night");
    QToolTip::hideText();

    program.UseLanguage(1);
    fmGhost->Show();
    // The specialty is set in EditGhost and displayed by calling ShowGhostOn and then ShowSpecial,
    // so the label's tooltip is built from these values in Russian.
    fmGhost->EditGhost.ON = true;
    fmGhost->EditGhost.Special = 1;
    fmGhost->ShowGhostOn();
    fmGhost->ShowSpecial();
    QHelpEvent special(QEvent::ToolTip, QPoint(2, 2), fmGhost->Lbl_Special->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(fmGhost->Lbl_Special, &special);
    EXPECT_EQ(QToolTip::text().toStdString(), "Открывает/закрывает двери\nИногда в самый неподходящий момент");
    QToolTip::hideText();
    fmGhost->close();
}
