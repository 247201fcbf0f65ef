#include "outside/ocr/companies/LogoBeforeCompany.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/lines/GreyLevels.h"

#include <QRegularExpression>

#include <algorithm>
#include <leptonica/allheaders.h>
#include <vector>

namespace {

// Ink is this much darker than the paper around it.
constexpr int kInkBelowPaper = 60;

struct Piece {
    int left, top, right, bottom, ink;
};

// The pieces of ink in the box and a little above and below it, where a logo taller than the type
// reaches; left to right.
std::vector<Piece> inkPieces(Pix* grey, const SlotFill& box)
{
    const int width = int(pixGetWidth(grey)), height = int(pixGetHeight(grey));
    const int h = box.bottom - box.top + 1;
    const int left = std::max(0, box.left), right = std::min(width - 1, box.right);
    const int top = std::max(0, box.top - h / 2), bottom = std::min(height - 1, box.bottom + h / 2);
    if (right - left < h || h < 8)
        return {};
    const int threshold = percentileLevel(grey, left, top, right, bottom, 80) - kInkBelowPaper;
    if (threshold <= 0)
        return {};
    BOX* window = boxCreate(left, top, right - left + 1, bottom - top + 1);
    PixPtr clip(pixClipRectangle(grey, window, nullptr));
    boxDestroy(&window);
    PixPtr binary(clip ? pixThresholdToBinary(clip.get(), threshold) : nullptr);
    BOXA* boxes = nullptr;
    PIXA* shapes = nullptr;
    if (binary)
        boxes = pixConnComp(binary.get(), &shapes, 8);
    std::vector<Piece> pieces;
    for (int i = 0; boxes && i < boxaGetCount(boxes); ++i) {
        l_int32 bx, by, bw, bh;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        l_int32 count = 0;
        PixPtr shape(pixaGetPix(shapes, i, L_CLONE));
        pixCountPixels(shape.get(), &count, nullptr);
        // Pieces of the row: their middle within the box (not a line above or below reaching in).
        const int middle = top + by + bh / 2;
        if (middle >= box.top && middle <= box.bottom)
            pieces.push_back({left + bx, top + by, left + bx + bw - 1, top + by + bh - 1, count});
    }
    boxaDestroy(&boxes);
    pixaDestroy(&shapes);
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
    return pieces;
}

} // namespace

QString withoutLogoReadAsLetters(Pix* grey, const SlotFill& company)
{
    static const QRegularExpression firstWord(QStringLiteral(R"(^(\S{1,2})\s+(\p{Lu}\S*(?:\s+\S+)+)$)"));
    const auto m = firstWord.match(company.text.trimmed());
    if (!m.hasMatch() || !company.filled)
        return company.text;
    const std::vector<Piece> pieces = inkPieces(grey, company);
    if (pieces.size() < 4)
        return company.text;
    // The first word's ink: the pieces up to the first gap wider than half its capitals' height (an
    // accent or a dot lies over its letter, inside its reach), the capitals' height that of the
    // tallest pieces of the row but a quarter, as few letters of a name are taller.
    const auto capitalsOf = [](std::vector<Piece>::const_iterator from, std::vector<Piece>::const_iterator to) {
        std::vector<int> heights;
        for (auto it = from; it != to; ++it)
            heights.push_back(it->bottom - it->top + 1);
        std::sort(heights.begin(), heights.end());
        return heights[heights.size() * 3 / 4];
    };
    const int gap = capitalsOf(pieces.begin(), pieces.end()) / 2;
    Piece first = pieces.front();
    size_t next = 1;
    while (next < pieces.size() && pieces[next].left - first.right < gap) {
        const Piece& p = pieces[next++];
        first = {std::min(first.left, p.left), std::min(first.top, p.top), std::max(first.right, p.right), std::max(first.bottom, p.bottom),
                 first.ink + p.ink};
    }
    if (pieces.size() - next < 3)
        return company.text;
    const int capitals = capitalsOf(pieces.begin() + qsizetype(next), pieces.end());
    const int w = first.right - first.left + 1, fh = first.bottom - first.top + 1;
    const bool tall = 3 * fh >= 4 * capitals;
    const bool solid = 20 * first.ink >= 11 * w * fh && 5 * w >= 4 * fh;
    return tall || solid ? m.captured(2) : company.text;
}
