#pragma once
// The attraction's duration and its two end actions, kept under the program's key.
// Stored and edited only: nothing else in the program acts on them yet.
#include <QtGlobal>

struct AttractionSettings {
    // 0 = 15 minutes, 1 = 30 minutes, 2 = 60 minutes, 3 = unlimited.
    qint32 Attraction_Time = 0;
    bool Attraction_Over_1 = false;  // open the door at the end
    bool Attraction_Over_2 = false;  // play a final sound at the end

    // A missing value gives its default (3, false, false). A value of another type
    // throws; it and the values after it keep what they held (0 / false at start-up).
    void LoadSettings();
    // Writes all three, always, in that order.
    void SaveSettings() const;
};

inline constexpr qint32 kLongestAttractionTime = 3;

// One click on the duration slider moves the duration one step toward the click,
// judged from the knob's left edge, and stops at 0 and 3.
qint32 StepAttractionTime(qint32 current, int clickX, int knobLeftX);
