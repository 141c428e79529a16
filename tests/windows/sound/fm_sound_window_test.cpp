/*
 * Checks the sound service window, both as fmSound inside a ChildWindows program and as a bare
 * TfmSound, by calling its methods and reading its controls. ShowValueMax maps the stored
 * Value_Max limit onto four radio buttons. A radio click writes a new limit, which the player's
 * next NewVol uses and which the program's end or FormDestroy saves to the hive. The modal show
 * places the window and pauses the player's effect timer. Each of the player's reports (chosen
 * ghost, library load, path and levels) lands in its own labels.
 */
#include "platform/program_folder.h"
#include "platform/registry_keys.h"
#include "support/child_windows.h"
#include "support/sound_fakes.h"
#include "support/temp_hive.h"
#include "windows/sound/fm_sound.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace {
// Converts to std::string so gtest can compare and print the texts as plain strings.
std::string Str(const QString& text) { return text.toStdString(); }

// Which of the four radio buttons are checked, as "1000" for the first alone.
std::string Checked()
{
    // Reads the radio buttons of the global fmSound, so it is only called while a ChildWindows
    // program has created the windows.
    std::string checked;
    for (QRadioButton* radio :
         {fmSound->RadioButton1, fmSound->RadioButton2, fmSound->RadioButton3, fmSound->RadioButton4})
        checked += radio->isChecked() ? '1' : '0';
    return checked;
}
}  // namespace

TEST(SoundServiceWindow, ShowValueMaxChecksTheLimitsButtonAndLeavesOthersAlone)
{
    ChildWindows program;
    EXPECT_EQ(Checked(), "0000");  // none checked when created
    struct Case {
        qint32 valueMax;
        const char* checked;
    };
    // Only 100, 80, 60 and 40 check a button, the first to the fourth; any other value leaves the
    // buttons as they were. Each odd value therefore follows the case whose result it must keep:
    // 50 keeps the initial 0000, 0 keeps 1000, 101 keeps 0010 and -40 keeps 0001.
    for (const Case& c : {Case{50, "0000"}, Case{80, "0100"}, Case{100, "1000"}, Case{0, "1000"}, Case{60, "0010"},
                          Case{101, "0010"}, Case{40, "0001"}, Case{-40, "0001"}}) {
        // The limit is written straight into Settings, so only ShowValueMax moves the buttons.
        fmSound->Settings.Value_Max = c.valueMax;
        fmSound->ShowValueMax();
        EXPECT_EQ(Checked(), c.checked) << c.valueMax;
    }
}

TEST(SoundServiceWindow, ShowsAtTheTopLeftWithTheStoredLimitAndMarksItselfOpen)
{
    // The hive holds 80 before the windows are created, so the shown window must check the second
    // button from the stored value.
    ChildWindows program([](TempHive& hive) { hive.PutInteger(ProgramKey, QStringLiteral("Value_Max"), 80); });
    // Started by hand so the modal show can be seen to stop it.
    fmSound->Player.Timer_Effect.start();
    bool checked = false;
    // The flag proves the lambda ran while the window was modal; without it the expectations
    // inside could be skipped and the test would still pass.
    WhileModal(fmSound, [&] {
        checked = true;
        EXPECT_TRUE(fmMain->SubFormOpen);
        EXPECT_EQ(fmSound->pos(), QPoint(0, 0));
        EXPECT_EQ(fmSound->size(), QSize(586, 401));
        EXPECT_FALSE(fmSound->Player.Timer_Effect.isActive());
        EXPECT_EQ(Checked(), "0100");
    });
    EXPECT_TRUE(checked);
    // Once the modal show returns, the open mark is cleared again and the window is hidden.
    EXPECT_FALSE(fmMain->SubFormOpen);
    EXPECT_FALSE(fmSound->isVisible());
}

