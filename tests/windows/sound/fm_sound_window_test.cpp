#include "windows/sound/fm_sound.h"
#include "platform/program_folder.h"
#include "platform/registry_keys.h"
#include "support/child_windows.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {
std::string Str(const QString& text) { return text.toStdString(); }

// Which of the four radio buttons are checked, as "1000" for the first alone.
std::string Checked()
{
    std::string checked;
    for (QRadioButton* radio : {fmSound->RadioButton1, fmSound->RadioButton2, fmSound->RadioButton3,
                                fmSound->RadioButton4})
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
    for (const Case& c : {Case{50, "0000"}, Case{80, "0100"}, Case{100, "1000"}, Case{0, "1000"},
                          Case{60, "0010"}, Case{101, "0010"}, Case{40, "0001"}, Case{-40, "0001"}}) {
        fmSound->Value_Max = c.valueMax;
        fmSound->ShowValueMax();
        EXPECT_EQ(Checked(), c.checked) << c.valueMax;
    }
}

TEST(SoundServiceWindow, ShowsAtTheTopLeftWithTheStoredLimitAndMarksItselfOpen)
{
    ChildWindows program([](TempHive& hive) { hive.PutInteger(ProgramKey, QStringLiteral("Value_Max"), 80); });
    fmSound->Timer_Effect.start();
    bool checked = false;
    WhileModal(fmSound, [&] {
        checked = true;
        EXPECT_TRUE(fmMain->SubFormOpen);
        EXPECT_EQ(fmSound->pos(), QPoint(0, 0));
        EXPECT_EQ(fmSound->size(), QSize(586, 401));
        EXPECT_FALSE(fmSound->Timer_Effect.isActive());
        EXPECT_EQ(Checked(), "0100");
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(fmMain->SubFormOpen);
    EXPECT_FALSE(fmSound->isVisible());
}

TEST(SoundServiceWindow, RadioClicksSetTheLimitForTheNextVolumeChangeAndTheEnd)
{
    ChildWindows program;
    fmSound->Show();
    QTest::mouseClick(fmSound->RadioButton4, Qt::LeftButton);
    EXPECT_EQ(fmSound->Value_Max, 40);
    EXPECT_EQ(Checked(), "0001");
    fmSound->close();

    // The next volume change uses 40: level 25 gives 100 / 40 x 655.35 x 25.
    fmSound->LeftLevel = 25;
    fmSound->RightLevel = 0;
    fmSound->NewVol(0);
    EXPECT_EQ(Str(fmSound->Label1->text()), "L: 40959 (max: 65535)");
    EXPECT_EQ(Str(fmSound->Label2->text()), "R: 0 (max: 65535)");

    fmSound->Show();
    QTest::mouseClick(fmSound->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(fmSound->Value_Max, 80);
    fmSound->close();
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
    const qint32 limit = fmSound->Value_Max;
    QTest::mouseClick(fmSound->Button2, Qt::LeftButton);
    fmSound->Left_Scroll->setValue(70);
    EXPECT_EQ(fmSound->Lbl1->text(), before);
    EXPECT_EQ(fmSound->Value_Max, limit);
    EXPECT_EQ(fmSound->Right_Scroll->value(), 0);
    EXPECT_EQ(fmSound->Right_Scroll->maximum(), 100);
    EXPECT_TRUE(fmSound->isVisible());
    fmSound->close();
}
