/*
 * Table-driven checks of two paging helpers: ScrollPage takes an entry count and a requested page
 * and returns the page reached, two flags and the selected row (-1 for none), and PortColour maps
 * port text to one of two values.
 */
#include "netserver/net_paging.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(NetPaging, PageArrowsAndPortColours)
{
    struct Case {
        int entries, page;
        PageMove expected;
    } cases[] = {
        {12, 1, {1, true, false, 5}},    {12, 2, {2, true, true, 11}},  {12, 3, {2, false, false, -1}},
        {12, -1, {0, false, false, -1}}, {5, 1, {0, false, false, -1}}, {6, 1, {1, true, true, 5}},
        {0, 1, {0, false, false, -1}},
    };
    for (const Case& c : cases) {
        const PageMove m = ScrollPage(c.entries, c.page);
        EXPECT_EQ(std::tie(m.page, m.moved, m.toEnd, m.selected),
                  std::tie(c.expected.page, c.expected.moved, c.expected.toEnd, c.expected.selected))
            << c.entries << " entries, page " << c.page;
    }
    // Per these rows, text from 1000 to 65535 gives 0x8000; anything below, above, negative, empty
    // or non-numeric gives 0xFF.
    const std::pair<const char*, unsigned> ports[] = {{"999", 0xFF},     {"1000", 0x8000}, {"65535", 0x8000},
                                                      {"65536", 0xFF},   {"abc", 0xFF},    {"", 0xFF},
                                                      {"25963", 0x8000}, {"-5", 0xFF}};
    for (const auto& [text, colour] : ports)
        EXPECT_EQ(PortColour(QString::fromLatin1(text)), colour) << text;
}
