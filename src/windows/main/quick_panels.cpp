/*
 * Keeps each ghost's four quick-panel settings in the roster's ghost records and shows them
 * through the QuickPanelView. Step moves a value by one. Refresh wraps the value with WrapCyclic,
 * stores it back into the record, and pushes its caption, hint, on-flag and picture. RefreshRows
 * does this for every row of ghosts 1..lastGhost. QuickPanelHandlers lists the 64 arrow labels,
 * each with its ghost, setting and direction.
 */
#include "windows/main/quick_panels.h"

#include "windows/text/text_table.h"

#include <algorithm>

const char* SettingRowName(GhostSetting setting)
{
    switch (setting) {
    case GhostSetting::Special:
        return "Special";
    case GhostSetting::Regime:
        return "Regime";
    case GhostSetting::Nrav:
        return "Nrav";
    case GhostSetting::Volume:
        return "Volume";
    }
    return "";
}

QString QuickPanelLabelName(int ghost, GhostSetting setting, const char* part)
{
    // Ghost 3, Nrav and "Up" give Lbl_Ghost_3_Nrav_Up; this must match both the labels the panels
    // are built with and the handler names less "Click".
    return QStringLiteral("Lbl_Ghost_%1_%2_%3")
        .arg(ghost)
        .arg(QLatin1String(SettingRowName(setting)), QLatin1String(part));
}

qint32& SettingField(TGhostRecord& ghost, GhostSetting setting)
{
    switch (setting) {
    case GhostSetting::Special:
        return ghost.Special;
    case GhostSetting::Regime:
        return ghost.Regime;
    case GhostSetting::Nrav:
        return ghost.Nrav_1;
    case GhostSetting::Volume:
        break;
    }
    // A setting outside the enum also lands on Nrav_3 here.
    return ghost.Nrav_3;  // the volume row edits the third temper trait
}

// The top passed to WrapCyclic: specialty and regime 5, temper 5 on ghosts 1..4 but 1 on ghosts
// 5..8, and volume 1.
qint32 SettingTop(int ghost, GhostSetting setting)
{
    switch (setting) {
    case GhostSetting::Special:
    case GhostSetting::Regime:
        return 5;
    case GhostSetting::Nrav:
        return ghost <= 4 ? 5 : 1;
    case GhostSetting::Volume:
        break;
    }
    return 1;
}

// Maps a row's value to a TextTable entry. For ghosts 1..4, specialty 2 gives 309 + 4 = 313.
// Ghosts 5..8 use 309 for 0 and 410 + value otherwise, so value 3 gives 413. Regime 2 gives 423.
int CaptionTextId(int ghost, GhostSetting setting, qint32 value)
{
    // Ghosts 1..4 step the temper through six words, ghosts 5..8 through the first two.
    static constexpr int kTemperIds[] = {351, 352, 353, 354, 357, 358};
    const bool firstFour = ghost <= 4;
    switch (setting) {
    case GhostSetting::Special:
        if (firstFour)
            return 309 + 2 * value;
        return value == 0 ? 309 : 410 + value;
    case GhostSetting::Regime:
        return 421 + value;
    case GhostSetting::Nrav:
        // The value indexes kTemperIds unchecked, so Refresh wraps it before this call; value 4
        // gives 357, skipping 355 and 356, which the volume row reads.
        return kTemperIds[value];
    case GhostSetting::Volume:
        break;
    }
    return 355 + value;
}

QString RegimeHint(const TextTable& texts, qint32 regime)
{
    // Entry 363, a colon and a line break pair, then the regime's text at every second entry from
    // 232: regime 3 reads entry 238.
    return texts[363] + QStringLiteral(":\n\r") + texts[232 + 2 * regime];
}

