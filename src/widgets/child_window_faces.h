#pragma once
// What the child windows' 100-ms polling decides: whether the cursor is over a control
// and which face the close button shows.
#include <QPoint>
#include <QRect>

// Strict on all four edges: a cursor on the left or top edge is not over the control.
inline bool StrictlyInside(const QRect& box, QPoint cursor)
{
    return box.left() < cursor.x() && cursor.x() < box.left() + box.width() && box.top() < cursor.y() &&
           cursor.y() < box.top() + box.height();
}

// Close-button face in BitmapList_Yellow: English 6 / 7 / 8 (idle, hovered, hovered and
// pressed), Russian 21 / 22 / 23. Any other stored language shows the English face: the
// windows are borderless and modal, so without it there would be no way out.
inline int CloseFace(int languare, bool hovered, bool pressed)
{
    const int idle = languare == 1 ? 21 : 6;
    if (!hovered)
        return idle;
    return pressed ? idle + 2 : idle + 1;
}
