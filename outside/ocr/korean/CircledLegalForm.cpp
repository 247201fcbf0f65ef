#include "outside/ocr/korean/CircledLegalForm.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/lines/GlyphShapes.h"

#include <QRegularExpression>

#include <algorithm>
#include <leptonica/allheaders.h>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kInk = 128;
// The mark is this many tenths of the line's height tall: as tall as the type, give or take.
constexpr int kLeastMarkTenths = 6;
constexpr int kMostMarkTenths = 13;
// The character at an end of the line is this many tenths of the line's height wide.
constexpr int kLeastCellTenths = 6;
constexpr int kMostCellTenths = 13;
// How like ㈜ the ink must look, and how much more like it than like a syllable.
constexpr double kLeastLikeness = 0.7;
constexpr double kClearlyLiker = 0.1;
// How like ㈜ the ink must look to take the place of another syllable the engine read there.
constexpr double kSureLikeness = 0.85;
// 주 and the syllables of 주 with a final consonant (주, 죽 … 줗).
constexpr char16_t kJu = u'주';
constexpr char16_t kJuLast = u'줗';
// Paper this many tenths of the line's height wide between the mark and the name is a blank.
constexpr int kBlankTenths = 2;
// A Latin letter or digit is about this many tenths of a syllable wide.
constexpr int kLatinTenths = 6;

struct Piece {
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The boxes the character at one end of the ink may have: the pieces that stand within about a
// character of that end, cut at each column of paper near a character's width (the emptiest
// column where there is none): the mark's brackets stand apart from its 주 as syllables do.
std::vector<Piece> endCells(const std::vector<Piece>& pieces, const std::vector<int>& columnInk, int offsetX, int lineHeight, bool start)
{
    const int end = start
        ? pieces.front().left
        : std::max_element(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.right < b.right; })->right;
    const int sign = start ? 1 : -1;
    std::vector<int> cuts;
    int least = -1, emptiest = end + sign * lineHeight;
    for (int d = lineHeight * kLeastCellTenths / 10; d <= lineHeight * kMostCellTenths / 10; ++d) {
        const int x = end + sign * d;
        if (x - offsetX < 0 || x - offsetX >= int(columnInk.size()))
            continue;
        const int ink = columnInk[size_t(x - offsetX)];
        if (ink == 0)
            cuts.push_back(x);
        if (least < 0 || ink < least)
            least = ink, emptiest = x;
    }
    if (cuts.empty())
        cuts.push_back(emptiest);
    std::vector<Piece> cells;
    for (const int cut : cuts) {
        Piece cell{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1};
        for (const Piece& p : pieces) {
            const int centre = (p.left + p.right) / 2;
            if (centre >= std::min(end, cut) && centre <= std::max(end, cut)) {
                cell.top = std::min(cell.top, p.top);
                cell.bottom = std::max(cell.bottom, p.bottom);
                cell.left = std::min(cell.left, p.left);
                cell.right = std::max(cell.right, p.right);
            }
        }
        if (cell.bottom >= 0 && std::none_of(cells.begin(), cells.end(), [&](const Piece& c) {
                return c.left == cell.left && c.right == cell.right && c.top == cell.top && c.bottom == cell.bottom;
            }))
            cells.push_back(cell);
    }
    return cells;
}

// The syllable the engine read at that end of the line, if it read one (none where it read the mark).
QString endSyllable(const QString& text, bool start)
{
    const QString trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[start ? i : trimmed.size() - 1 - i];
        if (c == u'㈜')
            return {};
        if (c.isLetterOrNumber())
            return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3 ? QString(c) : QString();
    }
    return {};
}

} // namespace

