/*
 * Drives the ghost settings window through clicks, key presses, pastes and the cursor poll, then
 * checks the edited record, the widgets that show it and the roster it is copied into. Each test
 * builds a ChildWindows program and usually seeds the hive with ghost keys first, so the roster is
 * loaded from those values when the windows are made. The window edits EditGhost, a copy of one
 * roster entry; a tab click or closing stores that copy back before anything else is loaded.
 * program.End writes the roster to the hive. Hover faces are checked by overriding the cursor
 * position and calling Timer_WorkTimer directly, instead of waiting for the timer.
 */
#include "windows/ghost/fm_ghost.h"
#include "platform/registry_keys.h"
#include "support/child_windows.h"
#include "widgets/click_label.h"
#include "widgets/gradient_label.h"
#include "widgets/image_control.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <tuple>

namespace {
// Converts to std::string so that gtest prints readable text when a comparison fails.
std::string Str(const QString& text) { return text.toStdString(); }

// A quick double click as the window system delivers it: press, release, double-click
// press, release.
void DoubleClick(QWidget* control)
{
    // Every event goes to the control at 3,3, just inside its top-left corner, together with the
    // matching global point.
    const QPointF at(3, 3);
    const QPointF global = control->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The presses, including the double-click press, carry the left button as held, and the
        // releases carry none. The picker arrows treat this sequence as one step and the hour
        // arrows as two, which is why the double-click press is sent rather than two plain clicks.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &event);
    }
}

// A plain click at the same point DoubleClick uses, near the control's corner rather than its
// centre.
void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3)); }

// Opens the ghost settings window (non-modally, so the test drives it) on ghost 1.
void OpenGhostSettings(ChildWindows& program, int language = 0)
{
    // The language is chosen before Show so the window fills in its texts in that language.
    program.UseLanguage(language);
    fmGhost->Show();
}
}  // namespace

