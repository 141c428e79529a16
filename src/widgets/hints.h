#pragma once
// Hints keep the texts as the text table gives them, where a second line follows LF CR.
// Shown, each such pair (and a lone CR) is one line break, not a break and a blank.
#include <QString>

QString HintDisplayText(const QString& hint);

// Shows every widget's hint through HintDisplayText, for the whole application.
void InstallHintLineBreaks();
