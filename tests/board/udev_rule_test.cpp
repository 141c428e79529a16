/*
 * Reads the boards' udev rules file from the source tree and checks that one whole line tags
 * hidraw devices with uaccess. Its vendor pattern must match "abcc" but not "abcd", and its
 * product pattern must match ids 0001 to 000a and none of 0000 or 000b to 0020. Matching follows
 * udev's "|"-separated shell globs.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fnmatch.h>

namespace {
// udev's value match: shell glob patterns separated by "|".
bool UdevValueMatches(const QString& patterns, const QString& value)
{
    for (const QString& pattern : patterns.split(QLatin1Char('|'))) {
        // fnmatch with flags 0 returns 0 on a match; alternatives are tried in order until one
        // matches.
        if (fnmatch(pattern.toUtf8().constData(), value.toUtf8().constData(), 0) == 0)
            return true;
    }
    return false;
}

TEST(UdevRule, TagsExactlyTheBoardsForTheSeatUser)
{
    const QString path = QStringLiteral(TARQUELL_SOURCE_DIR "/dist/udev/70-tarquell-boards.rules");
    // uaccess takes effect only in rules read before the system's 73-seat-late.rules.
    EXPECT_LT(QFileInfo(path).fileName(), QStringLiteral("73-seat-late.rules"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString rules = QString::fromUtf8(file.readAll());

    const char* pattern =
        R"re(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([^"]*)", ATTRS\{idProduct\}=="([^"]*)", TAG\+="uaccess"$)re";
    // MultilineOption makes ^ and $ match at line ends, so the rule must fill a whole line.
    const QRegularExpression rule(QString::fromUtf8(pattern), QRegularExpression::MultilineOption);
    const auto match = rule.match(rules);
    ASSERT_TRUE(match.hasMatch()) << rules.toStdString();
    EXPECT_TRUE(UdevValueMatches(match.captured(1), QStringLiteral("abcc")));
    EXPECT_FALSE(UdevValueMatches(match.captured(1), QStringLiteral("abcd")));
    // sysfs writes product ids as four lower-case hex digits.
    for (int id = 0; id <= 0x20; ++id) {
        // Four lower-case hex digits padded with zeros, e.g. id 10 becomes "000a".
        const QString product = QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
        EXPECT_EQ(UdevValueMatches(match.captured(2), product), id >= 1 && id <= 10) << product.toStdString();
    }
}
}  // namespace
