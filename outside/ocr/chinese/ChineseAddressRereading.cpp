#include "outside/ocr/chinese/ChineseAddressRereading.h"

#include "outside/ocr/chinese/ChineseCardFields.h"
#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/lines/LineRereading.h"
#include "outside/ocr/lines/LineRows.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <QRegularExpression>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <functional>

namespace {

// The height a row of an address is read again at, as other rows of small Han type.
constexpr float kReadHeight = 32.0f;
// How many characters' widths to the left of a cut row its label or the rest of its place may stand.
constexpr int kCharactersBefore = 4;
// How many characters' widths past the row's end the pieces of the row above may reach.
constexpr int kCharactersOn = 3;
// The engine's confidence below which a row of Latin letters over an address's second row is taken
// for its first row misread.
constexpr int kDoubtedReading = 60;
// How many characters a row of a floor or a room under an address holds at most ("B座1502室").
constexpr qsizetype kFloorCharacters = 8;

// The Han characters and digits of a text, which a reading of its row again holds in turn.
QString hanAndDigits(const QString& text)
{
    static const QRegularExpression other(QStringLiteral(R"([^\p{Han}0-9])"));
    return QString(text).remove(other);
}

// A line of another field that a row of an address never holds: an e-mail or web address, a number.
bool holdsOtherField(const QString& text)
{
    return text.contains(u'@') || text.contains(QLatin1String("www"), Qt::CaseInsensitive) || text.contains(QLatin1String("://"))
        || !numbersOfLine(text).empty();
}

// The row in `box`, of type `h` high, read as the engine reads a block at the card's size, else as
// one line at a small size (a label's colon may come out as a character in a line read large): the
// first reading `takes` accepts, or nothing.
QString readRowAgain(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const RecognizedLine& box, int h,
                     const std::function<bool(const QString&)>& takes)
{
    // A margin of paper round the row, as the engine wants to see it.
    QString again;
    const int width = int(pixGetWidth(pix)), rows = int(pixGetHeight(pix));
    for (const TesseractEngine::Symbol& s : engine.recognizeSymbols(pix, dpi, data, std::max(0, box.left - h / 2), std::max(0, box.top - h / 4),
                                                                    std::min(width - 1, box.right + h / 2), std::min(rows - 1, box.bottom + h / 4)))
        again += s.text;
    if (takes(again))
        return again;
    again = cleanRecognizedText(readBoxAt(engine, pix, data, box, kReadHeight).text);
    return takes(again) ? again : QString();
}

// The address's last row: the lowest line within its box, the round pin before it perhaps in that
// line's; none where no line is.
const RecognizedLine* lastRowOf(const SlotFill& address, const std::vector<RecognizedLine>& lines)
{
    const RecognizedLine* last = nullptr;
    for (const RecognizedLine& l : lines) {
        if (l.top >= address.top - 2 && l.bottom <= address.bottom + 2 && l.right > address.left && l.right <= address.right + 2
            && (!last || l.bottom > last->bottom))
            last = &l;
    }
    return last;
}

// The address's last row, and the first line just under it of some text and no other field that
// `under` takes (by the line, its text without blanks, the last row and its height); the lines' end
// where none is, no row where the address has none.
std::pair<const RecognizedLine*, std::vector<RecognizedLine>::iterator>
rowUnderAddress(const SlotFill& address, std::vector<RecognizedLine>* lines,
                const std::function<bool(const RecognizedLine&, const QString&, const RecognizedLine&, int)>& under)
{
    const RecognizedLine* last = lastRowOf(address, *lines);
    if (!last)
        return {nullptr, lines->end()};
    const int h = lineHeight(*last);
    return {last, std::find_if(lines->begin(), lines->end(), [&](const RecognizedLine& l) {
                const QString text = withoutBlanks(l.text);
                return l.top <= last->bottom + h / 2 && !text.isEmpty() && !holdsOtherField(l.text) && under(l, text, *last, h);
            })};
}

} // namespace

