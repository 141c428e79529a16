#pragma once
// The mouse cursor's position in screen coordinates, as the windows poll it.
// Tests place the cursor with OverrideCursorPos instead of moving the real one.
#include <QPoint>
#include <optional>

QPoint CursorPos();
void OverrideCursorPos(std::optional<QPoint> position);
