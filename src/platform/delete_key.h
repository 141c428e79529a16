#pragma once
// The Delete key's toggle state. Linux desktops keep no toggle state for that key, so
// the program keeps its own: every press of Delete that reaches one of the program's
// windows flips it (held-key repeats do not). Whether the key is down right now is
// tracked from the same events.
//
// WatchDeleteKey starts the watch on the application; calling it again does nothing.
void WatchDeleteKey();
bool DeleteKeyToggled();
bool DeleteKeyDown();
// Back to toggle off and key up.
void ResetDeleteKeyState();
