// Board pages over the hidapi controller, with a stand-in for hidapi and the kernel
// driver: what the page shows while a board misbehaves, that no tick holds the
// interface thread, and that the board comes back by itself once the fault ends.
#include "platform/hidapi_controller.h"
#include "platform/random_source.h"
#include "support/fake_hidapi.h"
#include "support/named_rows.h"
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
const QString kAnswers = QStringLiteral("The board answers");
// The wall clock stands still at the last answer.
const QTime kLastAnswer(14, 3, 7);
const QString kSilent = QStringLiteral("Not answering since 14:03:07: the values shown are its last");
const QString kUnplugged = QStringLiteral("Unplugged: the values shown are its last");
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
    int languare = 0;
    std::chrono::steady_clock::duration longestTick{};

    Rig()
    {
        board->SetAnswer(kBefore);
        OverrideLocalTime(kLastAnswer);
    }
    ~Rig()
    {
        pageControl.reset();  // pages go before the controller
        controller.reset();
        OverrideLocalTime(std::nullopt);
    }

    void Find()
    {
        controller = HidapiController::Create(hidapi);
        FindBoards(controller.get(), pageControl.get(), [this] { return languare; });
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

    // The board's current values, plainly.
    bool ShowsValues(const QString& analog) const
    {
        return page->Lbl_State->text() == kAnswers && page->GroupBox7->isEnabled() && page->GroupBox1->isEnabled() &&
               page->Edit_AD1->text() == analog;
    }
    // Values that are not current are greyed under the state; the outputs can be
    // switched while the board can be opened.
    bool ShowsState(const QString& state, const QString& analog) const
    {
        const bool reachable = state != kNoAccess;
        return page->Lbl_State->text() == state && !page->GroupBox7->isEnabled() && !page->GroupBox1->isEnabled() &&
               page->Edit_AD1->text() == analog && page->Cb_Out[0]->isEnabled() == reachable;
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
        QString state;  // what the page says while it lasts
        QString analog;
    };
    const std::vector<Fault> faults{
        {"open fails with EACCES", true, [](FakeHidBoard& b) { b.openError = EACCES; },
         [](FakeHidBoard& b) { b.openError = 0; }, 600, kNoAccess, QStringLiteral("00 00 00 00 00 00 00")},
        {"every open takes 50 ms", true, [](FakeHidBoard& b) { b.openDelayMs = 50; }, [](FakeHidBoard&) {}, 600,
         kAnswers, kAfterText},
        {"board answers after 8 ms", false, [](FakeHidBoard& b) { b.answerDelayMs = 8; }, [](FakeHidBoard&) {}, 600,
         kAnswers, kAfterText},
        {"board stays silent", false, [](FakeHidBoard& b) { b.silent = true; },
         [](FakeHidBoard& b) { b.silent = false; }, 600, kSilent, kBeforeText},
        {"read returns 2 bytes", false, [](FakeHidBoard& b) { b.answerBytes = 2; },
         [](FakeHidBoard& b) { b.answerBytes = 8; }, 600, kSilent, kBeforeText},
        {"unplugged between write and read, back on another node", false,
         [](FakeHidBoard& b) { b.vanishAfterWrite = true; },
         [](FakeHidBoard& b) {
             b.vanishAfterWrite = false;
             b.PlugIn("/dev/hidraw6");
         },
         1500, kUnplugged, kBeforeText},
        // Runs into the driver's 5 s USB timeout before the fault ends.
        {"write hangs 5 s", false, [](FakeHidBoard& b) { b.writeHangMs = 5000; },
         [](FakeHidBoard& b) { b.writeHangMs = 0; }, 5600, kSilent, kBeforeText},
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
        if (fault.state == kAnswers)
            EXPECT_TRUE(rig.ShowsValues(fault.analog)) << rig.page->Edit_AD1->text().toStdString();
        else
            EXPECT_TRUE(rig.ShowsState(fault.state, fault.analog))
                << rig.page->Lbl_State->text().toStdString() << " / " << rig.page->Edit_AD1->text().toStdString();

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

    EXPECT_TRUE(rig.ShowsState(kNoAccess, QStringLiteral("00 00 00 00 00 00 00")));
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

// Each state the page can be in, said in the program's language.
constexpr const char* kNotTheBoard = "Not the maker's board: its reports are too short for the board's data";
constexpr const char* kNotTheBoardRussian = "Не плата производителя: её отчёты слишком коротки для данных платы";

struct StateRow {
    const char* name;
    bool beforeFirstOpen;
    void (*begin)(FakeHidBoard&);
    const char* english;
    const char* russian;
};

const StateRow kStateRows[] = {
    {"answering", false, [](FakeHidBoard&) {}, "The board answers", "Плата отвечает"},
    {"silent", false, [](FakeHidBoard& b) { b.silent = true; },
     "Not answering since 14:03:07: the values shown are its last",
     "Не отвечает с 14:03:07: показаны последние значения"},
    {"short_reports", false, [](FakeHidBoard& b) { b.answerBytes = 2; },
     "Not answering since 14:03:07: the values shown are its last",
     "Не отвечает с 14:03:07: показаны последние значения"},
    {"writes_hang", false, [](FakeHidBoard& b) { b.writeHangMs = 2000; },
     "Not answering since 14:03:07: the values shown are its last",
     "Не отвечает с 14:03:07: показаны последние значения"},
    {"unplugged", false, [](FakeHidBoard& b) { b.Unplug(); }, "Unplugged: the values shown are its last",
     "Плата отключена: показаны последние значения"},
    {"no_access", true, [](FakeHidBoard& b) { b.openError = EACCES; },
     "No access to /dev/hidraw5: install the udev rule (see README)",
     "Нет доступа к /dev/hidraw5: установите правило udev (см. README)"},
    // Its descriptor declares reports that cannot carry the board's 8 bytes in or its
    // outputs out: nothing it sends is shown as the board's values.
    {"input_reports_too_short", true, [](FakeHidBoard& b) { b.SetDescriptor(VendorDescriptor(2, 8)); }, kNotTheBoard,
     kNotTheBoardRussian},
    {"output_reports_too_short", true, [](FakeHidBoard& b) { b.SetDescriptor(VendorDescriptor(8, 1)); }, kNotTheBoard,
     kNotTheBoardRussian},
};

void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }

class BoardPageStates : public testing::TestWithParam<StateRow> {};

TEST_P(BoardPageStates, PageSaysTheStateInEitherLanguage)
{
    const StateRow& row = GetParam();
    Rig rig;
    if (row.beforeFirstOpen)
        row.begin(*rig.board);
    rig.Find();
    if (!row.beforeFirstOpen) {
        ASSERT_TRUE(rig.TickUntil([&] { return rig.ShowsValues(kBeforeText); }, 3000));
        row.begin(*rig.board);
    }
    const QString english = QString::fromUtf8(row.english);
    EXPECT_TRUE(rig.TickUntil([&] { return rig.page->Lbl_State->text() == english; }, 3000))
        << rig.page->Lbl_State->text().toStdString();
    // What was last read stays, greyed unless it is current.
    EXPECT_EQ(rig.page->GroupBox7->isEnabled(), english == kAnswers);
    if (!row.beforeFirstOpen) {
        EXPECT_EQ(rig.page->Edit_AD1->text(), kBeforeText);
    }

    rig.languare = 1;
    const QString russian = QString::fromUtf8(row.russian);
    EXPECT_TRUE(rig.TickUntil([&] { return rig.page->Lbl_State->text() == russian; }, 1000))
        << rig.page->Lbl_State->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, BoardPageStates, testing::ValuesIn(kStateRows), RowName());
}  // namespace
