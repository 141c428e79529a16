/*
 * Tests the program-settings window fmNastr through a ChildWindows fixture, which creates the
 * program's windows over a temporary hive and can seed that hive before the windows read it. The
 * window keeps three settings: Attraction_Time, a slider position from 0 to 3, and the two end
 * actions Attraction_Over_1 and Over_2. The tests cover reading with defaults, writing at End, the
 * modal show, and how the slider, toggles, close button and language choices change both settings
 * and image indexes. Clicks on the slider track use an overridden cursor position, so the cursor's
 * screen x decides the step.
 */
#include "windows/settings/fm_nastr.h"
#include "platform/registry_keys.h"
#include "support/child_windows.h"
#include "widgets/click_label.h"
#include "widgets/image_control.h"
#include "windows/ghost/fm_ghost.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QTest>

namespace {
// An empty optional leaves that key out of the hive. stringValue names a key to be written as the
// string "1" instead.
struct Stored {
    std::optional<qint32> time, over1, over2;
    const char* stringValue;  // a value stored as a string instead of an integer
};

// The knob's left edge on the screen.
int KnobLeftOnScreen()
{
    // Adds the window's and the group box's x to the knob's x, which is relative to the group box.
    return fmNastr->x() + fmNastr->GB_Attraction_Time->x() + fmNastr->Scroll_Attraction_Time_Btn->x();
}
}  // namespace

TEST(ProgramSettingsWindow, ReadsItsSettingsWithDefaultsAndStopsAtAWrongType)
{
    struct Case {
        Stored stored;
        qint32 time;
        bool over1, over2;
        const char* error;
    };
    const Case cases[] = {
        {{std::nullopt, std::nullopt, std::nullopt, nullptr}, 3, false, false, nullptr},
        {{1, 5, 0, nullptr}, 1, true, false, nullptr},
        {{9, std::nullopt, 1, nullptr}, 9, false, true, nullptr},
        // A wrong type stops the reading: that value and the later ones stay 0 / false.
        {{std::nullopt, std::nullopt, std::nullopt, "Attraction_Time"},
         0,
         false,
         false,
         "Invalid data type for 'Attraction_Time'"},
        {{2, 1, std::nullopt, "Attraction_Over_2"}, 2, true, false, "Invalid data type for 'Attraction_Over_2'"},
    };
    for (const Case& c : cases) {
        ChildWindows program([&](TempHive& hive) {
            if (c.stored.time)
                hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Time"), *c.stored.time);
            if (c.stored.over1)
                hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Over_1"), *c.stored.over1);
            if (c.stored.over2)
                hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Over_2"), *c.stored.over2);
            if (c.stored.stringValue)
                hive.PutString(ProgramKey, QLatin1String(c.stored.stringValue), QStringLiteral("1"));
        });
        // The case's index comes from the pointer difference, for the failure messages.
        const QString label = QStringLiteral("case %1").arg(&c - cases);
        EXPECT_EQ(fmNastr->Settings.Attraction_Time, c.time) << label.toStdString();
        EXPECT_EQ(fmNastr->Settings.Attraction_Over_1, c.over1) << label.toStdString();
        EXPECT_EQ(fmNastr->Settings.Attraction_Over_2, c.over2) << label.toStdString();
        EXPECT_EQ(program.errors.messages, c.error ? QStringList{QString::fromLatin1(c.error)} : QStringList())
            << label.toStdString();
    }
}

TEST(ProgramSettingsWindow, WritesAllThreeAtTheEndEvenWhenNeverOpened)
{
    ChildWindows program;
    // Clears the writes from startup, so only the writes made by End are checked.
    program.hive.writes.clear();
    fmNastr->Settings.Attraction_Over_2 = true;
    program.End();
    QStringList ours;
    for (const QString& write : program.hive.writes.filter(QStringLiteral("|Attraction_")))
        ours << write.section(QLatin1Char('|'), 1);
    // End writes all three keys, in this order, even though the window was never shown.
    EXPECT_EQ(ours.join(QLatin1Char(' ')).toStdString(), "Attraction_Time Attraction_Over_1 Attraction_Over_2");
    EXPECT_EQ(program.hive.Get(ProgramKey, QStringLiteral("Attraction_Time"))->number, 3);
    EXPECT_EQ(program.hive.Get(ProgramKey, QStringLiteral("Attraction_Over_1"))->number, 0);
    EXPECT_EQ(program.hive.Get(ProgramKey, QStringLiteral("Attraction_Over_2"))->number, 1);
    // The boolean setting is saved as an integer value.
    EXPECT_EQ(program.hive.Get(ProgramKey, QStringLiteral("Attraction_Over_2"))->type, RegDataType::Integer);
}

