/*
 * Maps stored ghost-record values to the picture indices, text ids and hour texts the ghost
 * settings window shows. Each function is a plain lookup that touches no widget, so they can be
 * called in any order.
 */
#include "windows/ghost/ghost_settings_looks.h"

QString TwoDigitHour(qint32 hour)
{
    // Numbers below 10 get a leading zero: 7 gives "07", while 15 stays "15".
    return hour < 10 ? QStringLiteral("0") + QString::number(hour) : QString::number(hour);
}

TemperLook TemperLookFor(int k, qint32 value)
{
    // Each temper owns two consecutive text ids, so k=1 uses 351 and 352 and k=3 uses 355 and 356.
    // A value of 0 picks the first id with image 57; anything else picks the second with image 58.
    const int firstWord = 351 + 2 * (k - 1);
    return value == 0 ? TemperLook{57, firstWord} : TemperLook{58, firstWord + 1};
}

RegimeLook RegimeLookFor(qint32 regime)
{
    switch (regime) {
    case 0:
        return {1, 421, 232, QStringLiteral("--"), QStringLiteral("--"), false};
    case 1:
        return {1, 233, 234, QStringLiteral("00"), QStringLiteral("00"), false};
    case 2:
        return {2, 235, 236, QStringLiteral("20"), QStringLiteral("08"), false};
    case 3:
        return {3, 237, 238, QStringLiteral("08"), QStringLiteral("20"), false};
    case 4:
        return {4, 239, 240, QString(), QString(), true};
    default:
        return {5, 241, 242, QStringLiteral("??"), QStringLiteral("??"), false};
    }
}

SpecialLook SpecialLookFor(qint32 special)
{
    if (special == 0)
        return {0, 191, 0};
    // Specialty n takes picture 10+n and ids 309+2n and 310+2n, so n=3 gives picture 13, caption
    // 315 and hint 316.
    return {10 + special, 309 + 2 * special, 310 + 2 * special};
}

std::optional<qint32> SensorTop(qint32 special)
{
    if (special >= 1 && special <= 4)
        return 2;
    if (special == 5)
        return 1;
    return std::nullopt;
}

int SensorTextId(qint32 special, qint32 sensor)
{
    if (sensor == 0)
        return 191;
    // For example, specialty 2 with sensor 1 gives 328+4+1 = 333.
    return 328 + 2 * special + sensor;
}

std::optional<int> TabFace(int ghost, int languare, bool highlighted)
{
    // Ghost 3 has face 3, or 19 when highlighted, in English. In Russian it has face 11, or 27
    // when highlighted.
    if (languare == 0)
        return highlighted ? 16 + ghost : ghost;
    if (languare == 1)
        return highlighted ? 24 + ghost : 8 + ghost;
    return std::nullopt;
}
