/*
 * Reads and writes the roster as eleven values per ghost under GhostsKey, each named
 * Ghost_<number>_<field>, with a per-field default where a value is missing. The numeric fields go
 * through a table of member pointers, so load and save visit them in the same order. WrapCyclic
 * keeps stepped values in range.
 */
#include "attraction/ghost_roster.h"

#include "platform/registry.h"
#include "platform/registry_keys.h"

TGhostRecord GhostRoster::DefaultRecord(int ghost)
{
    TGhostRecord record;
    // For example, ghost 3 gets the name "Ghost_3", is off, and has its four Nrav values at 1; its
    // other numbers stay 0.
    record.Name = QStringLiteral("Ghost_") + QString::number(ghost);
    record.ON = false;
    record.Nrav_1 = record.Nrav_2 = record.Nrav_3 = record.Nrav_4 = 1;
    return record;
}

QString GhostRoster::ValueName(int ghost, const char* field)
{
    // For example, ghost 5's Regime is named "Ghost_5_Regime".
    return QStringLiteral("Ghost_%1_%2").arg(ghost).arg(QLatin1String(field));
}

namespace {
// The numeric fields after ON, in record order.
struct NumberField {
    const char* name;
    qint32 TGhostRecord::*member;
};
constexpr NumberField kNumberFields[] = {
    {"Nrav_1", &TGhostRecord::Nrav_1},
    {"Nrav_2", &TGhostRecord::Nrav_2},
    {"Nrav_3", &TGhostRecord::Nrav_3},
    {"Nrav_4", &TGhostRecord::Nrav_4},
    {"Regime", &TGhostRecord::Regime},
    {"Special", &TGhostRecord::Special},
    {"Regime_Dop_1", &TGhostRecord::Regime_Dop_1},
    {"Regime_Dop_1a", &TGhostRecord::Regime_Dop_1a},
    {"Special_Dop_1", &TGhostRecord::Special_Dop_1},
};
}  // namespace

void GhostRoster::LoadRoster()
{
    // The guard holds SaveRoster as its callback for the length of the load.
    const RegistryLoad load([this] { SaveRoster(); });
    Registry reg;
    reg.OpenKey(GhostsKey, true);
    for (int k = 1; k <= kGhostCount; ++k) {
        // Index k is the ghost number; Ghosts[0] is never read or written.
        TGhostRecord& ghost = Ghosts[size_t(k)];
        const TGhostRecord defaults = DefaultRecord(k);

        const QString name = ValueName(k, "Name");
        ghost.Name = reg.ValueExists(name) ? reg.ReadString(name) : defaults.Name;
        const QString on = ValueName(k, "ON");
        ghost.ON = reg.ValueExists(on) ? reg.ReadBool(on) : defaults.ON;
        for (const NumberField& field : kNumberFields) {
            const QString value = ValueName(k, field.name);
            ghost.*field.member = reg.ValueExists(value) ? reg.ReadInteger(value) : defaults.*field.member;
        }
    }
    reg.CloseKey();
}

void GhostRoster::SaveRoster() const
{
    Registry reg;
    reg.OpenKey(GhostsKey, true);
    for (int k = 1; k <= kGhostCount; ++k) {
        const TGhostRecord& ghost = Ghosts[size_t(k)];
        reg.WriteString(ValueName(k, "Name"), ghost.Name);
        // ON is written as the integer 1 or 0 and read back with ReadBool.
        reg.WriteInteger(ValueName(k, "ON"), ghost.ON ? 1 : 0);
        for (const NumberField& field : kNumberFields)
            reg.WriteInteger(ValueName(k, field.name), ghost.*field.member);
    }
    reg.CloseKey();
}

qint32 WrapCyclic(qint32 value, qint32 top)
{
    // Tested once each, in this order, so any value outside lands on an end.
    if (value > top)
        value = 0;
    if (value < 0)
        value = top;
    return value;
}
