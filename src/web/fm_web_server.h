#pragma once
// The web access window.
#include "ui/form.h"

class TfmWebServer : public TForm {
    Q_OBJECT
public:
    TfmWebServer();
};

extern TfmWebServer* fmWebServer;
