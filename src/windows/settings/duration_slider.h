#pragma once
// The duration slider of the program settings window, as plain data: where a click moves
// the knob and where the knob sits with which picture.
#include "attraction/attraction_settings.h"

#include <optional>

// One click on the duration slider moves the knob one position toward the click,
// judged from the knob's left edge, and stops at 0 and 3.
qint32 StepAttractionTime(qint32 current, int clickX, int knobLeftX);

// Where the knob sits for a duration, relative to the track's Left, and its picture in
// BitmapList_Yellow; nothing for a duration outside 0..3 (the knob stays where it is).
struct KnobLook {
    int offsetFromTrack;
    int image;
};
std::optional<KnobLook> KnobLookFor(qint32 attractionTime);
