/*
 * Paints the label as 128 colour bands stepping from one stored colour to the other. It then draws
 * the text twice, a dark copy one pixel down and right under a silver one.
 */
#include "widgets/gradient_label.h"

#include "widgets/shape.h"

#include <QPainter>

TGradientLabel::TGradientLabel(QWidget* parent, quint32 fromBgr, quint32 toBgr)
    : QLabel(parent), from_(fromBgr), to_(toBgr)
{
}

void TGradientLabel::paintEvent(QPaintEvent*)
{
    constexpr int kBands = 128;
    QPainter painter(this);
    const QColor from = ColorFromBgr(from_);
    const QColor to = ColorFromBgr(to_);
    for (int band = 0; band < kBands; ++band) {
        // Integer division makes the bands meet without gaps: at width 300, band 0 covers pixels 0
        // to 1 and band 1 covers pixels 2 to 3.
        const int left = width() * band / kBands;
        const int right = width() * (band + 1) / kBands;
        // Dividing by 127 makes band 0 exactly the first colour and band 127 exactly the second.
        auto mix = [band](int a, int b) { return a + (b - a) * band / (kBands - 1); };
        painter.fillRect(left, 0, right - left, height(),
                         QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())));
    }
    // Silver on the pale end of the gradient needs a dark edge to stay readable.
    painter.setFont(font());
    const QRect textBox = rect().adjusted(4, 0, 0, 0);
    painter.setPen(QColor(0x0a, 0x16, 0x31));
    painter.drawText(textBox.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setPen(QColor(0xc0, 0xc0, 0xc0));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
}
