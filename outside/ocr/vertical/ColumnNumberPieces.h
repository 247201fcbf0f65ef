// A number set upright in a column that the engine boxed in pieces: cut at the wide blank between
// two of its groups, the group there lost ("TEL +81" and "9799 9095" of "TEL +81 3 9799 9095"), or
// boxed twice over a stretch and misread in both ("電話 HH+8118612ン3" and "で6193414499").
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <functional>
#include <vector>

// Whether `text` holds a whole number of Japan's plan ("TEL +81 3 9799 9095", "電話 03-3567-8901"),
// as its digits stand or put in the plan's form.
bool holdsJapaneseNumber(const QString& text);

// Of `columns`, two boxes in line (sharing a third of the narrower's width), the lower starting less than eight of their widths below the
// upper's end (or inside it), each holding digits and neither a whole number (as `shaped` makes its
// digits and dashes of the ink), are read again as one column by `readAlone`; that reading is the
// column where it holds a whole number. Others stay as read.
void joinNumberPieces(std::vector<RecognizedLine>* columns, const std::function<RecognizedLine(const RecognizedLine&)>& readAlone,
                      const std::function<QString(const RecognizedLine&)>& shaped);
