// Digits set on their side in a column of vertical writing ("梅田3丁目6番10号", the 3, 6 and 10
// lying turned a quarter to the right, as Latin type is set in columns): the vertical models read
// them as kana, marks and letters ("梅田』丁目o番]o号").
#pragma once

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/fields/CardFields.h"

#include <functional>
#include <string>
#include <vector>

class TesseractEngine;
struct Pix;

// Whether a column's reading shows such digits in an address or a building's line: Latin letters
// or marks, a kana before a block's or floor's word (丁目, 番, 号, 階) or ending it after a kanji,
// beside its place's or block's words.
bool showsSidewaysDigits(const QString& text);

// A stretch of a column, top to bottom (inclusive, in the image's rows), and the digits set on
// their side there; no digits for a stretch of the column's other characters. `cells` counts the
// characters of a stretch.
struct ColumnStretch {
    int top = 0, bottom = 0;
    QString digits;
    int cells = 0;
};

// The column in the box of `column` (8-bit `pix`) cut into stretches of its characters and the
// runs of digits on their side between them, which the Latin model `latinData` reads surely when
// they are turned upright; empty when it holds no such run.
std::vector<ColumnStretch> sidewaysDigitRuns(TesseractEngine& engine, Pix* pix, int dpi, const RecognizedLine& column,
                                             const std::string& latinData);

// The stretch from `top` to `bottom` of the column in the box of `column`, alone on paper a
// quarter of the column's width wide all round: no ink of the run above or below it.
PixPtr stretchAlone(Pix* pix, const RecognizedLine& column, int top, int bottom);

// The column's reading `read` made again of its `stretches`: the digits found, and the column's
// other characters as `readStretch` reads each stretch of them; what stood before the address's
// place in `read` (a postal code set on its side) stays for the code's own reading. Empty when the
// new reading still shows digits misread, gives no more digits, puts digits where an address has
// none, or is much longer than `read` (scraps of ink read as characters).
QString withDigitsUpright(const QString& read, const std::vector<ColumnStretch>& stretches,
                          const std::function<QString(const ColumnStretch&)>& readStretch);
