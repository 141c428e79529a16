/*
 * Stretches the stored picture over the whole panel; a null picture paints nothing.
 */
#include "widgets/bitmap_panel.h"

#include <QPainter>

void TBitmapPanel::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
}
