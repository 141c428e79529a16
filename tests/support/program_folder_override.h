#pragma once
// The program folder (its sound libraries and help files) is this one while it lives;
// the real one again afterwards, also when an ASSERT leaves the test early.
#include "platform/program_folder.h"

class ProgramFolderOverride {
public:
    explicit ProgramFolderOverride(const QString& folder) { OverrideProgramFolder(folder); }
    ~ProgramFolderOverride() { OverrideProgramFolder(QString()); }
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;
};