TEST(GhostSettingsWindow, OpensModallyOnGhostOneAtTheMainWindow)
{
    ChildWindows program;
    program.UseLanguage(0);
    // Set to 6 so the check inside proves that opening resets the window to ghost 1.
    fmGhost->CurrentGhost = 6;
    bool checked = false;
    // The lambda runs while fmGhost is shown modally; the flag proves it ran before the modal show
    // returned.
    WhileModal(fmGhost, [&] {
        checked = true;
        EXPECT_TRUE(fmMain->SubFormOpen);
        EXPECT_EQ(fmGhost->geometry(), QRect(fmMain->x() + 6, fmMain->y() + 55, 790, 520));
        // Opacity is 245 of 255, about 0.961; the tolerance allows for rounding.
        EXPECT_NEAR(fmGhost->windowOpacity(), 245.0 / 255.0, 0.01);
        EXPECT_EQ(fmGhost->CurrentGhost, 1);
        EXPECT_EQ(Str(fmGhost->Edit_Ghost_Num->text()), "1");
        EXPECT_EQ(Str(fmGhost->Edit_Ghost_Name->text()), "Ghost_1");
        EXPECT_EQ(fmGhost->Img_Ghost_Mini->ImageIndex(), 1);
        // Tabs are 82 x 42 at a 94-pixel stride, which leaves 12 pixels between them. Tab 1 sits
        // at x 25 and tab 8 at 25 + 94 * 7 = 683.
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(fmGhost->Btn_Yellow[size_t(k)]->geometry(), QRect(25 + 94 * (k - 1), 47, 82, 42)) << k;
        // The current ghost's tab shows its highlighted face without the cursor on it.
        OverrideCursorPos(QPoint(0, 0));
        // In English a tab's idle face is k and its highlighted face is 16 + k, so tab 1 shows 17
        // and tab 2 shows 2.
        fmGhost->Timer_WorkTimer();
        EXPECT_EQ(fmGhost->Btn_Yellow[1]->ImageIndex(), 17);
        EXPECT_EQ(fmGhost->Btn_Yellow[2]->ImageIndex(), 2);
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(fmMain->SubFormOpen);
    EXPECT_FALSE(fmGhost->isVisible());
}

TEST(GhostSettingsWindow, AFailedRosterLoadLeavesTheEditedGhostEmpty)
{
    // Ghost_4_Nrav_2 is stored as a string where an integer is read. Loading therefore reports
    // exactly one error, and the edited record stays default-constructed.
    ChildWindows program(
        [](TempHive& hive) { hive.PutString(GhostsKey, QStringLiteral("Ghost_4_Nrav_2"), QStringLiteral("1")); });
    EXPECT_EQ(program.errors.messages, QStringList{QStringLiteral("Invalid data type for 'Ghost_4_Nrav_2'")});
    EXPECT_EQ(fmGhost->EditGhost, TGhostRecord{});
}

TEST(GhostSettingsWindow, TabsAndCloseCopyRecordsBothWays)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutString(GhostsKey, QStringLiteral("Ghost_5_Name"), QStringLiteral("Marta"));
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_5_Regime"), 2);
    });
    OpenGhostSettings(program);
    // The tab click first stores EditGhost into ghost 1's roster entry, unchanged here, and then
    // loads ghost 3.
    Click(fmGhost->Btn_Yellow[3]);
    EXPECT_EQ(fmGhost->CurrentGhost, 3);
    EXPECT_EQ(fmGhost->Img_Ghost_Mini->ImageIndex(), 3);
    fmGhost->Edit_Ghost_Name->setText(QStringLiteral("Boris"));
    // Switches ghost 3 on and steps its regime from 0 to 1. Both values are checked in the roster
    // after the next tab click.
    Click(fmGhost->Sb_Ghost_ON);
    Click(fmGhost->Scroll_Regime_Up);

    Click(fmGhost->Btn_Yellow[5]);  // stores ghost 3, loads ghost 5
    EXPECT_EQ(Str(fmGhost->Roster.Ghosts[3].Name), "Boris");
    EXPECT_TRUE(fmGhost->Roster.Ghosts[3].ON);
    EXPECT_EQ(fmGhost->Roster.Ghosts[3].Regime, 1);
    EXPECT_EQ(fmGhost->EditGhost, fmGhost->Roster.Ghosts[5]);
    EXPECT_EQ(Str(fmGhost->Edit_Ghost_Name->text()), "Marta");
    EXPECT_EQ(Str(fmGhost->Edit_Regime_Dop_1->text()), "20");

    // Closing without another tab keeps the current ghost's change too.
    Click(fmGhost->Scroll_Special_Up);
    // The close button stores EditGhost into the roster just as a tab click does, so ghost 5 keeps
    // specialty 1.
    Click(fmGhost->Sb_Close);
    EXPECT_FALSE(fmGhost->isVisible());
    EXPECT_EQ(fmGhost->Roster.Ghosts[5].Special, 1);

    // Reopening starts on ghost 1 again; ghost 3 keeps its change.
    fmGhost->Show();
    EXPECT_EQ(fmGhost->CurrentGhost, 1);
    Click(fmGhost->Btn_Yellow[3]);
    EXPECT_EQ(Str(fmGhost->Edit_Ghost_Name->text()), "Boris");
    fmGhost->close();

    // And the roster reaches the store at the end.
    program.End();
    EXPECT_EQ(Str(program.hive.Get(GhostsKey, QStringLiteral("Ghost_3_Name"))->text), "Boris");
    EXPECT_EQ(program.hive.Get(GhostsKey, QStringLiteral("Ghost_5_Special"))->number, 1);
}

