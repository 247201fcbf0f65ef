/*
 * Finds one character of a row of type in an 8-bit image and weighs its ink against other
 * characters. The row's top and bottom come from its tallest run of inked scanlines. The
 * character's left and right come from the engine's symbol box or from an ink column. Scoring
 * covers a whole column where one holds the box's middle.
 */
#include "outside/ocr/lines/RowCharacterInk.h"

#include "outside/ocr/chinese/ChineseWordChoice.h"
#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/lines/GlyphShapes.h"

#include <QString>

#include <leptonica/allheaders.h>

#include <algorithm>

namespace {

// A byte below this level is ink; any at or above it is paper.
constexpr int kInk = 128;
// A gap of paper less than this share of the box's height lies within the type.
constexpr int kInnerGapShare = 20;

bool rowHasInk(Pix* pix, int y, int left, int right)
{
    const l_uint32* line = pixGetData(pix) + size_t(y) * size_t(pixGetWpl(pix));
    for (int x = left; x <= right; ++x) {
        if (GET_DATA_BYTE(line, x) < kInk)
            return true;
    }
    return false;
}

} // namespace

std::pair<int, int> rowTypeBand(Pix* pix, int left, int top, int right, int bottom)
{
    // The box is clamped to the image, so callers may pass one whose margin runs past an edge.
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(int(pixGetWidth(pix)) - 1, right);
    bottom = std::min(int(pixGetHeight(pix)) - 1, bottom);
    // A box 100 rows high bridges paper gaps of up to 5 rows; one under 20 rows high bridges none.
    const int innerGap = (bottom - top + 1) / kInnerGapShare;
    // Starting from the whole box, a box with no ink comes back unchanged.
    std::pair<int, int> best{top, bottom}, run{-1, -1};
    int tallest = 0;
    for (int y = top; y <= bottom; ++y) {
        if (!rowHasInk(pix, y, left, right))
            continue;
        if (run.first < 0 || y - run.second - 1 > innerGap)
            run.first = y;
        run.second = y;
        // Strictly taller only, so of two equal runs the upper one is kept.
        if (run.second - run.first + 1 > tallest) {
            tallest = run.second - run.first + 1;
            best = run;
        }
    }
    return best;
}

double characterInkGain(GlyphShapes& shapes, Pix* pix, const std::vector<std::pair<int, int>>& columns, int left, int right, int top, int bottom,
                        QChar instead, QChar read)
{
    const int middle = (left + right) / 2;
    if (const auto column =
            std::find_if(columns.begin(), columns.end(), [middle](const std::pair<int, int>& c) { return c.first <= middle && middle <= c.second; });
        column != columns.end()) {
        left = column->first;
        right = column->second;
    }
    // The result is positive where the ink looks more like `instead`.
    return shapes.likeness(pix, left, top, right, bottom, QString(instead)) - shapes.likeness(pix, left, top, right, bottom, QString(read));
}

std::optional<std::pair<int, int>> characterStretch(const std::vector<TesseractEngine::Symbol>& symbols, const QString& text, qsizetype at,
                                                    const std::vector<std::pair<int, int>>& columns)
{
    const qsizetype characters = withoutAnyBlanks(text).size();
    // With 5 symbols for "张鑫伟", lead is 2, so `at` 1 takes symbols[3]; a Han symbol among the lead
    // rejects this mapping.
    const qsizetype lead = qsizetype(symbols.size()) - characters;
    if (lead >= 0 && std::none_of(symbols.begin(), symbols.begin() + lead, [](const TesseractEngine::Symbol& s) {
            return std::any_of(s.text.begin(), s.text.end(), isHanCharacter);
        })) {
        const TesseractEngine::Symbol& s = symbols[size_t(lead + at)];
        return std::pair{s.left, s.right};
    }
    if (qsizetype(columns.size()) == characters)
        return columns[size_t(at)];
    return std::nullopt;
}
