/*
 * Joins two column boxes into one where the engine boxed a column of digits twice, the lower box
 * starting inside the upper and both reading the digits they overlap. Every ordered pair of
 * columns is tested. repeatedDigits counts the digits repeated across the seam and checks that
 * count against the overlap's height. afterCharacters then drops those digits from the lower's
 * text before it is appended.
 */
#include "outside/ocr/vertical/ColumnsReadTwice.h"

#include "outside/ocr/japanese/JapaneseLineText.h"

#include <algorithm>
#include <cmath>

namespace {

// How many characters the end of `upper` and the start of `lower` share, digits only, most first,
// that the boxes' overlap of `overlap` pixels could hold at `pitch` pixels a character.
qsizetype repeatedDigits(const QString& upper, const QString& lower, int overlap, double pitch)
{
    // Longest run first, and never fewer than two: an overlap of 40 pixels at a pitch of 10
    // expects about 4 characters, so a k of 4 or 5 passes and a k of 6, off by 2, does not.
    for (qsizetype k = std::min(upper.size(), lower.size()); k >= 2; --k) {
        const QString end = upper.right(k);
        if (end != lower.left(k) || !std::all_of(end.begin(), end.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        if (std::abs(double(k) - overlap / pitch) <= 1.5)
            return k;
    }
    return 0;
}

// `text` from after its first `count` characters but blanks.
QString afterCharacters(const QString& text, qsizetype count)
{
    qsizetype at = 0;
    for (; at < text.size() && count > 0; ++at) {
        if (text.at(at) != u' ' && text.at(at) != QChar(0x3000))
            --count;
    }
    return text.mid(at);
}

} // namespace

void joinColumnsReadTwice(std::vector<RecognizedLine>* columns)
{
    for (size_t i = 0; i < columns->size(); ++i) {
        for (size_t j = 0; j < columns->size(); ++j) {
            RecognizedLine& a = (*columns)[i];
            const RecognizedLine& b = (*columns)[j];
            const int narrower = std::min(a.right - a.left, b.right - b.left);
            const int shared = std::min(a.right, b.right) - std::max(a.left, b.left);
            if (i == j || b.top <= a.top || b.top > a.bottom || b.bottom <= a.bottom || 5 * shared < 4 * narrower)
                continue;
            const QString upper = withoutBlanks(a.text), lower = withoutBlanks(b.text);
            if (lower.isEmpty())
                continue;
            const double pitch = double(b.bottom - b.top + 1) / double(lower.size());
            const qsizetype k = repeatedDigits(upper, lower, a.bottom - b.top + 1, pitch);
            if (k == 0)
                continue;
            a = {a.text + afterCharacters(b.text, k), std::min(a.left, b.left), a.top, std::max(a.right, b.right), b.bottom,
                 std::min(a.confidence, b.confidence)};
            columns->erase(columns->begin() + qsizetype(j));
            // Wrapping to zero at the next ++i restarts the scan, since the erase shifted the
            // indices and the merged box may join another.
            i = size_t(-1);
            break;
        }
    }
}
