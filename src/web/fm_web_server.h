#pragma once
// The web access window.
#include "ui/form.h"

class TfmWebServer : public TForm {
    Q_OBJECT
public:
    TfmWebServer();

    // The HTTP listener was started and not stopped since.
    bool WebRunning = false;
};

extern TfmWebServer* fmWebServer;
