#include "outside/ocr/lines/ScriptLineRereading.h"

#include "outside/ocr/chinese/ChineseNameInk.h"
#include "outside/ocr/chinese/ChineseRowVotes.h"
#include "outside/ocr/chinese/ChineseSurnameSpelling.h"
#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/NameLineInk.h"
#include "outside/ocr/korean/CircledLegalForm.h"
#include "outside/ocr/korean/KoreanCardFields.h"
#include "outside/ocr/korean/KoreanLatinHeads.h"
#include "outside/ocr/lines/LineRereading.h"
#include "outside/ocr/web/WebAddressShape.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <iterator>
#include <leptonica/allheaders.h>

namespace {

// The height the engine reads a line best at (as for Japanese rows).
constexpr float kReadHeight = 40.0f;
// Small Latin type read larger shows the dots between its letters the better.
constexpr float kLargeReadHeight = 60.0f;
// A line in Latin letters on a card of another script, read this surely, is English as printed.
constexpr int kDoubtedLatin = 80;
// A name's row of large Han type the engine reads as nothing at the usual height may read
// smaller: "馮慧敏" does at 32 pixels and below, never at 40.
constexpr float kSmallReadHeight = 28.0f;
// A line read again replaces the first reading if about as sure: by this much less at most.
constexpr int kLessSure = 5;
// A line read again where there was none, or only Latin letters, is kept this sure.
constexpr int kSure = 60;
// A Chinese name's rare characters leave the engine less sure of the row it reads alone.
constexpr int kSureName = 40;
// A row of large type read this surely on the whole card is read right.
constexpr int kSureRow = 85;
constexpr int kInk = 128;
// A pixel this far from the paper's level is ink, on light paper or on a dark band.
constexpr int kInkFromPaper = 80;
// Type this many tenths of the body's height is large.
constexpr int kLargeType = 13;
// Blocks of ink set apart by paper this many times the body's height are read apart.
constexpr int kBlockGap = 3;
const std::string kLatinModel = "eng";

// The median height of the lines' type (bottom - top, unlike medianHeight's); 0 when there are none.
int typeHeight(const std::vector<RecognizedLine>& lines)
{
    std::vector<int> heights;
    for (const RecognizedLine& line : lines)
        heights.push_back(line.bottom - line.top);
    std::sort(heights.begin(), heights.end());
    return heights.empty() ? 0 : heights[heights.size() / 2];
}

qsizetype scriptLetters(int language, const QString& text)
{
    return std::count_if(text.begin(), text.end(), [language](QChar c) { return isLetterOfScript(language, c); });
}

// Where a line's e-mail or web address starts ("E-mail: ", a label in the script before it), -1 if
// it holds none.
qsizetype addressStart(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"([^\s:：]*(?:@|www|https?:)\S*)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = address.match(text);
    return m.hasMatch() ? m.capturedStart() : -1;
}

bool isMailOrWebLine(const QString& text)
{
    return addressStart(text) >= 0;
}

// Whether a line's type is large beside the body type `body` (a name's, a company's).
bool isLargeType(const RecognizedLine& line, int body)
{
    return (line.bottom - line.top) * 10 >= body * kLargeType;
}

// Whether a line may be a name set large that the engine misread: large type of eight characters
// at most, or twelve Latin letters, digits and marks (the engine makes two or three of the strokes
// of each character of a name: "age fee, de AY" for 糜德华), no e-mail or web address, no company,
// and no more than `mostDigits` digits.
bool mayBeLargeName(const RecognizedLine& line, int body, qsizetype mostDigits)
{
    const QString text = QString(line.text).remove(u' ');
    const bool scraps = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x250; });
    return isLargeType(line, body) && text.size() <= (scraps ? 12 : 8) && !isMailOrWebLine(text) && !isCompanyOfScript(text)
        && std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) <= mostDigits;
}

// A copy of a card on light paper whose type is set in grey, a line of it lighter than the ink
// level the rows are found by (a company beside its logo), with every level darkened so that
// what lies far enough from the paper's is ink; none where the paper is not so light.
PixPtr withGreyTypeDarkened(Pix* pix)
{
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix)), wpl = int(pixGetWpl(pix));
    l_uint32* data = pixGetData(pix);
    std::array<int, 256> levels{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ++levels[size_t(GET_DATA_BYTE(data + size_t(y) * size_t(wpl), x))];
    }
    const int paper = int(std::max_element(levels.begin(), levels.end()) - levels.begin());
    if (paper - kInkFromPaper <= kInk)
        return nullptr;
    PixPtr dark(pixCopy(nullptr, pix));
    l_uint32* out = pixGetData(dark.get());
    for (int y = 0; y < height; ++y) {
        l_uint32* row = out + size_t(y) * size_t(wpl);
        for (int x = 0; x < width; ++x) {
            const int level = 255 - (paper - int(GET_DATA_BYTE(row, x))) * (255 - kInk) / kInkFromPaper;
            SET_DATA_BYTE(row, x, std::clamp(level, 0, 255));
        }
    }
    return dark;
}

// The ink's box (inclusive) within a box of the image; all -1 when there is none.
struct InkExtent {
    int left = -1, top = -1, right = -1, bottom = -1;
};

InkExtent inkExtent(Pix* pix, int from, int top, int to, int bottom)
{
    const int wpl = int(pixGetWpl(pix));
    const l_uint32* data = pixGetData(pix);
    InkExtent ink;
    for (int y = top; y <= bottom; ++y) {
        const l_uint32* line = data + size_t(y) * size_t(wpl);
        for (int x = from; x <= to; ++x) {
            if (GET_DATA_BYTE(line, x) < kInk) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
        }
    }
    return ink;
}

