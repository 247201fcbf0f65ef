/*
 * Finds ink on an 8-bit image: the bounding box of dark pixels, rows of ink grouped into runs down
 * a box, and a box cut out onto a white border.
 */
#include "outside/ocr/lines/InkBox.h"

#include <algorithm>

InkBox inkWithin(Pix* pix, int left, int top, int right, int bottom)
{
    // Starts inverted, so the first ink pixel sets all four edges; with no ink it stays empty.
    InkBox box{right + 1, bottom + 1, -1, -1};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (isInk(pix, x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    return box;
}

std::vector<InkBox> inkRunsDown(Pix* pix, int left, int top, int right, int bottom, int inkBelow, int gap)
{
    std::vector<InkBox> runs;
    const int wpl = int(pixGetWpl(pix));
    for (int y = top; y <= bottom; ++y) {
        const l_uint32* line = pixGetData(pix) + size_t(y) * size_t(wpl);
        int first = -1, last = -1, count = 0;
        for (int x = left; x <= right; ++x) {
            if (int(GET_DATA_BYTE(line, x)) < inkBelow)
                first = first < 0 ? x : first, last = x, ++count;
        }
        // A row with fewer than two dark pixels counts as paper, so a lone speck neither starts
        // nor extends a run.
        if (count < 2)
            continue;
        // With gap 2, ink at rows 10 and 13 joins into one run, as 13 − 10 is 3.
        if (!runs.empty() && y - runs.back().bottom <= gap + 1)
            runs.back() = {std::min(runs.back().left, first), runs.back().top, std::max(runs.back().right, last), y};
        else
            runs.push_back({first, y, last, y});
    }
    return runs;
}

PixPtr onPaper(Pix* pix, const InkBox& box, int margin)
{
    BOX* clip = boxCreate(box.left, box.top, box.width(), box.height());
    const PixPtr alone(pixClipRectangle(pix, clip, nullptr));
    boxDestroy(&clip);
    return PixPtr(alone ? pixAddBorderGeneral(alone.get(), margin, margin, margin, margin, 255) : nullptr);
}
