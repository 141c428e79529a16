/*
 * Drives TMyDevice against simulated HID boards. Each Update checks out the board with the
 * device's ProductId, writes a 9-byte output report whose byte 2 carries the digital outputs,
 * reads a 9-byte input report and checks the board back in. Bit 0 of input byte 1 picks which page
 * of inputs the report fills, and the link state records whether, and since when, the board
 * answers. The fixture builds board 1, a controller and the device; each test scripts the board's
 * answers, report lengths and presence and inspects what it received.
 */
#include "board/my_device.h"
#include "platform/random_source.h"
#include "platform/range_error.h"
#include "support/simulated_boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {
struct MyDeviceTest : ::testing::Test {
    SimulatedBoards boards;
    // The fixture device talks to this board; the tests show that a board of another id gets
    // nothing from it.
    std::shared_ptr<SimulatedBoard> board = boards.Add(1);
    std::unique_ptr<SimulatedHidController> controller = boards.MakeController();
    TMyDevice device{controller.get()};

    // Flattens the readable inputs in a fixed order: Frequency, ExtraInput, AInputs 0..6, DInputs
    // 0..8, matching the expected rows.
    std::vector<double> InputSnapshot() const
    {
        std::vector<double> values{device.Frequency, double(device.ExtraInput)};
        for (int k = 0; k <= 6; ++k)
            values.push_back(device.GetAInput(k));
        for (int k = 0; k <= 8; ++k)
            values.push_back(device.GetDInput(k));
        return values;
    }
};

TEST_F(MyDeviceTest, OutputsGoToReportByteTwoInTheBoardsBitOrder)
{
    struct Case {
        std::vector<int> on;
        std::uint8_t byte2;
    };
    // Byte 2 bit order: outputs 0 and 1 are bits 0 and 1, outputs 2..4 bits 5..7, outputs 5..7
    // bits 2..4; outputs 8..12 set no bit here.
    const std::vector<Case> cases{
        {{}, 0x00},
        {{0}, 0x01},
        {{1}, 0x02},
        {{2}, 0x20},
        {{3}, 0x40},
        {{4}, 0x80},
        {{5}, 0x04},
        {{6}, 0x08},
        {{7}, 0x10},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 0xFF},
        {{8, 9, 10, 11, 12}, 0x00},
        {{2, 12}, 0x20},
    };
    for (const Case& c : cases) {
        // Every output is set in each case, so no bit from the previous case remains.
        for (int k = 0; k <= 12; ++k)
            device.SetDOutput(k, std::find(c.on.begin(), c.on.end(), k) != c.on.end());
        device.Update();
        // Only byte 2 varies; the other eight bytes stay zero.
        std::vector<std::uint8_t> expected(9, 0);
        expected[2] = c.byte2;
        EXPECT_EQ(board->outputs.back(), expected) << "outputs on: " << ::testing::PrintToString(c.on);
    }
}

