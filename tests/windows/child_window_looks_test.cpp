/*
 * Tests pure functions that turn stored values into looks: wrapping picker steps, two-digit hours,
 * the regime, specialty, sensor and temper looks, tab and close faces by language, strict hover
 * tests, and placing the duration knob. No window is created; each function is checked against
 * fixed tables.
 */
#include "widgets/child_window_faces.h"
#include "windows/ghost/ghost_settings_looks.h"
#include "windows/settings/duration_slider.h"

#include <gtest/gtest.h>

#include <climits>

TEST(GhostSettingsLooks, PickerStepsNeverOverflow)
{
    // A step never overflows: the stored integer wraps around its range as it is.
    EXPECT_EQ(Stepped(INT_MAX, +1), INT_MIN);
    // Stepping down from INT_MIN wraps to INT_MAX, the mirror of the case above.
    EXPECT_EQ(Stepped(INT_MIN, -1), INT_MAX);
}

TEST(GhostSettingsLooks, HoursShowAsTwoDigits)
{
    EXPECT_EQ(TwoDigitHour(0), "00");
    EXPECT_EQ(TwoDigitHour(7), "07");
    EXPECT_EQ(TwoDigitHour(15), "15");
    EXPECT_EQ(TwoDigitHour(23), "23");
}

TEST(GhostSettingsLooks, RegimeSpecialtySensorAndTemperLooks)
{
    struct RegimeCase {
        qint32 regime;
        int picture, caption, hint;
        const char *from, *to;
        bool hours;
    };
    for (const RegimeCase& c :
         {RegimeCase{0, 1, 421, 232, "--", "--", false}, RegimeCase{1, 1, 233, 234, "00", "00", false},
          RegimeCase{2, 2, 235, 236, "20", "08", false}, RegimeCase{3, 3, 237, 238, "08", "20", false},
          RegimeCase{4, 4, 239, 240, "", "", true}, RegimeCase{5, 5, 241, 242, "??", "??", false}}) {
        const RegimeLook look = RegimeLookFor(c.regime);
        EXPECT_EQ(look.picture, c.picture) << c.regime;
        EXPECT_EQ(look.captionId, c.caption) << c.regime;
        EXPECT_EQ(look.hintId, c.hint) << c.regime;
        EXPECT_EQ(look.fromText, QString::fromLatin1(c.from)) << c.regime;
        EXPECT_EQ(look.toText, QString::fromLatin1(c.to)) << c.regime;
        EXPECT_EQ(look.hoursStepped, c.hours) << c.regime;
    }

    struct SpecialCase {
        qint32 special;
        int picture, caption, hint;
    };
    for (const SpecialCase& c : {SpecialCase{0, 0, 191, 0}, SpecialCase{1, 11, 311, 312}, SpecialCase{3, 13, 315, 316},
                                 SpecialCase{5, 15, 319, 320}}) {
        const SpecialLook look = SpecialLookFor(c.special);
        EXPECT_EQ(look.picture, c.picture) << c.special;
        EXPECT_EQ(look.captionId, c.caption) << c.special;
        EXPECT_EQ(look.hintId, c.hint) << c.special;
    }

    // Sensor 0 has no top position.
    EXPECT_EQ(SensorTop(0), std::nullopt);
    EXPECT_EQ(SensorTop(1), 2);
    EXPECT_EQ(SensorTop(4), 2);
    EXPECT_EQ(SensorTop(5), 1);
    struct SensorCase {
        qint32 special, sensor;
        int text;
    };
    for (const SensorCase& c :
         {SensorCase{1, 0, 191}, SensorCase{1, 1, 331}, SensorCase{1, 2, 332}, SensorCase{2, 2, 334},
          SensorCase{3, 1, 335}, SensorCase{4, 2, 338}, SensorCase{5, 0, 191}, SensorCase{5, 1, 339}})
        EXPECT_EQ(SensorTextId(c.special, c.sensor), c.text) << c.special << "/" << c.sensor;

    // 0 toggles to 1, and any other value tried, 1 or 3, toggles to 0.
    EXPECT_EQ(ToggledTemper(0), 1);
    EXPECT_EQ(ToggledTemper(1), 0);
    EXPECT_EQ(ToggledTemper(3), 0);
    EXPECT_EQ(TemperLookFor(1, 0).image, 57);
    EXPECT_EQ(TemperLookFor(1, 0).textId, 351);
    EXPECT_EQ(TemperLookFor(2, 1).textId, 354);
    EXPECT_EQ(TemperLookFor(4, 3).image, 58);
    EXPECT_EQ(TemperLookFor(4, 3).textId, 358);
}

