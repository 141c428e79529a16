#pragma once
// The application's standard error box. The program shows a message box; tests
// install a sink that records the messages instead. Once a termination signal has
// arrived nobody is there to click a box: the message goes to standard error and the
// system log.
#include <QString>
#include <functional>

using ErrorBoxSink = std::function<void(const QString& message)>;

void ShowErrorBox(const QString& message);

// Replaces where error messages go; an empty sink restores the message box.
// Returns the sink that was installed before.
ErrorBoxSink SetErrorBoxSink(ErrorBoxSink sink);

// Tells the user something that needs no answer now: on standard error (the session's
// journal) and in a box that does not hold up the program. Tests' sinks receive it too.
void ShowNotice(const QString& message);
