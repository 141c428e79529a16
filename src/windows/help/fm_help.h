#pragma once
// Holder of the program's text table; never shown.
#include "widgets/form.h"
#include "windows/text/text_table.h"

class TfmHelp : public TForm {
    Q_OBJECT
public:
    TfmHelp();

    TextTable Texts;

    // Fills Texts for the current language and writes the captions, hints and status
    // colours into the main, web access and ghost settings windows.
    void ApplyLanguage();
};

extern TfmHelp* fmHelp;

// Text id of the table in the current language; empty before the help window exists.
QString Text(int id);