TEST(ChildWindowFaces, TabAndCloseFacesByLanguage)
{
    // Language 0 returns the tab number itself and adds 16 when active (1 gives 17); language 1
    // adds 8 (8 gives 16) and 24 when active (3 gives 27); language 2 has no face.
    EXPECT_EQ(TabFace(1, 0, false), 1);
    EXPECT_EQ(TabFace(8, 0, false), 8);
    EXPECT_EQ(TabFace(1, 0, true), 17);
    EXPECT_EQ(TabFace(8, 1, false), 16);
    EXPECT_EQ(TabFace(3, 1, true), 27);
    EXPECT_EQ(TabFace(3, 2, true), std::nullopt);

    struct Case {
        int language;
        bool hovered, pressed;
        int face;
    };
    // Only language 1 has its own faces, 21 to 23. Every other language tried, including 2, -1 and
    // 7, uses 6 to 8. Pressed without hover looks the same as idle.
    for (const Case& c :
         {Case{0, false, false, 6}, Case{0, false, true, 6}, Case{0, true, false, 7}, Case{0, true, true, 8},
          Case{1, false, false, 21}, Case{1, true, false, 22}, Case{1, true, true, 23}, Case{2, false, false, 6},
          Case{-1, true, false, 7}, Case{7, true, true, 8}})
        EXPECT_EQ(CloseFace(c.language, c.hovered, c.pressed), c.face)
            << c.language << " " << c.hovered << " " << c.pressed;
}

TEST(ChildWindowFaces, HoverIsStrictOnEveryEdge)
{
    const QRect box(100, 50, 20, 10);  // 100..119 x 50..59 inside, edges at 100 / 120 and 50 / 60
    // Points on the left or top edge count as outside too, so only x 101..119 and y 51..59 are
    // inside.
    EXPECT_FALSE(StrictlyInside(box, {100, 55}));
    EXPECT_TRUE(StrictlyInside(box, {101, 55}));
    EXPECT_FALSE(StrictlyInside(box, {110, 50}));
    EXPECT_TRUE(StrictlyInside(box, {110, 51}));
    EXPECT_TRUE(StrictlyInside(box, {119, 59}));
    EXPECT_FALSE(StrictlyInside(box, {120, 55}));
    EXPECT_FALSE(StrictlyInside(box, {110, 60}));
}

TEST(DurationSlider, KnobPlacesByDuration)
{
    struct Case {
        qint32 time;
        int offset, image;
    };
    // Time 0 puts the knob at offset -1 with image 42. Times 1 to 3 step by about 97 pixels. Times
    // 4 and -1 have no knob look.
    for (const Case& c : {Case{0, -1, 42}, Case{1, 96, 43}, Case{2, 193, 43}, Case{3, 291, 44}}) {
        const auto look = KnobLookFor(c.time);
        ASSERT_TRUE(look) << c.time;
        EXPECT_EQ(look->offsetFromTrack, c.offset) << c.time;
        EXPECT_EQ(look->image, c.image) << c.time;
    }
    EXPECT_EQ(KnobLookFor(4), std::nullopt);
    EXPECT_EQ(KnobLookFor(-1), std::nullopt);
}
