/*
 * Turns a page-arrow click into how the server window's lists move, reads a strictly whole decimal
 * number, and colours the port edit from it.
 */
#include "netserver/net_paging.h"

#include <charconv>

PageMove ScrollPage(int entries, int page)
{
    constexpr int kEntryHeight = 14, kListHeight = 84, kPage = 5;
    // Integer division: 20 entries give 20 * 14 / 84 = 3, so pages run 0 to 3.
    const int last = entries * kEntryHeight / kListHeight;
    if (page > last)
        return {page - 1, false, false, -1};
    if (page < 0)
        return {page + 1, false, false, -1};
    if (page == last)
        return {page, true, true, entries - 1};
    // A middle page brings entry 5 * page to the top, so page 2 selects entry 10.
    return {page, true, false, kPage * page};
}

std::optional<int> WholeNumber(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    // toLatin1 gives '?' for a character it cannot hold, so any '?' refuses the text.
    if (text.size() != digits.size() || digits.contains('?'))
        return std::nullopt;
    const char* first = digits.constData();
    const char* last = first + digits.size();
    const bool plus = first != last && *first == '+';
    if (plus)
        ++first;
    // from_chars takes '-' but not '+', so "+-5" is refused here.
    if (first == last || (plus && *first == '-'))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Too large for 32 bits, or trailing bytes as in "12a", gives no number.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

unsigned PortColour(const QString& text)
{
    const int n = WholeNumber(text).value_or(0);
    // No number counts as 0, so it is red.
    return n < 1000 || n > 65535 ? 0x0000FFu : 0x008000u;
}