TEST(ProgramSettingsWindow, ShowsModallyOnTheMainWindowAndMarksItselfOpen)
{
    ChildWindows program;
    bool checked = false;
    // The lambda runs while the window is modal; checked proves that it ran at all.
    WhileModal(fmNastr, [&] {
        checked = true;
        EXPECT_TRUE(fmMain->SubFormOpen);
        EXPECT_TRUE(fmNastr->isVisible());
        EXPECT_EQ(fmNastr->geometry(), QRect(fmMain->x() + 6, fmMain->y() + 55, 790, 520));
        EXPECT_NEAR(fmNastr->windowOpacity(), 245.0 / 255.0, 0.01);
        // Nothing stored: "unlimited", and both end actions off.
        EXPECT_EQ(fmNastr->Scroll_Attraction_Time_Btn->ImageIndex(), 44);
        // Knob x by position: 0 is 23, 1 is 24+96, 2 is 24+193, 3 is 24+291; the image index is 42
        // plus the position.
        EXPECT_EQ(fmNastr->Scroll_Attraction_Time_Btn->x(), 24 + 291);
        // End-action images: 57 when off, 58 when on.
        EXPECT_EQ(fmNastr->Cb_Attraction_Over_1->ImageIndex(), 57);
        EXPECT_EQ(fmNastr->Cb_Attraction_Over_2->ImageIndex(), 57);
        EXPECT_FALSE(fmNastr->GB_Lang->isVisible());
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(fmMain->SubFormOpen);
    EXPECT_FALSE(fmNastr->isVisible());
}

TEST(ProgramSettingsWindow, SliderClicksStepOnePositionTowardTheCursor)
{
    ChildWindows program;
    fmNastr->Show();
    // A screen y inside the slider track.
    const int y = fmNastr->y() + 64 + 70;
    auto clickTrackAt = [&](int screenX) {
        OverrideCursorPos(QPoint(screenX, y));
        QTest::mouseClick(fmNastr->Scroll_Attraction_Time_Fon, Qt::LeftButton, {}, QPoint(5, 5));
    };
    auto knob = fmNastr->Scroll_Attraction_Time_Btn;

    // The knob is at 3, the highest position, so a click to its right changes nothing.
    clickTrackAt(KnobLeftOnScreen() + 40);  // right of the knob at 3: stays
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 3);
    clickTrackAt(fmNastr->x() + 20);  // far left: one position only
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 2);
    EXPECT_EQ(knob->x(), 24 + 193);
    EXPECT_EQ(knob->ImageIndex(), 43);
    // A click exactly on the left edge counts as neither side.
    clickTrackAt(KnobLeftOnScreen());  // exactly on the knob's left edge: nothing
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 2);
    for (int i = 0; i < 3; ++i)
        clickTrackAt(fmNastr->x() + 20);
    // Three more clicks on the left go from 2 down to 0 and no further.
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 0);  // stops at 0
    EXPECT_EQ(knob->x(), 23);
    EXPECT_EQ(knob->ImageIndex(), 42);

    // A click on the knob itself lies right of its left edge: one step right.
    OverrideCursorPos(QPoint(KnobLeftOnScreen() + 5, y));
    QTest::mouseClick(knob, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 1);
    EXPECT_EQ(knob->x(), 24 + 96);

    // A duration label selects its duration.
    QTest::mouseClick(fmNastr->Lbl_4, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 3);
    QTest::mouseClick(fmNastr->Lbl_1, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 0);
    EXPECT_EQ(knob->x(), 23);
    fmNastr->close();
}

