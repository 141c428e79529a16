#pragma once
// Writes language bindings into the windows. A control a binding names that its window
// does not have (yet) is created there, hidden, under that name, so the text still
// lands on a control of that name.
#include "windows/text/language_bindings.h"

class QWidget;

struct LanguageWindows {
    QWidget* main = nullptr;
    QWidget* webAccess = nullptr;
    QWidget* ghostSettings = nullptr;
};

void ApplyLanguageBindings(const std::vector<LanguageBinding>& bindings, const LanguageWindows& windows);

// The control of that name anywhere inside the window, created hidden when missing.
QWidget* FindOrCreateControl(QWidget* window, const QString& name);

// The visible text of a label, button, check box, edit or group box.
QString CaptionOf(const QWidget* control);
