#pragma once
// The two stored preferences: the interface language and the first-start flag, kept as
// 32-bit integers "Languare" and "Premier" under the program's key.
#include <QtGlobal>

struct Preferences {
    qint32 Languare = 0;
    bool Premier = false;
};

// Reads what is stored into `prefs`: a missing value gives its default (English, first
// start). Any error ends the reading silently; fields not yet read keep what they held.
void ReadPreferences(Preferences& prefs);
// Writes both values; errors are ignored and leave the stored value as it was.
void WritePreferences(const Preferences& prefs);
