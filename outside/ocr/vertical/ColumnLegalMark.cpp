#include "outside/ocr/vertical/ColumnLegalMark.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/japanese/JapaneseLegalForms.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/GlyphShapes.h"
#include "outside/ocr/lines/InkBox.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <leptonica/allheaders.h>
#include <utility>
#include <vector>

namespace {

// The kanji between the brackets looks at least this much like the form's (-1..1).
constexpr double kLeastLikeness = 0.6;
// Another sign's kanji must look this much more like the ink than 株 to be taken for it.
constexpr double kClearlyLikelier = 0.05;

// The box of the ink in the columns `left` to `right` of an 8-bit image.
InkBox inkBetween(Pix* pix, int left, int right)
{
    return inkWithin(pix, left, 0, right, int(pixGetHeight(pix)) - 1);
}

// The runs of ink along the row `y` from `left` to `right`, inclusive.
std::vector<std::pair<int, int>> inkRuns(Pix* pix, int y, int left, int right)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = left, start = -1; x <= right + 1; ++x) {
        const bool ink = x <= right && isInk(pix, x, y);
        if (ink && start < 0)
            start = x;
        else if (!ink && start >= 0)
            runs.emplace_back(start, x - 1), start = -1;
    }
    return runs;
}

// The kanji between brackets of the character in the columns `left` to `right` of the row, set as
// one sign: two thin arcs at its sides as tall as the sign, bowed outwards, with paper between
// them and the kanji. None where the ink is no such sign.
InkBox bracketedInside(Pix* pix, int left, int right)
{
    const InkBox sign = inkBetween(pix, left, right);
    const int w = sign.right - sign.left + 1, h = sign.height();
    if (sign.empty() || h < 12 || 3 * w < 2 * h || 3 * w > 4 * h)
        return {};
    // Across the middle, each bracket a thin stroke with paper between it and the kanji.
    int thin = 0, rows = 0;
    InkBox inside;
    std::vector<int> leftEdge(size_t(h), w), rightEdge(size_t(h), w);
    for (int y = sign.top; y <= sign.bottom; ++y) {
        const std::vector<std::pair<int, int>> runs = inkRuns(pix, y, sign.left, sign.right);
        if (runs.empty())
            continue;
        leftEdge[size_t(y - sign.top)] = runs.front().first - sign.left;
        rightEdge[size_t(y - sign.top)] = sign.right - runs.back().second;
        const bool middle = 10 * (y - sign.top) >= 3 * h && 10 * (y - sign.top) <= 7 * h;
        rows += middle;
        const auto narrow = [w](const std::pair<int, int>& r) { return 6 * (r.second - r.first + 1) <= w; };
        if (middle && runs.size() >= 3 && narrow(runs.front()) && narrow(runs.back()) && 5 * leftEdge[size_t(y - sign.top)] < w
            && 5 * rightEdge[size_t(y - sign.top)] < w)
            ++thin;
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            inside = inside.empty() ? InkBox{runs[i].first, y, runs[i].second, y}
                                    : InkBox{std::min(inside.left, runs[i].first), std::min(inside.top, y),
                                             std::max(inside.right, runs[i].second), std::max(inside.bottom, y)};
    }
    if (rows == 0 || 5 * thin < 4 * rows || inside.empty())
        return {};
    // Bowed outwards: each bracket's ends stand further in than its middle.
    const auto bowed = [h](const std::vector<int>& edge) {
        const int end = std::max(1, h / 20);
        return edge[size_t(end)] > edge[size_t(h / 2)] && edge[size_t(h - 1 - end)] > edge[size_t(h / 2)];
    };
    if (!bowed(leftEdge) || !bowed(rightEdge))
        return {};
    return inside;
}

// How many characters the cells of a row hold: a kanji that paper parts across the column ("薬")
// stands in two cells, each short of the usual character's height, together no taller than one.
size_t characterCount(Pix* row, const std::vector<std::pair<int, int>>& cells)
{
    std::vector<int> heights;
    for (const auto& [left, right] : cells)
        heights.push_back(inkBetween(row, left, right).height());
    std::vector<int> sorted = heights;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    const int usual = sorted[sorted.size() / 2];
    size_t count = heights.size();
    for (size_t i = 0; i + 1 < heights.size(); ++i) {
        if (4 * heights[i] < 3 * usual && 4 * heights[i + 1] < 3 * usual && 8 * (heights[i] + heights[i + 1]) <= 9 * usual)
            --count, ++i;
    }
    return count;
}

