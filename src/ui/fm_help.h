#pragma once
// Holder of the program's text table; never shown.
#include "ui/form.h"

class TfmHelp : public TForm {
    Q_OBJECT
public:
    TfmHelp();
};

extern TfmHelp* fmHelp;
