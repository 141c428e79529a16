#pragma once
// The folder the program runs from: its sound libraries and help files sit there.
#include <QString>

// With a trailing slash. Tests may point it elsewhere.
QString ProgramFolder();
void OverrideProgramFolder(const QString& folder);