// How far the ink of the column goes on beyond its box, up (`step` -1) or down, by a character
// of `side` at most; rows of paper half a character tall end it.
int inkReachedBeyond(Pix* pix, const RecognizedLine& column, int step, int side)
{
    const int from = step < 0 ? column.top : column.bottom;
    const int left = std::max(0, column.left), right = std::min(int(pixGetWidth(pix)) - 1, column.right);
    int reached = from;
    const int height = int(pixGetHeight(pix));
    for (int y = from + step, paper = 0; y >= 0 && y < height && std::abs(y - from) <= side && 2 * paper < side; y += step) {
        bool ink = false;
        for (int x = left; x <= right && !ink; ++x)
            ink = isInk(pix, x, y);
        paper = ink ? 0 : paper + 1;
        if (ink)
            reached = y;
    }
    return reached;
}

bool isLegalFormSign(QChar c)
{
    return std::any_of(kLegalFormSigns.begin(), kLegalFormSigns.end(), [c](const LegalFormSign& s) { return s.sign == c; });
}

// The form read as one sign at an end of the column ("㈾日の出化学"), which may be another sign of
// like shape: the ink of its kanji tells which.
bool endsInSign(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && (isLegalFormSign(trimmed.front()) || isLegalFormSign(trimmed.back()));
}

bool isKanaOrKanji(QChar c)
{
    return (c.unicode() >= 0x3041 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
}

} // namespace