void QuickPanels::Refresh(int ghost, GhostSetting setting)
{
    // The roster is indexed by the ghost number itself, 1..8, not by ghost - 1.
    TGhostRecord& record = roster_.Ghosts[size_t(ghost)];
    qint32& value = SettingField(record, setting);
    // The wrapped value is stored back before the caption is picked, so the caption, hint and
    // picture all see it.
    value = WrapCyclic(value, SettingTop(ghost, setting));
    view_.SetValueCaption(ghost, setting, texts_[CaptionTextId(ghost, setting, value)]);
    if (setting == GhostSetting::Regime) {
        view_.SetValueHint(ghost, setting, RegimeHint(texts_, value));
        // Regime 0 switches the ghost off, and any other regime switches it on.
        record.ON = value != 0;
    }
    // Only ghosts 1..4 have a picture, which follows their specialty through SpecialPicture.
    if (setting == GhostSetting::Special && ghost <= 4)
        view_.SetGhostPicture(ghost, SpecialPicture(ghost, value));
}

void QuickPanels::Step(int ghost, GhostSetting setting, int direction)
{
    // No test before the step: the refresh brings the value back into range. The sum is
    // taken wide and held just outside the range, so a stored extreme value cannot
    // overflow; the refresh then wraps it the same way.
    qint32& value = SettingField(roster_.Ghosts[size_t(ghost)], setting);
    const qint64 top = SettingTop(ghost, setting);
    // With top 5, value 5 stepped up gives 6 and value 0 stepped down gives -1, both inside the
    // clamp and left for Refresh to wrap; a stored 100 stepped up is cut to 6.
    value = qint32(std::clamp<qint64>(qint64(value) + direction, -1, top + 1));
    Refresh(ghost, setting);
}

void QuickPanels::RefreshRows(int lastGhost)
{
    // Settings form the outer loop, so every ghost's specialty row refreshes before any regime
    // row.
    for (GhostSetting setting : kGhostSettings)
        for (int ghost = 1; ghost <= lastGhost; ++ghost)
            Refresh(ghost, setting);
}

