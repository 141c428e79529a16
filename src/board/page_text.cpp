/*
 * Turns a board's values and the state of its link into the text of its test page. The numeric
 * formatters use fixed formats. BoardLinkText looks the state up in a table of English and Russian
 * sentences and fills their placeholders from the link.
 */
#include "board/page_text.h"

#include <QLocale>

QString FormatAnalogInputs(const std::array<std::uint8_t, 7>& v)
{
    // %2.2X pads to at least two upper-case hex digits, so 10 becomes "0A".
    return QString::asprintf("%2.2X %2.2X %2.2X %2.2X %2.2X %2.2X %2.2X", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

QString FormatFrequency(double frequency)
{
    // QString::number always writes a dot and no group separators, and the dot is then swapped for
    // the system's separator: 1234.5 gives "1234.50" or "1234,50".
    return QString::number(frequency, 'f', 2).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

QString BoardPageCaption(std::uint16_t productId)
{
    // The id is written as four hex digits with zero fill and then upper-cased, so product 10
    // gives "PID: 000A".
    return QStringLiteral("PID: %1").arg(productId, 4, 16, QLatin1Char('0')).toUpper();
}

namespace {
struct LinkWords {
    BoardLink::State state;
    const char* english;
    const char* russian;
};

// %1: the time or the device node; %2: the system's words.
constexpr LinkWords kLinkWords[] = {
    {BoardLink::State::Waiting, "Waiting for the board to answer", "Ожидание ответа платы"},
    {BoardLink::State::Answering, "The board answers", "Плата отвечает"},
    {BoardLink::State::NotAnswering, "Not answering since %1: the values shown are its last",
     "Не отвечает с %1: показаны последние значения"},
    {BoardLink::State::Unplugged, "Unplugged: the values shown are its last",
     "Плата отключена: показаны последние значения"},
    {BoardLink::State::NoAccess, "No access to %1: install the udev rule (see README)",
     "Нет доступа к %1: установите правило udev (см. README)"},
    {BoardLink::State::Busy, "%1 is busy: another program holds it", "%1 занят другой программой"},
    {BoardLink::State::CannotOpen, "Cannot open %1: %2", "Не удаётся открыть %1: %2"},
    {BoardLink::State::NotTheBoard, "Not the maker's board: its reports are too short for the board's data",
     "Не плата производителя: её отчёты слишком коротки для данных платы"},
};
}  // namespace

QString BoardLinkText(const BoardLink& link, int languare)
{
    for (const LinkWords& words : kLinkWords) {
        if (words.state != link.state)
            continue;
        // Any languare other than 1 selects English.
        QString text = QString::fromUtf8(languare == 1 ? words.russian : words.english);
        // For NotAnswering, %1 is the time held in since, as hours, minutes and seconds, not the
        // device path.
        if (link.state == BoardLink::State::NotAnswering)
            return text.arg(link.since.toString(QStringLiteral("HH:mm:ss")));
        // Sentences with two placeholders take the path and then the system's detail, which covers
        // CannotOpen.
        if (text.contains(QLatin1String("%2")))
            return text.arg(QString::fromStdString(link.path), QString::fromStdString(link.detail));
        // A single placeholder is the device path, as in NoAccess and Busy.
        if (text.contains(QLatin1String("%1")))
            return text.arg(QString::fromStdString(link.path));
        return text;
    }
    // A state missing from the table gives an empty string.
    return {};
}