// The stretches (inclusive left and right) of a box's ink set apart by paper at least `gap` wide.
std::vector<std::pair<int, int>> inkBlocks(Pix* pix, int from, int top, int to, int bottom, int gap)
{
    const int wpl = int(pixGetWpl(pix));
    const l_uint32* data = pixGetData(pix);
    std::vector<std::pair<int, int>> blocks;
    int paper = 0;
    for (int x = from; x <= to; ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = GET_DATA_BYTE(data + size_t(y) * size_t(wpl), x) < kInk;
        if (!ink) {
            ++paper;
        } else if (blocks.empty() || paper >= gap) {
            blocks.emplace_back(x, x);
            paper = 0;
        } else {
            blocks.back().second = x;
            paper = 0;
        }
    }
    return blocks;
}

// The line's box widened to the ink set on its row just beyond it, a character's width apart at
// most: the engine's layout may leave a first or last character of large type out of the line.
RecognizedLine extendedToInk(Pix* pix, const RecognizedLine& line)
{
    const int width = int(pixGetWidth(pix)), wpl = int(pixGetWpl(pix));
    const int gap = line.bottom - line.top + 1;
    const l_uint32* data = pixGetData(pix);
    const auto inkAt = [&](int x) {
        for (int y = line.top; y <= line.bottom; ++y) {
            if (GET_DATA_BYTE(data + size_t(y) * size_t(wpl), x) < kInk)
                return true;
        }
        return false;
    };
    RecognizedLine wider = line;
    for (int x = wider.left - 1, paper = 0; x >= 0 && paper <= gap; --x) {
        paper = inkAt(x) ? 0 : paper + 1;
        if (paper == 0)
            wider.left = x;
    }
    for (int x = wider.right + 1, paper = 0; x < width && paper <= gap; ++x) {
        paper = inkAt(x) ? 0 : paper + 1;
        if (paper == 0)
            wider.right = x;
    }
    return wider;
}

// Hangul set large is split by the engine's layout into two lines: the upper parts of the
// syllables, and touching or inside them, their final consonants or a circle read as scraps
// ("가선미" over "2ㄴ_" for 강성민, "Oo" inside "박도유" for 박도윤). Such a pair is read again as
// one line with the script's own model.
void joinSplitSyllableRows(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines)
{
    static const QRegularExpression number(QStringLiteral("[0-9]{3}"));
    const auto scrap = [](const RecognizedLine& l) {
        return (scriptLetters(kLanguageKorean, l.text) == 0 || l.confidence < kSure) && !isMailOrWebLine(l.text)
            && !number.match(l.text).hasMatch();
    };
    for (size_t i = 0; i < lines->size(); ++i) {
        for (size_t j = 0; j < lines->size(); ++j) {
            RecognizedLine& upper = (*lines)[i];
            const RecognizedLine& lower = (*lines)[j];
            const int h = upper.bottom - upper.top + 1;
            const int across = std::min(upper.right, lower.right) - std::max(upper.left, lower.left);
            if (i == j || lower.top < upper.top - h / 4 || lower.top > upper.bottom + h / 4 || lower.bottom - lower.top + 1 >= h
                || 2 * across < std::min(upper.right - upper.left, lower.right - lower.left) || isMailOrWebLine(upper.text) || !scrap(lower)
                || (scriptLetters(kLanguageKorean, upper.text) == 0 && !scrap(upper)))
                continue;
            const RecognizedLine both{{},
                                      std::min(upper.left, lower.left),
                                      std::min(upper.top, lower.top),
                                      std::max(upper.right, lower.right),
                                      std::max(upper.bottom, lower.bottom),
                                      0};
            const RecognizedLine again = readBoxAt(engine, pix, own, extendedToInk(pix, both), kReadHeight);
            if (scriptLetters(kLanguageKorean, again.text) < std::max<qsizetype>(1, scriptLetters(kLanguageKorean, upper.text))
                || again.confidence < kSure)
                continue;
            upper = {again.text,      std::min(both.left, again.left), both.top, std::max(both.right, again.right), both.bottom,
                     again.confidence};
            lines->erase(lines->begin() + qsizetype(j));
            if (j < i)
                --i;
            j = 0;
        }
    }
}

// A line of Hangul the engine's layout cut short: the first syllables of a role line left unread
// ("조정실 지사장" for 기획조정실 지사장) or read as scraps of their own beside it ("영", "업.",
// "본부 이사"). A line whose ink goes on beyond its box is read again out to that ink, and taken
// when it reads as before with more syllables run onto its ends, surely; the scraps inside it go.
void widenCutKoreanLines(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines)
{
    const std::vector<RecognizedLine> read = *lines;
    for (const RecognizedLine& line : read) {
        // A scrap a line before took in is gone.
        if (std::none_of(lines->begin(), lines->end(), [&line](const RecognizedLine& o) {
                return o.left == line.left && o.top == line.top && o.right == line.right && o.text == line.text;
            }))
            continue;
        const int h = line.bottom - line.top + 1;
        const qsizetype hangul = scriptLetters(kLanguageKorean, line.text);
        if (hangul < 2 || std::any_of(line.text.begin(), line.text.end(), [](QChar c) { return c.isDigit() || c == u'@'; }))
            continue;
        const RecognizedLine wide = extendedToInk(pix, line);
        if ((line.left - wide.left) + (wide.right - line.right) < h / 2)
            continue;
        const auto inside = [&wide](const RecognizedLine& o) {
            return o.left >= wide.left - 2 && o.right <= wide.right + 2 && 2 * (std::min(o.bottom, wide.bottom) - std::max(o.top, wide.top)) > o.bottom - o.top;
        };
        qsizetype covered = 0;
        for (const RecognizedLine& o : *lines) {
            if (inside(o))
                covered += scriptLetters(kLanguageKorean, o.text);
        }
        const RecognizedLine again = readBoxAt(engine, pix, own, wide, kReadHeight);
        // The line as read before, with syllables run onto its first or last word: a logo's or an
        // icon's strokes read as words of their own, or the line read otherwise, are no cut part.
        const QString before = line.text.simplified(), after = again.text.simplified();
        static const QRegularExpression runOn(QStringLiteral(R"(^[\x{AC00}-\x{D7A3}]+$)"));
        const bool grown = (after.endsWith(before) && runOn.match(after.chopped(before.size())).hasMatch())
            || (after.startsWith(before) && runOn.match(after.mid(before.size())).hasMatch());
        if (!grown || again.confidence < kSure || scriptLetters(kLanguageKorean, again.text) < std::max(hangul + 1, covered))
            continue;
        const RecognizedLine whole{again.text, wide.left, line.top, wide.right, line.bottom, again.confidence};
        lines->erase(std::remove_if(lines->begin(), lines->end(), [&](const RecognizedLine& o) { return inside(o) && o.text != line.text; }),
                     lines->end());
        std::replace_if(lines->begin(), lines->end(), [&](const RecognizedLine& o) { return o.left == line.left && o.top == line.top && o.text == line.text; }, whole);
    }
}

