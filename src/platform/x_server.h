#pragma once
// Whether an X server takes connections on $DISPLAY (on a Wayland desktop, XWayland;
// GNOME starts it on the first connection).
bool XServerReachable();
