/*
 * Reads and writes the integer Value_Max under ProgramKey, opening the key on each call; loading
 * runs inside a RegistryLoad that is handed SaveValueMax.
 */
#include "attraction/sound_settings.h"

#include "platform/registry.h"
#include "platform/registry_keys.h"

namespace {
const QString kValueMax = QStringLiteral("Value_Max");
}  // namespace

void SoundSettings::LoadValueMax()
{
    const RegistryLoad load([this] { SaveValueMax(); });
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    Value_Max = reg.ValueExists(kValueMax) ? reg.ReadInteger(kValueMax) : 100;
    reg.CloseKey();
}

void SoundSettings::SaveValueMax() const
{
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    reg.WriteInteger(kValueMax, Value_Max);
    reg.CloseKey();
}
