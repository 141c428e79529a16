#include "windows/board/board_discovery.h"

#include "board/page_text.h"
#include "platform/hid_controller.h"
#include "windows/board/my_data_frame.h"

#include <QTabWidget>

namespace {
constexpr std::uint16_t kBoardVendorId = 0xABCC;
constexpr std::uint16_t kLastBoardProductId = 10;
}  // namespace

QTabWidget* CreateUsbPageControl(QWidget* splash)
{
    auto* pageControl = new QTabWidget(splash);
    pageControl->setObjectName(QStringLiteral("PageControl_USB"));
    pageControl->setGeometry(0, 0, 400, 500);
    // A style sheet, not setFont and setPalette: under the program's application-wide
    // style sheet a widget's own font gives way to its parent's.
    pageControl->setStyleSheet(
        QStringLiteral("#PageControl_USB, #PageControl_USB * { font-family: Arial; font-size: 12px; color: navy; }"
                       " #PageControl_USB QLineEdit { font-size: 11px; color: black; }"
                       // Values that are not the board's current ones are greyed.
                       " #PageControl_USB *:disabled, #PageControl_USB QLineEdit:disabled { color: gray; }"
                       " #PageControl_USB QLabel#Lbl_State[trouble=\"true\"] { color: #B00000; font-weight: bold; }"));
    pageControl->setAutoFillBackground(true);  // covers the splash picture beside the tabs
    pageControl->hide();
    return pageControl;
}

void FindBoards(HidDeviceController* controller, QTabWidget* pageControl, std::function<int()> languare)
{
    if (!controller)
        return;
    for (std::uint16_t productId = 1; productId <= kLastBoardProductId; ++productId) {
        HidDevice* device = nullptr;
        if (!controller->CheckOutByID(device, kBoardVendorId, productId))
            continue;
        auto* sheet = new QWidget;
        pageControl->addTab(sheet, BoardPageCaption(productId));
        new TMyDataFrame(sheet, controller, productId, languare);
        controller->CheckIn(device);
    }
}

void ShowUsbPages(QWidget* splash, QTabWidget* pageControl, QWidget* closeButton)
{
    splash->setFixedSize(400, 550);
    closeButton->move(8, 512);
    closeButton->show();
    closeButton->raise();
    pageControl->show();
    pageControl->raise();
}
