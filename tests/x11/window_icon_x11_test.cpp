// Every window the program shows carries its icon for the task bar and the window
// switcher, as the window manager reads it (_NET_WM_ICON).
#include "app/program.h"
#include "support/child_windows.h"
#include "support/named_rows.h"
#include "support/window_rows.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace {
// What xprop says of the window's icon property.
QString IconProperty(WId window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_ICON")});
    xprop.waitForFinished(10000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput() + xprop.readAllStandardError());
}

class WindowIcon : public ::testing::TestWithParam<WindowRow> {};
}  // namespace

TEST_P(WindowIcon, CarriesTheProgramIcon)
{
    const WindowRow& row = GetParam();
    InstallProgramIcon();
    ChildWindows program;
    WhileShown(row, [&](TForm* window) {
        const QString icon = IconProperty(window->winId());
        // "_NET_WM_ICON(CARDINAL) = \tIcon (16 x 16): ..."; without one "not found".
        EXPECT_TRUE(icon.contains(QStringLiteral("Icon (16 x 16)")))
            << row.name << ": " << icon.left(200).toStdString();
        EXPECT_TRUE(icon.contains(QStringLiteral("Icon (48 x 48)"))) << row.name;
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowIcon, ::testing::ValuesIn(kProgramWindows), RowName());
