#include "board/page_text.h"

#include <QLocale>

QString FormatAnalogInputs(const std::array<std::uint8_t, 7>& v)
{
    return QString::asprintf("%2.2X %2.2X %2.2X %2.2X %2.2X %2.2X %2.2X", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

QString FormatFrequency(double frequency)
{
    return QString::number(frequency, 'f', 2).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

QString BoardPageCaption(std::uint16_t productId)
{
    return QStringLiteral("PID: %1").arg(productId, 4, 16, QLatin1Char('0')).toUpper();
}
