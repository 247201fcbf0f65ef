/*
 * Shrinks a rectangle to the box of the ink it holds, checking each dot.
 */
#include "outside/ocr/InkBox.h"

#include <algorithm>

InkBox inkWithin(Pix* pix, int left, int top, int right, int bottom)
{
    // With no ink, the box stays inverted: right is -1.
    InkBox box{right + 1, bottom + 1, -1, -1};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (isInk(pix, x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    return box;
}
