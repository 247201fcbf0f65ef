#include "outside/ocr/ColumnLogo.h"

#include "outside/ocr/InkBox.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <leptonica/allheaders.h>
#include <vector>

namespace {

// Ink is darker than this on the cleaned card.
constexpr int kInkLevel = 140;
// Rows of paper up to this many keep ink above and below in one shape.
constexpr int kJoiningGap = 3;

} // namespace

std::optional<RecognizedLine> charactersBelowLogo(Pix* pix, const RecognizedLine& column)
{
    if (!pix || pixGetDepth(pix) != 8)
        return std::nullopt;
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    const int left = std::max(0, column.left), right = std::min(width - 1, column.right);
    const int top = std::max(0, column.top), bottom = std::min(height - 1, column.bottom);
    const std::vector<InkBox> bands = inkRunsDown(pix, left, top, right, bottom, kInkLevel, kJoiningGap);
    if (bands.size() < 2)
        return std::nullopt;
    // The logo is the ink joined to the column's first: the engine's box of the column may take in
    // a slice of it only, or the rims of a ring. It is looked for a column's width each way.
    const int w = right - left + 1;
    const int x0 = std::max(0, left - w), x1 = std::min(width - 1, right + w);
    const int y0 = bands.front().top, y1 = std::min(bottom, y0 + 4 * w);
    const int across = x1 - x0 + 1;
    const auto inkAt = [&](int x, int y) { return int(GET_DATA_BYTE(pixGetData(pix) + size_t(y) * size_t(wpl), x)) < kInkLevel; };
    std::vector<uint8_t> seen(size_t(across) * size_t(y1 - y0 + 1), 0);
    std::vector<std::pair<int, int>> stack;
    for (int x = left; x <= right; ++x)
        stack.emplace_back(x, y0);
    InkBox logo{right, y0, left, y0};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < x0 || x > x1 || y < y0 || y > y1 || seen[size_t(y - y0) * size_t(across) + size_t(x - x0)] || !inkAt(x, y))
            continue;
        seen[size_t(y - y0) * size_t(across) + size_t(x - x0)] = 1;
        logo = {std::min(logo.left, x), logo.top, std::max(logo.right, x), std::max(logo.bottom, y)};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                stack.emplace_back(x + dx, y + dy);
    }
    const auto below = std::find_if(bands.begin(), bands.end(), [&](const InkBox& b) { return b.top > logo.bottom; });
    if (below == bands.end() || logo.right < logo.left)
        return std::nullopt;
    InkBox name = *below;
    for (auto b = below + 1; b != bands.end(); ++b)
        name = {std::min(name.left, b->left), name.top, std::max(name.right, b->right), b->bottom};
    // A shape half as wide and tall again as the characters, not much taller than wide, set apart
    // from them, with two characters at least below it. A rule across the column is flat, a kanji
    // in large type (太) as tall as the others, and the ink of a column beside taller.
    if (2 * logo.width() < 3 * name.width() || 3 * logo.height() > 4 * logo.width() || 2 * logo.height() < 3 * name.width()
        || 3 * (name.top - logo.bottom) < name.width() || name.height() < 2 * name.width())
        return std::nullopt;
    return RecognizedLine{{}, name.left, name.top, name.right, name.bottom, 0};
}
