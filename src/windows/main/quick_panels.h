#pragma once
// The ghost quick-settings panels of the main window: four rows per ghost (specialty,
// regime, temper, volume), each stepped by "<" and ">" straight in the ghost's record.
// One parameterised piece of code serves all 8 ghosts x 4 rows x (up, down, refresh);
// the window binds the labels' click handlers to it through QuickPanelHandlers().
#include <QString>
#include <array>

#include "attraction/ghost_roster.h"

class TextTable;

enum class GhostSetting { Special, Regime, Nrav, Volume };
inline constexpr std::array<GhostSetting, 4> kGhostSettings{GhostSetting::Special, GhostSetting::Regime,
                                                            GhostSetting::Nrav, GhostSetting::Volume};

// The row's word in the labels' names: "Special", "Regime", "Nrav", "Volume".
const char* SettingRowName(GhostSetting setting);
// "Lbl_Ghost_3_Nrav_Up" for (3, Nrav, "Up"); the parts are "Up", "Down" and "Nastr".
QString QuickPanelLabelName(int ghost, GhostSetting setting, const char* part);

qint32& SettingField(TGhostRecord& ghost, GhostSetting setting);
// The top of the row's range: 5, except the temper of ghosts 5..8 and the volume (1).
qint32 SettingTop(int ghost, GhostSetting setting);
// The text id of the row's caption for an in-range value.
int CaptionTextId(int ghost, GhostSetting setting, qint32 value);
// The regime value label's hint: text 363, ":", LF CR, the regime's description.
QString RegimeHint(const TextTable& texts, qint32 regime);
// The picture of BitmapList_Ghost that ghost picture n (1..4) shows for a specialty.
inline int SpecialPicture(int ghost, qint32 special) { return 10 * (ghost - 1) + special; }

// What the rows change on the window.
class QuickPanelView {
public:
    virtual ~QuickPanelView() = default;
    virtual void SetValueCaption(int ghost, GhostSetting setting, const QString& text) = 0;
    virtual void SetValueHint(int ghost, GhostSetting setting, const QString& text) = 0;
    virtual void SetGhostPicture(int ghost, int picture) = 0;
};

class QuickPanels {
public:
    QuickPanels(GhostRoster& roster, const TextTable& texts, QuickPanelView& view)
        : roster_(roster), texts_(texts), view_(view)
    {
    }

    // Brings the row's value into range and shows it (ShowGhostSpecial, ShowGhostRegime,
    // ShowGhostNrav, ShowGhostVolume of ghost n); the regime row also sets the ghost's ON.
    void Refresh(int ghost, GhostSetting setting);
    // An arrow click: +1 (">") or -1 ("<") on the stored value, then the row's refresh.
    void Step(int ghost, GhostSetting setting, int direction);
    // Every row of ghosts 1..lastGhost, specialty rows first, then regime, temper, volume.
    void RefreshRows(int lastGhost);

private:
    GhostRoster& roster_;
    const TextTable& texts_;
    QuickPanelView& view_;
};

// One arrow label's click handler: its name, and the step it makes.
struct QuickPanelHandler {
    const char* name;  // "Lbl_Ghost_1_Special_UpClick"; the label is the name without "Click"
    int ghost;
    GhostSetting setting;
    int direction;
};
// The 64 click handlers of the arrows of panels 1..8.
const std::array<QuickPanelHandler, 64>& QuickPanelHandlers();
