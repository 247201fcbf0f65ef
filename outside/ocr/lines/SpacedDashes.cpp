/*
 * Joins the pieces of a row that the engine cut at a lone dash. For each line that is only a dash,
 * pieceBeside looks for the nearest line on its left, and then on its right, on the dash's row.
 * When both are found, the three lines become one and the scan starts over from the first line,
 * since the indices have shifted and another dash may now border the new line.
 */
#include "outside/ocr/lines/SpacedDashes.h"

#include <algorithm>

namespace {

bool isDashAlone(const RecognizedLine& line)
{
    const QString t = line.text.trimmed();
    return t.size() == 1 && (t == u"-" || t == u"–" || t == u"—" || t == u"−" || t == u"~");
}

// The piece of a row on one side of a dash: on its row (the dash's middle within its height) and
// beside it within two of its heights.
const RecognizedLine* pieceBeside(const std::vector<RecognizedLine>& lines, const RecognizedLine& dash, bool left)
{
    const int middle = (dash.top + dash.bottom) / 2;
    const RecognizedLine* best = nullptr;
    for (const RecognizedLine& l : lines) {
        const int h = l.bottom - l.top;
        // A piece must reach strictly above and below the dash's middle and be at least three
        // times as tall as the dash: a dash on rows 40 to 44 (middle 42, height 4) fits a piece on
        // rows 30 to 52, because 4 × 3 = 12 is no more than 22.
        if (&l == &dash || isDashAlone(l) || l.text.trimmed().isEmpty() || middle <= l.top || middle >= l.bottom
            || (dash.bottom - dash.top) * 3 > h)
            continue;
        const int gap = left ? dash.left - l.right : l.left - dash.right;
        if (gap < 0 || gap > 2 * h)
            continue;
        // The nearest piece wins; on equal gaps the earlier line in the list stays.
        const int bestGap = best ? (left ? dash.left - best->right : best->left - dash.right) : 0;
        if (!best || gap < bestGap)
            best = &l;
    }
    return best;
}

} // namespace

std::vector<RecognizedLine> withRowsJoinedAtDashes(const std::vector<RecognizedLine>& lines)
{
    std::vector<RecognizedLine> out = lines;
    for (size_t i = 0; i < out.size();) {
        const RecognizedLine* left = isDashAlone(out[i]) ? pieceBeside(out, out[i], true) : nullptr;
        const RecognizedLine* right = left ? pieceBeside(out, out[i], false) : nullptr;
        if (!right) {
            ++i;
            continue;
        }
        RecognizedLine joined{left->text.trimmed() + QStringLiteral(" – ") + right->text.trimmed(), left->left,
                              std::min(left->top, right->top), right->right, std::max(left->bottom, right->bottom),
                              std::min(left->confidence, right->confidence)};
        // The indices are taken from the pointers before anything is overwritten or erased.
        // Erasing the higher index first keeps the lower one valid, and the left piece's slot
        // keeps the joined line.
        const auto at = [&out](const RecognizedLine* l) { return l - out.data(); };
        const qsizetype leftAt = at(left), rightAt = at(right), dashAt = qsizetype(i);
        out[size_t(leftAt)] = joined;
        for (qsizetype gone : {std::max(rightAt, dashAt), std::min(rightAt, dashAt)})
            out.erase(out.begin() + gone);
        i = 0;
    }
    return out;
}
