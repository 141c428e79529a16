#pragma once
// The face of the Start control. The program never changes the control's own picture;
// every 100 ms it draws the chosen face into ButtonFace, and this overlay, lying over the
// control and hidden with it, shows ButtonFace. Clicks go through to the control.
#include <QWidget>

class QImage;
class TBitmapList;

class TStartFace : public QWidget {
    Q_OBJECT
public:
    // Covers `startControl` entirely and shows `face`.
    TStartFace(QWidget* startControl, const QImage* face = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* face_;
};

// Picture `index` of `list` into `face` at (0,0); nothing when the list has no such picture.
void DrawStartFace(QImage& face, const TBitmapList& list, int index);