TEST(SoundServiceWindow, RadioClicksSetTheLimitForTheNextVolumeChangeAndTheEnd)
{
    ChildWindows program;
    fmSound->Show();
    QTest::mouseClick(fmSound->RadioButton4, Qt::LeftButton);
    EXPECT_EQ(fmSound->Settings.Value_Max, 40);
    EXPECT_EQ(Checked(), "0001");
    fmSound->close();

    // The next volume change uses 40: level 25 gives 100 / 40 x 655.35 x 25.
    fmSound->Player.LeftLevel = 25;
    // A right level of 0 gives R: 0 whatever the limit.
    fmSound->Player.RightLevel = 0;
    fmSound->Player.NewVol();
    // The exact product is 40959.375; the label shows 40959.
    EXPECT_EQ(Str(fmSound->Label1->text()), "L: 40959 (max: 65535)");
    EXPECT_EQ(Str(fmSound->Label2->text()), "R: 0 (max: 65535)");

    fmSound->Show();
    QTest::mouseClick(fmSound->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(fmSound->Settings.Value_Max, 80);
    fmSound->close();
    // Ending the program writes the limit to the hive; 80 there shows that the later click, not
    // the earlier 40, is what gets saved.
    program.End();
    EXPECT_EQ(program.hive.Get(ProgramKey, QStringLiteral("Value_Max"))->number, 80);
}

TEST(SoundServiceWindow, LoadButtonBeforeAnyGhostTurnLoadsLibraryZeroLong)
{
    ChildWindows program;
    fmSound->Show();
    EXPECT_EQ(Str(fmSound->Button1->text()), "Грузим библу");
    EXPECT_EQ(Str(fmSound->Lbl3->text()), "Тип звука");
    EXPECT_EQ(Str(fmSound->Label1->text()), "Label1");
    QTest::mouseClick(fmSound->Button1, Qt::LeftButton);
    EXPECT_EQ(Str(fmSound->Lbl1->text()), Str(ProgramFolder() + QStringLiteral("Res/Snd/0b.gsn")));
    EXPECT_EQ(Str(fmSound->Lbl3->text()), "Тип звука: Длинный");
    EXPECT_EQ(Str(fmSound->Lbl4->text()), "Номер звука: 0");
    EXPECT_EQ(Str(fmSound->Lbl5->text()), "Специальность: 0");
    EXPECT_EQ(Str(fmSound->Lbl6->text()), "Эффект: 0: L:50   R:50");
    // The labels grow with their texts.
    EXPECT_GE(fmSound->Lbl1->width(), fmSound->Lbl1->sizeHint().width());
    fmSound->close();
}

TEST(SoundServiceWindow, TestPlayButtonAndTrackBarsDoNothing)
{
    ChildWindows program;
    fmSound->Show();
    EXPECT_EQ(Str(fmSound->GroupBox1->title()), " Макс. громкость ");
    EXPECT_EQ(Str(fmSound->Button2->text()), "тест плей");
    const QString before = fmSound->Lbl1->text();
    const qint32 limit = fmSound->Settings.Value_Max;
    QTest::mouseClick(fmSound->Button2, Qt::LeftButton);
    fmSound->Left_Scroll->setValue(70);
    EXPECT_EQ(fmSound->Lbl1->text(), before);
    EXPECT_EQ(fmSound->Settings.Value_Max, limit);
    EXPECT_EQ(fmSound->Right_Scroll->value(), 0);
    EXPECT_EQ(fmSound->Right_Scroll->maximum(), 100);
    EXPECT_TRUE(fmSound->isVisible());
    fmSound->close();
}

TEST(SoundWindow, KeepsValueMaxAndShowsThePlayersTexts)
{
    struct Case {
        const char* name;
        std::optional<qint32> stored;
        bool storedAsText;
        qint32 afterCreate;
        qint32 savedAtExit;  // after one volume change; the player's own correction is no change
    };
    const Case cases[] = {
        {"missing", std::nullopt, false, 100, 100},
        {"stored 80", 80, false, 80, 80},
        {"stored 0", 0, false, 0, 0},
        {"stored as text", std::nullopt, true, 0, 0},  // the text stays
    };
    SoundRecorder sound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh hive per case, made before the window, so FormCreate reads only this case's
        // value.
        TempHive hive;
        if (c.stored)
            hive.PutInteger(ProgramKey, QStringLiteral("Value_Max"), *c.stored);
        if (c.storedAsText)
            hive.PutString(ProgramKey, QStringLiteral("Value_Max"), QStringLiteral("80"));
        TfmSound window;
        // Before FormCreate the labels still hold their built-in texts.
        EXPECT_EQ(window.Lbl9->text(), QStringLiteral("Ошибка"));
        EXPECT_EQ(window.Label1->text(), QStringLiteral("Label1"));
        // A text value makes FormCreate throw ERegistryException and leaves Value_Max at 0, not
        // the default 100 used when the value is missing.
        if (c.storedAsText)
            EXPECT_THROW(window.FormCreate(), ERegistryException);
        else
            window.FormCreate();
        EXPECT_EQ(window.Settings.Value_Max, c.afterCreate);
        // With the levels untouched, NewVol shows L: 0 under every limit, so this only checks that
        // the label is written after FormCreate.
        window.Player.NewVol();
        EXPECT_EQ(window.Label1->text(), QStringLiteral("L: 0 (max: 65535)"));
        // FormDestroy writes the limit back to the hive, where savedAtExit is read.
        window.FormDestroy();
        EXPECT_EQ(hive.Get(ProgramKey, QStringLiteral("Value_Max"))->number, c.savedAtExit);
    }
}

