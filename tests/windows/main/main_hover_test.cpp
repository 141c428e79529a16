/*
 * Drives MainHoverTick over a window built from plain QWidgets, QLabels and TImageControls, with
 * no real main form behind it. LiveWindow parks the controls at stored positions, LayoutMainWindow
 * then moves them, and each Tick passes a window-relative cursor point and a MainHoverState that
 * the tests edit between ticks. The tests check picture indices, label colours and cursors, panel
 * visibility, and the start face painted into the shared QImage. They also check that repeated
 * ticks with a still cursor raise no paint, palette, cursor or show/hide events, and that a
 * running presentation hides Start and freezes the panels.
 */
#include "windows/main/main_hover.h"

#include "support/event_wait.h"
#include "widgets/bitmap_list.h"
#include "widgets/image_control.h"
#include "windows/main/main_layout.h"
#include "windows/main/presentation_stage.h"
#include "windows/main/quick_panel_widgets.h"
#include "windows/main/start_face.h"
#include "windows/text/text_table.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Picture i of a test list is filled with a colour that names it.
QColor Named(int i) { return QColor(i, 100, 200); }

// Builds `count` solid pictures, with picture i filled with Named(i), so a test can tell which
// index was drawn by reading one pixel; for example, index 16 reads back as QColor(16, 100, 200).
TBitmapList NamedPictures(int count, QSize size)
{
    TBitmapList list;
    for (int i = 0; i < count; ++i) {
        QPixmap picture(size);
        picture.fill(Named(i));
        list.Add(picture);
    }
    return list;
}

