#pragma once
// An image control: draws picture n of a bitmap list. Setting the index it already
// shows, or a negative index, changes nothing; an index past the end of the list shows
// no picture, only the control's background. Reports left-button presses and clicks.
// The second press of a double click reports a double click, not a second click.
#include <QWidget>

class TBitmapList;

class TImageControl : public QWidget {
    Q_OBJECT
public:
    TImageControl(QWidget* parent, const TBitmapList* list, int index = -1);

    void SetImageIndex(int index);
    int ImageIndex() const { return index_; }
    void SetBitmapList(const TBitmapList* list);
    const TBitmapList* BitmapList() const { return list_; }
    // Draw the picture scaled into the control's box, keeping its proportions, centred
    // (for small buttons that share a larger picture); otherwise at the top left, as is.
    void SetFitToBox(bool fit);

signals:
    void clicked();
    void doubleClicked();
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const TBitmapList* list_;
    int index_ = -1;
    bool releaseEndsDoubleClick_ = false;
    bool fitToBox_ = false;
};
