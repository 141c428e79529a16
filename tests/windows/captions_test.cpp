// Every caption of every window, in both languages, as the window is shown: whole inside
// its widget and clear of the other controls. Measured with the fonts the program uses.
#include "platform/registry_keys.h"
#include "support/caption_boxes.h"
#include "support/child_windows.h"
#include "support/named_rows.h"
#include "support/window_rows.h"

#include <gtest/gtest.h>

namespace {
class CaptionsOf : public ::testing::TestWithParam<WindowRow> {};
}  // namespace

TEST_P(CaptionsOf, WindowShowsEveryCaptionWholeAndClearInBothLanguages)
{
    const WindowRow& row = GetParam();
    // The first ghost with its hours and its specialty's extra row in sight.
    ChildWindows program([](TempHive& hive) {
        const std::pair<const char*, qint32> fields[] = {
            {"ON", 1}, {"Regime", 4}, {"Regime_Dop_1", 22}, {"Regime_Dop_1a", 3}, {"Special", 2}, {"Special_Dop_1", 1}};
        for (const auto& [field, value] : fields)
            hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_%1").arg(QLatin1String(field)), value);
    });
    for (int language : {0, 1}) {
        SCOPED_TRACE(language ? "Russian" : "English");
        program.UseLanguage(language);
        WhileShown(row, [&](TForm* window) {
            const QStringList problems = CaptionProblems(window);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CaptionsOf, ::testing::ValuesIn(kProgramWindows), RowName());