// An address line the engine's layout ended at the road's number, leaving the building and floor
// set after it on the same row unread ("… 테헤란로 144," without "한솔빌딩 23층"). The ink going on
// beyond the line's end, where no other line was read, is read on its own and taken where it reads
// surely as Hangul words.
void readCutKoreanAddressEnds(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines)
{
    for (RecognizedLine& line : *lines) {
        if (!isAddressOfScript(line.text))
            continue;
        const int h = line.bottom - line.top + 1;
        const RecognizedLine tail{{}, line.right + 1, line.top, extendedToInk(pix, line).right, line.bottom, 0};
        if (tail.right - tail.left < h || coveredByLine(*lines, tail))
            continue;
        const RecognizedLine again = readBoxAt(engine, pix, own, tail, kReadHeight);
        if (again.confidence < kSure || scriptLetters(kLanguageKorean, again.text) < 2)
            continue;
        // The comma after the number may be read again at the tail's start.
        static const QRegularExpression marks(QStringLiteral(R"(^[^\p{L}\p{N}]+)"));
        QString rest = again.text.simplified();
        const bool comma = rest.left(int(marks.match(rest).capturedLength())).contains(u',');
        rest.remove(marks);
        line.text = line.text.trimmed();
        if (comma && !line.text.endsWith(u','))
            line.text += u',';
        line.text += u' ' + rest;
        line.right = tail.right;
    }
}

// The rows of ink in `area` of an 8-bit image, top down, each with the box of its ink: pixels set
// apart from the area's paper (its commonest level, light or dark) by rows of paper.
std::vector<RecognizedLine> inkRowsIn(Pix* pix, const RecognizedLine& area)
{
    const int wpl = int(pixGetWpl(pix));
    const l_uint32* data = pixGetData(pix);
    const auto level = [&](int x, int y) { return int(GET_DATA_BYTE(data + size_t(y) * size_t(wpl), x)); };
    std::array<int, 256> levels{};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x)
            ++levels[size_t(level(x, y))];
    }
    const int paper = int(std::max_element(levels.begin(), levels.end()) - levels.begin());
    std::vector<RecognizedLine> rows;
    bool inRow = false;
    for (int y = area.top; y <= area.bottom; ++y) {
        int left = area.right + 1, right = area.left - 1;
        for (int x = area.left; x <= area.right; ++x) {
            if (std::abs(level(x, y) - paper) > kInkFromPaper) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < left) {
            inRow = false;
            continue;
        }
        if (!inRow)
            rows.push_back({{}, left, y, right, y, 0});
        inRow = true;
        RecognizedLine& row = rows.back();
        row.left = std::min(row.left, left);
        row.right = std::max(row.right, right);
        row.bottom = y;
    }
    return rows;
}

// The floor an address wrapped onto a line of its own below, too short for the engine's layout to
// read ("서울특별시 구로구 디지털로 253" over "5층"): the row of ink under the start of an address
// line, in its type and where no line was read, is read with the Korean model and taken as a line
// where it reads surely as a floor, a room or a building with its number.
void readFloorsBelowKoreanAddresses(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines)
{
    static const QRegularExpression floor(QString::fromUtf8(R"(^(?:[가-힣A-Za-z0-9]+\s)?[0-9]{1,3}\s?(?:층|호|동)$)"));
    const auto scrap = [](const RecognizedLine& l) {
        return l.confidence < kSure || std::count_if(l.text.begin(), l.text.end(), [](QChar c) { return c.isLetterOrNumber(); }) < 2;
    };
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    for (size_t i = 0; i < lines->size(); ++i) {
        const RecognizedLine line = (*lines)[i];
        const int h = line.bottom - line.top + 1;
        if (!isAddressOfScript(line.text))
            continue;
        // From the address line's top down to the next line read under it: the address's own row of
        // ink, then the floor's.
        RecognizedLine area{{}, std::max(0, line.left - h / 2), line.top, std::min(width - 1, line.left + 6 * h), std::min(height - 1, line.bottom + 2 * h), 0};
        for (const RecognizedLine& o : *lines) {
            if (!scrap(o) && o.top > line.top + h / 2 && o.right > area.left && o.left < area.right)
                area.bottom = std::min(area.bottom, o.top - 1);
        }
        const std::vector<RecognizedLine> rows = inkRowsIn(pix, area);
        if (rows.size() < 2 || rows[0].top > line.top + h / 2)
            continue;
        const RecognizedLine& ink = rows[1];
        const int inkHeight = ink.bottom - ink.top + 1;
        if (3 * inkHeight < h || 2 * inkHeight > 3 * h || ink.right - ink.left < h / 2)
            continue;
        RecognizedLine again = readBoxAt(engine, pix, own, ink, kReadHeight);
        again.text = again.text.simplified();
        if (again.confidence < kSure || !floor.match(again.text).hasMatch())
            continue;
        // Scraps the engine made of the floor go.
        const RecognizedLine found{again.text, ink.left, ink.top, ink.right, ink.bottom, again.confidence};
        lines->erase(std::remove_if(lines->begin() + qsizetype(i) + 1, lines->end(),
                                    [&found, &scrap](const RecognizedLine& o) {
                                        return scrap(o) && o.left >= found.left - 2 && o.right <= found.right + 2 && o.top >= found.top - 2
                                            && o.bottom <= found.bottom + 2;
                                    }),
                     lines->end());
        lines->insert(lines->begin() + qsizetype(i) + 1, found);
        ++i;
    }
}

