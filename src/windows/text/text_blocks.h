#pragma once
// The two built-in language blocks of the text table and the fill rule.
#include "windows/text/text_table.h"

#include <span>

struct TextAssignment {
    int id;
    const char* text;  // UTF-8; an empty text clears the id
};

// Languages of the interface, as the preference Languare stores them.
inline constexpr qint32 kLanguageEnglish = 0;
inline constexpr qint32 kLanguageRussian = 1;

std::span<const TextAssignment> EnglishBlock();
// Names the same ids as the English block.
std::span<const TextAssignment> RussianBlock();

// Performs a block's assignments; ids the block does not name keep their text.
void FillTextBlock(TextTable& texts, std::span<const TextAssignment> block);

// English for 0, Russian for 1; any other language fills nothing.
void FillTextsForLanguage(TextTable& texts, qint32 languare);
