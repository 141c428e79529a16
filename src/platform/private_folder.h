#pragma once
// The user's folder for the program's socket and, where the store's folder allows none,
// its lock: one only the user can write, so that no other user can put a socket or a lock
// there for the program to find.
#include <QProcessEnvironment>
#include <QString>
#include <optional>

// $XDG_RUNTIME_DIR when it is a folder of the user's own with mode 0700; otherwise
// tarquell in $XDG_CACHE_HOME (~/.cache), made 0700. None when neither can be had; why
// then says so in words. env is the environment of the run that uses the folder: this
// process's own, or that of a program it starts.
std::optional<QString> PrivateFolder(const QProcessEnvironment& env, QString* why = nullptr);
// The same for this process's own environment.
std::optional<QString> PrivateFolder(QString* why = nullptr);
