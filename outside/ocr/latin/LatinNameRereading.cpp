#include "outside/ocr/latin/LatinNameRereading.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/latin/LatinNameShape.h"
#include "outside/ocr/lines/LineRereading.h"
#include "outside/ocr/names/JobTitleWords.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <QRegularExpression>

#include <algorithm>
#include <leptonica/allheaders.h>

namespace {

int letterCount(const QString& text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
}

// A piece of the name's row the engine set apart from it ("Daniel Ss" … "Keller"): type of about
// the name's size, on its row, within a gap of less than one and a half times its height. A
// telephone number there is the first row of the contact column beside the name, no piece of it.
bool isPieceOfRow(const RecognizedLine& name, const RecognizedLine& other)
{
    const int h = std::max(1, name.bottom - name.top);
    const int overlap = std::min(name.bottom, other.bottom) - std::max(name.top, other.top);
    const int gap = std::max(other.left - name.right, name.left - other.right);
    return overlap * 2 > h && (other.bottom - other.top) * 10 >= 7 * h && gap < 3 * h / 2 && numbersOfLine(other.text).empty();
}

// "Samu el Wolff": a word split inside reads like a short particle ("el", "di", "de") as well.
bool holdsShortLowerCaseWord(const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [](const QString& w) {
        return w.size() <= 2 && std::all_of(w.begin(), w.end(), [](QChar c) { return c.isLower(); });
    });
}

// Below this the engine read the name's line as scraps.
constexpr int kReadAsScraps = 50;

// Ink this much darker than the name row's paper counts: a hairline or light grey word too.
constexpr int kInkBelowPaper = 40;

// The row of `name` widened over ink beside it that no other line covers: a first or last word in
// thin or light type that the engine did not see ("Blackwood" of "Declan Blackwood"). Words of a
// row stand less than a word's height apart; what stands further off is another column's.
RecognizedLine widenedOverUnreadInk(Pix* grey, const RecognizedLine& row, const std::vector<RecognizedLine>& lines)
{
    const int h = std::max(1, row.bottom - row.top);
    const int w = int(pixGetWidth(grey)), wpl = int(pixGetWpl(grey));
    const int from = std::max(0, row.left - 8 * h), to = std::min(w - 1, row.right + 8 * h);
    if (row.top < 0 || row.bottom >= int(pixGetHeight(grey)) || from >= to)
        return row;
    const l_uint32* data = pixGetData(grey);
    std::vector<int> levels;
    for (int y = row.top; y <= row.bottom; y += 2) {
        for (int x = from; x <= to; x += 2)
            levels.push_back(GET_DATA_BYTE(data + y * wpl, x));
    }
    std::nth_element(levels.begin(), levels.begin() + qsizetype(levels.size() * 3 / 4), levels.end());
    const int ink = levels[levels.size() * 3 / 4] - kInkBelowPaper;
    // A column holds ink where a few of its pixels on the row are dark; other lines' ink is theirs.
    std::vector<int> dark(size_t(to - from + 1));
    for (int x = from; x <= to; ++x) {
        const bool covered = std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) {
            return x >= l.left && x <= l.right && 2 * (std::min(l.bottom, row.bottom) - std::max(l.top, row.top)) > h;
        });
        for (int y = row.top; !covered && y <= row.bottom; ++y)
            dark[size_t(x - from)] += GET_DATA_BYTE(data + y * wpl, x) < ink;
    }
    const auto inked = [&](int x) { return dark[size_t(x - from)] >= 2; };
    // From the row's end outwards, as long as no gap of paper is a word's height wide.
    const auto reach = [&](int start, int step) {
        int last = start - step, gap = 0;
        for (int x = start; x >= from && x <= to && gap <= h; x += step) {
            if (inked(x)) {
                last = x;
                gap = 0;
            } else {
                ++gap;
            }
        }
        return last;
    };
    // A word is wider than the name's height; a speck, a rule's end or an icon's edge is not. Nor is
    // a band of colour or the scanner's bed at the edge: dark all over, where letters leave paper.
    const auto word = [&](int a, int b) {
        long sum = 0;
        for (int x = a; x <= b; ++x)
            sum += dark[size_t(x - from)];
        return b - a > h && a > 0 && b < w - 1 && sum * 2 < long(b - a + 1) * (row.bottom - row.top + 1);
    };
    RecognizedLine widened = row;
    if (const int left = reach(row.left - 1, -1); word(left, row.left - 1))
        widened.left = left;
    if (const int right = reach(row.right + 1, 1); word(row.right + 1, right))
        widened.right = right;
    return widened;
}

} // namespace

bool rereadSplitLatinName(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& name,
                          std::vector<RecognizedLine>* lines)
{
    const bool latin = std::all_of(name.text.begin(), name.text.end(), [](QChar c) { return c.unicode() < 0x3000; });
    if (!name.filled || !latin)
        return false;
    const auto line = std::find_if(lines->begin(), lines->end(), [&name](const RecognizedLine& l) {
        return l.left == name.left && l.top == name.top && l.right == name.right && l.bottom == name.bottom;
    });
    if (line == lines->end())
        return false;
    // The line as read: the name taken from it may have been put right in part already.
    RecognizedLine row = *line;
    const QString asRead = latinNameWithoutTrailingNoise(line->text);
    QString read = asRead;
    std::vector<bool> pieces(lines->size());
    for (size_t i = 0; i < lines->size(); ++i) {
        const RecognizedLine& other = (*lines)[i];
        pieces[i] = &other != &*line && isPieceOfRow(*line, other);
        if (pieces[i]) {
            // A piece standing taller holds ink of the row that the line, scraps of it, left out.
            row.left = std::min(row.left, other.left);
            row.top = std::min(row.top, other.top);
            row.right = std::max(row.right, other.right);
            row.bottom = std::max(row.bottom, other.bottom);
            read += u' ' + other.text;
        }
    }
    const RecognizedLine widened = widenedOverUnreadInk(pix, row, *lines);
    const bool wordsUnread = widened.left != row.left || widened.right != row.right;
    if (read == asRead && !looksSplitInsideWords(asRead) && !holdsShortLowerCaseWord(asRead) && !wordsUnread)
        return false;
    row.left = widened.left;
    row.right = widened.right;
    const RecognizedLine again = readRowWithPaperMargin(engine, pix, dpi, data, row);
    static const QRegularExpression edgeMarks(QStringLiteral(R"(^[^\p{L}]+|[^\p{L}.]+$)"));
    const QString text = latinNameWithoutTrailingNoise(QString(again.text).remove(edgeMarks));
    const int before = letterCount(read);
    if (!isLatinNameShaped(text) || looksSplitInsideWords(text))
        return false;
    // With words the engine did not see, the name read again holds those it read and more, their
    // accents aside: the model may lack them ("HÉLÈNE" read again as "HELENE PERRIN").
    // A line the engine read as scraps ("VAL ALA" of a hairline "Ophélie") holds no word the new reading must.
    const bool agrees = wordsUnread && line->confidence >= kReadAsScraps
        ? letterCount(text) > letterCount(asRead) && foldedForWords(text).contains(foldedForWords(asRead.section(u' ', -1)))
        : std::abs(letterCount(text) - before) <= 2 + before / 2;
    if (!agrees)
        return false;
    line->text = text;
    line->left = row.left;
    line->right = row.right;
    std::vector<RecognizedLine> kept;
    for (size_t i = 0; i < lines->size(); ++i) {
        if (!pieces[i])
            kept.push_back((*lines)[i]);
    }
    *lines = std::move(kept);
    return true;
}
