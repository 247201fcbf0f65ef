// Where lines read on a card stand to one another across: their height and whether two share a
// row.
#pragma once

#include "outside/ocr/fields/CardFields.h"

// The height of a line's box, one pixel at least.
int lineHeight(const RecognizedLine& line);

// Whether two lines stand on one row: they overlap by more than half the shorter one's height.
bool onOneRow(const RecognizedLine& a, const RecognizedLine& b);
