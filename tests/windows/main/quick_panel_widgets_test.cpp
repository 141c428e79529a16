/*
 * Builds a real window holding eight quick panels, with each panel's labels created by
 * BuildQuickPanel. BindQuickPanelArrows wires the arrow labels to a callback that steps a shared
 * roster through a fresh QuickPanels. QuickPanelLabels writes captions back to the labels and
 * sends picture changes to a map. The tests check label placement and styling, arrow clicks
 * changing the roster and captions, and that presses on a panel never reach the window.
 */
#include "windows/main/quick_panel_widgets.h"

#include "windows/text/text_table.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Counts the mouse presses that reach the window itself (they would drag it).
class PressRecorder : public QWidget {
public:
    // Counts presses that arrive at the window itself rather than being taken by a panel or label.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A window with the eight quick panels, their arrows bound to the rows of a roster.
struct PanelWindow {
    // The labels object is given the window to find its labels in, plus a callback that stores
    // each ghost's new picture by ghost number.
    PanelWindow() : labels(&window, [this](int ghost, int picture) { pictures[ghost] = picture; })
    {
        for (int n = 1; n <= kGhostCount; ++n) {
            roster.Ghosts[size_t(n)] = GhostRoster::DefaultRecord(n);
            auto* panel = new QWidget(&window);
            panel->setObjectName(QStringLiteral("Panel_Ghost_%1").arg(n));
            // Ghosts 1..4 sit in a top row at x = 130×(n−1); ghosts 5..8 sit in a second row at x
            // = 200×(n−5), y = 130. Ghost 6, for example, starts at (200, 130) and 120×120, yet
            // the test below expects 190×100, so BuildQuickPanel sets the final size itself.
            panel->setGeometry(n <= 4 ? 130 * (n - 1) : 200 * (n - 5), n <= 4 ? 0 : 130, 120, 120);
            BuildQuickPanel(panel, n);
        }
        // Only the captions the click test reads are filled in: regime values 0 and 1, and temper
        // values 0 and 1 for the second group.
        texts[421] = "Never";
        texts[422] = "Any time";
        texts[351] = "Kind";
        texts[352] = "Evil";
        BindQuickPanelArrows(&window, [this](const QuickPanelHandler& h) {
            // Every click builds a new QuickPanels over the same roster, texts and labels, so no
            // state is kept between clicks except in those three objects.
            QuickPanels(roster, texts, labels).Step(h.ghost, h.setting, h.direction);
        });
        // Wide enough for both rows; the point (790, 230) used later lies outside every panel.
        window.resize(800, 240);
        window.show();
    }
    // Returns null when no label has that name, which the tests use to check a label is absent.
    QLabel* Label(const QString& name) { return window.findChild<QLabel*>(name); }

    PressRecorder window;
    GhostRoster roster;
    TextTable texts;
    QuickPanelLabels labels;
    std::map<int, int> pictures;
};

}  // namespace

TEST(QuickPanelWidgets, LabelsSitWhereThePanelLayoutPutsThem)
{
    PanelWindow w;
    struct Case {
        const char* name;
        QPoint at;
    };
    // Positions are relative to each panel. The two ghost groups use different layouts, e.g. the
    // special-down arrow sits at (8, 28) for ghost 1 and at (44, 32) for ghost 5.
    const Case cases[] = {
        {"Lbl_Ghost_1_Name_2", {8, 2}},          {"Lbl_Ghost_1_Special_Down", {8, 28}},
        {"Lbl_Ghost_1_Special_Nastr", {26, 28}}, {"Lbl_Ghost_2_Regime_Up", {104, 44}},
        {"Lbl_Ghost_3_Nrav_Nastr", {26, 60}},    {"Lbl_Ghost_4_Volume_Up", {104, 76}},
        {"Lbl_Test_Ghost_4", {86, 104}},         {"Lbl_Ghost_5_Name_2", {2, 0}},
        {"Lbl_Ghost_5_Special_Down", {44, 32}},  {"Lbl_Ghost_6_Regime_Nastr", {58, 48}},
        {"Lbl_Ghost_7_Special_Up", {174, 32}},   {"Lbl_Ghost_8_Special_Up", {174, 32}},
        {"Lbl_Ghost_8_Volume_Up", {174, 80}},
    };
    for (const Case& c : cases) {
        QLabel* label = w.Label(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->pos(), c.at) << c.name;
    }
    // Only the first group has a test label.
    EXPECT_EQ(w.Label("Lbl_Test_Ghost_5"), nullptr);
    EXPECT_EQ(w.Label("Lbl_Ghost_6_Name_2")->text(), QString::fromUtf8("Призрак 6"));
    EXPECT_EQ(w.window.findChild<QWidget*>("Panel_Ghost_6")->size(), QSize(190, 100));
    // The same arrow is coloured differently in the two ghost groups.
    EXPECT_EQ(LabelColour(w.Label("Lbl_Ghost_2_Nrav_Down")), 0x521D27u);
    EXPECT_EQ(LabelColour(w.Label("Lbl_Ghost_6_Nrav_Down")), 0u);
    EXPECT_EQ(w.Label("Lbl_Ghost_1_Special_Up")->cursor().shape(), Qt::PointingHandCursor);
    for (const QuickPanelHandler& h : QuickPanelHandlers()) {
        QString label = QString::fromLatin1(h.name);
        // Dropping the trailing "Click" from a handler name must leave the name of an existing
        // label.
        label.chop(5);
        EXPECT_NE(w.Label(label), nullptr) << h.name;
    }
}

