#pragma once
// What the settings store tells the user while the program runs, in the program's
// language.
#include <QString>
#include <functional>

enum class StoreNotice {
    SaveFailed,        // %1 the file, %2 the system's reason
    SavedAgain,        // %1 the file
    NoSettingsFolder,  // %1 why neither variable names a folder
};

QString StoreNoticeText(StoreNotice notice, const QString& first, const QString& second = QString());

// The interface's language (0 English, 1 Russian), asked for each notice; English until set.
void SetStoreNoticeLanguage(std::function<int()> language);
