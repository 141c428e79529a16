#pragma once
// What the last ghost turn chose and drew. The turn fills it; the sound player reads the
// drawn sound from it and brings the specialty and the wave number back into range.
#include <QtGlobal>

struct ActiveGhostState {
    qint32 EnabledCount = 0;
    qint32 GhostPick = 0;
    qint32 ActiveGhost = 0;
    qint32 ActiveSpecial = 0;
    qint32 ActiveRegime = 0;
    qint32 ActiveRegime_Dop_1 = 0;
    qint32 ActiveRegime_Dop_1a = 0;
    qint32 ActiveNrav_1 = 0;
    qint32 ActiveNrav_2 = 0;
    qint32 ActiveNrav_3 = 0;
    qint32 ActiveNrav_4 = 0;
    qint32 ActiveSoundKind = 0;
    qint32 ActiveSoundNumber = 0;
    qint32 ActiveSoundEffect = 0;
};
