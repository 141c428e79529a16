#pragma once
// The status lights' colours (0x00BBGGRR): every light has the same outline and the
// same colour while its part is stopped; lit, each shows its own.
#include <QtGlobal>

inline constexpr quint32 kLightPenColour = 0x805600;
inline constexpr quint32 kStoppedColour = 0xC08000;
inline constexpr quint32 kAttractionRunningColour = 0xFFFF00;
inline constexpr quint32 kWebRunningColour = 0x0000FF;
inline constexpr quint32 kNetRunningColour = 0x0000FF;