TEST(ProgramSettingsWindow, OutOfRangeDurationKeepsTheKnobAtRestUntilAClickClampsIt)
{
    ChildWindows program([](TempHive& hive) { hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Time"), -7); });
    fmNastr->Show();
    // The stored value -7 puts the knob at position 0's place and image, but the setting keeps -7.
    EXPECT_EQ(fmNastr->Scroll_Attraction_Time_Btn->x(), 23);
    EXPECT_EQ(fmNastr->Scroll_Attraction_Time_Btn->ImageIndex(), 42);
    OverrideCursorPos(QPoint(KnobLeftOnScreen() + 100, fmNastr->y() + 130));
    fmNastr->Scroll_Attraction_Time_BtnClick();
    // A click to the right gives 0, not -6: the value is clamped to the range.
    EXPECT_EQ(fmNastr->Settings.Attraction_Time, 0);
    fmNastr->close();
}

TEST(ProgramSettingsWindow, EndActionsToggleFromTheirImageAndLabel)
{
    ChildWindows program;
    fmNastr->Show();
    QTest::mouseClick(fmNastr->Cb_Attraction_Over_1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(fmNastr->Settings.Attraction_Over_1);
    EXPECT_EQ(fmNastr->Cb_Attraction_Over_1->ImageIndex(), 58);
    QTest::mouseClick(fmNastr->Lbl_Attraction_Over_1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(fmNastr->Settings.Attraction_Over_1);
    EXPECT_EQ(fmNastr->Cb_Attraction_Over_1->ImageIndex(), 57);
    // Each label toggles its own action; Over_1 is left as it was.
    QTest::mouseClick(fmNastr->Lbl_Attraction_Over_2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(fmNastr->Settings.Attraction_Over_2);
    EXPECT_EQ(fmNastr->Cb_Attraction_Over_2->ImageIndex(), 58);
    EXPECT_FALSE(fmNastr->Settings.Attraction_Over_1);
    fmNastr->close();
}

TEST(ProgramSettingsWindow, CloseButtonFaceFollowsLanguageHoverAndPress)
{
    ChildWindows program;
    fmNastr->Show();
    const QRect close(fmNastr->pos() + fmNastr->Sb_Close->pos(), fmNastr->Sb_Close->size());
    struct Case {
        int language;
        QPoint cursor;
        bool pressed;
        int face;
    };
    // The close button's face is 6, 7 or 8 for idle, hover or pressed in language 0, and 21, 22 or
    // 23 in language 1. The top-left corner counts as outside, while one pixel in counts as
    // inside; the pressed flag shows only while hovered.
    for (const Case& c :
         {Case{0, close.center(), false, 7}, Case{0, close.center(), true, 8}, Case{0, close.topLeft(), true, 6},
          Case{1, close.center(), false, 22}, Case{1, close.center(), true, 23},
          Case{1, close.topLeft() + QPoint(1, 1), false, 22}, Case{1, QPoint(0, 0), false, 21}}) {
        program.UseLanguage(c.language);
        OverrideCursorPos(c.cursor);
        fmNastr->ClosePressed = c.pressed;
        fmNastr->Timer_WorkTimer();
        EXPECT_EQ(fmNastr->Sb_Close->ImageIndex(), c.face) << c.language << " " << c.pressed;
    }
    // Another language shows the English face.
    program.UseLanguage(0);
    // Any language other than 1 shows the English faces.
    fmLogo->Languare = 5;
    fmNastr->Timer_WorkTimer();
    EXPECT_EQ(fmNastr->Sb_Close->ImageIndex(), 6);

    // Pressing and releasing the left button on it sets and clears the pressed flag;
    // the click closes the window.
    QTest::mousePress(fmNastr->Sb_Close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(fmNastr->ClosePressed);
    QTest::mouseRelease(fmNastr->Sb_Close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(fmNastr->ClosePressed);
    EXPECT_FALSE(fmNastr->isVisible());
}

TEST(ProgramSettingsWindow, LanguageChoicesApplyTheTextsButLeaveItsOwnCaptions)
{
    ChildWindows program;
    fmLogo->Languare = 1;
    // Showing the window applies the current language's texts to the other windows as well.
    fmNastr->Show();  // the show applies the texts of the current language
    EXPECT_EQ(fmGhost->GB_2->title().toStdString(), " Характер призрака ");

    fmNastr->Cb_Lang_1Click();
    EXPECT_EQ(fmLogo->Languare, 0);
    // The ticked language shows image 58 and the other one 57.
    EXPECT_EQ(fmNastr->Cb_Lang_1->ImageIndex(), 58);
    EXPECT_EQ(fmNastr->Cb_Lang_2->ImageIndex(), 57);
    EXPECT_EQ(fmGhost->GB_2->title().toStdString(), " Temper of the ghost ");

    fmNastr->Cb_Lang_2Click();
    EXPECT_EQ(fmLogo->Languare, 1);
    EXPECT_EQ(fmNastr->Cb_Lang_1->ImageIndex(), 57);
    EXPECT_EQ(fmNastr->Cb_Lang_2->ImageIndex(), 58);
    EXPECT_EQ(fmGhost->GB_2->title().toStdString(), " Характер призрака ");
    // The window's own caption texts are checked after the return to language 1.
    EXPECT_EQ(fmNastr->GB_Attraction_Time->title().toStdString(), " Длительность Аттракциона ");
    EXPECT_EQ(fmNastr->Lbl_Attraction_Over_1->text().toStdString(), "Открыть дверь");
    fmNastr->close();
}
