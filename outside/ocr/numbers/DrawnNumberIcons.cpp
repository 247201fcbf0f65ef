#include "outside/ocr/numbers/DrawnNumberIcons.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/lines/GreyLevels.h"
#include "outside/ocr/numbers/IconLabels.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <algorithm>
#include <leptonica/allheaders.h>
#include <optional>

namespace {

// Ink is this much darker than the paper around it.
constexpr int kInkBelowPaper = 60;
// A run of ink straight across: this share of the icon's width at least.
constexpr double kAcross = 0.88;
// A mobile is this many times as high as wide at least; a printer or a handset no more than this
// much higher than wide, nor this much wider than high.
constexpr double kMobileHeight = 1.35, kSquareHeight = 1.3, kSquareWidth = 1.8;

struct Rows {
    int width = 0, height = 0;
    std::vector<int> longestRun, leftmost, rightmost;
};

Rows rowsOf(const std::vector<std::vector<bool>>& ink)
{
    Rows r;
    r.height = int(ink.size());
    r.width = r.height ? int(ink.front().size()) : 0;
    for (const std::vector<bool>& row : ink) {
        int run = 0, longest = 0, first = -1, last = -1;
        for (int x = 0; x < r.width; ++x) {
            run = row[size_t(x)] ? run + 1 : 0;
            longest = std::max(longest, run);
            if (row[size_t(x)]) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        r.longestRun.push_back(longest);
        r.leftmost.push_back(first);
        r.rightmost.push_back(last);
    }
    return r;
}

// The longest run of the rows from `from` to `to` hundredths of the height, as a share of the width.
double longestAcross(const Rows& r, int from, int to)
{
    int longest = 0;
    for (int y = r.height * from / 100; y < std::max(r.height * from / 100 + 1, r.height * to / 100); ++y)
        longest = std::max(longest, r.longestRun[size_t(y)]);
    return double(longest) / r.width;
}

// The widest reach of ink (first to last inked column) of those rows, as a share of the width.
double widestReach(const Rows& r, int from, int to)
{
    int widest = 0;
    for (int y = r.height * from / 100; y < std::max(r.height * from / 100 + 1, r.height * to / 100); ++y) {
        if (r.leftmost[size_t(y)] >= 0)
            widest = std::max(widest, r.rightmost[size_t(y)] - r.leftmost[size_t(y)] + 1);
    }
    return double(widest) / r.width;
}

// Whether the reach of the ink grows from one row to the next by three tenths of the width at once
// (or after a row of none), as from a printer's paper to its body or from a handset to its machine.
bool widensInAStep(const Rows& r)
{
    for (int y = 1; y < r.height; ++y) {
        const int before = r.leftmost[size_t(y - 1)] < 0 ? 0 : r.rightmost[size_t(y - 1)] - r.leftmost[size_t(y - 1)] + 1;
        const int now = r.leftmost[size_t(y)] < 0 ? 0 : r.rightmost[size_t(y)] - r.leftmost[size_t(y)] + 1;
        if (y > 1 && 10 * (now - before) >= 3 * r.width)
            return true;
    }
    return false;
}

// The bands of rows from `from` to `to` hundredths of the height with a run straight across of
// `share` of the width at least, and how many rows they hold.
struct Bands {
    int count = 0, rows = 0;
};
Bands bandsAcross(const Rows& r, int from, int to, double share)
{
    Bands bands;
    bool inBand = false;
    for (int y = r.height * from / 100; y < r.height * to / 100; ++y) {
        const bool across = r.longestRun[size_t(y)] >= share * r.width;
        bands.count += across && !inBand;
        bands.rows += across;
        inBand = across;
    }
    return bands;
}

// A letter's or a digit's upright stroke among the first `columns`: a column inked in one run over
// nearly the whole height, which no handset has, nor a machine at its left edge ("E" has one there).
bool hasStem(const std::vector<std::vector<bool>>& ink, int columns)
{
    const size_t height = ink.size(), width = std::min(ink.front().size(), size_t(columns));
    for (size_t x = 0; x < width; ++x) {
        size_t run = 0, longest = 0;
        for (size_t y = 0; y < height; ++y) {
            run = ink[y][x] ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (20 * longest >= 17 * height)
            return true;
    }
    return false;
}

// The ink of the icon before a row: the first piece about the row's height in a window round the
// row's start, with the pieces it overlaps across (a printer's paper over its body, a mobile's
// button inside it); none where no such piece stands before a next one.
std::optional<std::vector<std::vector<bool>>> iconInkBefore(Pix* grey, const RecognizedLine& line)
{
    const int width = int(pixGetWidth(grey)), height = int(pixGetHeight(grey));
    const int h = line.bottom - line.top + 1;
    if (h < 8)
        return std::nullopt;
    const int left = std::max(0, line.left - 3 * h), right = std::min(width - 1, line.left + 3 * h);
    const int top = std::max(0, line.top - h / 2), bottom = std::min(height - 1, line.bottom + h / 2);
    if (right - left < 2 * h || bottom - top < h)
        return std::nullopt;
    const int threshold = percentileLevel(grey, left, top, right, bottom, 80) - kInkBelowPaper;
    if (threshold <= 0)
        return std::nullopt;
    BOX* window = boxCreate(left, top, right - left + 1, bottom - top + 1);
    PixPtr clip(pixClipRectangle(grey, window, nullptr));
    boxDestroy(&window);
    PixPtr binary(clip ? pixThresholdToBinary(clip.get(), threshold) : nullptr);
    BOXA* boxes = binary ? pixConnCompBB(binary.get(), 8) : nullptr;
    if (!boxes)
        return std::nullopt;
    struct Piece {
        int left, top, right, bottom;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 bx, by, bw, bh;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        const int middle = top + by + bh / 2;
        if (middle >= line.top - h / 4 && middle <= line.bottom + h / 4)
            pieces.push_back({left + bx, top + by, left + bx + bw - 1, top + by + bh - 1});
    }
    boxaDestroy(&boxes);
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
    // The icon stands at the line's start or clear before it, not in a column further left.
    const auto first = std::find_if(pieces.begin(), pieces.end(), [h, &line](const Piece& p) {
        return 10 * (p.bottom - p.top + 1) >= 6 * h && p.right >= line.left - 3 * h / 2;
    });
    if (first == pieces.end())
        return std::nullopt;
    Piece icon = *first;
    bool followed = false;
    for (auto it = std::next(first); it != pieces.end(); ++it) {
        if (it->left <= icon.right) {
            icon = {std::min(icon.left, it->left), std::min(icon.top, it->top), std::max(icon.right, it->right), std::max(icon.bottom, it->bottom)};
        } else if (it->bottom - it->top + 1 >= h / 3) {
            // A drawing stands apart from the number's first character, which a digit does not.
            followed = it->left - icon.right >= h / 4;
            break;
        }
    }
    const int w = icon.right - icon.left + 1, ih = icon.bottom - icon.top + 1;
    if (!followed || 10 * ih < 7 * h || ih > 2 * h + h / 2 || 3 * w < h || w > 2 * h + h / 2)
        return std::nullopt;
    std::vector<std::vector<bool>> ink(size_t(ih), std::vector<bool>(size_t(w), false));
    const l_uint32* data = pixGetData(grey);
    const int wpl = int(pixGetWpl(grey));
    for (int y = 0; y < ih; ++y) {
        for (int x = 0; x < w; ++x)
            ink[size_t(y)][size_t(x)] = int(GET_DATA_BYTE(data + (icon.top + y) * wpl, icon.left + x)) < threshold;
    }
    return ink;
}

// The label a drawing names.
QString labelOfIcon(DrawnIcon icon)
{
    switch (icon) {
    case DrawnIcon::Printer: return QStringLiteral("F");
    case DrawnIcon::Mobile: return QStringLiteral("M");
    case DrawnIcon::Handset: return QStringLiteral("T");
    case DrawnIcon::None: break;
    }
    return {};
}

} // namespace

DrawnIcon drawnIconOfInk(const std::vector<std::vector<bool>>& ink)
{
    const Rows r = rowsOf(ink);
    if (r.width < 4 || r.height < 8)
        return DrawnIcon::None;
    const double high = double(r.height) / r.width;
    if (high >= kMobileHeight) {
        // Straight across at its top and foot, both sides inked all the way down.
        int sided = 0, middle = 0;
        for (int y = r.height / 5; y < r.height * 4 / 5; ++y, ++middle)
            sided += r.leftmost[size_t(y)] >= 0 && r.leftmost[size_t(y)] <= r.width / 5 && r.rightmost[size_t(y)] >= r.width * 4 / 5;
        const bool closed = longestAcross(r, 0, 12) >= 0.75 && longestAcross(r, 88, 100) >= 0.75 && 10 * sided >= 9 * middle;
        return closed ? DrawnIcon::Mobile : DrawnIcon::None;
    }
    if (high > kSquareHeight || 1 / high > kSquareWidth)
        return DrawnIcon::None;
    // A printer's body runs straight across below its paper, which is narrower: a block a quarter of
    // the height deep or an outline of two edges (a digit's foot is one thin bar). A handset over a
    // machine has the machine's outline, two edges straight across half the width, in its lower half.
    // Either steps out from one row to the next, where a disc's rim widens smoothly.
    const Bands body = bandsAcross(r, 30, 100, kAcross);
    if (widensInAStep(r)
        && ((widestReach(r, 0, 15) < 0.8 && (4 * body.rows >= r.height || body.count >= 2))
            || (bandsAcross(r, 50, 100, 0.5).count >= 2 && !hasStem(ink, r.width / 4))))
        return DrawnIcon::Printer;
    return longestAcross(r, 10, 90) < kAcross && !hasStem(ink, r.width) ? DrawnIcon::Handset : DrawnIcon::None;
}

DrawnIcon drawnIconBefore(Pix* grey, const RecognizedLine& line)
{
    const auto ink = iconInkBefore(grey, line);
    return ink ? drawnIconOfInk(*ink) : DrawnIcon::None;
}

bool labelNumbersByDrawnIcons(Pix* grey, std::vector<RecognizedLine>* lines)
{
    struct Row {
        RecognizedLine* line;
        NumberOnLine number;
        DrawnIcon icon;
        bool labelMissing;
    };
    std::vector<Row> rows;
    for (RecognizedLine& line : *lines) {
        const std::vector<NumberOnLine> numbers = numbersOfLine(line.text);
        if (numbers.empty() || !line.text.left(numbers.front().labelAt).trimmed().isEmpty())
            continue;
        const DrawnIcon icon = drawnIconBefore(grey, line);
        // A disc holding its letter has no straight edge and reads as a handset: its letter names it.
        if (icon == DrawnIcon::None || (icon == DrawnIcon::Handset && iconDiscBefore(grey, line)))
            continue;
        rows.push_back({&line, numbers.front(), icon, numbers.front().kind == NumberKind::Unknown || numbers.front().letter});
    }
    const bool machineDrawn = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.icon != DrawnIcon::Handset; });
    bool changed = false;
    for (const Row& row : rows) {
        if (!row.labelMissing || (row.icon == DrawnIcon::Handset && !machineDrawn))
            continue;
        const QString text = withLabel(row.line->text, row.number, labelOfIcon(row.icon));
        changed |= text != row.line->text;
        row.line->text = text;
    }
    return changed;
}
