/*
 * Paints the widget as one rectangle, turning the stored 0x00BBGGRR fill and outline values into
 * QColor on every paint.
 */
#include "widgets/shape.h"

#include <QPainter>

QColor ColorFromBgr(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(quint32 bgr)
{
    brush_ = bgr;
    update();
}

void TShape::SetPenColor(quint32 bgr)
{
    pen_ = bgr;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(ColorFromBgr(pen_));
    painter.setBrush(ColorFromBgr(brush_));
    // Shrinking by one pixel keeps the 1-pixel outline's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
