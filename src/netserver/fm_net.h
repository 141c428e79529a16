#pragma once
// The client server window.
#include "ui/form.h"

class TfmNet : public TForm {
    Q_OBJECT
public:
    TfmNet();
};

extern TfmNet* fmNet;
