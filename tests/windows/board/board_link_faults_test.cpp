// Board pages over the hidapi controller, with a stand-in for hidapi and the kernel
// driver: what the page shows while a board misbehaves, that no tick holds the
// interface thread, and that the board comes back by itself once the fault ends.
#include "platform/hidapi_controller.h"
#include "support/fake_hidapi.h"
#include "support/processor_wait.h"
#include "windows/board/board_discovery.h"
#include "windows/board/my_data_frame.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <functional>

namespace {
using namespace std::chrono_literals;
using Report = FakeHidBoard::Report;

constexpr Report kBefore{0, 0, 0, 0x11, 0x22, 0x33, 0x00, 0, 0};
constexpr Report kAfter{0, 0, 0, 0x44, 0x55, 0x66, 0x04, 0, 0};
const QString kBeforeText = QStringLiteral("11 22 33 00 00 00 00");
const QString kAfterText = QStringLiteral("44 55 66 00 00 00 00");
const QString kNoAccess = QStringLiteral("No access to /dev/hidraw5: install the udev rule (see README)");
// Whatever the board does, a tick may hold the interface thread no longer than this.
constexpr auto kLongestHold = 10ms;

// One board, product 3 at /dev/hidraw5, with its page; the test runs the page's ticks
// itself, five times as often as its timer would, and times each one (less the time
// the thread waited for a processor).
struct Rig {
    std::shared_ptr<FakeHidapi> hidapi = std::make_shared<FakeHidapi>();
    std::shared_ptr<FakeHidBoard> board = hidapi->Add(3, "/dev/hidraw5");
    std::unique_ptr<HidapiController> controller;
    std::unique_ptr<QTabWidget> pageControl{new QTabWidget};
    TMyDataFrame* page = nullptr;
    std::chrono::steady_clock::duration longestTick{};

    Rig() { board->SetAnswer(kBefore); }
    ~Rig()
    {
        pageControl.reset();  // pages go before the controller
        controller.reset();
    }

    void Find()
    {
        controller = HidapiController::Create(hidapi);
        FindBoards(controller.get(), pageControl.get());
        ASSERT_EQ(pageControl->count(), 1);
        page = pageControl->widget(0)->findChild<TMyDataFrame*>();
        page->Timer_Work->stop();
    }

    bool TickUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            const auto waited = WaitedForProcessor();
            const auto start = std::chrono::steady_clock::now();
            page->Timer_WorkTimer();
            const auto held = std::chrono::steady_clock::now() - start - (WaitedForProcessor() - waited);
            longestTick = std::max(longestTick, held);
            if (done())
                return true;
            QTest::qWait(20);
        }
        return false;
    }
    void TickFor(int ms)
    {
        TickUntil([] { return false; }, ms);
    }

    bool ShowsValues(const QString& analog) const
    {
        return page->Lbl_Problem->isHidden() && page->GroupBox7->isVisibleTo(page) && page->Edit_AD1->text() == analog;
    }
    bool ShowsProblem(const QString& text) const
    {
        return page->Lbl_Problem->isVisibleTo(page) && page->Lbl_Problem->text() == text &&
               !page->GroupBox7->isVisibleTo(page) && !page->Cb_Out[0]->isEnabled();
    }
};

