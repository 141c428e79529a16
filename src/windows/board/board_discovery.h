#pragma once
// Finding the boards at start-up and the service view that shows their test pages.
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;
class HidDeviceController;

// The splash's hidden page control for the test pages: 400 x 500 at 0, 0.
QTabWidget* CreateUsbPageControl(QWidget* splash);

// Gives each board with product id 1..10 found now its test page on its own tab,
// captioned "PID: 0001" .. "PID: 000A". Boards plugged in later get no page. The pages
// write their boards' states in the language languare gives (0 English, 1 Russian).
void FindBoards(HidDeviceController* controller, QTabWidget* pageControl, std::function<int()> languare = {});

// The service view: the splash grows to 400 x 550 with the test pages on top and the
// close button below them.
void ShowUsbPages(QWidget* splash, QTabWidget* pageControl, QWidget* closeButton);