// Whether the end of a line from `at` has the whole shape of an e-mail or a web address.
bool isWholeAddress(const QString& text, qsizetype at)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^(?:[a-z0-9._%+\-]+@[a-z0-9\-]+(?:\.[a-z0-9\-]+)+|(?:[a-z]{3,5}:\s*//)?(?:www\.)?[a-z0-9\-]+(?:\.[a-z0-9\-]+)+/?)$)"));
    return at >= 0 && shape.match(withWebAddressShape(text.mid(at).trimmed())).hasMatch();
}

// Whether the e-mail address `again` is `read` but for the dots, hyphens or underscores between the
// parts of its local part, of which `read` has fewer: a few pixels of ink the engine loses on the
// whole card ("hjang@" for "h.jang@", "junholim@" for "junho.lim@").
bool withSeparatorsLost(const QString& read, const QString& again)
{
    static const QRegularExpression separators(QStringLiteral("[._\\-]"));
    const qsizetype at = read.indexOf(u'@'), atAgain = again.indexOf(u'@');
    if (at <= 0 || atAgain <= 0 || read.mid(at) != again.mid(atAgain))
        return false;
    const QString local = read.left(at), localAgain = again.left(atAgain);
    return local.count(separators) < localAgain.count(separators)
        && QString(local).remove(separators) == QString(localAgain).remove(separators);
}

// The host of an e-mail or web address ("sejong-it.co.kr" of "h.jang@sejong-it.co.kr" and of
// "https://www.sejong-it.co.kr/"); empty when it names none.
QString hostOf(const QString& address)
{
    static const QRegularExpression host(QStringLiteral(R"(^(?:[a-z]{3,5}://)?(?:www\.)?([a-z0-9\-]+(?:\.[a-z0-9\-]+)+))"));
    const QString text = address.toLower();
    const auto m = host.match(text.mid(text.indexOf(u'@') + 1));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The e-mail and web addresses of a Chinese or Korean card read again alone with the English model:
// beside the script's model the engine reads their letters as others ("jingiao" for "jinqiao",
// "1.guo", "chang,jiang") and loses the dots between a name's parts. The English reading's address
// takes the place of the first where it has an address's whole shape and the first has not, or
// where it is surer, but a host that another line of the card first read alike stays
// ("sejong-it.co.kr", not "sejongiit"); and where it, or a reading half as large again, is the
// first with its lost separators.
void rereadAddressesInLatin(TesseractEngine& engine, Pix* pix, std::vector<RecognizedLine>* lines)
{
    if (!engine.hasLanguage(kLatinModel))
        return;
    QStringList texts;
    for (const RecognizedLine& line : *lines)
        texts << withWebAddressShape(line.text).toLower();
    for (RecognizedLine& line : *lines) {
        const qsizetype at = addressStart(line.text);
        if (at < 0)
            continue;
        const QString address = withWebAddressShape(line.text.mid(at).trimmed());
        const QString host = hostOf(address);
        const bool hostAgreed =
            !host.isEmpty() && std::count_if(texts.begin(), texts.end(), [&host](const QString& t) { return t.contains(host); }) >= 2;
        for (const float height : {kReadHeight, kLargeReadHeight}) {
            const RecognizedLine again = readBoxAt(engine, pix, kLatinModel, extendedToInk(pix, line), height);
            const qsizetype atAgain = addressStart(again.text);
            // A blank read inside the address ("zheng z@…" for "zheng_z@…") leaves its start behind.
            static const QRegularExpression piece(QStringLiteral(R"((?:^|\s)[a-z0-9._\-]+\s+$)"));
            const QString addressAgain = withWebAddressShape(again.text.mid(atAgain).trimmed());
            const bool surer = again.confidence > line.confidence && (!hostAgreed || hostOf(addressAgain) == host);
            // The larger reading is asked only for the separators: its letters are no surer.
            const bool usual = height == kReadHeight;
            if (isWholeAddress(again.text, atAgain) && !piece.match(again.text.left(atAgain)).hasMatch()
                && ((usual && (!isWholeAddress(line.text, at) || surer)) || withSeparatorsLost(address, addressAgain))) {
                line.text = line.text.left(at) + again.text.mid(atAgain).trimmed();
                break;
            }
        }
    }
}

// Whether the first stretch of ink in a box is a logo before the type after it: it stands taller
// than the type, or apart from it by twice the widest gap between its characters. A rule or a speck
// before it is no part of it. `typeLeft` is where the type starts.
bool startsWithLogo(Pix* pix, const RecognizedLine& box, int* typeLeft)
{
    const int h = box.bottom - box.top + 1;
    std::vector<std::pair<int, int>> blocks = inkBlocks(pix, box.left, box.top, box.right, box.bottom, std::max(2, h / 5));
    std::erase_if(blocks, [h](const std::pair<int, int>& b) { return 6 * (b.second - b.first + 1) < h; });
    if (blocks.size() < 2)
        return false;
    const InkExtent logo = inkExtent(pix, blocks.front().first, box.top, blocks.front().second, box.bottom);
    const InkExtent type = inkExtent(pix, blocks[1].first, box.top, blocks.back().second, box.bottom);
    const std::vector<std::pair<int, int>> glyphs = inkBlocks(pix, blocks[1].first, box.top, box.right, box.bottom, 1);
    int widestGap = 0;
    for (size_t i = 1; i < glyphs.size(); ++i)
        widestGap = std::max(widestGap, glyphs[i].first - glyphs[i - 1].second);
    *typeLeft = blocks[1].first;
    return 4 * (logo.bottom - logo.top + 1) > 5 * (type.bottom - type.top + 1) || blocks[1].first - blocks.front().second >= 2 * widestGap;
}

// A logo set before a Chinese company's name, read as a character of its own on the company's line
// ("合  嘉禾影視有限公司", "令 天润食品集团有限公司") or as a line of one character just before it, goes.
// A character of the name set apart ("寶 島食品…") is as tall as the rest and as near.
void dropLogoBeforeCompany(Pix* pix, std::vector<RecognizedLine>* lines)
{
    static const QRegularExpression lead(QStringLiteral(R"(^[^\p{Han}\p{L}\p{N}]*\p{Han}\s+(?=\p{Han}{4,}))"));
    static const QRegularExpression oneCharacter(QStringLiteral(R"(^[^\p{Han}\p{L}\p{N}]*\p{Han}[^\p{Han}\p{L}\p{N}]*$)"));
    for (size_t i = 0; i < lines->size(); ++i) {
        RecognizedLine& line = (*lines)[i];
        const auto m = lead.match(line.text);
        const int h = line.bottom - line.top + 1;
        int typeLeft = 0;
        if (m.hasMatch()) {
            if (isCompanyOfScript(line.text.mid(m.capturedEnd())) && startsWithLogo(pix, line, &typeLeft)) {
                line.text = line.text.mid(m.capturedEnd());
                line.left = typeLeft;
            }
            continue;
        }
        if (!isCompanyOfScript(line.text))
            continue;
        const auto logo = std::find_if(lines->begin(), lines->end(), [&](const RecognizedLine& o) {
            const int overlap = std::min(o.bottom, line.bottom) - std::max(o.top, line.top) + 1;
            return &o != &line && oneCharacter.match(o.text).hasMatch() && 2 * overlap > std::min(h, o.bottom - o.top + 1)
                && o.right <= line.left + h / 4 && line.left - o.right < 2 * h;
        });
        if (logo == lines->end())
            continue;
        const RecognizedLine both{{}, logo->left, std::min(logo->top, line.top), line.right, std::max(logo->bottom, line.bottom), 0};
        if (startsWithLogo(pix, both, &typeLeft)) {
            lines->erase(logo);
            i = size_t(-1);
        }
    }
}

// The Han characters of a text, in their order, without the marks, letters and blanks between.
QString hanCharactersOf(const QString& text)
{
    QString characters;
    std::copy_if(text.begin(), text.end(), std::back_inserter(characters), isHanCharacter);
    return characters;
}

// A Chinese company's line the engine's layout ended after its trade name ("富达纺织" of
// 富达纺织有限公司 set in a brush face), its legal form read apart as scraps or not at all: the row
// read on to the end of its ink is the company where that reading starts with the line's characters.
// Scraps the engine read of that ink go with it.
void readCompanyCutAfterTradeName(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines)
{
    for (size_t i = 0; i < lines->size(); ++i) {
        const RecognizedLine line = (*lines)[i];
        const QString read = hanCharactersOf(line.text);
        const int h = line.bottom - line.top + 1;
        if (read.size() < 2 || read.size() != QString(line.text).remove(u' ').size() || isCompanyOfScript(read))
            continue;
        const RecognizedLine wider = extendedToInk(pix, line);
        if (wider.right - line.right < 2 * h)
            continue;
        const RecognizedLine again = readBoxAt(engine, pix, own, {{}, line.left, line.top, wider.right, line.bottom, 0}, kReadHeight);
        if (!isCompanyOfScript(again.text) || !hanCharactersOf(again.text).startsWith(read))
            continue;
        (*lines)[i] = {again.text, line.left, line.top, wider.right, line.bottom, std::max(line.confidence, again.confidence)};
        const auto scrap = [&](const RecognizedLine& o) {
            return o.left > line.right && o.right <= wider.right && std::min(o.bottom, line.bottom) - std::max(o.top, line.top) > h / 2;
        };
        for (size_t j = lines->size(); j-- > 0;) {
            if (j != i && scrap((*lines)[j])) {
                lines->erase(lines->begin() + std::ptrdiff_t(j));
                i -= j < i ? 1 : 0;
            }
        }
    }
}

// The heights a Chinese name's line is read again at: the engine's best for body type, and larger
// for the strokes of a name set large.
constexpr float kNameReadHeights[] = {kReadHeight, 64.0f};

// A Chinese name set large, often with its characters spaced apart, is read on the whole card as
// Latin scraps ("ER wo Re" for 邱品睿, "52 BAKE" for 彭明辉) or loses a character ("冯晓" of
// 冯晓燕). Where no line reads as a name, each line of large type that is no name yet is read
// alone with the script's own model, widened to the ink of its row, and a reading that is a name
// takes its place; with `shapes`, so does one led by a character whose ink is clearly a rarer
// surname's. Whether a line took a name's place.
bool rereadChineseName(TesseractEngine& engine, Pix* pix, const std::string& own, int body, GlyphShapes* shapes,
                       std::vector<RecognizedLine>* lines)
{
    const auto isName = [](const RecognizedLine& l) { return isScriptName(l.text) && QString(l.text).remove(u' ').size() >= 3; };
    if (std::any_of(lines->begin(), lines->end(), isName))
        return false;
    for (RecognizedLine& line : *lines) {
        if (!mayBeLargeName(line, body, 0))
            continue;
        const RecognizedLine wide = extendedToInk(pix, line);
        for (const float height : kNameReadHeights) {
            const RecognizedLine again = readBoxAt(engine, pix, own, wide, height);
            QString name = again.text.trimmed();
            int confidence = again.confidence;
            if (!isScriptName(name) && shapes) {
                NameLineInk ink(engine, *shapes, pix, own, wide.left, line.top, wide.right, line.bottom, name);
                if (const QString byInk = nameWithSurnameOfInk(name, [&ink](qsizetype at, QChar instead) { return ink.gain(at, instead); });
                    byInk != name) {
                    name = byInk;
                    // The ink settled what the engine doubted: the row is kept as a sure reading.
                    confidence = std::max(confidence, kSure);
                }
            }
            if (isScriptName(name)) {
                line = {name, wide.left, line.top, wide.right, line.bottom, confidence};
                return true;
            }
        }
    }
    return false;
}

// The syllables of the Korean name a card prints romanised beside it ("Lee Seo-yeon", "HWANG
// Ji-hoon": a syllable to a word or a part of it); 0 where it prints none.
qsizetype romanisedSyllables(const std::vector<RecognizedLine>& lines)
{
    static const QRegularExpression romanised(QStringLiteral(R"(^[A-Z][A-Za-z]+(?:-[A-Za-z]+)?(?: [A-Z][A-Za-z]+(?:-[A-Za-z]+)?){1,2}$)"));
    for (const RecognizedLine& l : lines) {
        if (const QString text = l.text.trimmed(); romanised.match(text).hasMatch() && text.contains(u'-'))
            return text.count(u' ') + text.count(u'-') + 1;
    }
    return 0;
}

// A Korean name set large, letter-spaced or in light type, is read on the whole card as Latin
// letters ("AES" for 조도윤), as scraps ("환주ㅎ" for 황준호) or short of a syllable ("이서" of 이서연,
// whose romanised name "Lee Seo-yeon" has three), while a word of body type may have a name's shape
// ("유성구"). Where no line of large type is a name of the romanised name's syllables, each line of
// large type that is none and no role, the largest first, is read again alone, widened to the ink
// of its row and by a syllable's width either side, at the heights the engine reads large Hangul
// best, and the first reading that is such a name, read surely, takes its place (a logo's bars read
// as "이이" are read unsurely).
void rereadKoreanName(TesseractEngine& engine, Pix* pix, const std::string& own, int body, std::vector<RecognizedLine>* lines)
{
    const qsizetype syllables = romanisedSyllables(*lines);
    const auto isName = [syllables](const QString& text) {
        return isScriptName(text) && (syllables == 0 || QString(text).remove(u' ').size() == syllables);
    };
    if (std::any_of(lines->begin(), lines->end(), [&](const RecognizedLine& l) { return isLargeType(l, body) && isName(l.text); }))
        return;
    std::vector<RecognizedLine*> candidates;
    for (RecognizedLine& line : *lines) {
        const auto [department, title] = koreanDepartmentAndTitle(line.text);
        if (mayBeLargeName(line, body, 2) && !isAddressOfScript(QString(line.text).remove(u' ')) && department.isEmpty() && title.isEmpty())
            candidates.push_back(&line);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const RecognizedLine* a, const RecognizedLine* b) { return a->bottom - a->top > b->bottom - b->top; });
    const int width = int(pixGetWidth(pix));
    for (RecognizedLine* line : candidates) {
        const RecognizedLine inked = extendedToInk(pix, *line);
        const int syllable = line->bottom - line->top + 1;
        RecognizedLine wide = inked;
        wide.left = std::max(0, inked.left - syllable);
        wide.right = std::min(width - 1, inked.right + syllable);
        for (const RecognizedLine& box : {inked, wide}) {
            for (const float height : {kReadHeight, 52.0f, 64.0f}) {
                const RecognizedLine again = readBoxAt(engine, pix, own, box, height);
                if (const QString name = again.text.trimmed(); isName(name) && again.confidence >= kSure) {
                    *line = {name, box.left, line->top, box.right, line->bottom, again.confidence};
                    return;
                }
            }
        }
    }
}

// The row of ink a line's box lies in: the box's stretch of the card, from the top to the bottom of
// the ink across its middle, which the layout's box may cut or run past.
RecognizedLine rowOfInk(Pix* pix, const RecognizedLine& line)
{
    const int h = line.bottom - line.top + 1, middle = (line.top + line.bottom) / 2;
    const int top = std::max(0, line.top - h / 4), bottom = std::min(int(pixGetHeight(pix)) - 1, line.bottom + h / 4);
    for (const auto& [rowTop, rowBottom] : inkRows(pix, line.left, top, line.right, bottom)) {
        if (rowTop <= middle && rowBottom >= middle)
            return {line.text, line.left, rowTop, line.right, rowBottom, line.confidence};
    }
    return line;
}

// A Chinese name in large type the engine doubts on the whole card, read as scraps ("oes" for 张鑫)
// or with a character misread (郑傅 for 郑倩), is read again by votes across heights and models; a
// reading that is a name takes the line's place. Lines of many characters, numbers and addresses,
// and companies are none.
void rereadChineseNameRows(TesseractEngine& engine, Pix* pix, int language, int body, std::vector<RecognizedLine>* lines)
{
    for (RecognizedLine& line : *lines) {
        if (line.confidence >= kSureRow || !mayBeLargeName(line, body, 3))
            continue;
        const QString text = QString(line.text).remove(u' ');
        const RecognizedLine ink = rowOfInk(pix, extendedToInk(pix, line));
        const RecognizedLine again = rowByVotes(engine, pix, language, ink, text);
        if (isScriptName(again.text) && again.text != text)
            line = {again.text, ink.left, ink.top, ink.right, ink.bottom, std::max(line.confidence, again.confidence)};
    }
}

// A Chinese company the engine doubts on the whole card, a character of its trade name read as
// another of a like shape (国德 for 明德, 讲源 for 鑫源), is read again by votes across heights and
// models; where that reading is a company of as many characters, its characters take the places of
// the line's, the marks of a logo beside them staying as read. Trade name characters read as a few
// Latin letters ("Aas 家居股份有限公司" for 万家乐家居…), set as close as the rest and no taller, are
// the characters that reading finds before the line's.
void rereadChineseCompanyRows(TesseractEngine& engine, Pix* pix, int language, std::vector<RecognizedLine>* lines)
{
    static const QRegularExpression latinScrap(QStringLiteral(R"(^\s*([A-Za-z][A-Za-z0-9.]*\s*){1,2}(?=\p{Han}))"));
    for (RecognizedLine& line : *lines) {
        const QString han = hanCharactersOf(line.text);
        if (line.confidence >= kSureRow || !isCompanyOfScript(han) || isMailOrWebLine(line.text))
            continue;
        const RecognizedLine again = rowByVotes(engine, pix, language, rowOfInk(pix, line), han);
        if (!isCompanyOfScript(again.text))
            continue;
        const auto scrap = latinScrap.match(line.text);
        const qsizetype more = again.text.size() - han.size();
        int typeLeft = 0;
        if (scrap.hasMatch() && more > 0 && more <= QString(scrap.captured()).remove(u' ').size() && again.text.endsWith(han)
            && line.text.mid(scrap.capturedEnd()) == han && !startsWithLogo(pix, line, &typeLeft)) {
            line.text = again.text;
            continue;
        }
        if (again.text.size() != han.size() || again.text == han)
            continue;
        for (qsizetype i = 0, at = 0; i < line.text.size(); ++i) {
            if (isHanCharacter(line.text[i]))
                line.text[i] = again.text[at++];
        }
    }
}

// A Chinese name set large whose rarer surname no reading gives and whose other characters single
// readings misread ("fe te", 惧婧琪 and 崔奸琪 for 瞿婧琪): where no line became a name, each doubted
// line of large type is read by votes across heights and models, which settle the given name, and
// led by the surname the e-mail address spells whose shape its ink is clearly most like, it is the
// name where the address then spells it whole. Whether a line took a name's place.
bool readNameByVotesAndSpelledSurname(TesseractEngine& engine, Pix* pix, int language, int body, GlyphShapes& shapes,
                                      std::vector<RecognizedLine>* lines)
{
    const auto mailLine =
        std::find_if(lines->begin(), lines->end(), [](const RecognizedLine& l) { return !mailAddressIn(l.text).isEmpty(); });
    if (mailLine == lines->end())
        return false;
    const QString mail = mailAddressIn(mailLine->text), local = mail.section(u'@', 0, 0);
    const QStringList words = familyNameWords({}, mail);
    for (RecognizedLine& line : *lines) {
        // Scraps of large type may hold digits ("532" for 孙建国).
        if (line.confidence >= kSureRow || !mayBeLargeName(line, body, 3))
            continue;
        const RecognizedLine row = rowOfInk(pix, extendedToInk(pix, line));
        const QString voted = rowByVotes(engine, pix, language, row, {}).text;
        if (voted.isEmpty() || isScriptName(voted))
            continue;
        NameLineInk ink(engine, shapes, pix, ownModelOfLanguage(language), row.left, row.top, row.right, row.bottom, voted);
        const QString name = nameWithSpelledSurname(voted, words, [&ink](qsizetype at, QChar instead) { return ink.gain(at, instead); });
        if (name != voted && isScriptName(name) && localPartSpellsName(local, name)) {
            // The ink and the address settled what the engine doubted: the row is kept as a sure reading.
            line = {name, row.left, row.top, row.right, row.bottom, std::max(line.confidence, kSure)};
            return true;
        }
    }
    return false;
}

} // namespace

