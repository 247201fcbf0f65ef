// The voicing marks of kana set in a column, told by their ink: the engine reads ぱ as ば and び as
// ぴ, the small ring and the two strokes at a kana's upper right being alike at card type sizes.
#pragma once

#include "outside/ocr/fields/CardFields.h"

struct Pix;

// `text`, read from the column in the box (inclusive) of `pix` (8-bit, ink dark on white), with each
// kana of a voiced or half-voiced pair (ば ぱ, バ パ …) given the mark its ink shows at its upper
// right: a ring, or two strokes. A legal form at one end of the text may stand in the ink as one
// sign; text whose other characters do not match the column's characters one to one is left as it is.
QString withVoicingMarksOfInk(Pix* pix, const QString& text, int left, int top, int right, int bottom);