TEST_F(MyDeviceTest, EachInputPageUpdatesOnlyItsOwnFields)
{
    // The three answers are consumed in order, one per Update.
    board->Answer({0x00, 0x01, 0x81, 0x01, 0x02, 0x03, 0x04, 0xE8, 0x03});  // page 1
    board->Answer({0x00, 0x00, 0xA5, 0x10, 0x20, 0x30, 0x06, 0x00, 0x00});  // page 0
    board->Answer({0x00, 0xFE, 0x00, 0x11, 0x22, 0x33, 0x00, 0xFF, 0xFF});  // page 0: only bit 0 counts

    // Frequency, ExtraInput, AInputs 0..6, DInputs 0..8.
    const double f = 1000 / 2.795;
    // Page 1 fills Frequency from bytes 7–8 (0xE8 0x03 is 1000, divided by 2.795), AInputs 3..6
    // from bytes 3–6 and DInputs 0..7 from the bits of byte 2. Page 0 fills ExtraInput from bit 0
    // of byte 2, AInputs 0..2 from bytes 3–5 and DInput 8 from byte 6, and ignores bytes 7–8.
    // Fields of the other page keep their values.
    const std::vector<std::vector<double>> expected{
        {f, 0, 0, 0, 0, 1, 2, 3, 4, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        {f, 1, 0x10, 0x20, 0x30, 1, 2, 3, 4, 1, 0, 0, 0, 0, 0, 0, 1, 1},
        {f, 0, 0x11, 0x22, 0x33, 1, 2, 3, 4, 1, 0, 0, 0, 0, 0, 0, 1, 0},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        device.Update();
        const auto state = InputSnapshot();
        ASSERT_EQ(state.size(), expected[i].size());
        for (std::size_t j = 0; j < state.size(); ++j)
            EXPECT_NEAR(state[j], expected[i][j], 1e-9) << "report " << i << ", field " << j;
    }
}

TEST_F(MyDeviceTest, FrequencyIsDividedInExtendedPrecision)
{
    struct Case {
        unsigned counter;
        double frequency;
    };
    // For counter 15 a division in double precision gives the next double up.
    const std::vector<Case> cases{
        {15, 0x1.57787193015fbp+2}, {1000, 0x1.65c820f9216e6p+8}, {0, 0.0}, {0xFFFF, 0x1.6e5ce8a4dda72p+14}};
    // EXPECT_EQ compares exactly, so one rounding step more or less changes the result.
    for (const Case& c : cases) {
        // The counter goes in bytes 7 and 8, low byte first, with byte 1 selecting page 1.
        board->Answer({0, 1, 0, 0, 0, 0, 0, std::uint8_t(c.counter & 0xFF), std::uint8_t(c.counter >> 8)});
        device.Update();
        EXPECT_EQ(device.Frequency, c.frequency) << c.counter;
    }
}

TEST_F(MyDeviceTest, IndexOutsideAnArrayRaisesTheRangeErrorAndChangesNothing)
{
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const std::vector<Case> cases{
        {[&] { device.GetAInput(7); }, "TMyDevice: index of AInputs out of bouds - 7"},
        {[&] { device.GetAInput(-1); }, "TMyDevice: index of AInputs out of bouds - -1"},
        {[&] { device.GetDInput(9); }, "TMyDevice: index of DInputs out of bouds - 9"},
        {[&] { device.GetDInput(-2147483647 - 1); }, "TMyDevice: index of DInputs out of bouds - -2147483648"},
        {[&] { device.SetDOutput(13, true); }, "TMyDevice: index of FDOutputs out of bouds - 13"},
        {[&] { device.SetDOutput(-1, true); }, "TMyDevice: index of FDOutputs out of bouds - -1"},
    };
    // With SendOnSet on, an accepted SetDOutput would send a report; the rejected calls must send
    // none.
    device.SendOnSet = true;
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const ERangeError& error) {
            // The text is compared exactly, including the index printed as a signed int, e.g.
            // -2147483648.
            EXPECT_EQ(error.Message().toStdString(), c.message);
        }
    }
    EXPECT_TRUE(board->outputs.empty());
    EXPECT_NO_THROW(device.GetAInput(6));
    EXPECT_NO_THROW(device.GetDInput(8));
    EXPECT_NO_THROW(device.SetDOutput(12, true));
    // Output 12 has no bit in byte 2 and the rejected calls set none, so byte 2 of the report is
    // 0.
    EXPECT_EQ(board->outputs.back()[2], 0x00);
}

TEST_F(MyDeviceTest, SendOnSetExchangesAtEveryOutputAssignment)
{
    // With SendOnSet off, setting only records the value until the next Update.
    device.SetDOutput(0, true);
    EXPECT_TRUE(board->outputs.empty());
    device.SendOnSet = true;
    device.SetDOutput(3, true);
    device.SetDOutput(12, true);
    ASSERT_EQ(board->outputs.size(), 2u);
    // Outputs 0 and 3 are bits 0 and 6, giving 0x41; setting output 12 sends again but adds no
    // bit.
    EXPECT_EQ(board->outputs[0][2], 0x41);
    EXPECT_EQ(board->outputs[1][2], 0x41);
}

TEST_F(MyDeviceTest, ExchangeGoesToItsOwnBoardAndChecksItBackIn)
{
    auto tenth = boards.Add(10);
    auto controllerOfBoth = boards.MakeController();
    // Both boards are on this controller; ProductId 10 picks the tenth board, so the fixture's
    // board gets nothing.
    TMyDevice device10(controllerOfBoth.get());
    device10.ProductId = 10;
    device10.Update();
    EXPECT_EQ(tenth->outputs.size(), 1u);
    EXPECT_TRUE(board->outputs.empty());
    // Update hands the board back after its exchange.
    EXPECT_FALSE(tenth->checkedOut);

    // While another holder has the board, the exchange does nothing.
    HidDevice* held = nullptr;
    // Another holder takes board 10, so the device's exchange finds it taken and writes nothing.
    ASSERT_TRUE(controllerOfBoth->CheckOutByID(held, 0xABCC, 10));
    device10.Update();
    EXPECT_EQ(tenth->outputs.size(), 1u);
    controllerOfBoth->CheckIn(held);
}

TEST_F(MyDeviceTest, AbsentSilentOrVanishingBoardLeavesTheInputsAsTheyWere)
{
    // Page 1 with counter 0x0010; this is the state every later check compares against.
    board->Answer({0, 1, 0xFF, 9, 9, 9, 9, 0x10, 0x00});
    device.Update();
    const auto before = InputSnapshot();
    board->Answer({0, 0, 0, 1, 1, 1, 0x06, 0, 0});

    board->silent = true;  // the read gives up
    device.Update();
    EXPECT_EQ(InputSnapshot(), before);
    EXPECT_EQ(board->outputs.size(), 2u);  // the write still went out

    board->silent = false;
    board->onWrite = [&] { board->present = false; };  // unplugged between write and read
    device.Update();
    EXPECT_EQ(InputSnapshot(), before);
    // The device checks the board back in even when it vanishes mid-exchange.
    EXPECT_FALSE(board->checkedOut);

    const int reads = board->reads;
    device.Update();  // no board: nothing goes out, nothing is read
    // Still 3: the previous Update's write counted before the unplug, and this one sends none.
    EXPECT_EQ(board->outputs.size(), 3u);
    EXPECT_EQ(board->reads, reads);
    EXPECT_EQ(InputSnapshot(), before);

    // With a null controller there is no board to reach, and Update must return without throwing.
    TMyDevice withoutController(nullptr);
    EXPECT_NO_THROW(withoutController.Update());
}

