#include "platform/program_folder.h"

#include <QCoreApplication>

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder()
{
    // An empty override stands for none, so the application's folder is used.
    QString folder = Override().isEmpty() ? QCoreApplication::applicationDirPath() : Override();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void OverrideProgramFolder(const QString& folder) { Override() = folder; }
