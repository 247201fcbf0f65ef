// A company's name in Latin letters ends in an abbreviated legal form ("Co., Ltd.", "Inc."), whose
// stop, a small dot after the last letter at the row's end, the engine often drops.
#pragma once

#include <QString>

struct Pix;

// Whether the ink of the row in the box (inclusive bounds) of an 8-bit image ends in a stop, looked
// for up to half the row's height past the box: its last piece of ink across no wider and no taller
// than a quarter of the row's height nor lower than a twelfth of it, less than half the height after
// the letter before, its foot level with that letter's.
bool rowEndsInStop(Pix* pix, int left, int top, int right, int bottom);

// `text`, the reading of that row, whose abbreviated legal form at its end the engine read without
// its stop ("Co., Ltd", "Inc"), with the stop where the row's ink ends in one.
QString withLegalFormStopOfInk(Pix* pix, int left, int top, int right, int bottom, const QString& text);