CircledMark circledMarkOfLine(GlyphShapes& shapes, Pix* pix, const RecognizedLine& line, const RecognizedLine& ink)
{
    const int lineHeight = line.bottom - line.top + 1;
    // The mark may stand a little above and below the type's box.
    const int pad = lineHeight / 4;
    const int top = std::max(0, ink.top - pad), bottom = std::min(int(pixGetHeight(pix)) - 1, ink.bottom + pad);
    BOX* clip = boxCreate(ink.left, top, ink.right - ink.left + 1, bottom - top + 1);
    const PixPtr crop(pixClipRectangle(pix, clip, nullptr));
    boxDestroy(&clip);
    const PixPtr binary(crop ? pixThresholdToBinary(crop.get(), kInk) : nullptr);
    const BoxaPtr boxes(binary ? pixConnCompBB(binary.get(), 8) : nullptr);
    if (!boxes)
        return {};
    std::vector<Piece> pieces;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        // Specks of the paper are no ink of the type.
        if (5 * std::max(w, h) >= lineHeight)
            pieces.push_back({ink.left + x, top + y, ink.left + x + w - 1, top + y + h - 1});
    }
    if (pieces.size() < 3)
        return {};
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
    std::vector<int> columnInk(size_t(pixGetWidth(binary.get())), 0);
    for (const Piece& p : pieces) {
        for (int x = p.left; x <= p.right; ++x) {
            for (int y = p.top; y <= p.bottom; ++y) {
                l_uint32 v = 0;
                pixGetPixel(binary.get(), l_uint32(x - ink.left), l_uint32(y - top), &v);
                columnInk[size_t(x - ink.left)] += int(v);
            }
        }
    }
    for (const CircledMark::Place place : {CircledMark::Start, CircledMark::End}) {
        const bool start = place == CircledMark::Start;
        // The mark where the ink of one of the end's cells looks clearly more like ㈜ than like 주
        // or the syllable the engine read there.
        const QString read = endSyllable(line.text, start);
        // A syllable of 주 read where the ink is clearly the mark's is what the engine made of it.
        const bool readAsJu =
            read.size() == 1 && ((read[0].unicode() >= kJu && read[0].unicode() <= kJuLast) || QStringLiteral("쥐줘쥬줴져").contains(read));
        std::optional<Piece> found;
        double clearest = 0, likeness = 0;
        for (const Piece& cell : endCells(pieces, columnInk, ink.left, lineHeight, start)) {
            // Ink running on past the band round the line is a larger character's the line cut through.
            if (cell.height() * 10 < lineHeight * kLeastMarkTenths || cell.height() * 10 > lineHeight * kMostMarkTenths || cell.top <= top
                || cell.bottom >= bottom)
                continue;
            const double mark = shapes.likeness(pix, cell.left, cell.top, cell.right, cell.bottom, QStringLiteral("㈜"));
            if (mark < kLeastLikeness)
                continue;
            // 주 and the syllables built on it ("준", "중") hold most of the mark's ink.
            double syllable = read.isEmpty() ? -2 : shapes.likeness(pix, cell.left, cell.top, cell.right, cell.bottom, read);
            for (char16_t ju = kJu; ju <= kJuLast; ++ju)
                syllable = std::max(syllable, shapes.likeness(pix, cell.left, cell.top, cell.right, cell.bottom, QString(QChar(ju))));
            if (mark >= syllable + kClearlyLiker && mark - syllable > clearest)
                found = cell, clearest = mark - syllable, likeness = mark;
        }
        if (!found)
            continue;
        const Piece mark = *found;
        CircledMark circled;
        circled.place = place;
        const int centre = (mark.left + mark.right) / 2;
        circled.beyondText = start ? centre < line.left : centre > line.right;
        int gap = lineHeight;
        for (const Piece& o : pieces) {
            if (o.left >= mark.left && o.right <= mark.right)
                continue;
            if (start && o.left > mark.right)
                gap = std::min(gap, o.left - mark.right - 1);
            if (!start && o.right < mark.left)
                gap = std::min(gap, mark.left - o.right - 1);
        }
        circled.apart = gap * 10 >= lineHeight * kBlankTenths;
        // The engine may leave the mark out of the text though its box holds the mark: the text's
        // characters then fill the ink beside it, a syllable to about the mark's height, a Latin
        // letter or digit to less.
        const int beside = start ? ink.right - (mark.right + gap) : (mark.left - gap) - ink.left;
        const auto hangul = std::count_if(line.text.begin(), line.text.end(),
                                          [](QChar c) { return (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) || c == u'㈜'; });
        const auto latin =
            std::count_if(line.text.begin(), line.text.end(), [](QChar c) { return c.unicode() < 0x250 && c.isLetterOrNumber(); });
        if (beside * 10 >= int(hangul * 10 + latin * kLatinTenths - 5) * mark.height() && !readAsJu)
            circled.beyondText = true;
        // Ink the text's characters need that the engine read as another syllable is the mark only
        // where it looks like the mark nearly as the faces draw it: in a heavy or large face a
        // name's last syllable ('곽하린') can look more like the mark than like that syllable.
        if (!read.isEmpty() && !readAsJu && !circled.beyondText && likeness < kSureLikeness)
            continue;
        return circled;
    }
    return {};
}

