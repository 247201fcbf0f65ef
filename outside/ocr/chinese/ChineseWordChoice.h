// A character of a Chinese company or address line that a second reading of the line, character by
// character, read otherwise and that makes no word with its neighbours where the second reading's
// does ("墓翠" and "翡翠", "歼城区" and "婺城区"): the engine's first reading of a line misses rarer
// characters its second finds.
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"

#include <QString>

#include <QStringList>

#include <functional>
#include <vector>

class ChineseWords;

// The text without its blanks, the engine's or the card's (an ideographic space and a tab as well
// as a space): the places the functions below count in.
QString withoutAnyBlanks(const QString& text);

// `text` with its characters but the blanks taken in turn from `chosen` (as long as they).
QString withCharactersOf(const QString& text, const QString& chosen);

// How like character `c` the ink of symbol `at` is, -1..1.
using SymbolLikeness = std::function<double(size_t at, QChar c)>;

// `text` with each Han character that stands in no word of `words` taken from the second reading
// `symbols` (one per character of `text` without its blanks) where that one stands in a word and
// its ink is about as like; `text` as it is where the second reading found other characters than
// Han ones, or another number of characters.
QString withWordChoices(const QString& text, const std::vector<TesseractEngine::Symbol>& symbols, ChineseWords& words,
                        const SymbolLikeness& likeness);

// The characters the engine reads alone at the place `at` of a line (counted without blanks).
using CharactersReadAlone = std::function<QStringList(qsizetype at)>;

// `text`, a line of an address, with a character of a place of two characters and its mark
// ("类川区", "亚江市") that the dictionary holds not as a place taken from the characters the engine
// reads there alone (`alone`) where just one of those makes it one the dictionary holds ("崇川区",
// "晋江市"): the engine misreads a character of a place in its line that it reads rightly alone.
// A place is set after another's mark or at the start of the line.
QString withDictionaryPlaces(const QString& text, ChineseWords& words, const CharactersReadAlone& alone);

// Where the part of the line `line` that the field `field` holds starts: 0 where it holds all of
// it, after the label or icon the line leads with ("地址：", "@ ") where it holds the rest; -1 where
// it holds neither.
qsizetype fieldPartStart(const QString& line, const QString& field);
