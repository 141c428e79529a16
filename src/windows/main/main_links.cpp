/*
 * Turns a language number into the maker's page addresses and help file names, and finds a help
 * file on disk.
 */
#include "windows/main/main_links.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> MakerPageAddress(MakerPage page, qint32 languare)
{
    // Only 0 (English) and 1 (Russian) have pages, so any other value returns nothing before a
    // path is picked.
    if (languare != 0 && languare != 1)
        return std::nullopt;
    const bool english = languare == 0;
    const char* path = nullptr;
    switch (page) {
    case MakerPage::Home:
        path = english ? "/index_e.html" : "/index.html";
        break;
    case MakerPage::Program:
        path = english ? "/engl/tarquell/tarquell.html" : "/russ/tarquell/tarquell.html";
        break;
    }
    return QLatin1String(MakerSiteAddress) + QLatin1String(path);
}

std::optional<QString> HelpFileName(qint32 languare)
{
    if (languare == 0)
        return QStringLiteral("Help_e.txt");
    if (languare == 1)
        return QStringLiteral("Help_r.txt");
    return std::nullopt;
}

QString LocateHelpFile(const QString& name, const QString& programFolder)
{
    // A relative name is tried against the current folder first; when neither place holds the
    // file, the bare name comes back unchanged.
    if (QFileInfo::exists(name))
        return name;
    const QString besideProgram = QDir(programFolder).filePath(name);
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return name;
}
