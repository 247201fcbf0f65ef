/*
 * Measures how much more a character's ink looks like `instead` than like `read`: a positive gain
 * favours `instead`.
 */
#include "outside/ocr/RowCharacterInk.h"

#include "outside/ocr/GlyphShapes.h"

#include <QString>

#include <algorithm>

double characterInkGain(GlyphShapes& shapes, Pix* pix, const std::vector<std::pair<int, int>>& columns, int left, int right, int top, int bottom,
                        QChar instead, QChar read)
{
    // The measured span becomes the column pair containing the box's middle; with none, the given
    // box is kept.
    const int middle = (left + right) / 2;
    if (const auto column =
            std::find_if(columns.begin(), columns.end(), [middle](const std::pair<int, int>& c) { return c.first <= middle && middle <= c.second; });
        column != columns.end()) {
        left = column->first;
        right = column->second;
    }
    return shapes.likeness(pix, left, top, right, bottom, QString(instead)) - shapes.likeness(pix, left, top, right, bottom, QString(read));
}