TEST(SoundWindow, ShowsEachReportOfThePlayerInItsLabels)
{
    TfmSound window;
    const auto texts = [&](std::initializer_list<QLabel*> labels) {
        QStringList shown;
        for (QLabel* label : labels)
            shown << label->text();
        return shown;
    };
    struct GhostCase {
        const char* name;
        ActiveGhostState ghost;
        QStringList lbl5Lbl4Lbl6Lbl3;
    };
    // Default-constructed states with only the listed fields set, two per line through the comma
    // operator.
    ActiveGhostState both, left, right, outside;
    both.ActiveSpecial = 3, both.ActiveSoundNumber = 9;
    left.ActiveSoundEffect = 1, left.ActiveSoundKind = 1;
    right.ActiveSoundEffect = 2, right.ActiveSoundKind = 7;
    outside.ActiveSoundEffect = 3;
    // Effect 0 gives L:50 R:50, 1 gives the left channel alone and 2 the right alone; kinds 1 and
    // 7 read as short while the default kind reads as long.
    const GhostCase ghostCases[] = {
        {"both channels, long",
         both,
         {"Специальность: 3", "Номер звука: 9", "Эффект: 0: L:50   R:50", "Тип звука: Длинный"}},
        {"left, short", left, {"Специальность: 0", "Номер звука: 0", "Эффект: 1: L:50   R:0", "Тип звука: Короткий"}},
        {"right, any other kind is short",
         right,
         {"Специальность: 0", "Номер звука: 0", "Эффект: 2: L:0    R:50", "Тип звука: Короткий"}},
        {"an effect outside 0..2 leaves its label",
         outside,
         {"Специальность: 0", "Номер звука: 0", "Эффект: 2: L:0    R:50", "Тип звука: Длинный"}},
    };
    // All cases share one window, so order matters: the outside case expects the effect label the
    // right case left behind, while its kind label still changes.
    for (const GhostCase& c : ghostCases) {
        SCOPED_TRACE(c.name);
        window.GhostSoundChosen(c.ghost);
        EXPECT_EQ(texts({window.Lbl5, window.Lbl4, window.Lbl6, window.Lbl3}), c.lbl5Lbl4Lbl6Lbl3);
    }

    struct LoadCase {
        LibraryLoad result;
        qint32 count;
        QStringList lbl9Lbl2;
    };
    const LoadCase loadCases[] = {
        {LibraryLoad::Ok, 10, {"Библа: ОК", "Звуков в Библе: 10"}},
        {LibraryLoad::Damaged, 3, {"Ошибка: Библа кривая", "Звуков в Библе: 3"}},
        {LibraryLoad::Missing, 4, {"Ошибка: Библы нет", "Звуков в Библе: 4"}},
    };
    // The count label shows the number of sounds whatever the load result; only Lbl9 tells the
    // three results apart.
    for (const LoadCase& c : loadCases) {
        window.GhostLibraryLoaded(c.result, c.count);
        EXPECT_EQ(texts({window.Lbl9, window.Lbl2}), c.lbl9Lbl2);
    }

    window.LibraryPathChosen(QStringLiteral("/a/long/way/to/Res/Snd/0s.gsn"));
    EXPECT_EQ(window.Lbl1->text(), QStringLiteral("/a/long/way/to/Res/Snd/0s.gsn"));
    EXPECT_GE(window.Lbl1->width(), window.Lbl1->sizeHint().width());
    // The levels are shown as given, each against the fixed maximum 65535.
    window.LevelsSet(16383, 65535);
    EXPECT_EQ(texts({window.Label1, window.Label2}), (QStringList{"L: 16383 (max: 65535)", "R: 65535 (max: 65535)"}));
}
