#pragma once
// Writes language bindings into the windows. Every control a binding names is built
// with its window, before the first language switch; a binding whose control is not
// there (renamed or removed) is reported in the error box, naming the window and the
// control, and the other bindings still land.
#include "windows/text/language_bindings.h"

class QWidget;

struct LanguageWindows {
    QWidget* main = nullptr;
    QWidget* webAccess = nullptr;
    QWidget* ghostSettings = nullptr;
};

void ApplyLanguageBindings(const std::vector<LanguageBinding>& bindings, const LanguageWindows& windows);

// The visible text of a label, button, check box, edit or group box.
QString CaptionOf(const QWidget* control);
