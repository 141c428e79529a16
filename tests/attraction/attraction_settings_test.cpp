/*
 * Tests AttractionSettings. LoadSettings reads Attraction_Time and the two Attraction_Over flags
 * from ProgramKey, uses defaults for absent values, and stops with an AppError at a value of the
 * wrong type. SaveSettings writes all three as integers in a fixed order. StepAttractionTime moves
 * the slider one step.
 */
#include "attraction/attraction_settings.h"
#include "platform/app_error.h"
#include "platform/registry_keys.h"
#include "support/named_rows.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {
struct LoadRow {
    const char* name;
    // A nullopt leaves the value out of the store.
    std::optional<qint32> time, over1, over2;
    const char* asText;  // a value stored as text where a number belongs
    qint32 loadedTime;
    bool loadedOver1, loadedOver2;
    const char* error;
};

// The defaults are time 3 with both flags off, and any nonzero flag loads as true, as 5 shows. A
// wrong-typed Attraction_Time leaves the time at 0 rather than 3, and nothing after it is read. A
// wrong-typed last value keeps the two values read before it.
const LoadRow kLoadRows[] = {
    {"FirstStart", std::nullopt, std::nullopt, std::nullopt, nullptr, 3, false, false, nullptr},
    {"StoredValuesAsStored", 1, 5, 0, nullptr, 1, true, false, nullptr},
    {"OutOfRangeTimeKept", 9, std::nullopt, 1, nullptr, 9, false, true, nullptr},
    {"WrongTypeFirst", std::nullopt, std::nullopt, std::nullopt, "Attraction_Time", 0, false, false,
     "Invalid data type for 'Attraction_Time'"},
    {"WrongTypeLast", 2, 1, std::nullopt, "Attraction_Over_2", 2, true, false,
     "Invalid data type for 'Attraction_Over_2'"},
};

class AttractionSettingsLoad : public ::testing::TestWithParam<LoadRow> {};
}  // namespace

TEST_P(AttractionSettingsLoad, ReadsWithDefaultsAndStopsAtAWrongType)
{
    const LoadRow& row = GetParam();
    TempHive hive;
    if (row.time)
        hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Time"), *row.time);
    if (row.over1)
        hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Over_1"), *row.over1);
    if (row.over2)
        hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Over_2"), *row.over2);
    // Put last, so it replaces an integer stored under the same name.
    if (row.asText)
        hive.PutString(ProgramKey, QLatin1String(row.asText), QStringLiteral("1"));

    AttractionSettings settings;
    QString error;
    try {
        settings.LoadSettings();
    } catch (const AppError& e) {
        error = e.Message();
    }
    EXPECT_EQ(settings.Attraction_Time, row.loadedTime);
    EXPECT_EQ(settings.Attraction_Over_1, row.loadedOver1);
    EXPECT_EQ(settings.Attraction_Over_2, row.loadedOver2);
    EXPECT_EQ(error, row.error ? QString::fromLatin1(row.error) : QString());
}

INSTANTIATE_TEST_SUITE_P(Rows, AttractionSettingsLoad, ::testing::ValuesIn(kLoadRows), RowName());

TEST(AttractionSettings, SavesAllThreeInOrderAsIntegers)
{
    TempHive hive;
    AttractionSettings settings;
    settings.Attraction_Time = 2;
    settings.Attraction_Over_2 = true;
    settings.SaveSettings();
    QStringList names;
    // Each write entry is the key, a bar and the value name; section keeps the part after the
    // first bar.
    for (const QString& write : hive.writes.filter(QStringLiteral("|Attraction_")))
        names << write.section(QLatin1Char('|'), 1);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "Attraction_Time Attraction_Over_1 Attraction_Over_2");
    EXPECT_EQ(hive.Get(ProgramKey, QStringLiteral("Attraction_Time"))->number, 2);
    // Attraction_Over_1 was never set, so its false is stored as 0.
    EXPECT_EQ(hive.Get(ProgramKey, QStringLiteral("Attraction_Over_1"))->number, 0);
    EXPECT_EQ(hive.Get(ProgramKey, QStringLiteral("Attraction_Over_2"))->number, 1);
    EXPECT_EQ(hive.Get(ProgramKey, QStringLiteral("Attraction_Over_2"))->type, RegDataType::Integer);
}

TEST(AttractionSettings, SliderStepsTowardTheClickFromTheKnobsLeftEdgeAndStopsAtTheEnds)
{
    struct Case {
        qint32 current;
        int clickX, knobLeftX;
        qint32 next;
    };
    // A click right of the knob's left edge steps up and a click left of it steps down, one step
    // however far away. The value stays within 0 to 3. A current value outside that range, the int
    // extremes included, comes back as 3 or 0, so 9 clicked left gives 3, not 8.
    for (const Case& c : {Case{0, 200, 100, 1}, Case{2, 101, 100, 3}, Case{3, 500, 100, 3},  // right, stops at 3
                          Case{3, 10, 400, 2},                                               // far left: one step
                          Case{0, 10, 100, 0},                                               // stops at 0
                          Case{2, 100, 100, 2},                                              // on the edge: none
                          Case{9, 10, 100, 3}, Case{9, 200, 100, 3}, Case{-4, 200, 100, 0},  // out of range
                          Case{INT_MAX, 200, 100, 3}, Case{INT_MIN, 10, 100, 0}})
        EXPECT_EQ(StepAttractionTime(c.current, c.clickX, c.knobLeftX), c.next)
            << c.current << " click " << c.clickX << " knob " << c.knobLeftX;
}