bool rereadChineseAddressStart(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& address,
                               std::vector<RecognizedLine>* lines)
{
    if (!address.filled)
        return false;
    const QString firstRow = address.text.section(u'\n', 0, 0).trimmed();
    // No place's name begins with its mark or is one character: a row that starts so lost the name,
    // or its first character, before it ("市南山区…", "州市天河区…").
    static const QRegularExpression markFirst(QString::fromUtf8(R"(^[^\p{Han}]*\p{Han}?[市区區县縣省])"));
    // A district lies in a city: one straight after its province ("福建省思明区") lost the city between,
    // which the engine left unread or read as scraps on the row.
    static const QRegularExpression cityLost(QString::fromUtf8(R"(^\p{Han}{2,3}省(?:(?![市州盟])\p{Han}){2,3}区)"));
    const bool lost = cityLost.match(hanAndDigits(firstRow)).hasMatch();
    const bool cut = lost || markFirst.match(firstRow).hasMatch();
    // A row with no place at its start goes on with an address begun in the row above.
    static const QRegularExpression placeFirst(QString::fromUtf8(R"(^\p{Han}{1,6}?(?:省|市|區|区|縣|县))"));
    if (!cut && placeFirst.match(hanAndDigits(firstRow)).hasMatch())
        return false;
    // The row's line is found by its first two characters: a row of fewer tells none.
    const QString start = hanAndDigits(firstRow).left(2);
    if (start.size() < 2)
        return false;
    const auto row = std::find_if(lines->begin(), lines->end(), [&](const RecognizedLine& l) {
        return std::abs(l.top - address.top) <= lineHeight(l) / 2 && l.right > address.left && hanAndDigits(l.text).contains(start);
    });
    if (row == lines->end())
        return false;
    const RecognizedLine line = *row;
    const QString held = hanAndDigits(line.text);
    const int h = lineHeight(line);
    RecognizedLine box = line;
    if (lost) {
        // The city stands on past the row's end, as far as the address's rows reach.
        box.right = std::max(box.right, address.right);
    } else if (cut) {
        // Out to the label or the scraps of the place before it on its row.
        for (const RecognizedLine& other : *lines) {
            if (onOneRow(other, line) && other.right < line.left && line.left - other.right <= kCharactersBefore * h)
                box.left = std::min(box.left, other.left);
        }
        if (box.left == line.left)
            box.left = std::max(0, line.left - kCharactersBefore * h / 2);
    } else {
        // The row above in the address's column, read in scraps: the pieces of no other field there.
        bool any = false;
        for (const RecognizedLine& other : *lines) {
            const int middle = (other.top + other.bottom) / 2;
            if (middle >= line.top - 3 * h / 2 && middle < line.top - h / 4 && other.right > line.left - h
                && other.left < line.right + kCharactersOn * h && !holdsOtherField(other.text) && !withoutBlanks(other.text).isEmpty()) {
                box.top = any ? std::min(box.top, other.top) : other.top;
                box.bottom = any ? std::max(box.bottom, other.bottom) : other.bottom;
                box.left = std::min(box.left, other.left);
                box.right = any ? std::max(box.right, other.right) : other.right;
                any = true;
            }
        }
        if (!any)
            return false;
        // A character on past the last piece, which the scraps may have left out, and out to the end
        // of the row below, which the row wrapped onto.
        box.right = std::max(box.right + h, line.right);
        box.bottom = std::min(box.bottom, line.top + h / 4);
    }
    const auto startsAddress = [&](const QString& text) {
        static const QRegularExpression mark(QString::fromUtf8("[省市區区縣县]"));
        return startsChineseAddress(text) && text.contains(mark) && !holdsOtherField(text) && !isCompanyOfScript(text)
            && (!cut || hanAndDigits(text).contains(held));
    };
    const QString again = readRowAgain(engine, pix, dpi, data, box, h, startsAddress);
    if (again.isEmpty())
        return false;
    // The pieces the reading covers give way to it; below a row read above, the row itself stays.
    const auto covered = [&](const RecognizedLine& other) {
        const int middle = (other.top + other.bottom) / 2;
        return middle >= box.top && middle <= box.bottom && other.left >= box.left - h / 4 && other.right <= box.right + h / 4
            && (cut || other.top < line.top - h / 4);
    };
    lines->erase(std::remove_if(lines->begin(), lines->end(), covered), lines->end());
    box.text = again;
    lines->push_back(box);
    return true;
}

bool rereadChineseAddressFloor(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& address,
                               std::vector<RecognizedLine>* lines)
{
    // A floor or a room is set after the house number, often on a row of its own.
    static const QRegularExpression endsInNumber(QString::fromUtf8(R"([0-9]\s*[号號]$)"));
    static const QRegularExpression floorOrRoom(QString::fromUtf8(R"(^[0-9]{1,5}(?:层|層|楼|樓|室|F)$)"));
    if (!address.filled || !endsInNumber.match(address.text.trimmed()).hasMatch())
        return false;
    // A short row just under it, starting where the address does, that the engine read as no floor.
    const auto [last, below] = rowUnderAddress(address, lines, [&](const RecognizedLine& l, const QString& text, const RecognizedLine& row, int h) {
        return (l.top + l.bottom) / 2 > row.bottom - h / 4 && std::abs(l.left - address.left) <= h && text.size() <= kFloorCharacters
            && !floorOrRoom.match(text).hasMatch();
    });
    if (!last)
        return false;
    const int h = lineHeight(*last);
    // Else a row set close under it that the engine read as none, taken into the box of the row above
    // ("24层" under a round pin): as wide as a floor and a room are at most.
    const bool unread = below == lines->end();
    if (unread && std::any_of(lines->begin(), lines->end(), [&](const RecognizedLine& l) {
            return &l != last && l.top > last->top && l.top <= last->bottom + h && l.right > address.left && l.left < address.right;
        }))
        return false;
    const RecognizedLine scrap = unread ? RecognizedLine{{}, last->left, last->bottom, last->left + int(kFloorCharacters) * h / 2, last->bottom + h}
                                        : *below;
    // A scrap may hold a part of the row, a box of the engine's a part of the address's row above:
    // it is read a character on, short of the next line on its row, and as high as its first row of
    // ink under the middle of the address's last row.
    RecognizedLine box = scrap;
    box.right = scrap.right + h;
    for (const RecognizedLine& other : *lines) {
        if (other.left > scrap.right && onOneRow(other, scrap))
            box.right = std::max(scrap.right, std::min(box.right, other.left - h / 4));
    }
    const auto ink = inkRows(pix, box.left, last->top, box.right, std::max(scrap.bottom, last->bottom + h) + h / 2);
    const auto row = std::find_if(ink.begin(), ink.end(), [&](const std::pair<int, int>& r) { return r.first > (last->top + last->bottom) / 2; });
    if (row == ink.end())
        return false;
    box.top = row->first;
    box.bottom = row->second;
    const QString again =
        readRowAgain(engine, pix, dpi, data, box, h, [](const QString& text) { return floorOrRoom.match(withoutBlanks(text)).hasMatch(); });
    if (again.isEmpty())
        return false;
    box.text = withoutBlanks(again);
    if (unread)
        lines->push_back(box);
    else
        *below = box;
    return true;
}

