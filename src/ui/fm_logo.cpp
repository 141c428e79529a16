#include "ui/fm_logo.h"

#include "board/board_discovery.h"
#include "platform/delete_key.h"
#include "platform/hid_controller.h"

#include <QTabWidget>

TfmLogo* fmLogo = nullptr;

TfmLogo::TfmLogo()
{
    setObjectName(QStringLiteral("fmLogo"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(400, 300);
    PageControl_USB = CreateUsbPageControl(this);
}

TfmLogo::~TfmLogo()
{
    // The test pages send their last reports through the controller, so they go first.
    delete PageControl_USB;
}

void TfmLogo::FormCreate()
{
    WatchDeleteKey();
    HidController = CreateHidController();
    FindBoards(HidController.get(), PageControl_USB);
}