TEST(BoardLinkFaults, PageShowsEachFaultKeepsTheInterfaceFreeAndRecovers)
{
    struct Fault {
        const char* name;
        bool beforeFirstOpen;
        std::function<void(FakeHidBoard&)> begin;
        std::function<void(FakeHidBoard&)> end;
        int lastsMs;
        QString problem;  // said in place of the values; none: the values shown are these
        QString analog;
    };
    const std::vector<Fault> faults{
        {"open fails with EACCES",
         true,
         [](FakeHidBoard& b) { b.openError = EACCES; },
         [](FakeHidBoard& b) { b.openError = 0; },
         600,
         kNoAccess,
         {}},
        {"every open takes 50 ms",
         true,
         [](FakeHidBoard& b) { b.openDelayMs = 50; },
         [](FakeHidBoard&) {},
         600,
         {},
         kAfterText},
        {"board answers after 8 ms",
         false,
         [](FakeHidBoard& b) { b.answerDelayMs = 8; },
         [](FakeHidBoard&) {},
         600,
         {},
         kAfterText},
        {"board stays silent",
         false,
         [](FakeHidBoard& b) { b.silent = true; },
         [](FakeHidBoard& b) { b.silent = false; },
         600,
         {},
         kBeforeText},
        {"read returns 2 bytes",
         false,
         [](FakeHidBoard& b) { b.answerBytes = 2; },
         [](FakeHidBoard& b) { b.answerBytes = 8; },
         600,
         {},
         kBeforeText},
        {"unplugged between write and read, back on another node",
         false,
         [](FakeHidBoard& b) { b.vanishAfterWrite = true; },
         [](FakeHidBoard& b) {
             b.vanishAfterWrite = false;
             b.PlugIn("/dev/hidraw6");
         },
         1500,
         {},
         kBeforeText},
        // Runs into the driver's 5 s USB timeout before the fault ends.
        {"write hangs 5 s",
         false,
         [](FakeHidBoard& b) { b.writeHangMs = 5000; },
         [](FakeHidBoard& b) { b.writeHangMs = 0; },
         5600,
         {},
         kBeforeText},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Rig rig;
        if (fault.beforeFirstOpen)
            fault.begin(*rig.board);
        rig.Find();
        if (!fault.beforeFirstOpen) {
            ASSERT_TRUE(rig.TickUntil([&] { return rig.ShowsValues(kBeforeText); }, 3000));
            fault.begin(*rig.board);
        }
        rig.board->SetAnswer(kAfter);
        rig.TickFor(fault.lastsMs);
        if (fault.problem.isEmpty())
            EXPECT_TRUE(rig.ShowsValues(fault.analog)) << rig.page->Edit_AD1->text().toStdString();
        else
            EXPECT_TRUE(rig.ShowsProblem(fault.problem)) << rig.page->Lbl_Problem->text().toStdString();

        // The user switches an output while it lasts; once it is over, it goes out.
        rig.page->Cb_Out[2]->setChecked(true);
        fault.end(*rig.board);
        EXPECT_TRUE(rig.TickUntil(
            [&] {
                const auto sent = rig.board->LastOutput();
                return rig.ShowsValues(kAfterText) && sent.size() == 9 && sent[2] == 0x20;
            },
            4000));
        EXPECT_TRUE(rig.page->Cb_Out[2]->isEnabled());
        EXPECT_LT(rig.longestTick, kLongestHold)
            << std::chrono::duration_cast<std::chrono::microseconds>(rig.longestTick).count() << " us";
    }
}

TEST(BoardLinkFaults, NoAccessIsReportedOnceAndRetriedAtMostOnceASecond)
{
    Rig rig;
    rig.board->openError = EACCES;
    testing::internal::CaptureStderr();
    rig.Find();
    rig.TickFor(2500);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(rig.ShowsProblem(kNoAccess));
    const std::string line = "tarquell: cannot open board ABCC:0003 at /dev/hidraw5: Permission denied\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    // One look-up at discovery, then one per reopen attempt: at most one a second.
    EXPECT_LE(rig.hidapi->EnumeratedVendors().size(), 1u + 3u);
}

TEST(BoardLinkFaults, HandleStaysOpenListingIsOnlyOfTheMakersBoardsAndTheLastReportGoesOut)
{
    Rig rig;
    rig.hidapi->Add(4, "/dev/hidraw7", 0x1234);  // another maker's device is never listed
    rig.Find();
    rig.TickFor(1500);
    EXPECT_TRUE(rig.ShowsValues(kBeforeText));
    EXPECT_EQ(rig.board->opens, 1);
    EXPECT_EQ(rig.hidapi->EnumeratedVendors(), std::vector<std::uint16_t>{0xABCC});

    // Unplugged: looked for again at most once a second, and found again when back.
    rig.board->Unplug();
    rig.TickFor(2200);
    const auto lookups = rig.hidapi->EnumeratedVendors();
    EXPECT_GE(lookups.size(), 2u);
    EXPECT_LE(lookups.size(), 1u + 3u);
    for (std::uint16_t vendor : lookups)
        EXPECT_EQ(vendor, 0xABCC);
    rig.board->PlugIn("/dev/hidraw5");
    rig.board->SetAnswer(kAfter);
    EXPECT_TRUE(rig.TickUntil([&] { return rig.ShowsValues(kAfterText); }, 3000));
    EXPECT_EQ(rig.board->opens, 2);

    for (std::size_t n : {0, 4, 5})
        rig.page->Cb_Out[n]->setChecked(true);
    ASSERT_TRUE(rig.TickUntil([&] { return rig.board->LastOutput().at(2) == (0x01 | 0x80 | 0x04); }, 2000));
    rig.pageControl.reset();
    rig.controller.reset();
    EXPECT_EQ(rig.board->LastOutput().at(2), 0x04);  // outputs 0..4 off, output 5 as last set
}
}  // namespace
