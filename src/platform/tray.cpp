/*
 * Answers from Qt's tray query unless a test has set an override. A set override replaces that
 * query until it is cleared with nullopt.
 */
#include "platform/tray.h"

#include <QSystemTrayIcon>

namespace {
std::optional<bool>& Override()
{
    static std::optional<bool> available;
    return available;
}
}  // namespace

bool SystemTrayAvailable() { return Override() ? *Override() : QSystemTrayIcon::isSystemTrayAvailable(); }

void OverrideSystemTrayAvailable(std::optional<bool> available) { Override() = available; }
