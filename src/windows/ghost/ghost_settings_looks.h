#pragma once
// How the ghost settings window shows a ghost record: wrapping of the stepped values
// and the picture, text ids and hour texts for each value. No widgets here.
#include "attraction/ghost_roster.h"

#include <QString>
#include <optional>

// One step of a picker: plus or minus one, wrapping around the 32-bit range the way
// the stored integers do, so a stray stored value cannot overflow.
inline qint32 Stepped(qint32 value, int delta) { return qint32(quint32(value) + quint32(delta)); }

// An hour as two digits: "07", "15".
QString TwoDigitHour(qint32 hour);

// A temper toggle stores 1 for 0 and 0 for anything else.
inline qint32 ToggledTemper(qint32 value) { return value == 0 ? 1 : 0; }

// Temper k (1..4): check image (57 first word, 58 second) and the word's text id.
struct TemperLook {
    int image;
    int textId;
};
TemperLook TemperLookFor(int k, qint32 value);

// Regime 0..5 (already wrapped). For regime 4 the hour texts come from the stored hours.
struct RegimeLook {
    int picture;  // BitmapList_GhostPassport
    int captionId;
    int hintId;
    QString fromText;
    QString toText;
    bool hoursStepped;  // the four hour arrows show and the stored hours are shown
};
RegimeLook RegimeLookFor(qint32 regime);

// Specialty 0..5 (already wrapped); no hint (0) for "not selected".
struct SpecialLook {
    int picture;  // BitmapList_GhostPassport
    int captionId;
    int hintId;
};
SpecialLook SpecialLookFor(qint32 special);

// Top of the sensor choice for a specialty: 2 for 1..4, 1 for 5, none for 0 (the sensor
// is then neither wrapped nor shown).
std::optional<qint32> SensorTop(qint32 special);
// Text id of a wrapped sensor value: 191 ("not selected") for 0, else the specialty's sensor.
int SensorTextId(qint32 special, qint32 sensor);

// Tab face of ghost k in BitmapList_YellowMenu; highlighted = hovered or the current ghost.
// Any language other than English (0) and Russian (1) leaves the face as it is.
std::optional<int> TabFace(int ghost, int languare, bool highlighted);
