#pragma once
// Plain rules of the client server window: the page arrows of its two lists and the
// colour of the port edit.
#include <QString>
#include <optional>

// A list shows 6 entries of 14 pixels in 84; a page moves 5 entries.
struct PageMove {
    int page;      // the counter after the move
    bool moved;    // false: the counter went back and nothing moves
    bool toEnd;    // scroll as far down as the list goes and select its last entry
    int selected;  // the entry to select (and bring to the top unless toEnd)
};
// `page` is the counter already changed by one by the click.
PageMove ScrollPage(int entries, int page);

// A whole decimal number (optional sign), within 32 bits.
std::optional<int> WholeNumber(const QString& text);
// 0x00BBGGRR: red for a port below 1000 or above 65535 (or no number), else green.
unsigned PortColour(const QString& text);
