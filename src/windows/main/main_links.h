#pragma once
// The maker's web pages and the help files the main window opens, by language.
#include <QString>
#include <optional>

// Scheme and host of the maker's web site.
inline constexpr char MakerSiteAddress[] = "https://www.brasko-lumivane.example";

enum class MakerPage {
    Home,     // the maker's home page (tray menu)
    Program,  // this program's page (tray menu and the web button)
};

// The page's address in the language (0 English, 1 Russian); nothing for other values.
std::optional<QString> MakerPageAddress(MakerPage page, qint32 languare);

// "Help_e.txt" or "Help_r.txt"; nothing for other languages.
std::optional<QString> HelpFileName(qint32 languare);

// The help file in the current folder when it is there, else the one beside the
// program when that is there, else the bare name.
QString LocateHelpFile(const QString& name, const QString& programFolder);
