#pragma once
// The eight ghosts' settings, the edit buffer of the ghost settings window and the
// state the last ghost turn left behind. The ghost window holds one of these.
#include <QString>
#include <array>

struct TGhostRecord {
    QString Name;
    bool ON = false;
    qint32 Nrav_1 = 0;
    qint32 Nrav_2 = 0;
    qint32 Nrav_3 = 0;
    qint32 Nrav_4 = 0;
    qint32 Regime = 0;
    qint32 Special = 0;
    qint32 Regime_Dop_1 = 0;
    qint32 Regime_Dop_1a = 0;
    qint32 Special_Dop_1 = 0;

    bool operator==(const TGhostRecord&) const = default;
};

inline constexpr int kGhostCount = 8;

class GhostRoster {
public:
    // Ghosts[1] .. Ghosts[8]; Ghosts[0] is not used, so a ghost's number is its index.
    std::array<TGhostRecord, kGhostCount + 1> Ghosts{};

    TGhostRecord EditGhost{};
    qint32 CurrentGhost = 0;

    // What the last ghost turn chose and drew.
    qint32 EnabledCount = 0;
    qint32 GhostPick = 0;
    qint32 ActiveGhost = 0;
    qint32 ActiveSpecial = 0;
    qint32 ActiveRegime = 0;
    qint32 ActiveRegime_Dop_1 = 0;
    qint32 ActiveRegime_Dop_1a = 0;
    qint32 ActiveNrav_1 = 0;
    qint32 ActiveNrav_2 = 0;
    qint32 ActiveNrav_3 = 0;
    qint32 ActiveNrav_4 = 0;
    qint32 ActiveSoundKind = 0;
    qint32 ActiveSoundNumber = 0;
    qint32 ActiveSoundEffect = 0;

    // Reads the 88 values under GhostsKey; a missing value gives the field's default.
    // A value of the wrong type throws, leaving it and every later field untouched.
    void LoadRoster();
    // Writes the 88 values in record order; stops at the first failed write (throws).
    void SaveRoster() const;

    static TGhostRecord DefaultRecord(int ghost);
    static QString ValueName(int ghost, const char* field);
};
