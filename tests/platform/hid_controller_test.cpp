#include "platform/hid_report_descriptor.h"
#include "platform/hidapi_controller.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {
TEST(HidReportDescriptor, LengthsCountTheLongestReportAndTheIdByte)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> descriptor;
        HidReportLayout layout;
    };
    const std::vector<Case> cases{
        {"the boards: 8 bytes each way, no id",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
          0x08, 0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0},
         {9, 9, false}},
        {"numbered reports: the longest counts",
         {0x85, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02, 0x85, 0x02, 0x95, 0x10, 0x81, 0x02, 0x91, 0x02},
         {17, 17, true}},
        {"bits of one report add up, rounded to whole bytes",
         {0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0x81, 0x03, 0x75, 0x01, 0x81, 0x02},
         {3, 0, false}},
        {"push and pop of the global state",
         {0x75, 0x08, 0x95, 0x04, 0xA4, 0x95, 0x20, 0x81, 0x02, 0xB4, 0x81, 0x02},
         {37, 0, false}},
        {"four-byte item data and a long item are skipped correctly",
         {0xFE, 0x02, 0x00, 0xAA, 0xBB, 0x77, 0x08, 0x00, 0x00, 0x00, 0x95, 0x02, 0x91, 0x02},
         {0, 3, false}},
        {"truncated item ends the reading", {0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x95}, {3, 0, false}},
        {"pop without push and a huge count do not overflow",
         {0xB4, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02},
         {(1u << 24) / 8 + 1, 0, false}},
        {"empty", {}, {0, 0, false}},
    };
    for (const Case& c : cases) {
        const HidReportLayout layout = ParseReportDescriptor(c.descriptor);
        EXPECT_EQ(layout.inputLength, c.layout.inputLength) << c.name;
        EXPECT_EQ(layout.outputLength, c.layout.outputLength) << c.name;
        EXPECT_EQ(layout.numbered, c.layout.numbered) << c.name;
    }
}

// The real library on this machine, where none of the maker's boards is plugged in.
TEST(HidapiController, StartsAndFindsNoBoardWithoutError)
{
    auto controller = HidapiController::Create();
    ASSERT_NE(controller, nullptr);
    for (std::uint16_t productId = 1; productId <= 10; ++productId) {
        HidDevice* device = reinterpret_cast<HidDevice*>(1);
        EXPECT_FALSE(controller->CheckOutByID(device, 0xABCC, productId)) << productId;
        EXPECT_EQ(device, nullptr);
    }
    HidDevice* none = nullptr;
    controller->CheckIn(none);  // checking in nothing is harmless
    EXPECT_EQ(none, nullptr);
}

// The page names the reason an open failed, so the library's errno must come through.
TEST(HidapiController, FailedOpenGivesItsReason)
{
    auto hidapi = SystemHidapi();
    ASSERT_NE(hidapi, nullptr);
    int error = 0;
    EXPECT_EQ(hidapi->Open("/dev/hidraw-that-does-not-exist", error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

TEST(HidapiController, UnreadableDescriptorGivesTheBoardsLayout)
{
    const HidReportLayout layout = HidrawReportLayout("/dev/hidraw-that-does-not-exist");
    EXPECT_EQ(layout.inputLength, 9u);
    EXPECT_EQ(layout.outputLength, 9u);
    EXPECT_FALSE(layout.numbered);
}
}  // namespace