// A main window made of plain widgets, with the controls where the stored layout has them
// before the first show.
struct LiveWindow {
    LiveWindow()
    {
        window = std::make_unique<QWidget>();
        QWidget* w = window.get();
        // The window sits at (100, 50) on screen; Tick adds window->pos(), so every point a test
        // passes to Tick stays relative to the window.
        w->setGeometry(100, 50, 800, 600);
        c.window = w;
        // Close and setting start on pictures 6 and 9, parked at y 700 below the 600-high window,
        // so the first test can see LayoutMainWindow move them into place.
        c.Sb_Close = new TImageControl(w, &buttons, 6);
        c.Sb_Setting = new TImageControl(w, &buttons, 9);
        c.Sb_Close->setGeometry(0, 700, 22, 23);
        c.Sb_Setting->setGeometry(30, 700, 22, 23);
        c.Sb_Min = new QWidget(w);
        c.Sb_Help = new QWidget(w);
        c.Sb_Internet = new QWidget(w);
        c.Panel_Setting = new QWidget(w);
        c.Panel_Setting->setGeometry(638, 368, 100, 34);
        c.Lbl_Lang = new QLabel(QStringLiteral("English"), c.Panel_Setting);
        c.Lbl_Lang->move(8, 3);
        c.Lbl_Lang->adjustSize();
        // The stored colour of the language label; the first tick with the cursor away must
        // replace it with black.
        SetLabelColour(c.Lbl_Lang, 0x521D27);
        for (int n = 1; n <= 4; ++n) {
            // Ghost picture n starts at index 10 * (n - 1), that is 0, 10, 20 and 30 in the
            // 40-picture ghost list.
            c.Img_Ghost[size_t(n - 1)] = new TImageControl(w, &ghosts, 10 * (n - 1));
            auto* panel = new QWidget(w);
            // Each quick panel covers its ghost picture's box and starts hidden; BuildQuickPanel
            // fills it with the labels that Label() later finds by object name.
            panel->setGeometry(MainLayout::GhostPictureBox(n));
            panel->hide();
            BuildQuickPanel(panel, n);
            c.Panel_Ghost[size_t(n - 1)] = panel;
        }
        // Runs only after all four panels are built and stored in c, so their labels exist when it
        // searches.
        FindPanelLabels(c);
        c.Sb_Attraction_Show = new TImageControl(w, &yellow, 33);
        c.Sb_Attraction_Show->setGeometry(316, 318, 164, 50);
        // The face overlay is a child of the Start control and draws from `face`, the same image
        // reached through c.ButtonFace.
        c.StartFace = new TStartFace(c.Sb_Attraction_Show, &face);
        c.Lbl1 = new QLabel(w);
        c.Lbl1->move(45, 100);
        c.Lbl2 = new QLabel(w);
        c.Lbl2->move(45, 300);
        c.Timer_Presentation = new QTimer(w);
        c.Timer_Presentation->setInterval(20);
        c.ButtonFace = &face;
        c.BitmapList_Yellow = &yellow;
        // `face` starts black, so a named colour at its centre after a tick shows which yellow
        // picture the tick painted into it.
        face.fill(Qt::black);
    }
    void Show()
    {
        window->show();
        window->activateWindow();
        // An ASSERT inside a void helper ends only this helper, so if the window never becomes
        // active, the calling test body still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void Tick(QPoint at) { MainHoverTick(c, window->pos() + at, state); }
    QLabel* Label(const char* name) { return window->findChild<QLabel*>(QLatin1String(name)); }

    // The picture lists and `face` are declared before `window`, so they exist before the
    // constructor hands their addresses to the controls, and they are destroyed only after
    // `window` has deleted those controls.
    TBitmapList buttons = NamedPictures(10, {50, 50});
    TBitmapList yellow = NamedPictures(62, {164, 50});
    TBitmapList ghosts = NamedPictures(40, {120, 120});
    QImage face{164, 50, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<QWidget> window;
    MainControls c;
    MainHoverState state;
};

}  // namespace

TEST(MainWindowHover, LayoutThenPollingOnTheControls)
{
    LiveWindow w;
    LayoutMainWindow(w.c);
    // The stored 22x23 boxes at y 700 become 50x50 boxes on the right edge, and ghost 3's picture
    // lands at x 420.
    EXPECT_EQ(w.c.Sb_Close->geometry(), QRect(735, 12, 50, 50));
    EXPECT_EQ(w.c.Sb_Setting->geometry(), QRect(735, 359, 50, 50));
    EXPECT_EQ(w.c.Img_Ghost[2]->geometry(), QRect(420, 152, 120, 120));
    // isVisibleTo reads the panel's own hidden flag even though the window has not been shown yet.
    EXPECT_FALSE(w.c.Panel_Setting->isVisibleTo(w.window.get()));
    w.Show();

    w.Tick({10, 10});
    EXPECT_EQ(w.c.Sb_Close->ImageIndex(), 7);  // the stored 6 becomes the idle 7
    EXPECT_EQ(LabelColour(w.c.Lbl_Lang), 0u);  // black, though stored 0x521D27
    EXPECT_EQ(w.c.Lbl_Lang->cursor().shape(), Qt::ArrowCursor);

    // (46, 153) is one pixel inside ghost picture 1's box; the box's left edge at x 45 and top
    // edge at y 152 count as outside.
    w.Tick({46, 153});
    EXPECT_TRUE(w.c.Panel_Ghost[0]->isVisible());
    w.Tick({54, 181});  // onto the panel's first arrow: the panel stays
    EXPECT_TRUE(w.c.Panel_Ghost[0]->isVisible());
    EXPECT_EQ(LabelColour(w.Label("Lbl_Ghost_1_Special_Down")), 0x0000FFu);
    EXPECT_EQ(LabelColour(w.Label("Lbl_Ghost_1_Special_Up")), 0x521D27u);
    // x 45 is the picture's left edge, which counts as outside, so the panel closes and its arrow
    // goes back to the stored colour.
    w.Tick({45, 181});  // off the picture's box
    EXPECT_FALSE(w.c.Panel_Ghost[0]->isVisible());
    EXPECT_EQ(LabelColour(w.Label("Lbl_Ghost_1_Special_Down")), 0x521D27u);

    w.Tick({736, 13});
    EXPECT_EQ(w.c.Sb_Close->ImageIndex(), 6);
    // With a child window open, the window buttons hide but setting stays, and close is not given
    // a new picture.
    w.state.subFormOpen = true;
    w.Tick({10, 10});
    for (QWidget* button : {w.c.Sb_Min, w.c.Sb_Help, static_cast<QWidget*>(w.c.Sb_Close), w.c.Sb_Internet})
        EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(w.c.Sb_Setting->isVisible());
    EXPECT_EQ(w.c.Sb_Close->ImageIndex(), 6);  // keeps the picture it had
    w.state.subFormOpen = false;
    w.Tick({10, 10});
    EXPECT_TRUE(w.c.Sb_Help->isVisible());
    EXPECT_EQ(w.c.Sb_Close->ImageIndex(), 7);

    // The panel at (638, 368) plus the label at (8, 3) puts the label's corner at (646, 371); one
    // pixel in from that corner counts as hovered even though Panel_Setting stays hidden.
    w.Tick({647, 372});
    EXPECT_EQ(LabelColour(w.c.Lbl_Lang), 0x0000FFu);
    EXPECT_EQ(w.c.Lbl_Lang->cursor().shape(), Qt::PointingHandCursor);
}

// Faces 15, 16 and 17 are idle, hovered and pressed for language 0, and 33, 34 and 35 for language
// 1; a press off the control gives idle. Any other language keeps the previous face, so language 7
// after face 33 stays at 33.
TEST(MainWindowHover, StartFaceIsDrawnThroughButtonFace)
{
    LiveWindow w;
    LayoutMainWindow(w.c);
    w.Show();
    struct Case {
        qint32 languare;
        QPoint at;
        bool pressed;
        int face;
    };
    const Case cases[] = {
        {0, {10, 10}, false, 15},  {0, {400, 340}, false, 16}, {0, {400, 340}, true, 17},
        {1, {400, 340}, true, 35}, {1, {10, 10}, true, 33},    {7, {400, 340}, false, 33},
    };
    for (const Case& c : cases) {
        w.state.languare = c.languare;
        w.state.startPressed = c.pressed;
        w.Tick(c.at);
        EXPECT_EQ(w.state.startFaceIndex, c.face) << c.languare;
        // The centre pixel of `face` must carry the colour of the chosen yellow picture, which
        // proves the tick drew it and did not just record the index.
        EXPECT_EQ(w.face.pixelColor(80, 25), Named(c.face)) << c.languare;
    }
    EXPECT_EQ(static_cast<TImageControl*>(w.c.Sb_Attraction_Show)->ImageIndex(), 33);  // never changed
}

// Counts what a tick makes the widgets do: repaint, change palette, cursor or visibility.
class ChangeCounter : public QObject {
public:
    // Watches the window and the children that exist at construction; widgets created later are
    // not watched.
    explicit ChangeCounter(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::PaletteChange:
        case QEvent::CursorChange:
        case QEvent::Show:
        case QEvent::Hide:
            // Each record is the object name plus the numeric event type, so a failing expectation
            // prints which widget changed and how.
            seen << QStringLiteral("%1 %2").arg(watched->objectName()).arg(int(event->type()));
            break;
        default:
            break;
        }
        // Returning false lets every event reach its widget; the counter only observes.
        return false;
    }
};