TEST(GhostSettingsWindow, RegimePickerWrapsAndShowsHoursOnlyForPresetTime)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_ON"), 1);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime"), 5);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime_Dop_1"), 23);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime_Dop_1a"), 7);
    });
    OpenGhostSettings(program);
    TfmGhost& w = *fmGhost;
    EXPECT_EQ(Str(w.Lbl_Regime->text()), "Randomly");
    EXPECT_EQ(Str(w.Edit_Regime_Dop_1->text()), "??");

    struct Step {
        TImageControl* arrow;
        qint32 regime;
        int picture;
        const char *caption, *from, *to;
        bool arrows;
    };
    const Step steps[] = {
        {w.Scroll_Regime_Up, 0, 1, "Never", "--", "--", false},
        {w.Scroll_Regime_Down, 5, 5, "Randomly", "??", "??", false},
        {w.Scroll_Regime_Down, 4, 4, "Pre-set time", "23", "07", true},
        {w.Scroll_Regime_Up, 5, 5, "Randomly", "??", "??", false},
        {w.Scroll_Regime_Up, 0, 1, "Never", "--", "--", false},
        {w.Scroll_Regime_Up, 1, 1, "Around the clock", "00", "00", false},
    };
    for (const Step& s : steps) {
        Click(s.arrow);
        EXPECT_EQ(w.EditGhost.Regime, s.regime);
        EXPECT_EQ(w.Img_Regime->ImageIndex(), s.picture) << s.regime;
        EXPECT_EQ(Str(w.Lbl_Regime->text()), s.caption);
        EXPECT_EQ(Str(w.Edit_Regime_Dop_1->text()), s.from) << s.regime;
        EXPECT_EQ(Str(w.Edit_Regime_Dop_1a->text()), s.to) << s.regime;
        EXPECT_EQ(w.Sb_Regime_Dop_1_Up->isVisible(), s.arrows) << s.regime;
        EXPECT_EQ(w.Sb_Regime_Dop_1a_Down->isVisible(), s.arrows) << s.regime;
    }
    // Leaving regime 4 kept the stored hours.
    EXPECT_EQ(w.EditGhost.Regime_Dop_1, 23);
    EXPECT_EQ(w.EditGhost.Regime_Dop_1a, 7);
    // The tooltip follows the last regime, 1.
    EXPECT_EQ(Str(w.Lbl_Regime->toolTip()), "The ghost appears at any time");

    // A double click on a picker arrow is one step.
    DoubleClick(w.Scroll_Regime_Up);
    // Regime 1 plus one step gives 2, so the double-click press added nothing.
    EXPECT_EQ(w.EditGhost.Regime, 2);
    w.close();
}

TEST(GhostSettingsWindow, HourArrowsWrapAndStepTwiceOnADoubleClick)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_ON"), 1);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime"), 4);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime_Dop_1"), 23);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime_Dop_1a"), 24);  // out of range: wraps to 0
    });
    OpenGhostSettings(program);
    TfmGhost& w = *fmGhost;
    // The hours load wrapped into 0..23 and are shown zero-padded.
    EXPECT_EQ(Str(w.Edit_Regime_Dop_1->text()), "23");
    EXPECT_EQ(Str(w.Edit_Regime_Dop_1a->text()), "00");
    EXPECT_EQ(w.EditGhost.Regime_Dop_1a, 0);

    struct Step {
        TImageControl* arrow;
        bool doubleClick;
        const char *from, *to;
    };
    // Field 1 starts at 23: Up wraps it to 00 and Down brings it back to 23. Down on field 1a
    // wraps 00 to 23. A double click on 1a Up steps twice, 23 to 00 to 01. A double click on 1
    // Down steps 23 to 22 to 21.
    const Step steps[] = {
        {w.Sb_Regime_Dop_1_Up, false, "00", "00"},    {w.Sb_Regime_Dop_1_Down, false, "23", "00"},
        {w.Sb_Regime_Dop_1a_Down, false, "23", "23"}, {w.Sb_Regime_Dop_1a_Up, true, "23", "01"},
        {w.Sb_Regime_Dop_1_Down, true, "21", "01"},
    };
    for (const Step& s : steps) {
        if (s.doubleClick)
            DoubleClick(s.arrow);
        else
            Click(s.arrow);
        EXPECT_EQ(Str(w.Edit_Regime_Dop_1->text()), s.from);
        EXPECT_EQ(Str(w.Edit_Regime_Dop_1a->text()), s.to);
    }
    // Eight clicks take field 1a from 01 to 09, and one more gives 10, still two digits.
    for (int hour = 0; hour < 8; ++hour)
        Click(w.Sb_Regime_Dop_1a_Up);
    EXPECT_EQ(Str(w.Edit_Regime_Dop_1a->text()), "09");
    Click(w.Sb_Regime_Dop_1a_Up);
    EXPECT_EQ(Str(w.Edit_Regime_Dop_1a->text()), "10");
    w.close();
    // Closing stores the hours in the roster as plain numbers, 21 and 10.
    EXPECT_EQ(w.Roster.Ghosts[1].Regime_Dop_1, 21);
    EXPECT_EQ(w.Roster.Ghosts[1].Regime_Dop_1a, 10);
}

