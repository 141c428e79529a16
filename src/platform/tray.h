#pragma once
// Whether the desktop has a notification area for a tray icon. A plain GNOME desktop
// and a bare X server have none. Tests may decide it.
#include <optional>

bool SystemTrayAvailable();
void OverrideSystemTrayAvailable(std::optional<bool> available);