// A device with the board's ids whose reports cannot carry the board's eight bytes in
// or its output bits out is not the board: nothing goes out, nothing read is shown.
TEST_F(MyDeviceTest, ReportsTooShortForTheBoardAreNotTheBoard)
{
    // Page 0 with bytes 3–5 = 7, 8, 9; if anything were read, AInput 2 would become 9.
    board->Answer({0, 0, 0, 7, 8, 9, 0, 0, 0});
    // Input too short, output too short, and both lengths zero.
    for (const auto& [input, output] : {std::pair<std::size_t, std::size_t>{3, 9}, {9, 2}, {0, 0}}) {
        board->inputLength = input;
        board->outputLength = output;
        device.Update();
        EXPECT_EQ(device.Link().state, BoardLink::State::NotTheBoard) << input << " in, " << output << " out";
        EXPECT_TRUE(board->outputs.empty());
        EXPECT_EQ(board->reads, 0);
        EXPECT_EQ(device.GetAInput(2), 0);
        EXPECT_FALSE(board->checkedOut);
    }
}

TEST_F(MyDeviceTest, LongerReportsAreCutToNineBytes)
{
    // Reports of 65 bytes are cut to 9 when sending, and only the first 9 input bytes are used.
    board->outputLength = 65;
    board->inputLength = 65;
    board->Answer({0, 0, 0, 7, 8, 9, 0, 0, 0});
    device.SetDOutput(0, true);
    device.Update();
    EXPECT_EQ(board->outputs.back().size(), 9u);
    EXPECT_EQ(device.GetAInput(2), 9);
}
}  // namespace

namespace {
// Exchanges until the link is in the state, or three seconds have passed.
bool ExchangeUntil(TMyDevice& device, BoardLink::State state)
{
    // Polls every 20 ms, because a single lost report keeps the link Answering and NotAnswering
    // comes only later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        device.Update();
        if (device.Link().state == state)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

struct LinkTest : MyDeviceTest {
    // Clears the local time override after each link test so later tests read the real clock.
    ~LinkTest() override { OverrideLocalTime(std::nullopt); }
};

// The link says since when the board has been quiet (its last answer, not the moment
// the silence was noticed), and a short hiccup is no silence.
TEST_F(LinkTest, QuietBoardIsNotAnsweringSinceItsLastAnswer)
{
    EXPECT_EQ(device.Link().state, BoardLink::State::Waiting);
    // A fixed local time stamps the first answer at 10:00:00.
    OverrideLocalTime(QTime(10, 0, 0));
    device.Update();
    EXPECT_EQ(device.Link().state, BoardLink::State::Answering);

    // The clock stays at 10:00:05 during ExchangeUntil, so since can only match 10:00:00 if it
    // keeps the last answer's time.
    OverrideLocalTime(QTime(10, 0, 5));
    board->silent = true;
    device.Update();
    EXPECT_EQ(device.Link().state, BoardLink::State::Answering) << "one lost report";
    ASSERT_TRUE(ExchangeUntil(device, BoardLink::State::NotAnswering));
    EXPECT_EQ(device.Link().since, QTime(10, 0, 0));

    board->silent = false;
    // One answer is enough to return to Answering.
    device.Update();
    EXPECT_EQ(device.Link().state, BoardLink::State::Answering);
}

TEST_F(LinkTest, UnpluggedBoardAndOneThatNeverAnsweredAfterComingBack)
{
    device.Update();
    board->present = false;
    // A board missing from the controller is reported as Unplugged at once, with no waiting
    // period.
    device.Update();
    EXPECT_EQ(device.Link().state, BoardLink::State::Unplugged);

    // Back, but silent from the start: quiet since the first try after its return.
    board->present = true;
    board->silent = true;
    OverrideLocalTime(QTime(11, 30, 0));
    device.Update();
    // After a return, the link waits for a first answer instead of reporting quiet at once.
    EXPECT_EQ(device.Link().state, BoardLink::State::Waiting);
    OverrideLocalTime(QTime(11, 30, 1));
    ASSERT_TRUE(ExchangeUntil(device, BoardLink::State::NotAnswering));
    // since is the first try after the return (11:30:00), not the moment the silence was detected
    // (11:30:01).
    EXPECT_EQ(device.Link().since, QTime(11, 30, 0));
}
}  // namespace
