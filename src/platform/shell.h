#pragma once
// Desktop services: opening a file or web page with the user's default program and
// the simple beep. Tests install a recorder in place of the desktop.
#include <QString>
#include <functional>

using ShellOpenSink = std::function<void(const QString& target)>;

// Opens a URL ("https://...") or a local file path with the desktop's default program.
void ShellOpen(const QString& target);
ShellOpenSink SetShellOpenSink(ShellOpenSink sink);

void Beep();
std::function<void()> SetBeepSink(std::function<void()> sink);
