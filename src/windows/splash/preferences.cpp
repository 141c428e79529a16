/*
 * Loads and saves the two preferences under the program's registry key. Both functions swallow any
 * std::exception, so a failing registry never stops the caller.
 */
#include "windows/splash/preferences.h"

#include "platform/registry.h"
#include "platform/registry_keys.h"

#include <exception>

namespace {
const QString kLanguare = QStringLiteral("Languare");
const QString kPremier = QStringLiteral("Premier");
}  // namespace

void ReadPreferences(Preferences& prefs)
{
    const RegistryLoad load([&prefs] { WritePreferences(prefs); });
    try {
        Registry reg;
        reg.OpenKey(ProgramKey, true);
        // A missing Languare reads as 0 and a missing Premier as true, so a fresh install starts
        // in language 0 and is marked as a first start.
        prefs.Languare = reg.ValueExists(kLanguare) ? reg.ReadInteger(kLanguare) : 0;
        prefs.Premier = reg.ValueExists(kPremier) ? reg.ReadBool(kPremier) : true;
        reg.CloseKey();
    } catch (const std::exception&) {
    }
}

void WritePreferences(const Preferences& prefs)
{
    try {
        Registry reg;
        reg.OpenKey(ProgramKey, true);
        reg.WriteInteger(kLanguare, prefs.Languare);
        reg.WriteBool(kPremier, prefs.Premier);
        reg.CloseKey();
    } catch (const std::exception&) {
    }
}
