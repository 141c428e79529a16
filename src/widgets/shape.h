#pragma once
// A filled rectangle with an outline, used for the status lights. Colours are kept as
// the program stores them: 0x00BBGGRR.
#include <QColor>
#include <QWidget>

QColor ColorFromBgr(quint32 bgr);

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent);

    void SetBrushColor(quint32 bgr);
    quint32 BrushColor() const { return brush_; }
    void SetPenColor(quint32 bgr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 brush_ = 0xFFFFFF;
    quint32 pen_ = 0;
};
