#pragma once
// Holder of the program's text table; never shown.
#include "ui/form.h"
#include "ui/text_table.h"

class TfmHelp : public TForm {
    Q_OBJECT
public:
    TfmHelp();

    TextTable Texts;
};

extern TfmHelp* fmHelp;
