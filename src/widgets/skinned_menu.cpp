/*
 * Styles a QMenu with a style sheet built in the constructor. When captionStrip is set, paintEvent
 * lets the base menu paint first and then draws a gradient strip and a rotated caption over the
 * left padding. The style sheet's left padding is what keeps the items clear of the strip, so
 * kStripWidth governs both.
 */
#include "widgets/skinned_menu.h"

#include "widgets/shape.h"

#include <QPainter>

namespace {
constexpr quint32 kGradientFrom = 0x7D3D02;  // 0x00BBGGRR
constexpr quint32 kGradientTo = 0xFFBE37;
constexpr quint32 kCaptionText = 0xFFEDD7;
constexpr int kGradientSteps = 64;
}  // namespace

TSkinnedMenu::TSkinnedMenu(const QString& fontFamily, int pixelSize, bool bold, bool captionStrip, QWidget* parent)
    : QMenu(parent), captionStrip_(captionStrip)
{
    QFont font(fontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    setFont(font);
    // With the strip the left padding is kStripWidth + 3, which is 25 pixels; without it the
    // padding is 3.
    setStyleSheet(QStringLiteral("QMenu { background: #1B2F5E; border: 1px solid #FBAD2E; padding: 3px 3px 3px %1px; }"
                                 "QMenu::item { color: #D7EDFF; padding: 5px 22px 5px 12px; }"
                                 "QMenu::item:selected { background: #FBAD2E; color: #271D52; }"
                                 "QMenu::right-arrow { width: 8px; }")
                      .arg(captionStrip ? kStripWidth + 3 : 3));
}

void TSkinnedMenu::paintEvent(QPaintEvent* event)
{
    // The base paint goes first, so the strip lands on top of the menu's background and border.
    QMenu::paintEvent(event);
    if (!captionStrip_)
        return;
    QPainter painter(this);
    const QRect strip(1, 1, kStripWidth, height() - 2);
    const QColor from = ColorFromBgr(kGradientFrom), to = ColorFromBgr(kGradientTo);
    // Dark at the bottom, light at the top, in 64 bands.
    for (int step = 0; step < kGradientSteps; ++step) {
        // Band edges come from integer division, which spreads the remainder. For a 198-pixel
        // strip, band 0 covers the bottom 3 pixels (198 / 64 = 3), and band 63 ends exactly at the
        // strip's top.
        const int top = strip.bottom() + 1 - (strip.height() * (step + 1)) / kGradientSteps;
        const int bottom = strip.bottom() + 1 - (strip.height() * step) / kGradientSteps;
        // t runs from 0 at band 0 to exactly 1 at band 63, so the last band is the To colour
        // itself.
        const double t = double(step) / (kGradientSteps - 1);
        const QColor band = QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                             float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                             float(from.blueF() + (to.blueF() - from.blueF()) * t));
        painter.fillRect(QRect(strip.left(), top, strip.width(), bottom - top), band);
    }
    QFont caption(font());
    caption.setBold(true);
    painter.setFont(caption);
    painter.setPen(ColorFromBgr(kCaptionText));
    // The painter moves to the strip's bottom centre and turns by -90 degrees, so x runs upward.
    // The caption starts 6 pixels above the bottom, and its box leaves about 6 pixels at each end.
    painter.translate(strip.left() + strip.width() / 2.0, strip.bottom() - 6);
    painter.rotate(-90);
    const QRect textBox(0, -strip.width() / 2, strip.height() - 12, strip.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarquell"));
}
