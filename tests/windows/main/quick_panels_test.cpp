/*
 * Tests the QuickPanels model without widgets: a RecordingView stores the captions and hints it
 * receives, keyed by value-label name, and the pictures it receives, keyed by ghost. Panels sets
 * up a roster of default records, a text table in one language and the view, then builds
 * QuickPanels over all three. A table of step cases checks up/down stepping and wrap-around for
 * every row in both ghost groups, and that nothing else in the roster changes. Further tests cover
 * the regime's hint and ON flag, pictures only for ghosts 1..4, normalising out-of-range values on
 * refresh, partial refresh and captions in both languages. The last test checks the handler table
 * for 64 handlers with unique names and operations.
 */
#include "windows/main/quick_panels.h"

#include "support/named_rows.h"
#include "windows/text/text_blocks.h"
#include "windows/text/text_table.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QSet>
#include <climits>

namespace {

// The texts the rows read, in one language: the program's text table.
TextTable Texts(bool russian)
{
    TextTable texts;
    // Uses the program's own text fill, so captions here are the real ones for that language.
    FillTextsForLanguage(texts, russian ? kLanguageRussian : kLanguageEnglish);
    return texts;
}

struct RecordingView : QuickPanelView {
    // Keyed by the value label's name, e.g. "Lbl_Ghost_3_Regime_Nastr", so hints can be looked up
    // the way the widgets would see them.
    QMap<QString, QString> captions, hints;  // by value label name
    QMap<int, int> pictures;                 // by ghost
    void SetValueCaption(int ghost, GhostSetting setting, const QString& text) override
    {
        captions[QuickPanelLabelName(ghost, setting, "Nastr")] = text;
    }
    void SetValueHint(int ghost, GhostSetting setting, const QString& text) override
    {
        hints[QuickPanelLabelName(ghost, setting, "Nastr")] = text;
    }
    void SetGhostPicture(int ghost, int picture) override { pictures[ghost] = picture; }
};

struct Panels {
    // QuickPanels is declared last, so the roster, texts and view it is given are built before it;
    // the default records are written afterwards.
    explicit Panels(bool russian = false) : texts(Texts(russian)), panels(roster, texts, view)
    {
        for (int n = 1; n <= kGhostCount; ++n)
            roster.Ghosts[size_t(n)] = GhostRoster::DefaultRecord(n);
    }
    QString Caption(int ghost, GhostSetting setting) const
    {
        // Gives an empty string for a row that was never refreshed, which the partial-refresh test
        // relies on.
        return view.captions.value(QuickPanelLabelName(ghost, setting, "Nastr"));
    }
    GhostRoster roster;
    TextTable texts;
    RecordingView view;
    QuickPanels panels;
};

}  // namespace

namespace {
struct StepCase {
    const char* name;
    int ghost;
    GhostSetting setting;
    // The value written into the field before the step, which may be out of range.
    qint32 stored;
    int direction;
    qint32 value;
    const char* caption;
};
// Makes gtest print the case's name instead of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

using S = GhostSetting;
// Specialty and regime run 0..5 in both groups; temper runs 0..5 for ghosts 1..4 but only 0..1 for
// ghosts 5..8; volume runs 0..1. A step up from the top gives 0, and a step down from 0 gives the
// top, e.g. ghost 6 temper 1 +1 → 0.
const StepCase kSteps[] = {
    {"SpecialtyUpToTheLast", 1, S::Special, 4, +1, 5, "Pedestrian"},
    {"SpecialtyUpWrapsToOccasionally", 1, S::Special, 5, +1, 0, "Occasionally"},
    {"SpecialtyDownWrapsToTheLast", 4, S::Special, 0, -1, 5, "Pedestrian"},
    {"SpecialtyUpInTheSecondGroup", 5, S::Special, 0, +1, 1, "Doorman"},
    {"SpecialtyUpWrapsInTheSecondGroup", 6, S::Special, 5, +1, 0, "Occasionally"},
    {"SpecialtyDownWrapsOnTheLastGhost", 8, S::Special, 0, -1, 5, "Pedestrian"},
    {"RegimeUpWrapsToNever", 1, S::Regime, 5, +1, 0, "Never"},
    {"RegimeDownWrapsToOccasionally", 2, S::Regime, 0, -1, 5, "Occasionally"},
    {"RegimeUpInTheSecondGroup", 7, S::Regime, 1, +1, 2, "Night"},
    {"RegimeDownWrapsOnTheLastGhost", 8, S::Regime, 0, -1, 5, "Occasionally"},
    {"TemperUp", 2, S::Nrav, 1, +1, 2, "Merry"},
    {"TemperUpPastTheMiddle", 2, S::Nrav, 3, +1, 4, "Taciturn"},
    {"TemperUpWrapsToKind", 3, S::Nrav, 5, +1, 0, "Kind"},
    {"TemperDownWrapsToTalkative", 4, S::Nrav, 0, -1, 5, "Talkative"},
    {"TemperUpWrapsInTheSecondGroup", 6, S::Nrav, 1, +1, 0, "Kind"},
    {"TemperDownWrapsInTheSecondGroup", 6, S::Nrav, 0, -1, 1, "Evil"},
    {"TemperUpInTheSecondGroup", 5, S::Nrav, 0, +1, 1, "Evil"},
    {"VolumeUpToLoud", 1, S::Volume, 0, +1, 1, "Loud"},
    {"VolumeUpWrapsToLowVoice", 3, S::Volume, 1, +1, 0, "Low voice"},
    {"VolumeDownWrapsOnTheLastGhost", 8, S::Volume, 0, -1, 1, "Loud"},
    // Values stored out of range step from where they are and wrap the same way.
    {"StoredRegimeAtTheTopOfItsRange", 1, S::Regime, INT_MAX, +1, 0, "Never"},
    {"StoredSpecialtyAtTheBottomOfItsRange", 5, S::Special, INT_MIN, -1, 5, "Pedestrian"},
    {"StoredTemperPastTheSecondGroupsRange", 6, S::Nrav, 3, -1, 0, "Kind"},
};

class QuickPanelArrows : public ::testing::TestWithParam<StepCase> {};
}  // namespace

