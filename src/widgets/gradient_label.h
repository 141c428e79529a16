#pragma once
// A title label on a horizontal gradient drawn in 128 bands.
#include <QLabel>

class TGradientLabel : public QLabel {
    Q_OBJECT
public:
    TGradientLabel(QWidget* parent, quint32 fromBgr, quint32 toBgr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 from_;
    quint32 to_;
};
