#include "outside/ocr/japanese/RowLegalMark.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/japanese/JapaneseLegalForms.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/GlyphShapes.h"
#include "outside/ocr/lines/InkBox.h"
#include "outside/ocr/lines/LineRereading.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <leptonica/allheaders.h>
#include <utility>

namespace {

// The height the kanji within the sign is read at.
constexpr float kReadHeight = 40.0f;
// The ring or brackets take up this many tenths of the sign's width and height at each side; a bold
// face sets its brackets closer round the kanji.
constexpr std::array kRingTenths{2, 1};
// A logo is at most this many times the type's height wide.
constexpr int kLogoTypes = 3;
// How like a sign the ink must look, and by how much it may look more like the kanji read there:
// the faces' rings and brackets round a kanji look like a kanji of many strokes ("帽" for ㈱)
// about as much, and the kanji within, read alone, decides.
constexpr double kLeastLikeness = 0.45;
constexpr double kLikerRead = 0.05;
// The sign is this many tenths of the type's height tall, and at least this many tenths of its
// own height wide: about a character's square.
constexpr int kLeastSignTenths = 7;
constexpr int kMostSignTenths = 14;
constexpr int kLeastWidthTenths = 7;
// How much more the ink beside a sign must look like the character read next but one to it than
// like the one read beside it, for that one to be the sign's ink read a second time.
constexpr double kClearlyLiker = 0.1;

// A character's ink, cut where it runs on past the band round the row: a larger thing's, a logo's.
struct CharacterInk : InkBox {
    bool cut = false;
};

bool isKanaOrKanji(QChar c)
{
    return (c.unicode() >= 0x3041 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
}

// Whether the line's box lies wholly on the image, so that its ink may be cut into characters.
bool liesOnImage(Pix* pix, const RecognizedLine& line)
{
    return line.left >= 0 && line.top >= 0 && line.right < int(pixGetWidth(pix)) && line.bottom < int(pixGetHeight(pix));
}

// Whether the ink is the size of a sign beside type `type` high: about a character's square.
bool hasSignSize(const InkBox& ink, int type)
{
    return 10 * ink.height() >= kLeastSignTenths * type && 10 * ink.height() <= kMostSignTenths * type
        && 10 * ink.width() >= kLeastWidthTenths * ink.height() && 10 * ink.width() <= kMostSignTenths * ink.height();
}

// Whether the ink looks like one of the signs, and not clearly more like `read`, the one character
// the engine read there (none where it is empty).
bool looksLikeSign(GlyphShapes& shapes, Pix* pix, const InkBox& ink, const QString& read)
{
    double likest = -2;
    for (const LegalFormSign& s : kLegalFormSigns)
        likest = std::max(likest, shapes.likeness(pix, ink.left, ink.top, ink.right, ink.bottom, QString(s.sign)));
    if (likest < kLeastLikeness)
        return false;
    const double readLikeness = read.isEmpty() ? -2 : shapes.likeness(pix, ink.left, ink.top, ink.right, ink.bottom, read);
    return readLikeness <= likest + kLikerRead;
}

// The sign whose kanji the ink within the box `sign` reads as, without the ring or brackets round
// it (`ringTenths` tenths of the box at each side): alone on paper as one character or as a line ("有有" where the engine took it for two), or
// where it stands as one of the four kanji; none where it reads as another.
const LegalFormSign* signWithinRing(TesseractEngine& engine, const std::string& data, Pix* pix, const InkBox& sign, int ringTenths)
{
    const int side = sign.width() * ringTenths / 10, across = sign.height() * ringTenths / 10;
    const InkBox inside{sign.left + side, sign.top + across, sign.right - side, sign.bottom - across};
    const int margin = inside.height();
    const PixPtr alone = onPaper(pix, inside, margin);
    const RecognizedLine onItsPaper{{}, margin, margin, margin + inside.width() - 1, margin + inside.height() - 1, 0};
    const RecognizedLine inPlace{{}, inside.left, inside.top, inside.right, inside.bottom, 0};
    const struct {
        Pix* pix;
        const RecognizedLine& box;
        LineMode mode;
    } readings[] = {
        {alone.get(), onItsPaper, {true, {}, false}},
        {alone.get(), onItsPaper, {false, {}, false}},
        {pix, inPlace, {true, "株有資名", false}},
    };
    for (const auto& reading : readings) {
        if (!reading.pix)
            continue;
        const QString read = readBoxAt(engine, reading.pix, data, reading.box, kReadHeight, reading.mode).text.trimmed();
        const auto found = std::find_if(kLegalFormSigns.begin(), kLegalFormSigns.end(), [&read](const LegalFormSign& s) {
            return !read.isEmpty() && read.size() <= 2 && read.count(s.inside) == read.size();
        });
        if (found != kLegalFormSigns.end())
            return &*found;
    }
    return nullptr;
}

// The sign whose kanji the ink within the box `sign` reads as, its ring or brackets set wide or, in a
// bold face, close round it; none where it reads as another.
const LegalFormSign* signWithin(TesseractEngine& engine, const std::string& data, Pix* pix, const InkBox& sign)
{
    for (const int ringTenths : kRingTenths) {
        if (const LegalFormSign* found = signWithinRing(engine, data, pix, sign, ringTenths))
            return found;
    }
    return nullptr;
}

// The line's text with the sign its ink (an 8-bit image with dark type) shows at its start or end,
// beside a logo or not, in place of what the engine read there; the text as it was where neither
// end of the ink looks clearly more like such a sign than like the character the engine read. The
// kanji within the sign is read alone with `data`.
QString withRowLegalMark(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix, const RecognizedLine& line)
{
    const int high = line.bottom - line.top + 1;
    if (high < 8 || !liesOnImage(pix, line))
        return line.text;
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    // The ink of the characters of the row between `top` and `bottom`: the engine's box may leave
    // the sign out, so the row's ink a character each way beyond it as long as no gap wider than
    // the type parts it from the line's characters.
    const auto characterInks = [&](int top, int bottom) {
        const int size = bottom - top + 1;
        const std::vector<std::pair<int, int>> cells =
            characterColumns(pix, std::max(0, line.left - 2 * size), top, std::min(width - 1, line.right + 2 * size), bottom);
        const auto inLine = [&line](const std::pair<int, int>& c) { return c.second >= line.left && c.first <= line.right; };
        const auto first = std::find_if(cells.begin(), cells.end(), inLine);
        const auto last = std::find_if(cells.rbegin(), cells.rend(), inLine);
        std::vector<CharacterInk> inks;
        if (first == cells.end())
            return inks;
        size_t from = size_t(first - cells.begin()), to = cells.size() - 1 - size_t(last - cells.rbegin());
        if (from > 0 && cells[from].first - cells[from - 1].second <= size)
            --from;
        if (to + 1 < cells.size() && cells[to + 1].first - cells[to].second <= size)
            ++to;
        // The sign's ring may stand a little above and below the type.
        const int pad = size / 4;
        const int above = std::max(0, top - pad), below = std::min(height - 1, bottom + pad);
        for (size_t i = from; i <= to; ++i) {
            CharacterInk ink{inkWithin(pix, cells[i].first, above, cells[i].second, below)};
            ink.cut = (ink.top <= above && above > 0) || (ink.bottom >= below && below < height - 1);
            inks.push_back(ink);
        }
        return inks;
    };
    const auto middleHeight = [](const std::vector<CharacterInk>& inks) {
        std::vector<int> heights;
        for (const InkBox& ink : inks)
            heights.push_back(ink.height());
        std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2), heights.end());
        return heights[heights.size() / 2];
    };
    std::vector<CharacterInk> inks = characterInks(line.top, line.bottom);
    if (inks.size() < 2)
        return line.text;
    // A logo beside the name makes the line taller than its type, and the characters' cells as
    // wide as the logo: the characters are cut again within the rows of the type.
    int type = middleHeight(inks);
    if (2 * type < high) {
        std::vector<int> tops, bottoms;
        for (const InkBox& ink : inks)
            tops.push_back(ink.top), bottoms.push_back(ink.bottom);
        std::nth_element(tops.begin(), tops.begin() + std::ptrdiff_t(tops.size() / 2), tops.end());
        std::nth_element(bottoms.begin(), bottoms.begin() + std::ptrdiff_t(bottoms.size() / 2), bottoms.end());
        inks = characterInks(tops[tops.size() / 2], bottoms[bottoms.size() / 2]);
        if (inks.size() < 3)
            return line.text;
        type = middleHeight(inks);
    }
    if (inks.size() < 3)
        return line.text;
    const QString text = line.text.trimmed();
    // The sign stands at the end of the name, or after a logo: ink much taller or wider than the
    // type, or cut by the band round the type.
    const auto isLogo = [&inks, type](size_t i) {
        return inks[i].cut || 10 * std::max(inks[i].height(), inks[i].width()) > kMostSignTenths * type;
    };
    // A logo's ring cut by the band stands in pieces, with what it rings between them.
    const auto logosAt = [&](bool start) {
        const auto index = [&](size_t i) { return start ? i : inks.size() - 1 - i; };
        size_t logos = 0;
        for (size_t i = 0;
             isLogo(index(0)) && i + 3 < inks.size() && std::abs(inks[index(i)].left - inks[index(0)].left) <= kLogoTypes * type; ++i) {
            if (isLogo(index(i)))
                logos = i + 1;
        }
        return logos;
    };
    const size_t leading = logosAt(true), trailing = logosAt(false);
    // Logos at both ends may leave fewer than the sign and two characters of the name.
    if (leading + trailing + 3 > inks.size())
        return line.text;
    const size_t characters = inks.size() - leading - trailing - 1; // of the name
    for (const bool start : {true, false}) {
        const size_t at = start ? leading : inks.size() - 1 - trailing;
        const InkBox& ink = inks[at];
        if (!hasSignSize(ink, type))
            continue;
        // The kanji or kana the engine read at that end, where the ink is about as like the sign.
        static const QRegularExpression kanaOrKanji(QStringLiteral("[\\x{3041}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
        const qsizetype end = start ? text.indexOf(kanaOrKanji) : text.lastIndexOf(kanaOrKanji);
        if (!looksLikeSign(shapes, pix, ink, end < 0 ? QString() : QString(text.at(end))))
            continue;
        // The rings and brackets of the signs are alike in every face: the kanji within, read
        // alone on paper of its own (not beside the name's next character), tells them apart.
        const LegalFormSign* sign = signWithin(engine, data, pix, ink);
        if (!sign)
            continue;
        // What the engine made of a logo and of the sign's ring goes: letters, digits and marks at
        // that end, and where more kana and kanji than the name's characters are left, the kanji
        // it read for the sign. Marks at the other end are a logo's there.
        QString name = text;
        const auto trimOthers = [&name, start] {
            while (!name.isEmpty() && !isKanaOrKanji(start ? name.front() : name.back()))
                name = start ? name.mid(1) : name.chopped(1);
        };
        trimOthers();
        if (std::count_if(name.begin(), name.end(), isKanaOrKanji) > qsizetype(characters)) {
            name = start ? name.mid(1) : name.chopped(1);
            trimOthers();
        }
        while (!name.isEmpty() && !(start ? name.back() : name.front()).isLetterOrNumber())
            name = start ? name.chopped(1) : name.mid(1);
        // A name of a kanji or two is no company's: the line was something else.
        if (std::count_if(name.begin(), name.end(), isKanaOrKanji) < 2)
            return line.text;
        return start ? sign->sign + name : name + sign->sign;
    }
    return line.text;
}

// A trade name in Latin letters with the sign before or after it that the engine read as a kanji or
// marks ("Bloom Works帆", "Kiseki Labs(#)", "則Blue Harbor"): the name and the sign its ink shows,
// else the text as it was.
QString withLatinNameLegalMark(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix, const RecognizedLine& line)
{
    static const QRegularExpression after(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9 .&'-]*[A-Za-z0-9.])\s?([^\sA-Za-z0-9]{1,3})$)"));
    static const QRegularExpression before(QStringLiteral(R"(^([^\sA-Za-z0-9]{1,3})\s?([A-Za-z][A-Za-z0-9 .&'-]*[A-Za-z0-9.])$)"));
    const QString text = line.text.trimmed();
    const auto atEnd = after.match(text), atStart = before.match(text);
    if ((!atEnd.hasMatch() && !atStart.hasMatch()) || line.bottom - line.top < 8 || !liesOnImage(pix, line))
        return line.text;
    const std::vector<std::pair<int, int>> cells = characterColumns(pix, line.left, line.top, line.right, line.bottom);
    if (cells.size() < 3)
        return line.text;
    // The sign is about a square as tall as the name's capitals and tall letters.
    const bool first = !atEnd.hasMatch();
    const auto& signCell = first ? cells.front() : cells.back();
    const InkBox ink = inkWithin(pix, signCell.first, line.top, signCell.second, line.bottom);
    const InkBox name = first ? inkWithin(pix, cells[1].first, line.top, cells.back().second, line.bottom)
                              : inkWithin(pix, cells.front().first, line.top, cells[cells.size() - 2].second, line.bottom);
    const QString read = first ? atStart.captured(1) : atEnd.captured(2);
    if (ink.empty() || name.empty() || !hasSignSize(ink, name.height())
        || !looksLikeSign(shapes, pix, ink, read.size() == 1 ? read : QString()))
        return line.text;
    const LegalFormSign* sign = signWithin(engine, data, pix, ink);
    if (!sign)
        return line.text;
    return first ? sign->sign + atStart.captured(2) : atEnd.captured(1) + sign->sign;
}

// A company's row whose sign the engine read as itself and a kanji beside it ("㈱貝大和精密",
// "三光印刷人㈱"): the row's ink holds a character fewer than the text, and the ink beside the
// sign's looks clearly more like the character read next but one to it. That kanji goes.
QString withoutSignReadTwice(GlyphShapes& shapes, Pix* pix, const RecognizedLine& line)
{
    const QString text = line.text.trimmed();
    const QString compact = withoutBlanks(text);
    const auto isSign = [](QChar c) {
        return std::any_of(kLegalFormSigns.begin(), kLegalFormSigns.end(), [c](const LegalFormSign& s) { return s.sign == c; });
    };
    if (compact.size() < 4 || line.bottom - line.top < 8 || !liesOnImage(pix, line)
        || !std::all_of(compact.begin(), compact.end(), [&isSign](QChar c) { return isKanaOrKanji(c) || isSign(c); }))
        return line.text;
    const std::vector<std::pair<int, int>> cells = characterColumns(pix, line.left, line.top, line.right, line.bottom);
    if (cells.size() < 3 || qsizetype(cells.size()) + 1 != compact.size())
        return line.text;
    const auto inkOf = [&](size_t i) { return inkWithin(pix, cells[i].first, line.top, cells[i].second, line.bottom); };
    for (const bool start : {true, false}) {
        const qsizetype sign = start ? 0 : compact.size() - 1, step = start ? 1 : -1;
        // The engine makes a kanji of the sign's bracket; kana narrower than a square may share a
        // cell of ink, so that one beside the sign is never taken for it.
        const QChar read = compact.at(sign + step);
        if (!isSign(compact.at(sign)) || read.unicode() < 0x4E00)
            continue;
        const QString beside(read), next(compact.at(sign + 2 * step));
        const InkBox signInk = inkOf(start ? 0 : cells.size() - 1), besideInk = inkOf(start ? 1 : cells.size() - 2);
        if (!hasSignSize(signInk, besideInk.height()) || !looksLikeSign(shapes, pix, signInk, beside))
            continue;
        const auto like = [&](const QString& c) {
            return shapes.likeness(pix, besideInk.left, besideInk.top, besideInk.right, besideInk.bottom, c);
        };
        if (like(next) < like(beside) + kClearlyLiker)
            continue;
        QString out = text;
        return out.remove(start ? out.indexOf(beside) : out.lastIndexOf(beside), 1);
    }
    return line.text;
}

} // namespace

void putBackRowLegalMarks(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix,
                          std::vector<RecognizedLine>* lines)
{
    const auto named = [](const RecognizedLine& l) { return japaneseLegalForm().match(l.text).hasMatch(); };
    if (std::none_of(lines->begin(), lines->end(), named)) {
        // Kana and kanji without two digits in a row: not an address, a number or a postal code (a
        // logo may read as a digit).
        static const QRegularExpression kanaAndKanji(QStringLiteral(R"([\x{3041}-\x{30FF}\x{4E00}-\x{9FFF}]{2})"));
        static const QRegularExpression digits(QStringLiteral(R"(\d\s*\d)"));
        // A Latin trade name takes the sign on a card in Japanese only.
        const bool japanese =
            std::any_of(lines->begin(), lines->end(), [](const RecognizedLine& l) { return kanaAndKanji.match(l.text).hasMatch(); });
        for (RecognizedLine& line : *lines) {
            if (kanaAndKanji.match(line.text).hasMatch() && !digits.match(line.text).hasMatch())
                line.text = withRowLegalMark(engine, data, shapes, pix, line);
            else if (japanese)
                line.text = withLatinNameLegalMark(engine, data, shapes, pix, line);
        }
    }
    // The sign, read or put back, may stand beside a kanji the engine made of its bracket.
    for (RecognizedLine& line : *lines)
        line.text = withoutSignReadTwice(shapes, pix, line);
}
