#include "windows/settings/duration_slider.h"

qint32 StepAttractionTime(qint32 current, int clickX, int knobLeftX)
{
    qint64 next = current;  // a stored value may sit at the ends of the integer range
    if (knobLeftX < clickX)
        next += 1;
    else if (clickX < knobLeftX)
        next -= 1;
    if (next > kLongestAttractionTime)
        next = kLongestAttractionTime;
    if (next < 0)
        next = 0;
    return qint32(next);
}

std::optional<KnobLook> KnobLookFor(qint32 attractionTime)
{
    switch (attractionTime) {
    case 0:
        return KnobLook{-1, 42};
    case 1:
        return KnobLook{96, 43};
    case 2:
        return KnobLook{193, 43};
    case 3:
        return KnobLook{291, 44};
    default:
        return std::nullopt;
    }
}
