#pragma once
// The program settings window.
#include "ui/form.h"

class TfmNastr : public TForm {
    Q_OBJECT
public:
    TfmNastr();
};

extern TfmNastr* fmNastr;