void rereadScriptLines(TesseractEngine& engine, Pix* pix, int language, std::vector<RecognizedLine>* lines)
{
    const std::string own = ownModelOfLanguage(language);
    if (!engine.hasLanguage(own))
        return;
    if (language == kLanguageKorean) {
        joinSplitSyllableRows(engine, pix, own, lines);
        widenCutKoreanLines(engine, pix, own, lines);
        readCutKoreanAddressEnds(engine, pix, own, lines);
        readFloorsBelowKoreanAddresses(engine, pix, own, lines);
    }
    const int body = typeHeight(*lines);
    const bool chinese = language == kLanguageChineseSimplified || language == kLanguageChineseTraditional;
    if (chinese || language == kLanguageKorean)
        rereadAddressesInLatin(engine, pix, lines);
    if (chinese)
        rereadChineseName(engine, pix, own, body, nullptr, lines);
    for (RecognizedLine& line : *lines) {
        const qsizetype script = scriptLetters(language, line.text);
        const auto latin = std::count_if(line.text.begin(), line.text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x250; });
        // The engine reads large type (a name, a company) worse on the whole card than alone at
        // the height it reads best.
        const bool large = script > 0 && isLargeType(line, body);
        if ((latin == 0 && !large) || (script == 0 && line.confidence >= kDoubtedLatin) || isMailOrWebLine(line.text))
            continue;
        const RecognizedLine again = readBoxAt(engine, pix, own, large ? extendedToInk(pix, line) : line, kReadHeight);
        const qsizetype scriptAgain = scriptLetters(language, again.text);
        const bool better = latin == 0 ? (scriptAgain > script ? again.confidence + kLessSure >= line.confidence
                                                                : scriptAgain == script && again.confidence >= line.confidence + kLessSure)
            : script > 0              ? scriptAgain >= script && again.confidence + kLessSure >= line.confidence
                                      : scriptAgain > 0 && again.confidence >= kSure;
        if (better) {
            line.text = again.text;
            line.confidence = again.confidence;
            line.left = std::min(line.left, again.left);
            line.right = std::max(line.right, again.right);
        }
    }
    if (chinese) {
        readCompanyCutAfterTradeName(engine, pix, own, lines);
        rereadChineseNameRows(engine, pix, language, body, lines);
        rereadChineseCompanyRows(engine, pix, language, lines);
    }
    if (language == kLanguageKorean) {
        rereadKoreanName(engine, pix, own, body, lines);
        for (RecognizedLine& line : *lines) {
            if (scriptLetters(language, line.text) < 2 || isMailOrWebLine(line.text))
                continue;
            line.text = withLatinWordHeads(engine, pix, line, extendedToInk(pix, line));
        }
    }
}

