/*
 * Loads, stores and steps the attraction's duration and two end flags, kept as three values under
 * ProgramKey.
 */
#include "attraction/attraction_settings.h"

#include "platform/registry.h"
#include "platform/registry_keys.h"

void AttractionSettings::LoadSettings()
{
    // The guard holds SaveSettings as its callback for the length of the load.
    const RegistryLoad load([this] { SaveSettings(); });
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    const QString time = QStringLiteral("Attraction_Time");
    const QString over1 = QStringLiteral("Attraction_Over_1");
    const QString over2 = QStringLiteral("Attraction_Over_2");
    Attraction_Time = reg.ValueExists(time) ? reg.ReadInteger(time) : kLongestAttractionTime;
    Attraction_Over_1 = reg.ValueExists(over1) ? reg.ReadBool(over1) : false;
    Attraction_Over_2 = reg.ValueExists(over2) ? reg.ReadBool(over2) : false;
    reg.CloseKey();
}

void AttractionSettings::SaveSettings() const
{
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    reg.WriteInteger(QStringLiteral("Attraction_Time"), Attraction_Time);
    reg.WriteBool(QStringLiteral("Attraction_Over_1"), Attraction_Over_1);
    reg.WriteBool(QStringLiteral("Attraction_Over_2"), Attraction_Over_2);
    reg.CloseKey();
}

qint32 StepAttractionTime(qint32 current, int clickX, int knobLeftX)
{
    qint64 next = current;  // a stored value may sit at the ends of the integer range
    // The click's side of the knob's left edge picks the step; a click exactly at that edge leaves
    // the value as it is.
    if (knobLeftX < clickX)
        next += 1;
    else if (clickX < knobLeftX)
        next -= 1;
    // For example, 3 with a click to the right becomes 4 and is clamped back to 3; a stored -5
    // with a click to the left becomes -6, then 0.
    if (next > kLongestAttractionTime)
        next = kLongestAttractionTime;
    if (next < 0)
        next = 0;
    return qint32(next);
}
