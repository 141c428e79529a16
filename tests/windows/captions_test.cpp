// Every caption of every window, in both languages, as the window is shown: whole inside
// its widget and clear of the other controls. Measured with the fonts the program uses.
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
    ChildWindows program;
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
