/*
 * Checks WebHoverTick, which turns one WebHoverInput snapshot into button looks. The snapshot
 * holds the window place, cursor, control boxes, pressed flags, language and the running colour.
 * The looks are the images of the close button, the address arrows and the start button, plus a
 * connect hover flag. Each table row changes a few inputs of the common setup built by At and
 * compares all four images and the flag.
 */
#include "windows/web/web_hover.h"

#include <gtest/gtest.h>

namespace {
// The window at (100, 50) with its controls where the window puts them.
WebHoverInput At(QPoint inWindow)
{
    WebHoverInput in;
    in.window = {100, 50};
    in.cursor = in.window + inWindow;
    in.windowVisible = true;
    // Boxes are in window coordinates: kOnClose, (700, 480), lies inside this one, and x 608 is
    // its left edge, which the table expects to count as outside.
    in.closeBox = {608, 460, 164, 50};
    in.group = {22, 60};
    // The address arrows sit in a panel inside the group, so kOnUp adds both offsets: 22+12+330
    // lands within the up box's x range 321 to 339.
    in.ipPanel = in.group + QPoint(12, 58);
    in.ipUpBox = {321, 1, 19, 10};
    in.ipDownBox = {321, 11, 19, 10};
    in.connectBox = {316, 334, 40, 40};
    in.closeImage = 6;
    return in;
}
const QPoint kOnClose{700, 480};
const QPoint kOnUp = QPoint(22 + 12 + 330, 60 + 58 + 5);
const QPoint kOnDown = QPoint(22 + 12 + 330, 60 + 58 + 16);
const QPoint kOnConnect = QPoint(22 + 336, 60 + 354);
}  // namespace

TEST(WebHover, ShowsTheHoveredAndPressedLooks)
{
    struct Case {
        const char* what;
        WebHoverInput in;
        int close, up, down, connect;
    };
    // Copies the base input, lets the lambda set the fields under test and returns the copy, so
    // the rows share At's setup.
    auto with = [](WebHoverInput in, auto change) {
        change(in);
        return in;
    };
    const Case cases[] = {
        {"nothing", At({5, 5}), 6, 12, 10, 22},
        {"close", At(kOnClose), 7, 12, 10, 22},
        {"close pressed", with(At(kOnClose), [](auto& i) { i.closePressed = true; }), 8, 12, 10, 22},
        {"close in Russian", with(At(kOnClose), [](auto& i) { i.languare = 1; }), 22, 12, 10, 22},
        {"close, other language",
         with(At(kOnClose),
              [](auto& i) {
                  i.languare = 2;
                  i.closeImage = 13;
              }),
         13, 12, 10, 22},
        {"close edge is outside", At({608, 480}), 6, 12, 10, 22},
        {"up", At(kOnUp), 6, 13, 10, 22},
        {"down", At(kOnDown), 6, 12, 11, 22},
        {"start", At(kOnConnect), 6, 12, 10, 21},
        {"start pressed", with(At(kOnConnect), [](auto& i) { i.connectPressed = true; }), 6, 12, 10, 20},
        {"away while running: stop", with(At({5, 5}), [](auto& i) { i.indicatorColour = 0x0000FF; }), 6, 12, 10, 16},
        {"stop", with(At(kOnConnect), [](auto& i) { i.indicatorColour = 0x0000FF; }), 6, 12, 10, 15},
        {"stop pressed",
         with(At(kOnConnect),
              [](auto& i) {
                  i.indicatorColour = 0x0000FF;
                  i.connectPressed = true;
              }),
         6, 12, 10, 14},
        {"hidden window: only close counts", with(At(kOnConnect), [](auto& i) { i.windowVisible = false; }), 6, 12, 10,
         22},
    };
    for (const Case& c : cases) {
        const WebHoverLooks looks = WebHoverTick(c.in);
        EXPECT_EQ(looks.closeImage, c.close) << c.what;
        EXPECT_EQ(looks.ipUpImage, c.up) << c.what;
        EXPECT_EQ(looks.ipDownImage, c.down) << c.what;
        EXPECT_EQ(looks.connectImage, c.connect) << c.what;
        // The hover flag is expected wherever the connect image is neither resting look: 22 when
        // stopped, 16 when running.
        EXPECT_EQ(looks.connectHover, c.connect != 22 && c.connect != 16) << c.what;
    }
}
