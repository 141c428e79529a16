#include "attraction/fm_sound.h"

TfmSound* fmSound = nullptr;

TfmSound::TfmSound() { setObjectName(QStringLiteral("fmSound")); }
