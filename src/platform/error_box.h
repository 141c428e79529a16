#pragma once
// The application's standard error box. The program shows a message box; tests
// install a sink that records the messages instead.
#include <QString>
#include <functional>

using ErrorBoxSink = std::function<void(const QString& message)>;

void ShowErrorBox(const QString& message);

// Replaces where error messages go; an empty sink restores the message box.
// Returns the sink that was installed before.
ErrorBoxSink SetErrorBoxSink(ErrorBoxSink sink);
