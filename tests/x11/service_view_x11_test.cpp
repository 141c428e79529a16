// The splash's service view on a real X server, with two boards behind the hidapi
// controller: one the user has no access to and one that works. Saved as screenshots
// into the build tree (screenshots/).
#include "platform/hidapi_controller.h"
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/fake_hidapi.h"
#include "support/screenshots.h"
#include "windows/board/board_discovery.h"
#include "windows/board/my_data_frame.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cerrno>

namespace {
void Save(QWidget* window, const char* name) { EXPECT_TRUE(window->grab().save(ScreenshotPath(name))) << name; }

TEST(ServiceViewX11, BoardWithoutAccessAndWorkingBoard)
{
    auto hidapi = std::make_shared<FakeHidapi>();
    hidapi->Add(1, "/dev/hidraw3")->openError = EACCES;
    auto working = hidapi->Add(2, "/dev/hidraw4");
    working->SetAnswer({0, 1, 0x85, 0x01, 0x0A, 0xFF, 0x04, 0xE8, 0x03});
    working->answerDelayMs = 8;
    HidControllerFactory previous = SetHidControllerFactory(
        [hidapi]() -> std::unique_ptr<HidDeviceController> { return HidapiController::Create(hidapi); });
    {
        ChildWindows program;
        fmLogo->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fmLogo));
        ShowUsbPages(fmLogo, fmLogo->PageControl_USB, fmLogo->Btn_Close);
        fmLogo->Timer_Work->stop();
        QTabWidget* pages = fmLogo->PageControl_USB;
        ASSERT_EQ(pages->count(), 2);

        Settle(600);
        auto* locked = pages->widget(0)->findChild<TMyDataFrame*>();
        EXPECT_TRUE(locked->Lbl_Problem->isVisible());
        EXPECT_EQ(locked->Lbl_Problem->text(),
                  QStringLiteral("No access to /dev/hidraw3: install the udev rule (see README)"));
        Save(fmLogo, "service_view_no_access.png");

        pages->setCurrentIndex(1);
        Settle(400);
        auto* page = pages->widget(1)->findChild<TMyDataFrame*>();
        EXPECT_FALSE(page->Lbl_Problem->isVisible());
        EXPECT_EQ(page->Edit_AD1->text(), QStringLiteral("00 00 00 01 0A FF 04"));
        Save(fmLogo, "service_view_board.png");
        fmLogo->close();
    }
    SetHidControllerFactory(std::move(previous));
}
}  // namespace
