#include "outside/ocr/ColumnLogo.h"

#include <algorithm>
#include <leptonica/allheaders.h>
#include <vector>

namespace {

// Ink is darker than this on the cleaned card.
constexpr int kInkLevel = 140;
// Rows of paper up to this many keep ink above and below in one shape.
constexpr int kJoiningGap = 3;

struct Band {
    int top, bottom, left, right; // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

} // namespace

std::optional<RecognizedLine> charactersBelowLogo(Pix* pix, const RecognizedLine& column)
{
    if (!pix || pixGetDepth(pix) != 8)
        return std::nullopt;
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    const int left = std::max(0, column.left), right = std::min(width - 1, column.right);
    const int top = std::max(0, column.top), bottom = std::min(height - 1, column.bottom);
    std::vector<Band> bands;
    for (int y = top; y <= bottom; ++y) {
        const l_uint32* line = pixGetData(pix) + size_t(y) * size_t(wpl);
        int first = -1, last = -1, count = 0;
        for (int x = left; x <= right; ++x) {
            if (int(GET_DATA_BYTE(line, x)) < kInkLevel)
                first = first < 0 ? x : first, last = x, ++count;
        }
        if (count < 2)
            continue;
        if (!bands.empty() && y - bands.back().bottom <= kJoiningGap + 1)
            bands.back() = {bands.back().top, y, std::min(bands.back().left, first), std::max(bands.back().right, last)};
        else
            bands.push_back({y, y, first, last});
    }
    if (bands.size() < 2)
        return std::nullopt;
    const Band logo = bands.front();
    Band name = bands[1];
    for (size_t i = 2; i < bands.size(); ++i)
        name = {name.top, bands[i].bottom, std::min(name.left, bands[i].left), std::max(name.right, bands[i].right)};
    // A shape half as wide and tall again as the characters, not much taller than wide, set apart
    // from them, with two characters at least below it. A rule across the column is flat, a kanji
    // in large type (太) as tall as the others, and the ink of a column beside taller.
    if (2 * logo.width() < 3 * name.width() || 3 * logo.height() > 4 * logo.width() || 2 * logo.height() < 3 * name.width()
        || 3 * (bands[1].top - logo.bottom) < name.width() || name.height() < 2 * name.width())
        return std::nullopt;
    return RecognizedLine{{}, name.left, name.top, name.right, name.bottom, 0};
}
