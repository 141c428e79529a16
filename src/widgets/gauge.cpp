/*
 * Draws a progress value from 0 to 100 as a texture tiled over the left share of a dark rounded
 * frame; SetProgress clamps the value and repaints.
 */
#include "widgets/gauge.h"

#include <QPainter>
#include <QPainterPath>

TGauge::TGauge(QWidget* parent, const QPixmap& texture) : QWidget(parent), texture_(texture) {}

void TGauge::SetProgress(int value)
{
    progress_ = qBound(MinValue(), value, MaxValue());
    update();
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 4, 4);
    painter.fillPath(outline, QColor(0x0F, 0x1A, 0x3A));
    // Example: progress 40 on a 200 px gauge fills 80 px. The divisor is 100, never zero.
    const double share = double(progress_ - MinValue()) / (MaxValue() - MinValue());
    painter.save();
    painter.setClipPath(outline);
    painter.drawTiledPixmap(QRectF(0, 0, width() * share, height()), texture_);
    painter.restore();
    painter.setPen(QPen(QColor(0x8D, 0x50, 0x10), 1));
    painter.drawPath(outline);
}
