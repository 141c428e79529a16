/*
 * Tests the ghost presentation script by running StartPresentation and PresentationStep against
 * FakeStage, a fake main window that stamps every change it receives with the current tick. The
 * Presentation helper owns the tick counter, the language and a text table holding only ids
 * 450..457. Start resets the script, and Run feeds it timer events until the stage's timer goes
 * off. Each test compares the call log or the end state with the expected script. The cases cover
 * the full English run, pictures by language, holding while the window is inactive, restarting
 * mid-run and a short sound library.
 */
#include "windows/main/presentation.h"

#include "windows/text/text_table.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <array>

namespace {

// The main window as the script sees it: its state, and a log of every change with the
// step at which it happened.
struct FakeStage : PresentationStage {
    // Points at the owning Presentation's counter and must be set before any logging call, because
    // Note dereferences it to stamp each entry.
    qint32* tick = nullptr;
    bool active = true;
    int waves = 4;
    bool timer = false, start = true, settingButton = true, settingPanel = true;
    std::array<bool, 3> lineVisible{};
    std::array<QString, 3> lineText;
    std::array<bool, 5> ghostVisible{false, true, true, true, true};
    std::array<int, 5> ghostPicture{-1, 0, 10, 20, 30};
    QList<int> played;
    QStringList log;

    // Entries read "<tick> <change>", e.g. "130 sound 0" for the first sound played at step 130.
    void Note(const QString& what) { log << QStringLiteral("%1 %2").arg(*tick).arg(what); }
    // The active flag, the timer and the Start button are not logged; tests read them directly as
    // state.
    bool IsActiveWindow() const override { return active; }
    void SetTimerEnabled(bool on) override { timer = on; }
    void SetStartVisible(bool on) override { start = on; }
    void SetSettingButtonVisible(bool on) override
    {
        settingButton = on;
        Note(on ? "show setting button" : "hide setting button");
    }
    void SetSettingPanelVisible(bool on) override
    {
        settingPanel = on;
        Note(on ? "show setting panel" : "hide setting panel");
    }
    void SetLineVisible(int line, bool on) override
    {
        lineVisible[size_t(line)] = on;
        Note(QStringLiteral("%1 line %2").arg(on ? "show" : "hide").arg(line));
    }
    void SetLineText(int line, const QString& text) override
    {
        lineText[size_t(line)] = text;
        Note(QStringLiteral("line %1: %2").arg(line).arg(text));
    }
    void SetGhostVisible(int ghost, bool on) override
    {
        ghostVisible[size_t(ghost)] = on;
        Note(QStringLiteral("%1 ghost %2").arg(on ? "show" : "hide").arg(ghost));
    }
    void SetGhostPicture(int ghost, int picture) override
    {
        ghostPicture[size_t(ghost)] = picture;
        Note(QStringLiteral("ghost %1 picture %2").arg(ghost).arg(picture));
    }
    // Four waves by default, enough for all four sounds (0..3) in the full script.
    int SystemWaveCount() const override { return waves; }
    void PlaySystemSound(int wave) override
    {
        played << wave;
        Note(QStringLiteral("sound %1").arg(wave));
    }
};

// Fills only the eight script lines, ids 450..457, in the chosen language.
TextTable PresentationTexts(bool russian)
{
    static const char* english[] = {"Now ghosts live in your house!",
                                    "They will wander around the house and interact!",
                                    "Every ghost has a hobby!",
                                    "Which determines its inclinations!",
                                    "Each ghost has its own settings!",
                                    "To change them, move the mouse over the ghost!",
                                    "Do not forget to turn on the computer speakers!",
                                    "And press the Start button!"};
    static const char* russianTexts[] = {
        "Теперь в вашем доме живут призраки!",      "Они будут бродить по дому и общаться!",
        "У каждого призрака есть свое хобби!",      "Которое определяет его наклонности!",
        "У каждого призрака есть свои настройки!",  "Для их изменения наведите мышку на призрака!",
        "Не забудьте включить колонки компьютера!", "И нажать кнопку Старт!"};
    TextTable texts;
    // Entry i goes to id 450+i, e.g. the last line "And press the Start button!" lands at 457.
    for (int i = 0; i < 8; ++i)
        texts[450 + i] = QString::fromUtf8(russian ? russianTexts[i] : english[i]);
    return texts;
}

struct Presentation {
    // Language 1 selects the Russian texts and every other value selects English, but the raw
    // language is still passed to each step.
    explicit Presentation(qint32 language = 0) : languare(language), texts(PresentationTexts(language == 1))
    {
        stage.tick = &tick;
    }
    void Start() { StartPresentation(tick, stage); }
    // Timer events of 20 ms, as long as the timer is on.
    void Run(int events)
    {
        // Stops as soon as the stage's timer is off, so a huge count such as 100000 just means
        // "run to the end". The tests' numbers show that each active event advances the tick by
        // one and then runs that step: Run(100) after Start shows the step-100 line.
        for (int i = 0; i < events && stage.timer; ++i)
            PresentationStep(tick, languare, texts, stage);
    }
    qint32 tick = 0;
    qint32 languare;
    TextTable texts;
    FakeStage stage;
};

}  // namespace

