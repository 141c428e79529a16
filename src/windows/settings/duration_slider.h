#pragma once
// The duration slider of the program settings window, as plain data: where the knob
// sits with which picture (where a click moves it is the settings' own rule).
#include "attraction/attraction_settings.h"

#include <optional>

// Where the knob sits for a duration, relative to the track's Left, and its picture in
// BitmapList_Yellow; nothing for a duration outside 0..3 (the knob stays where it is).
struct KnobLook {
    int offsetFromTrack;
    int image;
};
std::optional<KnobLook> KnobLookFor(qint32 attractionTime);
