#pragma once
// A panel filled with a picture, holding other controls.
#include <QPixmap>
#include <QWidget>

class TBitmapPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBitmapPanel(QWidget* parent) : QWidget(parent) {}
    void SetPicture(const QPixmap& picture)
    {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