TEST(Presentation, EnglishScriptStepByStep)
{
    Presentation p;
    // A leftover counter value checks that Start does not depend on where the tick was.
    p.tick = 77;  // whatever it was, the start begins at step 0
    p.Start();
    EXPECT_EQ(p.tick, 0);
    EXPECT_TRUE(p.stage.timer);
    EXPECT_FALSE(p.stage.start);
    // The loop in Run ends at the final step, which switches the timer off, long before 100000
    // events.
    p.Run(100000);

    // The script in steps: lines appear at 100 and 300, ghosts come in 10 steps apart, and the
    // pictures change at 510..540, 810..840 and 1110..1140. Sounds play 30 steps after each line,
    // except the last one, which plays at 1000.
    const QStringList expected = {
        "0 hide line 1",
        "0 hide line 2",
        "0 hide ghost 1",
        "0 hide ghost 2",
        "0 hide ghost 3",
        "0 hide ghost 4",
        "50 hide setting panel",
        "50 hide setting button",
        "100 show line 1",
        "100 line 1: Now ghosts live in your house!",
        "130 sound 0",
        "210 show ghost 1",
        "210 ghost 1 picture 0",
        "220 show ghost 2",
        "220 ghost 2 picture 10",
        "230 show ghost 3",
        "230 ghost 3 picture 20",
        "240 show ghost 4",
        "240 ghost 4 picture 30",
        "300 show line 2",
        "300 line 2: They will wander around the house and interact!",
        "330 sound 1",
        "450 line 1: Every ghost has a hobby!",
        "450 line 2: ",
        "510 ghost 1 picture 1",
        "520 ghost 2 picture 12",
        "530 ghost 3 picture 23",
        "540 ghost 4 picture 34",
        "600 line 2: Which determines its inclinations!",
        "630 sound 2",
        "750 line 1: Each ghost has its own settings!",
        "750 line 2: ",
        "810 ghost 1 picture 9",
        "820 ghost 2 picture 19",
        "830 ghost 3 picture 29",
        "840 ghost 4 picture 39",
        "900 line 2: To change them, move the mouse over the ghost!",
        "1000 sound 3",
        "1050 line 1: Do not forget to turn on the computer speakers!",
        "1050 line 2: ",
        "1110 ghost 1 picture 0",
        "1120 ghost 2 picture 10",
        "1130 ghost 3 picture 20",
        "1140 ghost 4 picture 30",
        "1200 line 2: And press the Start button!",
        // The last step resets the counter first, so its changes are logged at 0.
        "0 ghost 1 picture 1",
        "0 ghost 2 picture 12",
        "0 ghost 3 picture 23",
        "0 ghost 4 picture 34",
        "0 hide line 1",
        "0 hide line 2",
        "0 show setting button",
    };
    // The comparison is exact, so any extra, missing or reordered stage call fails here.
    EXPECT_EQ(p.stage.log, expected);

    // The end state: idle, Start and the settings button back, the pictures shown.
    EXPECT_EQ(p.tick, 0);
    EXPECT_FALSE(p.stage.timer);
    EXPECT_TRUE(p.stage.start);
    EXPECT_TRUE(p.stage.settingButton);
    // The settings panel stays hidden even though its button comes back.
    EXPECT_FALSE(p.stage.settingPanel);
    EXPECT_FALSE(p.stage.lineVisible[1]);
    EXPECT_FALSE(p.stage.lineVisible[2]);
    EXPECT_EQ(p.stage.ghostVisible, (std::array<bool, 5>{false, true, true, true, true}));
    // Each of the four waves is played exactly once, in order.
    EXPECT_EQ(p.stage.played, (QList<int>{0, 1, 2, 3}));
}