QString withCircledLegalForm(const QString& text, const CircledMark& mark)
{
    // A legal form read whole stays: "(주)", "(유)" of 유한회사.
    static const QRegularExpression formFirst(QStringLiteral(R"(^\s*(?:㈜|[(（][\x{AC00}-\x{D7A3}][)）]|주식회사))"));
    static const QRegularExpression formLast(QStringLiteral(R"((?:㈜|[(（][\x{AC00}-\x{D7A3}][)）]|주식회사)\s*$)"));
    // What the engine made of the mark and its 주: marks, or a letter or digit or two, set apart
    // or after the name's last syllable ("우성기계@#", "2) 가람출판사", "늘푸른농산 8"); else a
    // syllable with or without a bracket.
    static const QRegularExpression scrapsFirst(
        QStringLiteral(R"(^[^\p{L}\p{N}]*[A-Za-z0-9]{1,2}[^\p{L}\p{N}\s]*\s+|^[^\p{L}\p{N}\s(（]+\s*)"));
    static const QRegularExpression scrapsLast(
        QStringLiteral(R"(\s+[^\p{L}\p{N}\s]*[A-Za-z0-9]{1,2}[^\p{L}\p{N}]*$|\s*[^\p{L}\p{N}\s)）]+$)"));
    static const QRegularExpression readFirst(QStringLiteral(R"(^[^\p{L}\p{N}]*(?:[\x{AC00}-\x{D7A3}]|[A-Za-z]{1,2})[)）]?\s*)"));
    static const QRegularExpression readLast(QStringLiteral(R"(\s*[(（]?(?:[\x{AC00}-\x{D7A3}]|[A-Za-z]{1,2})[^\p{L}\p{N}]*$)"));
    // The mark's own bracket read again beside it: "㈜ ) 태양화학".
    static const QRegularExpression bracketAfter(QStringLiteral(R"(^㈜(\s*)[)）]\s*)"));
    static const QRegularExpression bracketBefore(QStringLiteral(R"(\s*[(（](\s*)㈜$)"));
    QString name = text.trimmed().replace(bracketAfter, QStringLiteral("㈜\\1")).replace(bracketBefore, QStringLiteral("\\1㈜"));
    const bool first = mark.place == CircledMark::Start && !formFirst.match(name).hasMatch();
    const bool last = mark.place == CircledMark::End && !formLast.match(name).hasMatch();
    if (!first && !last)
        return name == text.trimmed() ? text : name;
    // Where the engine read something of the mark, its blank beside the name tells whether the
    // mark stands apart.
    QString blank = mark.apart ? QStringLiteral(" ") : QString();
    QRegularExpressionMatch read = (first ? scrapsFirst : scrapsLast).match(name);
    if (!read.hasMatch() && !mark.beyondText)
        read = (first ? readFirst : readLast).match(name);
    if (read.hasMatch()) {
        blank = (first ? read.captured().back() : read.captured().front()).isSpace() ? QStringLiteral(" ") : QString();
        name.remove(read.capturedStart(), read.capturedLength());
    }
    // A name of a syllable is no company's: the line was something else.
    if (std::count_if(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }) < 2)
        return text;
    return first ? QStringLiteral("㈜") + blank + name : name + blank + QStringLiteral("㈜");
}
