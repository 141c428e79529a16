#pragma once
// Horizontal centring on the whole virtual desktop, truncating toward zero.
inline int CentredLeft(int desktopWidth, int windowWidth) { return (desktopWidth - windowWidth) / 2; }

// The same against the current virtual desktop.
int CentredLeft(int windowWidth);
