#include "outside/ocr/CircledLegalForm.h"

#include "outside/ocr/ScanCleanup.h"

#include <QRegularExpression>

#include <algorithm>
#include <leptonica/allheaders.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kInk = 128;
// The ring is this many tenths of the line's height tall: as tall as the type, give or take.
constexpr int kLeastRingTenths = 6;
constexpr int kMostRingTenths = 13;
// Paper this many tenths of the line's height wide between the mark and the name is a blank.
constexpr int kBlankTenths = 2;
// A Latin letter or digit is about this many tenths of a syllable wide.
constexpr int kLatinTenths = 6;

struct Piece {
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive
    bool inside(const Piece& o) const { return left > o.left && right < o.right && top > o.top && bottom < o.bottom; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Whether the piece is a ring round a character: about square, as tall as the type, with a piece
// of ink of some size inside its box.
bool isRing(const Piece& ring, const std::vector<Piece>& pieces, int lineHeight)
{
    const int w = ring.width(), h = ring.height();
    if (h * 10 < lineHeight * kLeastRingTenths || h * 10 > lineHeight * kMostRingTenths || 4 * w < 3 * h || 3 * w > 4 * h)
        return false;
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const Piece& o) { return o.inside(ring) && 20 * o.width() * o.height() >= w * h; });
}

// How far a piece's ink bends out at its middle against its top: a bracket's ink stands nearer its
// open side at the ends than at the middle ("(" bends left, ")" right); a stroke stands straight.
int bend(Pix* binary, const Piece& piece, int offsetX, int offsetY, bool opening)
{
    const auto edge = [&](int y) {
        for (int i = 0; i < piece.width(); ++i) {
            const int x = opening ? piece.left + i : piece.right - i;
            l_uint32 v = 0;
            pixGetPixel(binary, l_uint32(x - offsetX), l_uint32(y - offsetY), &v);
            if (v)
                return i;
        }
        return piece.width();
    };
    const int h = piece.height();
    return edge(piece.top + h / 10) - edge(piece.top + h / 2);
}

// Whether the pieces hold a bracketed character ("(주)" set as one sign) from `open` to `close`: two
// brackets as tall as the type, about a character apart, with ink between them.
bool isBracketed(Pix* binary, int offsetX, int offsetY, const Piece& open, const Piece& close, const std::vector<Piece>& pieces,
                 int lineHeight)
{
    const auto bracket = [&](const Piece& p, bool opening) {
        return 3 * p.width() <= p.height() && p.height() * 10 >= lineHeight * 8 && p.height() * 10 <= lineHeight * kMostRingTenths
            && 4 * bend(binary, p, offsetX, offsetY, opening) >= std::max(8, p.width());
    };
    const int apart = close.left - open.right;
    return bracket(open, true) && bracket(close, false) && std::abs(open.height() - close.height()) * 6 <= open.height()
        && apart * 10 >= lineHeight * 3 && apart * 10 <= lineHeight * 11 && std::any_of(pieces.begin(), pieces.end(), [&](const Piece& o) {
               const int centre = (o.left + o.right) / 2;
               return centre > open.right && centre < close.left && o.height() < open.height();
           });
}

} // namespace