void readMissedRows(TesseractEngine& engine, Pix* card, int language, std::vector<RecognizedLine>* lines)
{
    const std::string own = ownModelOfLanguage(language);
    if (!engine.hasLanguage(own))
        return;
    const bool chinese = language == kLanguageChineseSimplified || language == kLanguageChineseTraditional;
    // On a Korean card a line set in light grey is found and read on a darkened copy.
    const PixPtr darkened = language == kLanguageKorean ? withGreyTypeDarkened(card) : nullptr;
    Pix* pix = darkened ? darkened.get() : card;
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    std::vector<int> heights;
    for (const RecognizedLine& line : *lines)
        heights.push_back(line.bottom - line.top + 1);
    std::sort(heights.begin(), heights.end());
    const int body = heights.empty() ? 0 : heights[heights.size() / 2];
    std::vector<RecognizedLine> found;
    for (const auto& [rowTop, rowBottom] : inkRows(pix, 0, 0, width - 1, height - 1)) {
        // On a Korean or Chinese card a name set beside a logo, beside the company's lines or
        // beside a column of numbers makes one row of ink with them across the card: each block
        // of the row is taken apart.
        std::vector<RecognizedLine> rows;
        if (language != kLanguageRussian && body > 0) {
            for (const auto& [from, to] : inkBlocks(pix, 0, rowTop, width - 1, rowBottom, kBlockGap * body)) {
                for (const auto& [top, bottom] : inkRows(pix, from, rowTop, to, rowBottom))
                    rows.push_back({{}, from, top, to, bottom, 0});
            }
        } else {
            rows.push_back({{}, 0, rowTop, width - 1, rowBottom, 0});
        }
        for (const RecognizedLine& box : rows) {
            const int rowHeight = box.bottom - box.top + 1;
            // A line covers the row when it lies across half the row's height; a line of Latin
            // letters the engine doubts there may be the row's script read as English.
            std::vector<size_t> over;
            for (size_t i = 0; i < lines->size(); ++i) {
                const RecognizedLine& l = (*lines)[i];
                if (2 * (std::min(box.bottom, l.bottom) - std::max(box.top, l.top) + 1) > std::min(rowHeight, l.bottom - l.top + 1)
                    && l.left <= box.right && l.right >= box.left)
                    over.push_back(i);
            }
            const bool doubted = !over.empty() && std::all_of(over.begin(), over.end(), [&](size_t i) {
                const RecognizedLine& l = (*lines)[i];
                return scriptLetters(language, l.text) == 0 && l.confidence < kDoubtedLatin && !isMailOrWebLine(l.text);
            });
            if (!over.empty() && !doubted)
                continue;
            const auto [left, inkTop, right, inkBottom] = inkExtent(pix, box.left, box.top, box.right, box.bottom);
            if (left < 0 || right - left < rowHeight)
                continue;
            RecognizedLine row = readBoxAt(engine, pix, own, {{}, left, box.top, right, box.bottom, 0}, kReadHeight);
            // A Korean company set beside its logo reads as nothing with the logo: the type is
            // read alone.
            if (int typeLeft = 0; language == kLanguageKorean && (scriptLetters(language, row.text) == 0 || row.confidence < kSure)
                                  && startsWithLogo(pix, {{}, left, box.top, right, box.bottom, 0}, &typeLeft))
                row = readBoxAt(engine, pix, own, {{}, typeLeft, box.top, right, box.bottom, 0}, kReadHeight);
            if (chinese && scriptLetters(language, row.text) == 0) {
                if (RecognizedLine small = readBoxAt(engine, pix, own, {{}, left, box.top, right, box.bottom, 0}, kSmallReadHeight);
                    isScriptName(cleanRecognizedText(small.text)))
                    row = small;
            }
            // A row of large type neither reading made a name of may be one its readings at every
            // height and with both models agree on.
            if (chinese && !isScriptName(cleanRecognizedText(row.text)) && rowHeight * 10 >= body * kLargeType
                && right - left < 8 * rowHeight) {
                if (RecognizedLine voted = rowByVotes(engine, pix, language, {{}, left, box.top, right, box.bottom, 0}, {}); isScriptName(voted.text))
                    row = voted;
            }
            row.text = cleanRecognizedText(row.text);
            const bool name = chinese && isScriptName(row.text) && row.confidence >= kSureName;
            if (scriptLetters(language, row.text) == 0 || (row.confidence < kSure && !name))
                continue;
            for (auto it = over.rbegin(); it != over.rend(); ++it)
                lines->erase(lines->begin() + qsizetype(*it));
            found.push_back(std::move(row));
        }
    }
    lines->insert(lines->end(), found.begin(), found.end());
    std::stable_sort(lines->begin(), lines->end(), [](const RecognizedLine& a, const RecognizedLine& b) { return a.top < b.top; });
    if (chinese)
        dropLogoBeforeCompany(card, lines);
}

