/*
 * Paints the picture at its index from a bitmap list it does not own, and turns mouse events into
 * signals. mouseDown and mouseUp fire for every button, clicked for a left release inside the
 * control, and doubleClicked for the second press.
 */
#include "widgets/image_control.h"

#include "widgets/bitmap_list.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

TImageControl::TImageControl(QWidget* parent, const TBitmapList* list, int index) : QWidget(parent), list_(list)
{
    SetImageIndex(index);
}

void TImageControl::SetImageIndex(int index)
{
    if (index < 0 || index == index_)
        return;
    index_ = index;
    update();
}

void TImageControl::SetBitmapList(const TBitmapList* list)
{
    list_ = list;
    update();
}

void TImageControl::SetFitToBox(bool fit)
{
    fitToBox_ = fit;
    update();
}

void TImageControl::paintEvent(QPaintEvent*)
{
    // When there is no list, or no picture at the index, only the background shows.
    const QPixmap* picture = list_ ? list_->At(index_) : nullptr;
    if (!picture)
        return;  // only the background
    QPainter painter(this);
    if (!fitToBox_) {
        painter.drawPixmap(0, 0, *picture);
        return;
    }
    const QSize fitted = picture->size().scaled(size(), Qt::KeepAspectRatio);
    // Example: a 100 x 50 picture in a 40 x 40 control scales to 40 x 20 and is drawn at (0, 10).
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, *picture);
}

void TImageControl::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button());
    event->accept();
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event->button());
    // Cleared on every release, so only the release right after a double click is swallowed.
    const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
    if (event->button() == Qt::LeftButton && !endsDoubleClick && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

void TImageControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Also reported as a press, so each mouseUp has a matching mouseDown for a caller that tracks
    // the pressed state.
    emit mouseDown(event->button());
    if (event->button() == Qt::LeftButton) {
        releaseEndsDoubleClick_ = true;
        emit doubleClicked();
    }
    event->accept();
}
