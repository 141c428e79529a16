#include "platform/hid_report_descriptor.h"
#include "platform/hidapi_controller.h"
#include "support/fake_sysfs.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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

// What a hidraw node's descriptor file in sysfs holds, and the layout the controller
// takes from it. The kernel hands out at most 4096 bytes; a descriptor that cannot be
// read whole is taken for the boards' own.
struct DescriptorFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // the file at this path
    HidReportLayout layout;
};

void Write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// size bytes whose last item declares one 2-byte input report: the layout shows
// whether the reader got to the end.
Bytes PaddedToEnd(std::size_t size)
{
    const Bytes tail{0x75, 0x08, 0x95, 0x02, 0x81, 0x02};
    Bytes bytes(size - tail.size(), 0x00);  // empty main items, ignored
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::function<void(const std::filesystem::path&)> Holding(Bytes bytes)
{
    return [bytes](const std::filesystem::path& path) { Write(path, bytes); };
}

constexpr HidReportLayout kBoards{9, 9, false};

const DescriptorFile kDescriptorFiles[] = {
    {"boards_27_bytes", Holding(kBoardDescriptor), kBoards},
    {"two_byte_input_reports", Holding(VendorDescriptor(2, 8)), {3, 9, false}},
    {"one_byte_output_reports", Holding(VendorDescriptor(8, 1)), {9, 2, false}},
    {"empty", Holding({}), kBoards},
    {"one_byte", Holding({0xC0}), {0, 0, false}},
    {"bytes_4095", Holding(PaddedToEnd(4095)), {3, 0, false}},
    {"bytes_4096_the_kernels_limit", Holding(PaddedToEnd(4096)), {3, 0, false}},
    {"bytes_4097_over_the_limit", Holding(PaddedToEnd(4097)), kBoards},
    {"bytes_8192", Holding(PaddedToEnd(8192)), kBoards},
    // The kernel binds no device with reports over its 16 KiB buffer; such lengths would
    // size the reads.
    {"reports_of_the_kernels_largest", Holding({0x75, 0x08, 0x96, 0xFF, 0x3F, 0x81, 0x02}), {16384, 0, false}},
    {"reports_over_the_kernels_largest", Holding({0x75, 0x08, 0x96, 0x00, 0x40, 0x81, 0x02}), kBoards},
    {"vanished", [](const std::filesystem::path& path) { std::filesystem::remove(path); }, kBoards},
    {"a_folder_in_its_place",
     [](const std::filesystem::path& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
     },
     kBoards},
};

void PrintTo(const DescriptorFile& row, std::ostream* out) { *out << row.name; }

class HidrawDescriptor : public ::testing::TestWithParam<DescriptorFile> {};

TEST_P(HidrawDescriptor, GivesTheLayoutItDeclares)
{
    const auto sysfs = FakeSysfs::Shared();
    sysfs->AddHidraw("/dev/hidraw7", 0xABCC, 1, {});
    GetParam().make(sysfs->DescriptorPath("/dev/hidraw7"));

    const HidReportLayout layout = HidrawReportLayout("/dev/hidraw7");
    EXPECT_EQ(layout.inputLength, GetParam().layout.inputLength);
    EXPECT_EQ(layout.outputLength, GetParam().layout.outputLength);
    EXPECT_EQ(layout.numbered, GetParam().layout.numbered);
}

INSTANTIATE_TEST_SUITE_P(Rows, HidrawDescriptor, ::testing::ValuesIn(kDescriptorFiles), RowName());
}  // namespace
