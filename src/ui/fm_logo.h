#pragma once
// The start-up splash; holds the two stored preferences.
#include "ui/form.h"

#include <memory>

class HidDeviceController;
class QTabWidget;

class TfmLogo : public TForm {
    Q_OBJECT
public:
    TfmLogo();
    ~TfmLogo() override;

    void FormCreate() override;

    // The stored preferences: interface language (0 English, 1 Russian) and first start.
    qint32 Languare = 0;
    bool Premier = false;

    // The program's one HID controller and the boards' test pages (the service view).
    std::unique_ptr<HidDeviceController> HidController;
    QTabWidget* PageControl_USB = nullptr;
};

extern TfmLogo* fmLogo;
