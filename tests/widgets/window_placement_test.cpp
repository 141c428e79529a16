#include "widgets/window_placement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, CentresOnTheVirtualDesktopTruncatingTowardZero)
{
    struct Case {
        int desktop, window, left;
    };
    for (const Case& c :
         {Case{1400, 800, 300}, Case{640, 800, -80}, Case{799, 800, 0}, Case{801, 800, 0}, Case{1024, 400, 312}})
        EXPECT_EQ(CentredLeft(c.desktop, c.window), c.left) << c.desktop << " " << c.window;
}
