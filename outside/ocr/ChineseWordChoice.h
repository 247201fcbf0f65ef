// A character of a Chinese company or address line that a second reading of the line, character by
// character, read otherwise and that makes no word with its neighbours where the second reading's
// does ("墓翠" and "翡翠", "歼城区" and "婺城区"): the engine's first reading of a line misses rarer
// characters its second finds.
#pragma once

#include "outside/ocr/TesseractEngine.h"

#include <QString>

#include <functional>
#include <vector>

class ChineseWords;

// How like character `c` the ink of symbol `at` is, -1..1.
using SymbolLikeness = std::function<double(size_t at, QChar c)>;

// `text` with each Han character that stands in no word of `words` taken from the second reading
// `symbols` (one per character of `text` without its blanks) where that one stands in a word and
// its ink is about as like; `text` as it is where the second reading found other characters than
// Han ones, or another number of characters.
QString withWordChoices(const QString& text, const std::vector<TesseractEngine::Symbol>& symbols, ChineseWords& words,
                        const SymbolLikeness& likeness);