TEST_P(QuickPanelArrows, StepAndWrapEachRowInBothGhostGroups)
{
    const StepCase& c = GetParam();
    Panels p;
    SettingField(p.roster.Ghosts[size_t(c.ghost)], c.setting) = c.stored;
    // Snapshot taken after the stored value is written, so the only expected difference is the
    // step itself.
    const GhostRoster before = p.roster;
    p.panels.Step(c.ghost, c.setting, c.direction);

    GhostRoster expected = before;
    TGhostRecord& ghost = expected.Ghosts[size_t(c.ghost)];
    SettingField(ghost, c.setting) = c.value;
    if (c.setting == S::Regime)
        ghost.ON = c.value != 0;
    // Only the row's own field (and ON for the regime) of its own ghost changes.
    EXPECT_EQ(p.roster.Ghosts, expected.Ghosts);
    EXPECT_EQ(p.Caption(c.ghost, c.setting), QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(Rows, QuickPanelArrows, ::testing::ValuesIn(kSteps), RowName());

TEST(QuickPanels, RegimeSetsTheHintAndOn)
{
    Panels p;
    p.roster.Ghosts[3].Regime = 5;
    p.roster.Ghosts[3].ON = true;
    // Regime 5 up wraps to 0, which turns the ghost off and switches the hint to the inactive
    // text.
    p.panels.Step(3, GhostSetting::Regime, +1);
    EXPECT_FALSE(p.roster.Ghosts[3].ON);
    EXPECT_EQ(p.view.hints.value("Lbl_Ghost_3_Regime_Nastr"),
              QString::fromUtf8("Ghost’s working time:\n\rThe ghost is inactive"));
    p.panels.Step(3, GhostSetting::Regime, -1);
    EXPECT_TRUE(p.roster.Ghosts[3].ON);
    EXPECT_EQ(p.Caption(3, GhostSetting::Regime), "Occasionally");
    EXPECT_EQ(p.view.hints.value("Lbl_Ghost_3_Regime_Nastr"), "Ghost’s working time:\n\rThe ghost appears randomly");
}

TEST(QuickPanels, SpecialtyPicksTheGhostPictureOnlyOnTheFirstFour)
{
    Panels p;
    p.roster.Ghosts[3].Special = 3;
    // Specialty 3 → 4 gives picture 24, i.e. 10×(ghost−1)+specialty.
    p.panels.Step(3, GhostSetting::Special, +1);
    EXPECT_EQ(p.Caption(3, GhostSetting::Special), "Postman");
    EXPECT_EQ(p.view.pictures.value(3), 24);
    p.roster.Ghosts[3].Special = 0;
    p.panels.Refresh(3, GhostSetting::Special);
    EXPECT_EQ(p.Caption(3, GhostSetting::Special), "Occasionally");
    EXPECT_EQ(p.view.pictures.value(3), 20);
    p.roster.Ghosts[1].Special = 5;
    p.panels.Refresh(1, GhostSetting::Special);
    // Ghost 1 with specialty 5 gives 0 + 5.
    EXPECT_EQ(p.view.pictures.value(1), 5);

    p.panels.Step(7, GhostSetting::Special, +1);
    // Ghost 7 is in the second group, so stepping its specialty sends no picture.
    EXPECT_FALSE(p.view.pictures.contains(7));
}

TEST(QuickPanels, EveryShowNormalisesStoredValuesAndRecomputesOn)
{
    Panels p;
    auto& g = p.roster.Ghosts;
    g[1].Regime = -7;
    g[1].ON = false;
    g[2].Special = 1000;
    g[2].Nrav_1 = 3;
    g[6].Nrav_1 = 3;
    g[4].Regime = 0;
    g[4].ON = true;
    g[5].Regime = 3;
    g[5].ON = false;
    g[7].Nrav_3 = INT_MIN;
    g[8].Nrav_3 = 2;
    g[8].Special = 6;
    // Refreshing all rows pulls stored values into range and recomputes ON from the regime. Below
    // the range goes to the top (regime −7 → 5, INT_MIN → 1), and above it goes to 0 (specialty
    // 1000 → 0, 6 → 0).
    p.panels.RefreshRows(kGhostCount);

    EXPECT_EQ(g[1].Regime, 5);
    EXPECT_TRUE(g[1].ON);
    EXPECT_EQ(g[2].Special, 0);
    EXPECT_EQ(g[2].Nrav_1, 3);  // in range for ghosts 1..4
    EXPECT_EQ(p.Caption(2, GhostSetting::Nrav), "Sad");
    EXPECT_EQ(g[6].Nrav_1, 0);  // not for ghosts 5..8
    EXPECT_EQ(p.Caption(6, GhostSetting::Nrav), "Kind");
    EXPECT_FALSE(g[4].ON);
    EXPECT_TRUE(g[5].ON);
    EXPECT_EQ(g[7].Nrav_3, 1);
    EXPECT_EQ(g[8].Nrav_3, 0);
    EXPECT_EQ(g[8].Special, 0);
    for (int n = 1; n <= kGhostCount; ++n)
        for (GhostSetting s : kGhostSettings)
            EXPECT_FALSE(p.Caption(n, s).isEmpty()) << n << " " << SettingRowName(s);
    // Default records after a show: regime 0, so every ghost is off.
    EXPECT_FALSE(g[3].ON);
}

TEST(QuickPanels, LanguageSwitchRefreshesOnlyTheFirstFourGhosts)
{
    Panels p;
    for (int n = 1; n <= kGhostCount; ++n)
        p.roster.Ghosts[size_t(n)].Regime = 9;
    // Refreshing only ghosts 1..4 normalises ghost 4's regime 9 to 0, leaves ghost 5's untouched
    // and sets no caption for it.
    p.panels.RefreshRows(4);
    EXPECT_EQ(p.roster.Ghosts[4].Regime, 0);
    EXPECT_EQ(p.roster.Ghosts[5].Regime, 9);
    EXPECT_TRUE(p.Caption(5, GhostSetting::Regime).isEmpty());
}

TEST(QuickPanels, CaptionsInEachLanguage)
{
    struct Case {
        int ghost;
        GhostSetting setting;
        qint32 value;
        const char* english;
        const char* russian;
    };
    // English captions are the same in both groups, but the Russian plumber caption is shorter for
    // ghosts 5..8.
    const Case cases[] = {
        {1, S::Special, 3, "Plumber", "Водопровод."},
        {5, S::Special, 3, "Plumber", "Водопров."},
        {6, S::Special, 0, "Occasionally", "Случайно"},
        {8, S::Special, 1, "Doorman", "Швейцар"},
        {2, S::Regime, 2, "Night", "Ночью"},
        {3, S::Nrav, 4, "Taciturn", "Молчун"},
        {7, S::Nrav, 1, "Evil", "Злой"},
        {4, S::Volume, 0, "Low voice", "Тихий"},
    };
    for (bool russian : {false, true}) {
        Panels p(russian);
        for (const Case& c : cases) {
            SettingField(p.roster.Ghosts[size_t(c.ghost)], c.setting) = c.value;
            p.panels.Refresh(c.ghost, c.setting);
            EXPECT_EQ(p.Caption(c.ghost, c.setting), QString::fromUtf8(russian ? c.russian : c.english))
                << c.ghost << " " << SettingRowName(c.setting);
        }
        p.roster.Ghosts[2].Regime = 2;
        // The regime row also sets a hint in the same language.
        p.panels.Refresh(2, S::Regime);
        EXPECT_EQ(p.view.hints.value("Lbl_Ghost_2_Regime_Nastr"),
                  QString::fromUtf8(russian ? "Режим работы призрака:\n\rПризрак появляется только ночью"
                                            : "Ghost’s working time:\n\rThe ghost appears only at night"));
    }
}

TEST(QuickPanels, EveryArrowHasOneHandlerNamedAfterItsLabel)
{
    QSet<QString> names;
    QSet<int> operations;
    for (const QuickPanelHandler& h : QuickPanelHandlers()) {
        ASSERT_TRUE(h.ghost >= 1 && h.ghost <= kGhostCount) << h.name;
        ASSERT_TRUE(h.direction == 1 || h.direction == -1) << h.name;
        const QString label = QuickPanelLabelName(h.ghost, h.setting, h.direction > 0 ? "Up" : "Down");
        EXPECT_EQ(QString::fromLatin1(h.name), label + "Click");
        names.insert(QString::fromLatin1(h.name));
        // Key example: ghost 3 stepping up adds 300 + 10×setting + 1; equal keys would mean two
        // handlers do the same step.
        operations.insert(h.ghost * 100 + int(h.setting) * 10 + (h.direction > 0));
    }
    // 8 ghosts × 4 rows × 2 directions = 64, so every arrow has exactly one handler.
    EXPECT_EQ(names.size(), 64);
    EXPECT_EQ(operations.size(), 64);
}
