#include "outside/ocr/vertical/ColumnLogo.h"

#include "outside/ocr/japanese/JapanesePersonWords.h"
#include "outside/ocr/lines/InkBox.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <leptonica/allheaders.h>
#include <vector>

namespace {

// Ink is darker than this on the cleaned card.
constexpr int kInkLevel = 140;
// Rows of paper up to this many keep ink above and below in one shape.
constexpr int kJoiningGap = 3;

// The letters and digits of a reading, without the marks and blanks between them.
QString lettersOf(const QString& text)
{
    QString out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](QChar c) { return c.isLetterOrNumber(); });
    return out;
}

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
    const int across = x1 - x0 + 1, down = y1 - y0 + 1;
    const auto inkAt = [&](int x, int y) { return int(GET_DATA_BYTE(pixGetData(pix) + size_t(y) * size_t(wpl), x)) < kInkLevel; };
    // The ink joined to the head of the column's first run of ink (a logo may stand skewed), over
    // gaps of paper up to `reach` pixels wide, and up to `reachDown` pixels high.
    const auto joinedInk = [&](int reach, int reachDown) {
        std::vector<uint8_t> near(size_t(across) * size_t(down), 0);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (!inkAt(x, y))
                    continue;
                for (int ny = std::max(y0, y - reachDown); ny <= std::min(y1, y + reachDown); ++ny)
                    std::fill_n(near.begin() + qsizetype(ny - y0) * across + std::max(0, x - reach - x0),
                                std::min(x1, x + reach) - std::max(x0, x - reach) + 1, 1);
            }
        }
        std::vector<uint8_t> seen(near.size(), 0);
        std::vector<std::pair<int, int>> stack;
        for (int y = y0; y <= std::min(y1, y0 + bands.front().height() / 4); ++y)
            for (int x = left; x <= right; ++x)
                stack.emplace_back(x, y);
        InkBox joined{right, y0, left, y0};
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            const size_t at = size_t(y - y0) * size_t(across) + size_t(x - x0);
            if (x < x0 || x > x1 || y < y0 || y > y1 || seen[at] || !near[at])
                continue;
            seen[at] = 1;
            if (inkAt(x, y))
                joined = {std::min(joined.left, x), joined.top, std::max(joined.right, x), std::max(joined.bottom, y)};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    stack.emplace_back(x + dx, y + dy);
        }
        return joined;
    };
    // The ink of the bands below a shape: the characters below it, if it is a logo.
    const auto inkBelow = [&](const InkBox& shape) {
        const auto below = std::find_if(bands.begin(), bands.end(), [&](const InkBox& b) { return b.top > shape.bottom; });
        if (below == bands.end() || shape.empty())
            return InkBox{};
        InkBox name = *below;
        for (auto b = below + 1; b != bands.end(); ++b)
            name = {std::min(name.left, b->left), name.top, std::max(name.right, b->right), b->bottom};
        return name;
    };
    // A shape half as wide and tall again as the characters, not much taller than wide, set apart
    // from them, with two characters at least below it. A rule across the column is flat, a kanji
    // in large type (太) as tall as the others, and the ink of a column beside taller.
    const auto nameBelow = [&](const InkBox& logo) -> std::optional<RecognizedLine> {
        const InkBox name = inkBelow(logo);
        if (name.empty() || 2 * logo.width() < 3 * name.width() || 3 * logo.height() > 4 * logo.width()
            || 2 * logo.height() < 3 * name.width() || 3 * (name.top - logo.bottom) < name.width() || name.height() < 2 * name.width())
            return std::nullopt;
        return RecognizedLine{{}, name.left, name.top, name.right, name.bottom, 0};
    };
    const InkBox first = joinedInk(0, 0);
    if (const std::optional<RecognizedLine> name = nameBelow(first); name || first.empty())
        return name;
    // A logo of tiles (squares set in a mosaic) or of a chart's bars stands in pieces with narrow
    // gaps of paper between them, the first already half as wide again as the usual character below
    // it, or as tall again, as no stroke of a kanji is.
    std::vector<int> widths;
    for (const InkBox& b : bands) {
        if (b.top > first.bottom)
            widths.push_back(b.width());
    }
    if (widths.empty())
        return std::nullopt;
    std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(widths.size() / 2), widths.end());
    const int usual = widths[widths.size() / 2];
    // Bars, narrower than tall, stand side by side a bar's width apart at most.
    if (2 * first.height() >= 3 * usual && first.height() > first.width())
        return nameBelow(joinedInk(first.width() / 2, 0));
    // Tiles closer than a third of the first one's smaller side are one shape.
    if (2 * first.width() < 3 * usual)
        return std::nullopt;
    const int reach = std::min(first.width(), first.height()) / 6;
    return nameBelow(joinedInk(reach, reach));
}

bool standsForColumn(const RecognizedLine& below, const RecognizedLine& column)
{
    const QString read = lettersOf(below.text), withLogo = lettersOf(column.text);
    // A column that names a role whole holds words at its head (a title's "取締役営業" over
    // "本部長"), no logo.
    if (read.size() < withLogo.size() && namesAJapaneseRole(withLogo))
        return false;
    return (read.size() + 2 >= withLogo.size() || withLogo.endsWith(read)) && below.confidence >= column.confidence;
}
