#pragma once
// Where the sound libraries live: Res/Snd/ in the program's folder.
#include <QString>

// <special><b|m>.gsn: "b" for the long sounds (kind 0), "m" for the short ones.
QString GhostLibraryPath(qint32 special, qint32 soundKind);
// 0s.gsn: the program's own sounds.
QString SystemLibraryPath();
