/*
 * Joins the program folder, Res/Snd/ and a library file name; for ghost libraries, any soundKind
 * other than 0 picks the "m" file.
 */
#include "attraction/sound_library_paths.h"

#include "platform/program_folder.h"

QString GhostLibraryPath(qint32 special, qint32 soundKind)
{
    return ProgramFolder() + QStringLiteral("Res/Snd/") + QString::number(special) +
           (soundKind == 0 ? QStringLiteral("b") : QStringLiteral("m")) + QStringLiteral(".gsn");
}

QString SystemLibraryPath() { return ProgramFolder() + QStringLiteral("Res/Snd/0s.gsn"); }
