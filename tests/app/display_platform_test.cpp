/*
 * Checks ChooseDisplay against a table of sessions. A Wayland session, known by its session type
 * or its display name, goes through X when X is there and reports NeedX when it is not. An X11 or
 * unmarked session, or a user who chose a platform by variable or by argument, is left as Qt
 * chooses.
 */
#include "app/display_platform.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

namespace {
struct DisplayRow {
    const char* name;
    DisplaySession session;
    DisplayChoice choice;
};

// Arguments follow DisplaySession's order: platform variable, whether a platform argument was
// given, session type, Wayland display name, and whether X is available.
DisplaySession Session(const char* qpa, bool argument, const char* type, const char* wayland, bool x)
{
    return {QString::fromLatin1(qpa), argument, QString::fromLatin1(type), QString::fromLatin1(wayland), x};
}

const DisplayRow kDisplayRows[] = {
    {"x11_session", Session("", false, "x11", "", true), DisplayChoice::AsQtChooses},
    {"no_session_type", Session("", false, "", "", true), DisplayChoice::AsQtChooses},
    {"wayland_with_xwayland", Session("", false, "wayland", "wayland-0", true), DisplayChoice::UseX},
    {"wayland_display_only", Session("", false, "", "wayland-0", true), DisplayChoice::UseX},
    {"session_type_only", Session("", false, "wayland", "", true), DisplayChoice::UseX},
    {"wayland_without_x", Session("", false, "wayland", "wayland-0", false), DisplayChoice::NeedX},
    {"user_chose_by_variable", Session("wayland", false, "wayland", "wayland-0", false), DisplayChoice::AsQtChooses},
    {"user_chose_by_argument", Session("", true, "wayland", "wayland-0", true), DisplayChoice::AsQtChooses},
};

// Lets gtest print a row by its name when it fails.
void PrintTo(const DisplayRow& row, std::ostream* out) { *out << row.name; }

class DisplayPlatform : public testing::TestWithParam<DisplayRow> {};

TEST_P(DisplayPlatform, WaylandDesktopRunsThroughXUnlessTheUserChose)
{
    EXPECT_EQ(ChooseDisplay(GetParam().session), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayPlatform, testing::ValuesIn(kDisplayRows), RowName());
}  // namespace
