#pragma once
// The eight ghosts' settings as stored under GhostsKey. The ghost window holds the roster
// for the whole run.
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

// Brings a stepped ghost value back into 0..top: above the top gives 0, below 0 gives the
// top (a wrap, not a remainder). The quick-settings panels and the ghost settings
// window's pickers both keep their values so.
qint32 WrapCyclic(qint32 value, qint32 top);

class GhostRoster {
public:
    // Ghosts[1] .. Ghosts[8]; Ghosts[0] is not used, so a ghost's number is its index.
    std::array<TGhostRecord, kGhostCount + 1> Ghosts{};

    // Reads the 88 values under GhostsKey; a missing value gives the field's default.
    // A value of the wrong type throws, leaving it and every later field untouched.
    void LoadRoster();
    // Writes the 88 values in record order; stops at the first failed write (throws).
    void SaveRoster() const;

    static TGhostRecord DefaultRecord(int ghost);
    static QString ValueName(int ghost, const char* field);
};
