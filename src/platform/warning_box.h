#pragma once
// A message box with a warning icon and an OK button, owned by a window. It returns
// when the user closes it; the event loop and every timer keep running meanwhile.
// Tests install a sink that records the boxes instead.
#include <QString>
#include <functional>

class QWidget;

using WarningBoxSink = std::function<void(const QString& title, const QString& text)>;

void ShowWarningBox(QWidget* owner, const QString& title, const QString& text);
WarningBoxSink SetWarningBoxSink(WarningBoxSink sink);
