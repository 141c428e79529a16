/*
 * Checks the helpers behind web access, which are pure functions of their arguments. One builds
 * the access URL from its parts, and one reads the port text. The others choose which local
 * address to show after the list is filled, after an arrow press or after a double-click on a row.
 * Each chooser takes the address list and the text shown now and returns the text to show, so the
 * tests feed one result into the next call.
 */
#include "web/web_access.h"

#include <gtest/gtest.h>

namespace {
QStringList Addresses(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("192.168.0.%1").arg(i);
    return out;
}
}  // namespace

TEST(WebAccess, BuildsTheUrlFromItsPartsUnescaped)
{
    EXPECT_EQ(AccessUrl("user", "1", "192.168.0.2", "8012", "manage"), "http://user:1@192.168.0.2:8012/manage");
    // Nothing is percent-encoded, and an empty host or page still keeps its separators.
    EXPECT_EQ(AccessUrl("a b", "p@ss:/", "", "80", ""), "http://a b:p@ss:/@:80/");
}

TEST(WebAccess, ChoosesTheShownAddress)
{
    struct Case {
        int addresses;
        QString shownBefore;
        QString afterFill, afterArrow, afterSecondArrow;
    };
    // With one to four addresses, a fill shows the last one. The arrows switch between two
    // addresses and leave one, three or four as they are. Five addresses show nothing unless
    // something was already shown, and then that text stays.
    const Case cases[] = {
        {0, "", "", "", ""},
        {1, "", "192.168.0.1", "192.168.0.1", "192.168.0.1"},
        {2, "", "192.168.0.2", "192.168.0.1", "192.168.0.2"},
        {3, "", "192.168.0.3", "192.168.0.3", "192.168.0.3"},
        {4, "", "192.168.0.4", "192.168.0.4", "192.168.0.4"},
        {5, "", "", "", ""},
        {5, "10.0.0.9", "10.0.0.9", "10.0.0.9", "10.0.0.9"},
    };
    for (const Case& c : cases) {
        const QStringList list = Addresses(c.addresses);
        const QString filled = AddressAfterFill(list, c.shownBefore);
        EXPECT_EQ(filled, c.afterFill) << c.addresses;
        const QString arrowed = AddressAfterArrow(list, filled);
        EXPECT_EQ(arrowed, c.afterArrow) << c.addresses;
        EXPECT_EQ(AddressAfterArrow(list, arrowed), c.afterSecondArrow) << c.addresses;
    }
    // Two addresses with something else shown: the arrows go to the first.
    EXPECT_EQ(AddressAfterArrow(Addresses(2), "10.0.0.9"), "192.168.0.1");
}

TEST(WebAccess, ADoubleClickTakesOneOfTheFirstFiveRows)
{
    const QStringList six = Addresses(6);
    // Rows 0 to 4 pick their address. Row 5, a negative row or a row past a short list keeps the
    // current text.
    EXPECT_EQ(AddressAfterPick(six, 0, "x"), "192.168.0.1");
    EXPECT_EQ(AddressAfterPick(six, 4, "x"), "192.168.0.5");
    EXPECT_EQ(AddressAfterPick(six, 5, "x"), "x");
    EXPECT_EQ(AddressAfterPick(six, -1, "x"), "x");
    EXPECT_EQ(AddressAfterPick(Addresses(2), 3, "x"), "x");
}

TEST(WebAccess, ReadsThePortText)
{
    EXPECT_EQ(ParsePortText("8012"), 8012);
    EXPECT_EQ(ParsePortText("0"), std::nullopt);  // the system would pick a port no URL names
    EXPECT_EQ(ParsePortText("70000"), 70000);     // the listener refuses it
    EXPECT_EQ(ParsePortText("-1"), -1);
    EXPECT_EQ(ParsePortText("80a"), std::nullopt);
    EXPECT_EQ(ParsePortText(""), std::nullopt);
    // A number beyond the integer range gives no port at all.
    EXPECT_EQ(ParsePortText("99999999999"), std::nullopt);
}
