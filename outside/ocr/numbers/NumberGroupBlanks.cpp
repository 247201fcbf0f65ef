#include "outside/ocr/numbers/NumberGroupBlanks.h"

#include "outside/ocr/lines/GreyLevels.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <leptonica/allheaders.h>

namespace {

// The number at a line's end, its digits run together in one place at least.
const QRegularExpression numberAtEnd(QStringLiteral("\\+?\\d[\\d ]*\\d$"));
const QRegularExpression digitsRunTogether(QStringLiteral("\\d{4}"));
// A telephone number has this many digits at least; a postal code at a line's end has fewer.
constexpr qsizetype kLeastNumberDigits = 7;

// A blank puts this share of the digits' height more between the middles of the two digits around
// it than digits of one group stand apart.
constexpr double kBlankOverDigitPitch = 0.3;
// A column of ink is at most this share of the digits' height wide: one digit, not two touching.
constexpr double kWidestDigit = 0.9;
// Ink and paper at least this many grey levels apart: a fainter row's columns are not told apart.
constexpr int kLeastContrast = 64;

struct InkColumn {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The runs of columns holding ink in the line's box, left to right, with the rows their ink spans.
std::vector<InkColumn> inkColumnsOf(Pix* grey, const RecognizedLine& line)
{
    const int width = int(pixGetWidth(grey)), height = int(pixGetHeight(grey));
    const int left = std::max(0, line.left), right = std::min(width - 1, line.right);
    const int top = std::max(0, line.top), bottom = std::min(height - 1, line.bottom);
    if (left >= right || top >= bottom)
        return {};
    // Most of a line's box is paper: light type on a dark band is ink lighter than it.
    const int paper = percentileLevel(grey, left, top, right, bottom, 50);
    const int ink = percentileLevel(grey, left, top, right, bottom, paper >= 128 ? 3 : 97);
    const int threshold = (paper + ink) / 2;
    if (std::abs(paper - ink) < kLeastContrast)
        return {};
    const l_uint32* data = pixGetData(grey);
    const int wpl = int(pixGetWpl(grey));
    std::vector<InkColumn> columns;
    bool open = false;
    for (int x = left; x <= right; ++x) {
        int first = -1, last = -1;
        for (int y = top; y <= bottom; ++y) {
            const int v = int(GET_DATA_BYTE(data + y * wpl, x));
            if (paper >= 128 ? v < threshold : v > threshold) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        if (first < 0) {
            open = false;
            continue;
        }
        if (!open)
            columns.push_back({x, x, first, last});
        InkColumn& c = columns.back();
        c.right = x;
        c.top = std::min(c.top, first);
        c.bottom = std::max(c.bottom, last);
        open = true;
    }
    return columns;
}

} // namespace

QString withNumberGroupBlanks(const QString& text, const std::vector<int>& pitches, int height)
{
    const QRegularExpressionMatch number = numberAtEnd.match(text);
    if (!number.hasMatch())
        return text;
    QString characters = number.captured();
    characters.remove(u' ');
    if (pitches.size() + 1 != size_t(characters.size()))
        return text;
    // Which pairs of characters the engine already set apart by a blank.
    std::vector<bool> blankAfter(pitches.size(), false);
    qsizetype at = 0;
    for (const QChar c : number.captured()) {
        if (c == u' ')
            blankAfter[size_t(at - 1)] = true;
        else
            ++at;
    }
    // A 1 is narrower than other digits in some faces: the pitch of digits of one group is taken
    // between others, where it is least.
    int digitPitch = -1;
    for (size_t i = 0; i < pitches.size(); ++i) {
        const QChar left = characters[qsizetype(i)], right = characters[qsizetype(i) + 1];
        if (!blankAfter[i] && left.isDigit() && right.isDigit() && left != u'1' && right != u'1'
            && (digitPitch < 0 || pitches[i] < digitPitch))
            digitPitch = pitches[i];
    }
    if (digitPitch < 0)
        return text;
    const auto blankInInk = [&](size_t i) { return pitches[i] - digitPitch >= kBlankOverDigitPitch * height; };
    // Each blank the engine read between digits shows in the ink too, or the ink's columns are not
    // the characters read (a digit left out, a speck).
    for (size_t i = 0; i < pitches.size(); ++i) {
        if (blankAfter[i] && characters[qsizetype(i)].isDigit() && !blankInInk(i))
            return text;
    }
    QString out = text.left(number.capturedStart());
    for (size_t i = 0; i < pitches.size(); ++i) {
        out += characters[qsizetype(i)];
        if (blankAfter[i] || (characters[qsizetype(i)].isDigit() && blankInInk(i)))
            out += u' ';
    }
    out += characters.back();
    return out;
}

void putBackNumberGroupBlanks(Pix* grey, std::vector<RecognizedLine>* lines)
{
    if (!grey || pixGetDepth(grey) != 8)
        return;
    for (RecognizedLine& line : *lines) {
        const QRegularExpressionMatch number = numberAtEnd.match(line.text);
        if (!number.hasMatch() || !digitsRunTogether.match(number.captured()).hasMatch())
            continue;
        const qsizetype count = number.captured().size() - number.captured().count(u' ');
        if (count - number.captured().count(u'+') < kLeastNumberDigits)
            continue;
        const std::vector<InkColumn> columns = inkColumnsOf(grey, line);
        if (qsizetype(columns.size()) < count || (number.capturedStart() == 0) != (qsizetype(columns.size()) == count))
            continue;
        const auto first = columns.end() - count;
        int top = first->top, bottom = first->bottom;
        for (auto c = first; c != columns.end(); ++c) {
            top = std::min(top, c->top);
            bottom = std::max(bottom, c->bottom);
        }
        const int height = bottom - top + 1;
        std::vector<int> pitches, gaps;
        bool oneEach = true;
        for (auto c = first; c != columns.end(); ++c) {
            oneEach = oneEach && c->right - c->left + 1 <= kWidestDigit * height;
            if (c != first) {
                pitches.push_back((c->left + c->right - (c - 1)->left - (c - 1)->right) / 2);
                gaps.push_back(c->left - (c - 1)->right - 1);
            }
        }
        // What stands before the number (a label, an icon) is a blank's width away from it.
        const int narrowestGap = gaps.empty() ? 0 : *std::min_element(gaps.begin(), gaps.end());
        if (!oneEach || (first != columns.begin() && first->left - (first - 1)->right - 1 < narrowestGap + kBlankOverDigitPitch * height))
            continue;
        line.text = withNumberGroupBlanks(line.text, pitches, height);
    }
}
