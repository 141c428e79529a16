#pragma once
// The volume limit of the sound player (the sound window offers 100, 80, 60 and 40),
// kept as the integer "Value_Max" under ProgramKey.
#include <QtGlobal>

struct SoundSettings {
    qint32 Value_Max = 0;

    // 100 when the value is missing; a value of another type throws and leaves it as it was.
    void LoadValueMax();
    void SaveValueMax() const;
};