TEST(QuickPanelWidgets, LeftClickOnAnArrowStepsItsGhostsRow)
{
    PanelWindow w;
    // Ghost 2's default regime is 0; one step up makes it 1, which also turns the ghost on.
    QTest::mouseClick(w.Label("Lbl_Ghost_2_Regime_Up"), Qt::LeftButton);
    EXPECT_EQ(w.roster.Ghosts[2].Regime, 1);
    EXPECT_TRUE(w.roster.Ghosts[2].ON);
    EXPECT_EQ(w.Label("Lbl_Ghost_2_Regime_Nastr")->text(), "Any time");
    EXPECT_TRUE(w.Label("Lbl_Ghost_2_Regime_Nastr")->toolTip().startsWith(":\n\r"));

    // A right click is ignored; only the left button steps.
    QTest::mouseClick(w.Label("Lbl_Ghost_2_Regime_Down"), Qt::RightButton);
    EXPECT_EQ(w.roster.Ghosts[2].Regime, 1);
    QTest::mouseClick(w.Label("Lbl_Ghost_2_Regime_Down"), Qt::LeftButton);
    EXPECT_EQ(w.roster.Ghosts[2].Regime, 0);
    EXPECT_EQ(w.Label("Lbl_Ghost_2_Regime_Nastr")->text(), "Never");

    // Ghost 6 is in the second group, where temper has only two values, and it steps from its
    // default of 1 down to 0.
    QTest::mouseClick(w.Label("Lbl_Ghost_6_Nrav_Down"), Qt::LeftButton);
    EXPECT_EQ(w.roster.Ghosts[6].Nrav_1, 0);  // default 1, down to 0
    EXPECT_EQ(w.Label("Lbl_Ghost_6_Nrav_Nastr")->text(), "Kind");

    QTest::mouseClick(w.Label("Lbl_Ghost_3_Special_Up"), Qt::LeftButton);
    // Picture 21 matches 10×(ghost−1)+specialty, with ghost 3's specialty stepped to 1; ghost 1's
    // record must stay at its default.
    EXPECT_EQ(w.pictures[3], 21);
    EXPECT_EQ(w.roster.Ghosts[1], GhostRoster::DefaultRecord(1));
}

TEST(QuickPanelWidgets, PressesOnAPanelDoNotReachTheWindow)
{
    PanelWindow w;
    QWidget* panel = w.window.findChild<QWidget*>("Panel_Ghost_2");
    // A press and release on an empty spot of a panel, then clicks on an arrow and on a value
    // label: none of them should reach the window.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(60, 100));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(60, 100));
    QTest::mouseClick(w.Label("Lbl_Ghost_2_Nrav_Up"), Qt::LeftButton);
    QTest::mouseClick(w.Label("Lbl_Ghost_7_Nrav_Nastr"), Qt::LeftButton);
    EXPECT_EQ(w.window.presses, 0);
    // A click on bare window space is the control case, and it is counted.
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, QPoint(790, 230));
    EXPECT_EQ(w.window.presses, 1);
}
