#pragma once
// The web access settings as the web access window keeps them under WebKey.
#include <QString>
#include <array>

// Ghosts 1..8, then the attraction (stored as ..._50).
inline constexpr int kWebPermissions = 9;

struct WebSettings {
    QString Port;
    QString Page;
    QString User_Login;
    QString User_Pass;
    QString Admin_Login;
    QString Admin_Pass;
    bool Web_Autoconnect = false;
    bool User_OK = false;
    bool Admin_OK = false;
    std::array<bool, kWebPermissions> Web_User{};
    std::array<bool, kWebPermissions> Web_Admin{};

    // What a first start shows.
    static WebSettings Defaults();
};

// "Web_User_01" .. "Web_User_08", "Web_User_50" for permission 0..8 (likewise "Admin").
QString PermissionValueName(const QString& role, int permission);

// Reads the stored settings: a value that exists is read, a missing one takes its
// default. A value of the wrong type silently ends the reading; what is not read by
// then keeps the empty state (empty texts, everything off).
WebSettings LoadWebSettings();

// Writes every setting; a failing write silently ends the writing.
void SaveWebSettings(const WebSettings& settings);
