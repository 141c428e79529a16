/*
 * Returns the real cursor position unless tests set an override; passing nullopt clears the
 * override.
 */
#include "platform/cursor.h"

#include <QCursor>

namespace {
std::optional<QPoint>& Override()
{
    static std::optional<QPoint> position;
    return position;
}
}  // namespace

QPoint CursorPos() { return Override() ? *Override() : QCursor::pos(); }

void OverrideCursorPos(std::optional<QPoint> position) { Override() = position; }
