/*
 * Shows the Start control's face as an overlay that ignores the mouse. DrawStartFace copies a list
 * picture into the shared face image, and the overlay paints that image at its origin.
 */
#include "windows/main/start_face.h"

#include "widgets/bitmap_list.h"

#include <QImage>
#include <QPainter>

TStartFace::TStartFace(QWidget* startControl, const QImage* face) : QWidget(startControl), face_(face)
{
    setObjectName(QStringLiteral("StartFace"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(startControl->rect());
}

void TStartFace::paintEvent(QPaintEvent*)
{
    if (!face_)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, *face_);
}

void DrawStartFace(QImage& face, const TBitmapList& list, int index)
{
    const QPixmap* picture = list.At(index);
    if (!picture)
        return;
    QPainter painter(&face);
    // Source mode replaces the face's pixels, alpha included, instead of blending the new picture
    // over the previous one.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, *picture);
}
