#pragma once
// A window's cursor poll that runs only while the window is on the screen. Nothing can
// be under the cursor in a hidden or minimised window, and five windows polling ten
// times a second for nothing keep the processor awake. The poll ticks once more when
// its window goes away, so what the tick does for a window that is not shown (idle
// looks, an edit applied on leaving a panel) still happens, and once as soon as the
// window is back, so its looks are current before the first interval has passed.
#include <functional>

class QTimer;
class QWidget;

// A timer of window ticking every intervalMs through the guard while window is visible
// and not minimised; it follows the window's show, hide and minimise by itself.
QTimer* HoverPollTimer(QWidget* window, int intervalMs, std::function<void()> tick);
