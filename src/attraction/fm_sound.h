#pragma once
// The sound player and the sound service window.
#include "ui/form.h"

class TfmSound : public TForm {
    Q_OBJECT
public:
    TfmSound();
};

extern TfmSound* fmSound;
