/*
 * Builds a hidden tab control of board test pages over the splash and fills it with one page for
 * each board that can be checked out of the HID controller. It later shows the control, with the
 * close button beneath it. CreateUsbPageControl must run first, FindBoards adds the tabs, and
 * ShowUsbPages enlarges the splash to make room.
 */
#include "board/board_discovery.h"

#include "board/my_data_frame.h"
#include "board/page_text.h"
#include "platform/hid_controller.h"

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
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    pageControl->setFont(font);
    QPalette palette = pageControl->palette();
    const QColor navy(0, 0, 128);
    palette.setColor(QPalette::WindowText, navy);
    palette.setColor(QPalette::ButtonText, navy);
    palette.setColor(QPalette::Text, navy);
    pageControl->setPalette(palette);
    pageControl->setAutoFillBackground(true);  // covers the splash picture beside the tabs
    pageControl->hide();
    return pageControl;
}

void FindBoards(HidDeviceController* controller, QTabWidget* pageControl)
{
    if (!controller)
        return;
    // Product ids 1 through kLastBoardProductId are probed in turn, and an id that cannot be
    // checked out gets no tab.
    for (std::uint16_t productId = 1; productId <= kLastBoardProductId; ++productId) {
        HidDevice* device = nullptr;
        if (!controller->CheckOutByID(device, kBoardVendorId, productId))
            continue;
        auto* sheet = new QWidget;
        pageControl->addTab(sheet, BoardPageCaption(productId));
        // The frame gets the controller and the product id, not the device checked out here, and
        // is parented to the sheet.
        new TMyDataFrame(sheet, controller, productId);
        // The device stays checked out only while its page is built and goes back before the next
        // id is tried.
        controller->CheckIn(device);
    }
}

void ShowUsbPages(QWidget* splash, QTabWidget* pageControl, QWidget* closeButton)
{
    // The 50 pixels below the 500-pixel tab control hold the close button at y 512.
    splash->setFixedSize(400, 550);
    closeButton->move(8, 512);
    closeButton->show();
    // Raising both puts them above the splash's other children.
    closeButton->raise();
    pageControl->show();
    pageControl->raise();
}
