#pragma once
// The program's popup menus: night-blue items in pale text, and on the left a caption
// strip with a 64-step gradient that reads "Tarquell" from bottom to top.
#include <QMenu>

class TSkinnedMenu : public QMenu {
    Q_OBJECT
public:
    // fontFamily and pixelSize of the items; a submenu has no caption strip.
    TSkinnedMenu(const QString& fontFamily, int pixelSize, bool bold, bool captionStrip, QWidget* parent = nullptr);

    static constexpr int kStripWidth = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool captionStrip_;
};