QString withColumnLegalMark(Pix* pix, const RecognizedLine& column, GlyphShapes& shapes)
{
    const bool signRead = endsInSign(column.text);
    if (japaneseLegalForm().match(column.text).hasMatch() && !signRead)
        return column.text;
    // The engine's box of the column may end short of a sign at its end: a character more each way.
    // A logo in the column widens it: characters of the name are not pieces of one.
    // Ink beyond the box after a gap of half a character is no sign of the name: a logo set apart.
    // A sign set close, in bold type, may touch the kanji beside it: the two are cut apart.
    const int side = column.right - column.left + 1;
    const PixPtr row = columnAsRow(pix, column.left, inkReachedBeyond(pix, column, -1, side), column.right,
                                   inkReachedBeyond(pix, column, 1, side), false, true);
    if (!row)
        return column.text;
    const InkBox ink = inkBetween(row.get(), 0, int(pixGetWidth(row.get())) - 1);
    const std::vector<std::pair<int, int>> cells = characterColumns(row.get(), ink.left, ink.top, ink.right, ink.bottom);
    const size_t n = cells.size();
    if (n < 3)
        return column.text;
    const auto width = [&cells](size_t i) { return cells[i].second - cells[i].first + 1; };
    std::vector<int> widths;
    for (size_t i = 0; i < n; ++i)
        widths.push_back(width(i));
    std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(n / 2), widths.end());
    const int usual = widths[n / 2];
    // The sign whose kanji the ink in the box looks most like; none below the least likeness. The
    // kanji of a small sign blur alike (株 資): ㈱, by far the commonest form, unless another is
    // clearly likelier.
    const auto likest = [&](const InkBox& box) -> const LegalFormSign* {
        const LegalFormSign* best = nullptr;
        double bestLikeness = kLeastLikeness, stockLikeness = 0;
        for (const LegalFormSign& s : kLegalFormSigns) {
            const double l = shapes.likeness(row.get(), box.left, box.top, box.right, box.bottom, QString(s.inside));
            if (&s == &kLegalFormSigns.front())
                stockLikeness = l;
            if (l > bestLikeness)
                best = &s, bestLikeness = l;
        }
        return best && stockLikeness > kLeastLikeness && stockLikeness + kClearlyLikelier > bestLikeness ? &kLegalFormSigns.front() : best;
    };
    // A bracket set in a column lies across it: a flat arc, a third of a character high at most.
    const auto flat = [&](size_t i) {
        const InkBox arc = inkBetween(row.get(), cells[i].first, cells[i].second);
        return !arc.empty() && 3 * arc.height() <= width(i) && 3 * arc.height() <= ink.height();
    };
    for (const bool start : {true, false}) {
        // The form stands at the end of the name, or after a logo set in its column: ink much
        // wider than the usual character.
        size_t at = start ? 0 : n - 1;
        if (2 * width(at) > 3 * usual)
            at = start ? 1 : n - 2;
        // One sign ("㈱"), or its kanji between brackets of their own ("︵株︶").
        const LegalFormSign* sign = nullptr;
        size_t span = 1;
        if (const InkBox inside = bracketedInside(row.get(), cells[at].first, cells[at].second); !inside.empty()) {
            sign = likest(inside);
        } else if (const size_t first = start ? at : at - std::min<size_t>(at, 2); at >= 2 || start) {
            if (first + 2 < n && flat(first) && flat(first + 2) && !flat(first + 1))
                sign = likest(inkBetween(row.get(), cells[first + 1].first, cells[first + 1].second)), span = 3;
        }
        if (!sign)
            continue;
        // A sign read as a sign takes the one of its ink; the name stays as read.
        if (signRead) {
            QString text = column.text.trimmed();
            QChar& atEnd = start ? text.front() : text.back();
            if (span != 1 || !isLegalFormSign(atEnd))
                continue;
            atEnd = sign->sign;
            return text;
        }
        const QString form = span == 1 ? QString(sign->sign) : QStringLiteral("(%1)").arg(sign->inside);
        // What the engine made of the form and of a logo beyond it: what it read beyond the
        // characters of the name's ink (a kanji, two, or none where it dropped the form); marks
        // and blanks beside them go too.
        const auto read = std::count_if(column.text.begin(), column.text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        const size_t beyond = start ? at : n - 1 - at;
        const size_t characters = characterCount(row.get(), cells);
        qsizetype extra = std::max<qsizetype>(0, read - qsizetype(characters - std::min(characters, span + beyond)));
        QString text = column.text.trimmed();
        // The form's kanji read alone at that end is the form, whatever else the ink holds.
        const auto isLetter = [](QChar c) { return c.isLetterOrNumber(); };
        const qsizetype letter = start ? std::find_if(text.begin(), text.end(), isLetter) - text.begin()
                                       : text.size() - 1 - (std::find_if(text.rbegin(), text.rend(), isLetter) - text.rbegin());
        // So is it where small kana and a long vowel mark, narrow in the column, count as halves
        // of one kanji ('ビューテック株').
        if (letter >= 0 && letter < text.size() && text.at(letter) == sign->inside && (extra == 0 || span == 1))
            extra = 1;
        while (!text.isEmpty() && extra > 0) {
            if ((start ? text.front() : text.back()).isLetterOrNumber())
                --extra;
            text = start ? text.mid(1) : text.chopped(1);
        }
        while (!text.isEmpty() && !(start ? text.front() : text.back()).isLetterOrNumber())
            text = start ? text.mid(1) : text.chopped(1);
        // A name of a kanji or two is no company's: the column was something else.
        if (std::count_if(text.begin(), text.end(), isKanaOrKanji) < 2)
            return column.text;
        return start ? form + text : text + form;
    }
    return column.text;
}

void putBackColumnLegalMarks(Pix* pix, ColumnReading* reading, GlyphShapes& shapes)
{
    const auto named = [](const RecognizedLine& c) { return japaneseLegalForm().match(c.text).hasMatch() && !endsInSign(c.text); };
    if (std::any_of(reading->columns.begin(), reading->columns.end(), named))
        return;
    static const QRegularExpression kanaAndKanji(QStringLiteral(R"(^[^\p{N}]*[\x{3041}-\x{30FF}\x{4E00}-\x{9FFF}]{2}[^\p{N}]*$)"));
    // A logo above the name reads as a mark or two set apart ("4財 ブルーバード観光"), digits among
    // them: the name's characters alone are weighed against the ink, and the logo's marks go.
    static const QRegularExpression logoMarks(QStringLiteral(R"(^\S{1,2}\s+(?=\S))"));
    for (RecognizedLine& c : reading->columns) {
        if (kanaAndKanji.match(c.text).hasMatch()) {
            c.text = withColumnLegalMark(pix, c, shapes);
        } else if (RecognizedLine name = c; kanaAndKanji.match(name.text.remove(logoMarks)).hasMatch()) {
            if (const QString marked = withColumnLegalMark(pix, name, shapes); marked != name.text)
                c.text = marked;
        }
    }
}