void readCircledLegalForms(GlyphShapes& shapes, Pix* pix, std::vector<RecognizedLine>* lines)
{
    // What the engine made of the mark at an end of the line may hold a digit ("2) 가람출판사",
    // "늘푸른농산 8"); a line with numbers elsewhere is an address or a number's.
    static const QRegularExpression endScraps(
        QStringLiteral(R"(^[^\p{L}\p{N}\s]*[A-Za-z0-9]{0,2}[^\p{L}\p{N}\s]*\s|\s[^\p{L}\p{N}\s]*[A-Za-z0-9]{0,2}[^\p{L}\p{N}\s]*$)"));
    for (RecognizedLine& line : *lines) {
        const QString inner = QString(line.text).trimmed().remove(endScraps);
        // "우성기계@#": an "@" the engine made of the mark makes no e-mail address without its host.
        if (scriptLetters(kLanguageKorean, line.text) < 2 || (isMailOrWebLine(line.text) && line.text.contains(u'.'))
            || std::any_of(inner.begin(), inner.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        line.text = withCircledLegalForm(line.text, circledMarkOfLine(shapes, pix, line, extendedToInk(pix, line)));
    }
}

bool rereadChineseNameBySurnameInk(TesseractEngine& engine, Pix* pix, int language, GlyphShapes& shapes, std::vector<RecognizedLine>* lines)
{
    const std::string own = ownModelOfLanguage(language);
    if (!engine.hasLanguage(own))
        return false;
    if (lines->empty())
        return false;
    const int body = typeHeight(*lines);
    return rereadChineseName(engine, pix, own, body, &shapes, lines)
        || readNameByVotesAndSpelledSurname(engine, pix, language, body, shapes, lines);
}