TEST(GhostSettingsWindow, SpecialtyAndSensorPickersWrapByTheSpecialtysRange)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_ON"), 1);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Special"), 4);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Special_Dop_1"), 2);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_2_Special"), 0);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_2_Special_Dop_1"), 7);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_3_Special"), 2);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_3_Special_Dop_1"), 3);
        // The value -2 is below the specialty range; it is checked only after the tab for ghost 4
        // is clicked.
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_4_Special"), -2);
    });
    OpenGhostSettings(program);
    TfmGhost& w = *fmGhost;
    EXPECT_EQ(w.Img_Special->ImageIndex(), 14);
    EXPECT_EQ(Str(w.Lbl_Special->text()), "Postman");

    // From 4 (sensor 2) to 5: the sensor wraps into 0..1 and becomes 0.
    Click(w.Scroll_Special_Up);
    EXPECT_EQ(w.EditGhost.Special, 5);
    EXPECT_EQ(w.EditGhost.Special_Dop_1, 0);
    EXPECT_EQ(Str(w.Edit_Special_Dop_1->text()), "Not selected");
    // At specialty 5 the sensor has two values, so three Up clicks go 0 to 1, 1 to 0 and 0 to 1.
    const char* pedestrian[] = {"Объемник в комнате", "Not selected", "Объемник в комнате"};
    for (const char* text : pedestrian) {
        Click(w.Sb_Special_Dop_1_Up);
        EXPECT_EQ(Str(w.Edit_Special_Dop_1->text()), text);
    }
    // Up from 5 wraps to 0: "not selected", no hints, the sensor kept as it is.
    Click(w.Scroll_Special_Up);
    EXPECT_EQ(w.EditGhost.Special, 0);
    EXPECT_EQ(w.Img_Special->ImageIndex(), 0);
    EXPECT_EQ(Str(w.Lbl_Special->text()), "Not selected");
    EXPECT_TRUE(w.Lbl_Special->toolTip().isEmpty());
    EXPECT_TRUE(w.Img_Special->toolTip().isEmpty());
    // At specialty 0 the sensor field shows "Не выбрано" whatever the sensor value is.
    EXPECT_EQ(Str(w.Edit_Special_Dop_1->text()), "Не выбрано");
    Click(w.Sb_Special_Dop_1_Up);
    EXPECT_EQ(w.EditGhost.Special_Dop_1, 2);  // 1 + 1, neither wrapped nor shown
    EXPECT_EQ(Str(w.Edit_Special_Dop_1->text()), "Не выбрано");
    // Specialties 1..4 step 0, 1, 2, 0; the second press of a double click steps too.
    Click(w.Scroll_Special_Up);
    EXPECT_EQ(Str(w.Lbl_Special->text()), "Doorman");
    // The tooltip keeps the raw LF CR pair; it is converted only when displayed.
    EXPECT_EQ(Str(w.Lbl_Special->toolTip()), "Открывает/закрывает двери\n\rИногда в самый неподходящий момент");
    EXPECT_EQ(Str(w.Edit_Special_Dop_1->text()), "Объемник в прихожей");
    // The sensor starts at 2 under specialty 1, whose range is 0..2. The double click steps twice,
    // 2 to 0 to 1, and the two Down clicks then go 1 to 0 to 2, wrapping below 0 to the top.
    DoubleClick(w.Sb_Special_Dop_1_Up);
    EXPECT_EQ(w.EditGhost.Special_Dop_1, 1);
    Click(w.Sb_Special_Dop_1_Down);
    Click(w.Sb_Special_Dop_1_Down);
    EXPECT_EQ(w.EditGhost.Special_Dop_1, 2);

    // Stored values outside the ranges come back wrapped and reach the roster.
    Click(w.Btn_Yellow[2]);
    EXPECT_EQ(w.EditGhost.Special_Dop_1, 7);  // specialty 0 keeps it
    Click(w.Btn_Yellow[3]);
    EXPECT_EQ(w.EditGhost.Special_Dop_1, 0);  // 3 under specialty 2
    EXPECT_EQ(Str(w.Edit_Special_Dop_1->text()), "Not selected");
    Click(w.Btn_Yellow[4]);
    EXPECT_EQ(w.EditGhost.Special, 5);  // -2 becomes the top
    w.close();
    // Ghost 3's wrapped sensor was stored when tab 4 was clicked, and ghost 4's specialty when the
    // window closed.
    EXPECT_EQ(w.Roster.Ghosts[3].Special_Dop_1, 0);
    EXPECT_EQ(w.Roster.Ghosts[4].Special, 5);
}