const std::array<QuickPanelHandler, 64>& QuickPanelHandlers()
{
    // Built once on the first call. Each ghost has eight entries, Up before Down for each setting,
    // and each name is the arrow label's name plus "Click".
    static const std::array<QuickPanelHandler, 64> handlers{{
        {"Lbl_Ghost_1_Special_UpClick", 1, GhostSetting::Special, +1},
        {"Lbl_Ghost_1_Special_DownClick", 1, GhostSetting::Special, -1},
        {"Lbl_Ghost_1_Regime_UpClick", 1, GhostSetting::Regime, +1},
        {"Lbl_Ghost_1_Regime_DownClick", 1, GhostSetting::Regime, -1},
        {"Lbl_Ghost_1_Nrav_UpClick", 1, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_1_Nrav_DownClick", 1, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_1_Volume_UpClick", 1, GhostSetting::Volume, +1},
        {"Lbl_Ghost_1_Volume_DownClick", 1, GhostSetting::Volume, -1},
        {"Lbl_Ghost_2_Special_UpClick", 2, GhostSetting::Special, +1},
        {"Lbl_Ghost_2_Special_DownClick", 2, GhostSetting::Special, -1},
        {"Lbl_Ghost_2_Regime_UpClick", 2, GhostSetting::Regime, +1},
        {"Lbl_Ghost_2_Regime_DownClick", 2, GhostSetting::Regime, -1},
        {"Lbl_Ghost_2_Nrav_UpClick", 2, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_2_Nrav_DownClick", 2, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_2_Volume_UpClick", 2, GhostSetting::Volume, +1},
        {"Lbl_Ghost_2_Volume_DownClick", 2, GhostSetting::Volume, -1},
        {"Lbl_Ghost_3_Special_UpClick", 3, GhostSetting::Special, +1},
        {"Lbl_Ghost_3_Special_DownClick", 3, GhostSetting::Special, -1},
        {"Lbl_Ghost_3_Regime_UpClick", 3, GhostSetting::Regime, +1},
        {"Lbl_Ghost_3_Regime_DownClick", 3, GhostSetting::Regime, -1},
        {"Lbl_Ghost_3_Nrav_UpClick", 3, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_3_Nrav_DownClick", 3, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_3_Volume_UpClick", 3, GhostSetting::Volume, +1},
        {"Lbl_Ghost_3_Volume_DownClick", 3, GhostSetting::Volume, -1},
        {"Lbl_Ghost_4_Special_UpClick", 4, GhostSetting::Special, +1},
        {"Lbl_Ghost_4_Special_DownClick", 4, GhostSetting::Special, -1},
        {"Lbl_Ghost_4_Regime_UpClick", 4, GhostSetting::Regime, +1},
        {"Lbl_Ghost_4_Regime_DownClick", 4, GhostSetting::Regime, -1},
        {"Lbl_Ghost_4_Nrav_UpClick", 4, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_4_Nrav_DownClick", 4, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_4_Volume_UpClick", 4, GhostSetting::Volume, +1},
        {"Lbl_Ghost_4_Volume_DownClick", 4, GhostSetting::Volume, -1},
        {"Lbl_Ghost_5_Special_UpClick", 5, GhostSetting::Special, +1},
        {"Lbl_Ghost_5_Special_DownClick", 5, GhostSetting::Special, -1},
        {"Lbl_Ghost_5_Regime_UpClick", 5, GhostSetting::Regime, +1},
        {"Lbl_Ghost_5_Regime_DownClick", 5, GhostSetting::Regime, -1},
        {"Lbl_Ghost_5_Nrav_UpClick", 5, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_5_Nrav_DownClick", 5, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_5_Volume_UpClick", 5, GhostSetting::Volume, +1},
        {"Lbl_Ghost_5_Volume_DownClick", 5, GhostSetting::Volume, -1},
        {"Lbl_Ghost_6_Special_UpClick", 6, GhostSetting::Special, +1},
        {"Lbl_Ghost_6_Special_DownClick", 6, GhostSetting::Special, -1},
        {"Lbl_Ghost_6_Regime_UpClick", 6, GhostSetting::Regime, +1},
        {"Lbl_Ghost_6_Regime_DownClick", 6, GhostSetting::Regime, -1},
        {"Lbl_Ghost_6_Nrav_UpClick", 6, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_6_Nrav_DownClick", 6, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_6_Volume_UpClick", 6, GhostSetting::Volume, +1},
        {"Lbl_Ghost_6_Volume_DownClick", 6, GhostSetting::Volume, -1},
        {"Lbl_Ghost_7_Special_UpClick", 7, GhostSetting::Special, +1},
        {"Lbl_Ghost_7_Special_DownClick", 7, GhostSetting::Special, -1},
        {"Lbl_Ghost_7_Regime_UpClick", 7, GhostSetting::Regime, +1},
        {"Lbl_Ghost_7_Regime_DownClick", 7, GhostSetting::Regime, -1},
        {"Lbl_Ghost_7_Nrav_UpClick", 7, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_7_Nrav_DownClick", 7, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_7_Volume_UpClick", 7, GhostSetting::Volume, +1},
        {"Lbl_Ghost_7_Volume_DownClick", 7, GhostSetting::Volume, -1},
        {"Lbl_Ghost_8_Special_UpClick", 8, GhostSetting::Special, +1},
        {"Lbl_Ghost_8_Special_DownClick", 8, GhostSetting::Special, -1},
        {"Lbl_Ghost_8_Regime_UpClick", 8, GhostSetting::Regime, +1},
        {"Lbl_Ghost_8_Regime_DownClick", 8, GhostSetting::Regime, -1},
        {"Lbl_Ghost_8_Nrav_UpClick", 8, GhostSetting::Nrav, +1},
        {"Lbl_Ghost_8_Nrav_DownClick", 8, GhostSetting::Nrav, -1},
        {"Lbl_Ghost_8_Volume_UpClick", 8, GhostSetting::Volume, +1},
        {"Lbl_Ghost_8_Volume_DownClick", 8, GhostSetting::Volume, -1},
    }};
    // A reference to the static table, so references into it stay valid for later calls, as
    // BindQuickPanelArrows relies on.
    return handlers;
}
