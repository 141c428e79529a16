#pragma once
// Where the program keeps its settings in the store (paths under the current user).
#include <QString>

inline const QString ProgramKey = QStringLiteral("SoftWare\\Brasko Lumivane\\Tarquell\\");
inline const QString GhostsKey = ProgramKey + QStringLiteral("Ghosts\\");
inline const QString WebKey = ProgramKey + QStringLiteral("Web\\");
inline const QString NetKey = ProgramKey + QStringLiteral("Net\\");
inline const QString ServerKey = QStringLiteral("SoftWare\\Server\\");
