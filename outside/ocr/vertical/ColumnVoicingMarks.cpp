#include "outside/ocr/vertical/ColumnVoicingMarks.h"

#include "outside/ocr/japanese/JapaneseLegalForms.h"
#include "outside/ocr/lines/InkBox.h"
#include "outside/ocr/vertical/VerticalColumns.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The voiced kana of a pair; its half-voiced twin is the next code point (ば ぱ, ビ ピ).
bool isVoicedOfPair(char16_t c)
{
    for (const char16_t first : {u'ば', u'バ'}) {
        if (c >= first && c <= first + 12 && (c - first) % 3 == 0)
            return true;
    }
    return false;
}

bool isHalfVoicedOfPair(char16_t c)
{
    return isVoicedOfPair(char16_t(c - 1));
}

enum class Mark { Unknown, Ring, Strokes };

// The mark at the upper right of the character whose ink lies in the box: a ring is ink round
// paper it closes in; two strokes are two pieces of ink clear of the kana's own strokes, which
// reach the corner from its left or from below.
Mark markAtUpperRight(Pix* pix, int left, int top, int right, int bottom)
{
    const InkBox ink = inkWithin(pix, left, top, right, bottom);
    const int x0 = ink.left, x1 = ink.right, y0 = ink.top, y1 = ink.bottom;
    if (x1 - x0 < 12 || y1 - y0 < 12)
        return Mark::Unknown;
    // The corner: the right half and the top two fifths of the character's ink.
    const int cx = x0 + (x1 - x0 + 1) / 2, cy = y0 + 2 * (y1 - y0 + 1) / 5;
    const int w = x1 - cx + 1, h = cy - y0 + 1;
    std::vector<int> label(size_t(w) * size_t(h), 0);
    const auto inkAt = [&](int x, int y) { return isInk(pix, cx + x, y0 + y); };
    // Paper reached from the corner's edges is open; paper it cannot reach is closed in by a ring.
    std::vector<std::pair<int, int>> stack;
    for (int x = 0; x < w; ++x)
        stack.emplace_back(x, 0), stack.emplace_back(x, h - 1);
    for (int y = 0; y < h; ++y)
        stack.emplace_back(0, y), stack.emplace_back(w - 1, y);
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h || label[size_t(y) * size_t(w) + size_t(x)] || inkAt(x, y))
            continue;
        label[size_t(y) * size_t(w) + size_t(x)] = -1;
        stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int closedPaper = 0, freePieces = 0, piece = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (label[size_t(y) * size_t(w) + size_t(x)])
                continue;
            if (!inkAt(x, y)) {
                ++closedPaper;
                continue;
            }
            // A piece of ink, filled eight ways; free when it touches neither the left nor the
            // bottom edge of the corner.
            bool free = true;
            ++piece;
            stack.emplace_back(x, y);
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                if (px < 0 || py < 0 || px >= w || py >= h || label[size_t(py) * size_t(w) + size_t(px)] || !inkAt(px, py))
                    continue;
                label[size_t(py) * size_t(w) + size_t(px)] = piece;
                free = free && px > 0 && py < h - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        stack.emplace_back(px + dx, py + dy);
            }
            freePieces += free;
        }
    }
    if (closedPaper >= 3)
        return Mark::Ring;
    return freePieces >= 2 ? Mark::Strokes : Mark::Unknown;
}

} // namespace

QString withVoicingMarksOfInk(Pix* pix, const QString& text, int left, int top, int right, int bottom)
{
    if (!pix || pixGetDepth(pix) != 8
        || std::none_of(text.begin(), text.end(), [](QChar c) { return isVoicedOfPair(c.unicode()) || isHalfVoicedOfPair(c.unicode()); }))
        return text;
    // The characters that stand in cells of their own, and where the first of them is in the
    // text: a legal form at an end of it may be one sign in the ink, or brackets with its kanji.
    qsizetype from = 0, to = text.size();
    bool formFirst = false, formLast = false;
    if (const QRegularExpressionMatch form = japaneseLegalForm().match(text); form.hasMatch()) {
        formFirst = form.capturedStart() == 0, formLast = !formFirst && form.capturedEnd() == text.size();
        if (!formFirst && !formLast)
            return text;
        (formFirst ? from : to) = formFirst ? form.capturedEnd() : form.capturedStart();
    }
    const QString name = text.mid(from, to - from);
    // Blanks the engine read inside the name stand in no cell.
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!name.at(i).isSpace())
            at.push_back(from + i);
    }
    const size_t characters = at.size();
    // Without a form the name fills the column; the form's cells come before or after the name's.
    // Kanji that paper parts are joined only where the cells do not match the characters otherwise.
    const auto matching = [&](const std::vector<std::pair<int, int>>& cells) {
        return characters <= cells.size() && (formFirst || formLast || characters == cells.size());
    };
    std::vector<std::pair<int, int>> cells = characterRowsOfColumn(pix, {{}, left, top, right, bottom, 0}, false);
    if (!matching(cells))
        cells = characterRowsOfColumn(pix, {{}, left, top, right, bottom, 0}, true);
    if (!matching(cells))
        return text;
    const size_t first = formFirst ? cells.size() - characters : 0;
    QString mended = text;
    for (size_t i = 0; i < characters; ++i) {
        const char16_t c = text.at(at[i]).unicode();
        if (!isVoicedOfPair(c) && !isHalfVoicedOfPair(c))
            continue;
        const auto [cellTop, cellBottom] = cells[first + i];
        const Mark mark = markAtUpperRight(pix, left, cellTop, right, cellBottom);
        const char16_t voiced = isVoicedOfPair(c) ? c : char16_t(c - 1);
        if (mark == Mark::Ring)
            mended[at[i]] = QChar(char16_t(voiced + 1));
        else if (mark == Mark::Strokes)
            mended[at[i]] = QChar(voiced);
    }
    return mended;
}