TEST(GhostSettingsWindow, OnSwitchHidesTheGroupsAndKeepsTheirValues)
{
    ChildWindows program([](TempHive& hive) { hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime"), 3); });
    OpenGhostSettings(program);
    TfmGhost& w = *fmGhost;
    struct Look {
        bool on;
        int image;
        const char* hint;
    };
    // Each pass checks the current look and then clicks the switch. The three passes therefore
    // cover off, on and off, and the third click leaves the ghost on.
    for (const Look& look : {Look{false, 56, "The ghost is inactive"}, Look{true, 55, "The ghost is active"},
                             Look{false, 56, "The ghost is inactive"}}) {
        EXPECT_EQ(w.EditGhost.ON, look.on);
        EXPECT_EQ(w.Sb_Ghost_ON->ImageIndex(), look.image);
        EXPECT_EQ(Str(w.Sb_Ghost_ON->toolTip()), look.hint);
        // GB_2 and the regime and specialty groups show only while the ghost is on; GB_1 stays
        // visible either way.
        for (QGroupBox* group : {w.GB_2, w.GB_Regime, w.GB_Special})
            EXPECT_EQ(group->isVisible(), look.on) << Str(group->objectName());
        EXPECT_TRUE(w.GB_1->isVisible());
        Click(w.Sb_Ghost_ON);
    }
    // The switch never touches the regime, nor the regime the switch.
    EXPECT_EQ(w.EditGhost.Regime, 3);
    EXPECT_TRUE(w.EditGhost.ON);
    w.close();
    EXPECT_TRUE(w.Roster.Ghosts[1].ON);
    EXPECT_EQ(w.Roster.Ghosts[1].Regime, 3);
}

TEST(GhostSettingsWindow, TemperTogglesAndTextsFollowTheLanguage)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_ON"), 1);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Nrav_1"), 3);  // set so by a quick panel
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Nrav_2"), 0);
    });
    // The window is opened once per language. After the loop the language stays 1, so the texts
    // checked afterwards are Russian.
    for (int language : {0, 1}) {
        OpenGhostSettings(program, language);
        TfmGhost& w = *fmGhost;
        // Nrav_1 stored as 3 shows face 58 with the "Evil" caption, while Nrav_2 at 0 shows face
        // 57.
        EXPECT_EQ(w.Cb_Nrav[1]->ImageIndex(), 58);
        EXPECT_EQ(Str(w.Lbl_Nrav[1]->text()), language ? "Злой" : "Evil");
        EXPECT_EQ(w.Cb_Nrav[2]->ImageIndex(), 57);
        EXPECT_EQ(Str(w.Lbl_Nrav[2]->text()), language ? "Веселый" : "Merry");
        EXPECT_EQ(Str(w.Lbl_Nrav[4]->text()), language ? "Болтун" : "Talkative");
        EXPECT_EQ(Str(w.Lbl_Regime->text()), language ? "Никогда" : "Never");
        w.close();
    }
    TfmGhost& w = *fmGhost;
    fmGhost->Show();
    // A click on the box turns the stored 3 into 0. A click on the caption toggles the same value,
    // 0 to 1.
    Click(w.Cb_Nrav[1]);
    EXPECT_EQ(w.EditGhost.Nrav_1, 0);
    EXPECT_EQ(w.Cb_Nrav[1]->ImageIndex(), 57);
    EXPECT_EQ(Str(w.Lbl_Nrav[1]->text()), "Добрый");
    Click(w.Lbl_Nrav[1]);
    EXPECT_EQ(w.EditGhost.Nrav_1, 1);
    Click(w.Lbl_Nrav[3]);
    EXPECT_EQ(w.EditGhost.Nrav_3, 0);
    EXPECT_EQ(Str(w.Lbl_Nrav[3]->text()), "Тихий");
    w.close();
}

