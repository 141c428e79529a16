/*
 * Fills the label with a left-to-right blend between two BGR colours, then draws the label's text
 * on top.
 */
#include "ui/gradient_label.h"

#include "ui/shape.h"

#include <QPainter>

TGradientLabel::TGradientLabel(QWidget* parent, quint32 fromBgr, quint32 toBgr)
    : QLabel(parent), from_(fromBgr), to_(toBgr)
{
}

void TGradientLabel::paintEvent(QPaintEvent* event)
{
    // Band 0 is exactly the start colour and band 127 exactly the end colour. The integer edges
    // leave no gaps: with a width of 256, each band is 2 px.
    constexpr int kBands = 128;
    QPainter painter(this);
    const QColor from = ColorFromBgr(from_);
    const QColor to = ColorFromBgr(to_);
    for (int band = 0; band < kBands; ++band) {
        const int left = width() * band / kBands;
        const int right = width() * (band + 1) / kBands;
        auto mix = [band](int a, int b) { return a + (b - a) * band / (kBands - 1); };
        painter.fillRect(left, 0, right - left, height(),
                         QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())));
    }
    // The painter is ended before the base class paints with a painter of its own.
    painter.end();
    QLabel::paintEvent(event);
}
