// The splash's service view on a real X server, with boards behind the hidapi
// controller: one the user has no access to, one that works, one gone quiet, one
// unplugged, and a device with the boards' ids whose reports are too short. Saved as screenshots into the build tree
// (screenshots/).
#include "platform/hidapi_controller.h"
#include "platform/random_source.h"
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/fake_hidapi.h"
#include "support/screenshots.h"
#include "windows/board/board_discovery.h"
#include "windows/board/my_data_frame.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cerrno>
#include <string>

namespace {
using Report = FakeHidBoard::Report;

// Grabs the window itself, not the screen, and fails the expectation under the file's name if it
// cannot be saved.
void Save(QWidget* window, const char* name) { EXPECT_TRUE(window->grab().save(ScreenshotPath(name))) << name; }

// One board in each state a service person meets, in both languages.
TEST(ServiceViewX11, EachBoardStateInBothLanguages)
{
    // Every answering board gets this one report. Page 1 shows it as "00 00 00 01 0A FF 04" once
    // it has been read.
    const Report answer{0, 1, 0x85, 0x01, 0x0A, 0xFF, 0x04, 0xE8, 0x03};
    auto hidapi = std::make_shared<FakeHidapi>();
    // The first board refuses to open with EACCES. Page 0 shows this as the missing udev rule.
    hidapi->Add(1, "/dev/hidraw3")->openError = EACCES;
    std::vector<std::shared_ptr<FakeHidBoard>> reachable{hidapi->Add(2, "/dev/hidraw4"), hidapi->Add(3, "/dev/hidraw5"),
                                                         hidapi->Add(4, "/dev/hidraw6")};
    // The fifth device is built with its own value and descriptor. It is the one page 4 reports as
    // not the maker's board.
    hidapi->Add(5, "/dev/hidraw7", 0xABCC, VendorDescriptor(2, 8))->SetAnswer(answer);
    for (const auto& board : reachable) {
        board->SetAnswer(answer);
        board->answerDelayMs = 8;
    }
    // All controllers are now built over the fake. The previous factory is restored after the
    // inner scope ends.
    HidControllerFactory previous = SetHidControllerFactory(
        [hidapi]() -> std::unique_ptr<HidDeviceController> { return HidapiController::Create(hidapi); });
    // A fixed clock, so the "since 14:03:07" text is exact. It is reset at the end.
    OverrideLocalTime(QTime(14, 3, 7));
    {
        // Scoped so the child windows are destroyed before the clock and the controller factory
        // are restored.
        ChildWindows program;
        fmLogo->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fmLogo));
        ShowUsbPages(fmLogo, fmLogo->PageControl_USB, fmLogo->Btn_Close);
        fmLogo->Timer_Work->stop();
        QTabWidget* pages = fmLogo->PageControl_USB;
        // One page per device, five in all.
        ASSERT_EQ(pages->count(), 5);
        auto page = [&](int index) { return pages->widget(index)->findChild<TMyDataFrame*>(); };
        // Boards 3 and 4 must have answered before one goes silent and the other is unplugged.
        // Only then do their pages hold last values to show.
        ASSERT_TRUE(WaitUntil([&] {
            return page(1)->Edit_AD1->text() == QStringLiteral("00 00 00 01 0A FF 04") &&
                   page(2)->GroupBox7->isEnabled() && page(3)->GroupBox7->isEnabled();
        }));
        reachable[1]->silent = true;
        reachable[2]->Unplug();

        struct Shown {
            int page;
            const char* file;
            const char* english;
            const char* russian;
        };
        const Shown shown[] = {
            {0, "board_no_access", "No access to /dev/hidraw3: install the udev rule (see README)",
             "Нет доступа к /dev/hidraw3: установите правило udev (см. README)"},
            {1, "board_answering", "The board answers", "Плата отвечает"},
            {2, "board_not_answering", "Not answering since 14:03:07: the values shown are its last",
             "Не отвечает с 14:03:07: показаны последние значения"},
            {3, "board_unplugged", "Unplugged: the values shown are its last",
             "Плата отключена: показаны последние значения"},
            {4, "board_not_the_makers", "Not the maker's board: its reports are too short for the board's data",
             "Не плата производителя: её отчёты слишком коротки для данных платы"},
        };
        for (int languare : {0, 1}) {
            program.UseLanguage(languare);
            for (const Shown& s : shown) {
                const QString text = QString::fromUtf8(languare ? s.russian : s.english);
                pages->setCurrentIndex(s.page);
                // The state text is rebuilt for the language in use, so each page is waited on
                // until it matches that language's line.
                EXPECT_TRUE(WaitUntil([&] { return page(s.page)->Lbl_State->text() == text; }))
                    << page(s.page)->Lbl_State->text().toStdString();
                EXPECT_TRUE(page(s.page)->Lbl_State->isVisible());
                Settle(150);
                Save(fmLogo, (std::string(s.file) + (languare ? "_ru.png" : "_en.png")).c_str());
            }
        }
        fmLogo->close();
    }
    OverrideLocalTime(std::nullopt);
    SetHidControllerFactory(std::move(previous));
}
}  // namespace
