/*
 * Maps each duration from 0 to 3 to a knob offset and a picture; any other value gets no look.
 */
#include "windows/settings/duration_slider.h"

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
