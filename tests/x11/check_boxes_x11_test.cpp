// The check boxes of the web access and client server windows as drawn on a real X
// server: each one must show a box the user can see, ticked or not. Screenshots go to
// the build tree's screenshots folder.
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/screenshots.h"
#include "windows/net/fm_net.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdlib>

namespace {

int Contrast(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The box part of a check box, in the coordinates of `window`.
QRect IndicatorIn(QWidget* window, QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return indicator.translated(box->mapTo(window, QPoint(0, 0)));
}

// How the box of `box` looks in `shot`: the share of its outline that stands out from
// the background just left of it, and its inner pixels.
struct BoxLook {
    double outlineSeen = 0;
    QImage inside;
};

BoxLook LookOf(const QImage& shot, QWidget* window, QCheckBox* box)
{
    const QRect r = IndicatorIn(window, box);
    const QRgb background = shot.pixel(std::max(0, r.left() - 1), r.center().y());
    int outline = 0;
    int seen = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (x == r.left() || x == r.right() || y == r.top() || y == r.bottom()) {
                ++outline;
                seen += Contrast(shot.pixel(x, y), background) > 90;
            }
    return {outline ? double(seen) / outline : 0, shot.copy(r.adjusted(2, 2, -2, -2))};
}

// Every box shows an outline in both states, and ticking changes what is inside it.
void ExpectVisibleBoxes(QWidget* window, const QList<QCheckBox*>& boxes, const char* screenshot)
{
    window->raise();
    for (QCheckBox* box : boxes)
        box->setChecked(false);
    Settle();
    const QImage unticked = window->grab().toImage();
    for (QCheckBox* box : boxes)
        box->setChecked(true);
    Settle();
    const QImage ticked = window->grab().toImage();
    ASSERT_TRUE(ticked.save(ScreenshotPath(screenshot)));

    for (QCheckBox* box : boxes) {
        const std::string name = box->objectName().toStdString();
        ASSERT_TRUE(box->isVisibleTo(window)) << name;
        const BoxLook off = LookOf(unticked, window, box);
        const BoxLook on = LookOf(ticked, window, box);
        EXPECT_GT(off.outlineSeen, 0.8) << name << " unticked";
        EXPECT_GT(on.outlineSeen, 0.8) << name << " ticked";
        EXPECT_NE(off.inside, on.inside) << name;
    }
}

}  // namespace

TEST(CheckBoxesX11, WebAccessWindowShowsEveryBoxInBothStates)
{
    ChildWindows program;
    program.UseLanguage(0);
    fmWebServer->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmWebServer));
    QList<QCheckBox*> boxes{fmWebServer->Cb_Web_Autoconnect};
    for (QCheckBox* box : fmWebServer->Cb_Web_User)
        boxes.push_back(box);
    for (QCheckBox* box : fmWebServer->Cb_Web_Admin)
        boxes.push_back(box);
    ExpectVisibleBoxes(fmWebServer, boxes, "web_access_boxes.png");

    // Some of each, as the user would usually see them.
    for (int i : {0, 3, 8})
        fmWebServer->Cb_Web_User[i]->setChecked(false);
    fmWebServer->Cb_Web_Admin[5]->setChecked(false);
    fmWebServer->Cb_Web_Autoconnect->setChecked(false);
    Settle();
    ASSERT_TRUE(fmWebServer->grab().save(ScreenshotPath("web_access_mixed.png")));
    fmWebServer->close();
}

TEST(CheckBoxesX11, ClientServerWindowShowsEveryBoxInBothStates)
{
    ChildWindows program;
    program.UseLanguage(0);
    fmNet->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmNet));
    QList<QCheckBox*> boxes;
    for (QCheckBox* box : fmNet->findChildren<QCheckBox*>())
        if (box->isVisibleTo(fmNet))
            boxes.push_back(box);
    ASSERT_FALSE(boxes.empty());
    ExpectVisibleBoxes(fmNet, boxes, "client_server_boxes.png");
    fmNet->close();
}
