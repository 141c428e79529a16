#pragma once
// The start-up splash; holds the two stored preferences.
#include "ui/form.h"

class TfmLogo : public TForm {
    Q_OBJECT
public:
    TfmLogo();
};

extern TfmLogo* fmLogo;