bool rereadChineseAddressReadAsLetters(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data,
                                       std::vector<RecognizedLine>* lines)
{
    // The label, perhaps after an icon read as marks; or the icon's marks alone.
    static const QRegularExpression label(QString::fromUtf8(R"(^[^\p{L}\p{N}]*(?:(?:地\s?址|住\s?址)\s*[:：;；]?\s*)?)"));
    static const QRegularExpression han(QStringLiteral(R"(\p{Han})"));
    static const QRegularExpression letters(QStringLiteral(R"([A-Za-z].*[A-Za-z])"));
    // The rest of a road and its number, with which an address's second row goes on ("大道54号…").
    static const QRegularExpression roadsNumber(QString::fromUtf8(R"(^\p{Han}{1,8}?\s*[0-9]+\s*[号號])"));
    // A round icon read as at-signs, perhaps after a character ("@@", "人@"), before the place.
    static const QRegularExpression icon(QStringLiteral(R"(^\S{0,2}@+\s*(?=\p{Han}))"));
    static const QRegularExpression domain(QStringLiteral(R"(\w\.\w)"));
    const auto startsAddress = [](const QString& text) {
        return startsChineseAddress(text) && !holdsOtherField(QString(text).remove(icon));
    };
    for (RecognizedLine& line : *lines) {
        const auto m = label.match(line.text);
        const QString rest = line.text.mid(m.capturedEnd());
        if (!letters.match(rest).hasMatch() || han.match(rest).hasMatch() || holdsOtherField(rest) || domain.match(rest).hasMatch())
            continue;
        // Without its label, a row the engine doubted over a row that goes on with an address.
        const int h = lineHeight(line);
        const bool labelled = han.match(m.captured()).hasMatch();
        if (!labelled && (line.confidence >= kDoubtedReading || std::none_of(lines->begin(), lines->end(), [&](const RecognizedLine& next) {
                              return next.top > line.top + h / 2 && next.top <= line.bottom + h && std::abs(next.left - line.left) <= 2 * h
                                  && roadsNumber.match(next.text).hasMatch();
                          })))
            continue;
        const QString again = readRowAgain(engine, pix, dpi, data, line, h, startsAddress);
        if (again.isEmpty())
            continue;
        line.text = QString(again).remove(icon);
        return true;
    }
    return false;
}

bool rereadChineseAddressSecondRow(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& address,
                                   std::vector<RecognizedLine>* lines)
{
    // A first row cut in its road ("北京市朝阳区建国"), the rest of which the second row holds with its number.
    static const QRegularExpression cutInRoad(QString::fromUtf8(R"(^\p{Han}+$)"));
    static const QRegularExpression roadsNumber(QString::fromUtf8(R"(^\p{Han}{1,8}?[0-9]+[号號])"));
    static const QRegularExpression han(QStringLiteral(R"(\p{Han})"));
    if (!address.filled || !cutInRoad.match(address.text.trimmed()).hasMatch())
        return false;
    // A scrap of letters, digits or marks just under it, starting where it does: a few, or the whole row
    // read with the Latin shapes its digits and their 号 lent it ("#90 SIA 29 fz").
    const auto [last, below] = rowUnderAddress(address, lines, [](const RecognizedLine& l, const QString& text, const RecognizedLine& row, int h) {
        return l.top > row.top && std::abs(l.left - row.left) <= h && !han.match(text).hasMatch();
    });
    if (!last || below == lines->end())
        return false;
    const int h = lineHeight(*last);
    // Its first row, as high as the address's row and as wide, where it starts: rows of light type on
    // a dark bar show no gaps of paper between them.
    const RecognizedLine box{{}, below->left, below->top, std::max(below->right, last->right), below->top + last->bottom - last->top};
    const QString again =
        readRowAgain(engine, pix, dpi, data, box, h, [](const QString& text) { return roadsNumber.match(withoutBlanks(text)).hasMatch(); });
    if (again.isEmpty())
        return false;
    *below = box;
    below->text = again.trimmed();
    return true;
}
