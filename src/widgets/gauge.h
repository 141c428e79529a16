#pragma once
// A textured progress bar without text: progress between a minimum and a maximum,
// stopping at either end.
#include <QPixmap>
#include <QWidget>

class TGauge : public QWidget {
    Q_OBJECT
public:
    TGauge(QWidget* parent, const QPixmap& texture);

    int Progress() const { return progress_; }
    void SetProgress(int value);
    void AddProgress(int amount) { SetProgress(progress_ + amount); }
    int MinValue() const { return 0; }
    int MaxValue() const { return 100; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap texture_;
    int progress_ = 0;
};
