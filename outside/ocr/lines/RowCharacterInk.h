// The ink of one character of a row of type, weighed against the shapes of characters it may be.
// The engine's box of a character it misread may hold a part of it only (the 金 of 鑫), and a part
// looks more like a narrow character (忄) than like the whole one printed.
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"

#include <QChar>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class GlyphShapes;
struct Pix;

// The rows (inclusive top and bottom) of the type of a row of characters whose box (inclusive, in an
// 8-bit image) may reach into the type of a line set close above or below it (a company's English
// name under its characters): the tallest run of rows with ink, a gap of paper of less than a
// twentieth of the box's height (a speck's, a scan's) not parting it.
std::pair<int, int> rowTypeBand(Pix* pix, int left, int top, int right, int bottom);

// How much more the ink of a character of the row `top`..`bottom` of the 8-bit image `pix` looks
// like `instead` than like `read` (`shapes`' likeness, -2..2), weighed over the whole character
// of the row's `columns` (characterColumns) that holds the middle of the engine's box from `left`
// to `right`, over that box where none does.
double characterInkGain(GlyphShapes& shapes, Pix* pix, const std::vector<std::pair<int, int>>& columns, int left, int right, int top, int bottom,
                        QChar instead, QChar read);

// The stretch (inclusive left and right) of the row that the character at `at` of `text` (counted
// without blanks) covers: the box of the engine's symbol of it in `symbols`, the line read character
// by character, a logo's marks perhaps before them; where that reading holds another number of
// characters (two read as one, a logo's mark as a character), the row's character of that place of
// `columns` (characterColumns), where its gaps of paper part as many as `text` holds; none otherwise.
std::optional<std::pair<int, int>> characterStretch(const std::vector<TesseractEngine::Symbol>& symbols, const QString& text, qsizetype at,
                                                    const std::vector<std::pair<int, int>>& columns);