TEST(GhostSettingsWindow, NameEditsTheRecordAndTheTitleAndStopsAtSixteenCharacters)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutString(GhostsKey, QStringLiteral("Ghost_2_Name"), QStringLiteral("A very long ghost name"));
    });
    OpenGhostSettings(program);
    TfmGhost& w = *fmGhost;
    // The title puts the edited name after a fixed prefix and is updated on every edit of the name
    // field.
    EXPECT_EQ(Str(w.Lbl_Ghost_Title->text()), "Настройки призрака: Ghost_1");
    w.Edit_Ghost_Name->setFocus();
    w.Edit_Ghost_Name->selectAll();
    // Typed over a full selection, "Bo" replaces the name, and each keystroke is copied into
    // EditGhost.
    QTest::keyClicks(w.Edit_Ghost_Name, QStringLiteral("Bo"));
    EXPECT_EQ(Str(w.EditGhost.Name), "Bo");
    EXPECT_EQ(Str(w.Lbl_Ghost_Title->text()), "Настройки призрака: Bo");
    QTest::keyClicks(w.Edit_Ghost_Name, QStringLiteral("ris the Fifteenth"));
    EXPECT_EQ(Str(w.EditGhost.Name), "Boris the Fiftee");  // the seventeenth character is refused

    // A paste keeps what fits, wherever it lands.
    for (const auto& [before, cursor, expected] :
         {std::tuple{"Short1", 6, "Short1TwelveChar"}, std::tuple{"Short1", 0, "TwelveCharShort1"},
          std::tuple{"Short1", 3, "ShoTwelveCharrt1"}, std::tuple{"Boris the Fiftee", 16, "Boris the Fiftee"}}) {
        w.Edit_Ghost_Name->setText(QString::fromLatin1(before));
        w.Edit_Ghost_Name->setCursorPosition(cursor);
        QApplication::clipboard()->setText(QStringLiteral("TwelveChars!"));
        w.Edit_Ghost_Name->paste();
        EXPECT_EQ(Str(w.EditGhost.Name), expected) << before << " at " << cursor;
    }
    // Pasted over a selection, the selection makes room first.
    w.Edit_Ghost_Name->setText(QStringLiteral("Boris the Fiftee"));
    // Replacing 5 selected characters leaves 11, so only 5 pasted characters fit: "Twelv".
    w.Edit_Ghost_Name->setSelection(0, 5);
    w.Edit_Ghost_Name->paste();
    EXPECT_EQ(Str(w.EditGhost.Name), "Twelv the Fiftee");
    // The typed name is restored so that it is what the next tab click stores for ghost 1.
    w.Edit_Ghost_Name->setText(QStringLiteral("Boris the Fiftee"));

    // A longer stored name shows whole, and cannot grow.
    Click(w.Btn_Yellow[2]);
    EXPECT_EQ(Str(w.Edit_Ghost_Name->text()), "A very long ghost name");
    w.Edit_Ghost_Name->setFocus();
    w.Edit_Ghost_Name->end(false);
    QTest::keyClicks(w.Edit_Ghost_Name, QStringLiteral("s"));
    EXPECT_EQ(Str(w.EditGhost.Name), "A very long ghost name");
    QTest::keyClick(w.Edit_Ghost_Name, Qt::Key_Backspace);
    EXPECT_EQ(Str(w.EditGhost.Name), "A very long ghost nam");
    w.close();
    EXPECT_EQ(Str(w.Roster.Ghosts[1].Name), "Boris the Fiftee");
    EXPECT_EQ(Str(w.Roster.Ghosts[2].Name), "A very long ghost nam");
}

