/*
 * Loads and saves the web access settings under WebKey through Registry. Defaults gives the
 * first-start values. LoadWebSettings reads each named value in a fixed order and falls back to
 * those defaults when a value is missing, and SaveWebSettings writes them all back. The permission
 * flags are stored under names built by PermissionValueName.
 */
#include "web/web_settings.h"

#include "platform/registry.h"
#include "platform/registry_keys.h"

#include <exception>

namespace {
// The two default passwords; a first start shows them in the access URLs.
const QString kDefaultUserPassword = QStringLiteral("1");
const QString kDefaultAdminPassword = QStringLiteral("2");

void ReadString(const Registry& reg, const QString& name, QString& into, const QString& fallback)
{
    // A missing value is not created here; it only takes the fallback.
    into = reg.ValueExists(name) ? reg.ReadString(name) : fallback;
}

void ReadBool(const Registry& reg, const QString& name, bool& into, bool fallback)
{
    into = reg.ValueExists(name) ? reg.ReadBool(name) : fallback;
}
}  // namespace

WebSettings WebSettings::Defaults()
{
    // Web_Autoconnect, User_OK and Admin_OK stay false from the member initialisers.
    WebSettings s;
    s.Port = QStringLiteral("8012");
    s.Page = QStringLiteral("manage");
    s.User_Login = QStringLiteral("user");
    s.User_Pass = kDefaultUserPassword;
    s.Admin_Login = QStringLiteral("admin");
    s.Admin_Pass = kDefaultAdminPassword;
    // All nine permissions of both roles start on.
    s.Web_User.fill(true);
    s.Web_Admin.fill(true);
    return s;
}

QString PermissionValueName(const QString& role, int permission)
{
    // Permission 0 gives "Web_User_01", 7 gives "Web_User_08", and 8 or any higher value gives
    // "Web_User_50".
    const int number = permission < 8 ? permission + 1 : 50;
    return QStringLiteral("Web_%1_%2").arg(role).arg(number, 2, 10, QLatin1Char('0'));
}

WebSettings LoadWebSettings()
{
    const WebSettings defaults = WebSettings::Defaults();
    WebSettings s;
    // The callback captures s by reference, so whenever it runs it writes the values read up to
    // that point.
    const RegistryLoad load([&s] { SaveWebSettings(s); });
    try {
        Registry reg;
        reg.OpenKey(WebKey, true);
        // The order below decides how far reading gets: an exception at Port leaves every later
        // value unread, including all the permission flags.
        ReadString(reg, QStringLiteral("Port"), s.Port, defaults.Port);
        ReadString(reg, QStringLiteral("Page"), s.Page, defaults.Page);
        ReadString(reg, QStringLiteral("User_Login"), s.User_Login, defaults.User_Login);
        ReadString(reg, QStringLiteral("User_Pass"), s.User_Pass, defaults.User_Pass);
        ReadString(reg, QStringLiteral("Admin_Login"), s.Admin_Login, defaults.Admin_Login);
        ReadString(reg, QStringLiteral("Admin_Pass"), s.Admin_Pass, defaults.Admin_Pass);
        ReadBool(reg, QStringLiteral("Web_Autoconnect"), s.Web_Autoconnect, defaults.Web_Autoconnect);
        ReadBool(reg, QStringLiteral("User_OK"), s.User_OK, defaults.User_OK);
        ReadBool(reg, QStringLiteral("Admin_OK"), s.Admin_OK, defaults.Admin_OK);
        // Permission flags fall back to true, which matches the filled arrays of Defaults.
        for (int p = 0; p < kWebPermissions; ++p)
            ReadBool(reg, PermissionValueName(QStringLiteral("User"), p), s.Web_User[size_t(p)], true);
        for (int p = 0; p < kWebPermissions; ++p)
            ReadBool(reg, PermissionValueName(QStringLiteral("Admin"), p), s.Web_Admin[size_t(p)], true);
        reg.CloseKey();
    } catch (const std::exception&) {
        // A wrong-typed value ends the reading here, as the window always did.
    }
    return s;
}

void SaveWebSettings(const WebSettings& s)
{
    try {
        Registry reg;
        reg.OpenKey(WebKey, true);
        // Writes go in a different order than reads; when a write throws, the values after it keep
        // whatever was stored before.
        reg.WriteString(QStringLiteral("Port"), s.Port);
        reg.WriteString(QStringLiteral("Page"), s.Page);
        reg.WriteString(QStringLiteral("User_Login"), s.User_Login);
        reg.WriteString(QStringLiteral("User_Pass"), s.User_Pass);
        reg.WriteString(QStringLiteral("Admin_Login"), s.Admin_Login);
        reg.WriteString(QStringLiteral("Admin_Pass"), s.Admin_Pass);
        reg.WriteBool(QStringLiteral("User_OK"), s.User_OK);
        reg.WriteBool(QStringLiteral("Admin_OK"), s.Admin_OK);
        reg.WriteBool(QStringLiteral("Web_Autoconnect"), s.Web_Autoconnect);
        for (int p = 0; p < kWebPermissions; ++p)
            reg.WriteBool(PermissionValueName(QStringLiteral("User"), p), s.Web_User[size_t(p)]);
        for (int p = 0; p < kWebPermissions; ++p)
            reg.WriteBool(PermissionValueName(QStringLiteral("Admin"), p), s.Web_Admin[size_t(p)]);
        reg.CloseKey();
    } catch (const std::exception&) {
        // Nothing is reported at program end; what was written stays written.
    }
}
