// The fax of a Korean card that no label the engine read names: a second number of the
// telephone's exchange on its row behind a label read as Latin scraps ("MHA:" for "팩스:"), or the
// later in reading order of two such numbers behind icons or no label at all.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <vector>

// `fields` with the fax taken from the telephone's numbers where the card's lines show it so.
void takeKoreanFaxByPlace(ResultSlots& fields, const std::vector<RecognizedLine>& lines);
