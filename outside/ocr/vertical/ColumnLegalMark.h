// A company's legal form set in a column as one sign, its kanji between brackets in the space of
// one character (㈱ ㈲ ㈾ ㈴), that the vertical model reads as some other kanji ("債大和化成",
// "北陸物流伴") or as two ("依 償森下印刷"), or as its kanji between brackets set across the column
// ("︵株︶", read "株一", "(棋"): without its form the company's column is no company's.
#pragma once

#include "outside/ocr/vertical/VerticalColumns.h"

struct Pix;
class GlyphShapes;

// The column's text with the legal form its ink shows at its start or its end in place of what
// the engine read there; the text as it was where neither end of the ink is such a sign.
QString withColumnLegalMark(Pix* pix, const RecognizedLine& column, GlyphShapes& shapes);

// The columns of a card (on the 8-bit image `pix`) that none names a legal form of, each of kana
// and kanji with the sign of its form put back.
void putBackColumnLegalMarks(Pix* pix, ColumnReading* reading, GlyphShapes& shapes);
