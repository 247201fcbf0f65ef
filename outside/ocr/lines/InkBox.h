// Where a character's ink lies on an 8-bit image of dark type on white paper: the box the
// rereaders of single characters and signs weigh.
#pragma once

#include "outside/ocr/engine/ScanCleanup.h"

#include <leptonica/allheaders.h>

#include <cstddef>
#include <vector>

struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; none while right < left
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Whether the pixel (x, y) of an 8-bit image is ink: darker than mid grey. Inline, as it is asked
// of every pixel of a box.
inline bool isInk(Pix* pix, int x, int y)
{
    return int(GET_DATA_BYTE(pixGetData(pix) + size_t(y) * size_t(pixGetWpl(pix)), x)) < 128;
}

// The box of the ink within the box (inclusive) of an 8-bit image; an empty one, its left and top
// past the box's right and bottom, where the box holds no ink.
InkBox inkWithin(Pix* pix, int left, int top, int right, int bottom);

// The runs of ink down the box (inclusive) of an 8-bit image, top to bottom: rows holding two dots
// or more darker than `inkBelow`, one run across up to `gap` rows of paper between them.
std::vector<InkBox> inkRunsDown(Pix* pix, int left, int top, int right, int bottom, int inkBelow, int gap);

// The ink of the box (inclusive) of an 8-bit image alone on white paper a `margin` wide all round;
// none where the box lies off the image.
PixPtr onPaper(Pix* pix, const InkBox& box, int margin);
