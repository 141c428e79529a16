#pragma once
// The start-up splash; holds the two stored preferences.
#include "ui/form.h"

class TfmLogo : public TForm {
    Q_OBJECT
public:
    TfmLogo();

    // The stored preferences: interface language (0 English, 1 Russian) and first start.
    qint32 Languare = 0;
    bool Premier = false;
};

extern TfmLogo* fmLogo;