TEST(GhostSettingsWindow, HoverLooksFromTheCursorWithStrictEdges)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_ON"), 1);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime"), 4);
    });
    TfmGhost& w = *fmGhost;
    auto hoverAt = [&](QPoint screen) {
        OverrideCursorPos(screen);
        w.Timer_WorkTimer();
    };
    auto screenOf = [&](QWidget* control) {
        // A control's screen rectangle is taken as the window's position plus the control's offset
        // within the window.
        return QRect(control->mapTo(&w, QPoint(0, 0)) + w.pos(), control->size());
    };

    // While hidden, the small arrows keep their idle look even under the cursor.
    program.UseLanguage(1);
    // In Russian this small arrow's idle face is 12 and its hovered face is 13.
    hoverAt(screenOf(w.Sb_Regime_Dop_1_Up).center());
    EXPECT_EQ(w.Sb_Regime_Dop_1_Up->ImageIndex(), 12);

    fmGhost->Show();
    hoverAt(screenOf(w.Sb_Regime_Dop_1_Up).center());
    EXPECT_EQ(w.Sb_Regime_Dop_1_Up->ImageIndex(), 13);
    // Moving the cursor to another control returns the first one to idle and gives the new one its
    // face 11.
    hoverAt(screenOf(w.Sb_Special_Dop_1_Down).center());
    EXPECT_EQ(w.Sb_Regime_Dop_1_Up->ImageIndex(), 12);
    EXPECT_EQ(w.Sb_Special_Dop_1_Down->ImageIndex(), 11);
    hoverAt(screenOf(w.Scroll_Special_Down).topLeft());  // on the edge: not hovered
    EXPECT_EQ(w.Scroll_Special_Down->ImageIndex(), 2);
    // One pixel inside the edge counts as hovering: face 2 turns to 4.
    hoverAt(screenOf(w.Scroll_Special_Down).topLeft() + QPoint(1, 1));
    EXPECT_EQ(w.Scroll_Special_Down->ImageIndex(), 4);
    hoverAt(screenOf(w.Scroll_Regime_Up).center());
    EXPECT_EQ(w.Scroll_Regime_Up->ImageIndex(), 3);
    EXPECT_EQ(w.Scroll_Special_Down->ImageIndex(), 2);

    // Tabs in Russian: idle 8 + k, highlighted 24 + k; the current ghost stays highlighted.
    hoverAt(screenOf(w.Btn_Yellow[4]).center());
    EXPECT_EQ(w.Btn_Yellow[4]->ImageIndex(), 28);
    EXPECT_EQ(w.Btn_Yellow[1]->ImageIndex(), 25);
    EXPECT_EQ(w.Btn_Yellow[2]->ImageIndex(), 10);
    // Hovering the close button gives it face 22 and drops tab 4 back to its idle face 12.
    hoverAt(screenOf(w.Sb_Close).center());
    EXPECT_EQ(w.Sb_Close->ImageIndex(), 22);
    EXPECT_EQ(w.Btn_Yellow[4]->ImageIndex(), 12);
    w.close();
}