TEST(MainWindowHover, TicksWithNothingMovingChangeNothing)
{
    LiveWindow w;
    LayoutMainWindow(w.c);
    w.Show();
    const struct {
        const char* name;
        QPoint at;
    } places[] = {{"away", {10, 10}},
                  {"on the Start control", {400, 340}},
                  {"on a ghost's arrow", {54, 181}},
                  {"on the language label", {647, 372}}};
    // Showing the setting panel lets the quiet check also cover the language label while its panel
    // is visible.
    w.c.Panel_Setting->show();
    for (const auto& place : places) {
        // The first tick at a place may change looks; the 30 ms wait lets the resulting paints run
        // before the counter starts, so only the five repeat ticks are counted.
        w.Tick(place.at);
        QTest::qWait(30);
        ChangeCounter counter(w.window.get());
        for (int i = 0; i < 5; ++i) {
            w.Tick(place.at);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(counter.seen.isEmpty()) << place.name << ": " << counter.seen.join(", ").toStdString();
    }
    // A change still shows at once.
    w.Tick({10, 10});
    ChangeCounter counter(w.window.get());
    w.Tick({400, 340});
    // Moving from away onto Start swaps face 15 for 16, so a paint must arrive; WaitUntil polls
    // until one is seen.
    EXPECT_TRUE(WaitUntil([&] { return !counter.seen.isEmpty(); }));
    EXPECT_EQ(w.face.pixelColor(80, 25), Named(16));
}

TEST(MainWindowHover, PresentationHidesStartAndFreezesPanels)
{
    LiveWindow w;
    LayoutMainWindow(w.c);
    w.Show();
    TextTable texts;
    texts[450] = "Now ghosts live in your house!";
    qint32 tick = 0;
    QList<int> played;
    // The first callable always answers 4, and the second records each wave number the stage asks
    // to play.
    MainPresentationStage stage(
        w.c, [] { return 4; }, [&](int wave) { played << wave; });
    StartPresentation(tick, stage);
    EXPECT_TRUE(w.c.Timer_Presentation->isActive());
    EXPECT_FALSE(w.c.Sb_Attraction_Show->isVisible());
    EXPECT_FALSE(w.c.Img_Ghost[0]->isVisible());

    w.Tick({46, 153});
    EXPECT_FALSE(w.c.Panel_Ghost[0]->isVisible());  // ghost pictures hidden, and Start too
    w.c.Sb_Attraction_Show->show();                 // even with Start shown by someone else
    w.Tick({46, 153});
    EXPECT_FALSE(w.c.Sb_Attraction_Show->isVisible());

    // After 130 steps, text 450 is on Lbl1 at its stored position and wave 0 has been played once.
    for (int i = 0; i < 130; ++i)
        PresentationStep(tick, 0, texts, stage);
    EXPECT_TRUE(w.c.Lbl1->isVisible());
    EXPECT_EQ(w.c.Lbl1->text(), "Now ghosts live in your house!");
    EXPECT_EQ(w.c.Lbl1->pos(), QPoint(45, 100));
    EXPECT_GE(w.c.Lbl1->width(), w.c.Lbl1->fontMetrics().horizontalAdvance(w.c.Lbl1->text()));
    EXPECT_EQ(played, QList<int>{0});

    // Steps until the presentation's last step stops Timer_Presentation, which brings back Start,
    // setting and the ghost pictures.
    while (w.c.Timer_Presentation->isActive())
        PresentationStep(tick, 0, texts, stage);
    EXPECT_TRUE(w.c.Sb_Attraction_Show->isVisible());
    EXPECT_TRUE(w.c.Sb_Setting->isVisible());
    EXPECT_EQ(w.c.Img_Ghost[3]->ImageIndex(), 34);
    w.Tick({46, 153});
    EXPECT_TRUE(w.c.Panel_Ghost[0]->isVisible());
}