TEST(Presentation, RussianTextsAndPictures)
{
    // Language 1, so the texts come from the Russian table.
    Presentation p(1);
    p.Start();
    p.Run(100);
    EXPECT_EQ(p.stage.lineText[1], QString::fromUtf8("Теперь в вашем доме живут призраки!"));
    // 100 + 740 brings the tick to 840, just after ghost 4's step-840 picture.
    p.Run(740);
    EXPECT_EQ(p.tick, 840);
    // In Russian the 810..840 pictures end in 8 (8, 18, 28, 38), where English gives 9, 19, 29,
    // 39.
    EXPECT_EQ(p.stage.ghostPicture, (std::array<int, 5>{-1, 8, 18, 28, 38}));
    // 840 + 360 = 1200, the step that shows the last line.
    p.Run(360);
    EXPECT_EQ(p.stage.lineText[2], QString::fromUtf8("И нажать кнопку Старт!"));
}

TEST(Presentation, OtherLanguageLeavesThePresentationPicturesOut)
{
    // Language 7 is neither 0 nor 1; at 840 the pictures are still the ones set at 510..540, so
    // the 810..840 picture changes are skipped.
    Presentation p(7);
    p.Start();
    p.Run(840);
    EXPECT_EQ(p.stage.ghostPicture, (std::array<int, 5>{-1, 1, 12, 23, 34}));
}

TEST(Presentation, HoldsWhileTheMainWindowIsNotActive)
{
    Presentation p;
    p.Start();
    p.Run(500);
    p.stage.active = false;
    // These events arrive while the window is inactive and must not advance the tick.
    p.Run(300);
    EXPECT_EQ(p.tick, 500);
    p.stage.active = true;
    p.Run(10);
    EXPECT_EQ(p.tick, 510);
    // After reactivation, ten events reach 510 exactly, and ghost 1 gets picture 1 once.
    EXPECT_EQ(p.stage.ghostPicture[1], 1);  // step 510 ran once, nothing skipped
}

TEST(Presentation, ClickWhileRunningRestartsFromTheBeginning)
{
    Presentation p;
    p.Start();
    p.Run(700);
    // A second Start at tick 700 resets the tick, hides both lines and all ghosts, and keeps the
    // timer running.
    p.Start();
    EXPECT_EQ(p.tick, 0);
    EXPECT_TRUE(p.stage.timer);
    EXPECT_FALSE(p.stage.start);
    EXPECT_FALSE(p.stage.lineVisible[1]);
    EXPECT_FALSE(p.stage.lineVisible[2]);
    EXPECT_EQ(p.stage.ghostVisible, (std::array<bool, 5>{false, false, false, false, false}));
    p.Run(130);
    // Sounds 0, 1 and 2 come from the first run (steps 130, 330, 630); after the restart, step 130
    // plays sound 0 again.
    EXPECT_EQ(p.stage.played, (QList<int>{0, 1, 2, 0}));
}

TEST(Presentation, ShortSystemLibraryPlaysWhatItHoldsAndStillEnds)
{
    // Zero, two and three waves: only waves below the count are played, and the script still
    // reaches its end.
    for (int waves : {0, 2, 3}) {
        Presentation p;
        p.stage.waves = waves;
        p.Start();
        p.Run(100000);
        QList<int> expected;
        for (int w = 0; w < waves; ++w)
            expected << w;
        // The wave count is streamed so a failure shows which case broke.
        EXPECT_EQ(p.stage.played, expected) << waves;
        EXPECT_TRUE(p.stage.start) << waves;
        EXPECT_FALSE(p.stage.timer) << waves;
        EXPECT_EQ(p.stage.lineText[2], "And press the Start button!") << waves;
    }
}