CircledMark circledMarkOfLine(Pix* pix, const RecognizedLine& line, const RecognizedLine& ink)
{
    const int lineHeight = line.bottom - line.top + 1;
    // The ring may stand a little above and below the type's box.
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
    const auto byRight = [](const Piece& a, const Piece& b) { return a.right < b.right; };
    const Piece first = pieces.front(), last = *std::max_element(pieces.begin(), pieces.end(), byRight);
    // The bracket that closes a mark at the start, and the one that opens a mark at the end: the
    // nearest such piece.
    const auto partner = [&](bool opening) -> std::optional<Piece> {
        for (const Piece& p : pieces) {
            if (opening ? (p.left > first.right && isBracketed(binary.get(), ink.left, top, first, p, pieces, lineHeight))
                        : (p.right < last.left && isBracketed(binary.get(), ink.left, top, p, last, pieces, lineHeight)))
                return p;
        }
        return std::nullopt;
    };
    for (const auto& [place, end] : {std::pair{CircledMark::Start, first}, std::pair{CircledMark::End, last}}) {
        const bool start = place == CircledMark::Start;
        Piece ring = end;
        if (!isRing(ring, pieces, lineHeight)) {
            const std::optional<Piece> other = partner(start);
            if (!other)
                continue;
            ring = start ? Piece{end.left, std::min(end.top, other->top), other->right, std::max(end.bottom, other->bottom)}
                         : Piece{other->left, std::min(end.top, other->top), end.right, std::max(end.bottom, other->bottom)};
        }
        CircledMark mark;
        mark.place = place;
        const int centre = (ring.left + ring.right) / 2;
        mark.beyondText = place == CircledMark::Start ? centre < line.left : centre > line.right;
        int gap = lineHeight;
        for (const Piece& o : pieces) {
            if (o.left >= ring.left && o.right <= ring.right)
                continue;
            if (place == CircledMark::Start && o.left > ring.right)
                gap = std::min(gap, o.left - ring.right - 1);
            if (place == CircledMark::End && o.right < ring.left)
                gap = std::min(gap, ring.left - o.right - 1);
        }
        mark.apart = gap * 10 >= lineHeight * kBlankTenths;
        // The engine may leave the mark out of the text though its box holds the mark: the text's
        // characters then fill the ink beside it, a syllable to about the mark's height, a Latin
        // letter or digit to less.
        const int beside = place == CircledMark::Start ? ink.right - (ring.right + gap) : (ring.left - gap) - ink.left;
        const auto hangul = std::count_if(line.text.begin(), line.text.end(),
                                          [](QChar c) { return (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) || c == u'㈜'; });
        const auto latin =
            std::count_if(line.text.begin(), line.text.end(), [](QChar c) { return c.unicode() < 0x250 && c.isLetterOrNumber(); });
        if (beside * 10 >= int(hangul * 10 + latin * kLatinTenths - 5) * ring.height())
            mark.beyondText = true;
        return mark;
    }
    return {};
}

QString withCircledLegalForm(const QString& text, const CircledMark& mark)
{
    // A legal form read whole stays: "(주)", "(유)" of 유한회사.
    static const QRegularExpression formFirst(QStringLiteral(R"(^\s*(?:㈜|[(（][\x{AC00}-\x{D7A3}][)）]|주식회사))"));
    static const QRegularExpression formLast(QStringLiteral(R"((?:㈜|[(（][\x{AC00}-\x{D7A3}][)）]|주식회사)\s*$)"));
    // What the engine made of the ring and its 주: a syllable with or without a bracket, or a
    // letter or two, with the marks round it.
    static const QRegularExpression readFirst(QStringLiteral(R"(^[^\p{L}\p{N}]*(?:[\x{AC00}-\x{D7A3}]|[A-Za-z]{1,2})[)）]?\s*)"));
    static const QRegularExpression readLast(QStringLiteral(R"(\s*[(（]?(?:[\x{AC00}-\x{D7A3}]|[A-Za-z]{1,2})[^\p{L}\p{N}]*$)"));
    // The mark's own bracket read again beside it: "㈜ ) 태양화학".
    static const QRegularExpression bracketAfter(QStringLiteral(R"(^㈜(\s*)[)）]\s*)"));
    static const QRegularExpression bracketBefore(QStringLiteral(R"(\s*[(（](\s*)㈜$)"));
    QString name = text.trimmed().replace(bracketAfter, QStringLiteral("㈜\\1")).replace(bracketBefore, QStringLiteral("\\1㈜"));
    const QString blank = mark.apart ? QStringLiteral(" ") : QString();
    const bool first = mark.place == CircledMark::Start && !formFirst.match(name).hasMatch();
    const bool last = mark.place == CircledMark::End && !formLast.match(name).hasMatch();
    if (!first && !last)
        return name == text.trimmed() ? text : name;
    if (!mark.beyondText)
        name.remove(first ? readFirst : readLast);
    // A name of a syllable is no company's: the line was something else.
    if (std::count_if(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }) < 2)
        return text;
    return first ? QStringLiteral("㈜") + blank + name : name + blank + QStringLiteral("㈜");
}
