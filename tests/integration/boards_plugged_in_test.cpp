// The real program with one of the maker's boards plugged in, whatever its report
// descriptor in sysfs holds: it starts, runs and ends as usual, reading the descriptor
// through its own sysfs code (the fixture stands in for /sys, a preloaded stand-in for
// hidapi lists and answers the board).
#include "support/event_wait.h"
#include "support/fake_sysfs.h"
#include "support/named_rows.h"
#include "support/program_process.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {
enum class Driven { Yes, No, Either };

struct DescriptorRow {
    const char* name;
    Bytes descriptor;
    // Whether its page sends the board output reports: only a device whose reports
    // carry the board's data is driven; noise may declare anything.
    Driven driven;
};

Bytes Noise(std::size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

const DescriptorRow kRows[] = {
    {"boards_27_bytes", kBoardDescriptor, Driven::Yes},
    {"empty", {}, Driven::Yes},
    {"one_byte", {0xC0}, Driven::No},
    {"noise_4095", Noise(4095), Driven::Either},
    {"noise_4096", Noise(4096), Driven::Either},
    {"noise_4097", Noise(4097), Driven::Yes},
    {"noise_8192", Noise(8192), Driven::Yes},
    {"two_byte_input_reports", VendorDescriptor(2, 8), Driven::No},
    {"one_byte_output_reports", VendorDescriptor(8, 1), Driven::No},
};

void PrintTo(const DescriptorRow& row, std::ostream* out) { *out << row.name; }

class BoardsPluggedIn : public ::testing::TestWithParam<DescriptorRow> {};

TEST_P(BoardsPluggedIn, ProgramStartsRunsAndEnds)
{
    const auto sysfs = FakeSysfs::Shared();
    sysfs->AddHidraw("/dev/hidraw3", 0xABCC, 1, GetParam().descriptor);
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("reports"));

    ProgramProcess program;
    program.SetEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARQUELL_FAKE_HIDAPI));
    program.SetEnvironment(QStringLiteral("TARQUELL_TEST_SYSFS"), QString::fromStdString(sysfs->Root().string()));
    program.SetEnvironment(QStringLiteral("TARQUELL_TEST_HIDAPI_LOG"), log);
    program.CaptureErrors();
    QElapsedTimer running;
    running.start();
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors().toStdString();
    const auto reports = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>{};
    };
    if (GetParam().driven == Driven::Yes) {
        // Its page's ticks reach the board: nine bytes, all outputs off.
        EXPECT_TRUE(WaitUntil([&] { return reports().size() > 10; }, 10000));
        EXPECT_EQ(reports().value(0), QByteArray("000000000000000000"));
    }
    // A run of 8 s in all: the pages exchange reports with the board all along.
    Settle(static_cast<int>(std::max<qint64>(0, 8000 - running.elapsed())));
    EXPECT_EQ(program.Terminate(), 0);

    const QByteArray errors = program.Errors();
    EXPECT_FALSE(errors.contains("Sanitizer") || errors.contains("runtime error")) << errors.toStdString();
    if (GetParam().driven == Driven::No) {
        EXPECT_FALSE(QFile::exists(log)) << reports().join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BoardsPluggedIn, ::testing::ValuesIn(kRows), RowName());
}  // namespace
