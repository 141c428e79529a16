#pragma once
// What the language switch writes into the three windows that follow the language:
// a list of (window, control, property, value) in the order it is applied. Plain
// data, so it can be checked without any window.
#include "windows/text/text_table.h"

#include <QString>
#include <vector>

enum class LanguageWindow { Main, WebAccess, GhostSettings };
enum class LanguageProperty { Caption, Hint, BrushColor };

struct LanguageBinding {
    LanguageWindow window;
    QString control;
    LanguageProperty property;
    QString text;        // caption or hint
    quint32 colour = 0;  // brush colour (0x00BBGGRR)
};

std::vector<LanguageBinding> LanguageBindings(const TextTable& texts, bool attractionRunning, bool webRunning);
