#include "outside/ocr/companies/LogoBesideRow.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/InkBox.h"
#include "outside/ocr/lines/LineRereading.h"

#include <algorithm>

namespace {

// A line this many times the body type high holds more than a row of type.
constexpr int kTallLine = 2;
// A logo stands this many tenths of the line's height at least; type is lower.
constexpr int kLogoTenths = 6;
// The fewest characters of a line read whole.
constexpr qsizetype kFewestCharacters = 3;

// A kana, Han character or Hangul syllable: what a row of Japanese, Chinese or Korean type reads as.
bool isAsianLetter(QChar c)
{
    const char16_t u = c.unicode();
    return isHanCharacter(c) || (u >= 0x3041 && u <= 0x30FF) || (u >= 0xAC00 && u <= 0xD7A3);
}

qsizetype asianLetters(const QString& text)
{
    return std::count_if(text.begin(), text.end(), isAsianLetter);
}

// `text` from its `count`th character on that is not a blank, blanks before it dropped.
QString withoutLeadingCharacters(const QString& text, qsizetype count)
{
    qsizetype i = 0;
    for (; i < text.size() && (count > 0 || text[i].isSpace()); ++i) {
        if (!text[i].isSpace())
            --count;
    }
    return text.mid(i);
}

// The widest gap of paper between the columns of ink of `row`: the row's own letter spacing.
int widestGap(Pix* pix, const InkBox& row)
{
    int widest = 0;
    for (int x = row.left, last = row.left; x <= row.right; ++x) {
        if (columnHasInk(pix, x, row.top, row.bottom)) {
            widest = std::max(widest, x - last - 1);
            last = x;
        }
    }
    return widest;
}

// Where the row `row` ends on `pix`: its ink followed to the right, character by character, up to
// a gap wider than the row's letter spacing, ink taller than its type, or the start of another line.
int rowEnd(Pix* pix, const InkBox& row, const RecognizedLine& line, const std::vector<RecognizedLine>& lines)
{
    // Ink taller than the row by this many tenths is another field's type (a name beside the company).
    constexpr int kTallerTenths = 13;
    int stop = int(pixGetWidth(pix)) - 1;
    for (const RecognizedLine& other : lines) {
        if (&other != &line && other.left > row.right && other.top <= row.bottom && other.bottom >= row.top)
            stop = std::min(stop, other.left - 1);
    }
    const int spacing = std::max(widestGap(pix, row), row.height() / 4);
    const int margin = row.height() / 2;
    int end = row.right;
    for (const InkBox& p : piecesOfInk(pix, row.right + 1, std::max(0, row.top - margin), stop,
                                       std::min(int(pixGetHeight(pix)) - 1, row.bottom + margin), 0)) {
        if (p.left - end - 1 > spacing || 10 * p.height() > kTallerTenths * row.height() || p.top < row.top - margin / 2
            || p.bottom > row.bottom + margin / 2)
            break;
        end = p.right;
    }
    return end;
}

} // namespace

void readRowsBesideLogos(TesseractEngine& engine, Pix* pix, const std::string& data, std::vector<RecognizedLine>* lines)
{
    // The most characters the engine makes of a logo read before a row ("MO]", "王国").
    constexpr qsizetype kLogoScrap = 3;
    // A row read on its own is taken at this confidence or more: the line read as a scrap was less sure.
    constexpr int kTaken = 70;
    // The height a row is read at: about the one the engine reads best.
    constexpr float kReadHeight = 40.0f;
    const int body = medianHeight(*lines);
    if (body <= 0)
        return;
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    for (RecognizedLine& line : *lines) {
        const int high = line.bottom - line.top + 1;
        if (high < kTallLine * body || line.left < 0 || line.top < 0 || line.right >= width || line.bottom >= height)
            continue;
        // Characters of a row stand closer than half the body type; a logo stands further apart.
        const std::vector<InkBox> pieces = piecesOfInk(pix, line.left, line.top, line.right, line.bottom, body / 2);
        const auto isLogo = [high](const InkBox& p) { return 10 * p.height() >= kLogoTenths * high; };
        if (std::none_of(pieces.begin(), pieces.end(), isLogo))
            continue;
        // The widest run of pieces lower than the logo, side by side: the row of type.
        InkBox row, run;
        for (const InkBox& p : pieces) {
            if (isLogo(p)) {
                run = InkBox{};
                continue;
            }
            run = run.empty() ? p : InkBox{run.left, std::min(run.top, p.top), p.right, std::max(run.bottom, p.bottom)};
            if (run.width() > row.width())
                row = run;
        }
        if (row.empty() || row.width() < kFewestCharacters * row.height())
            continue;
        // A line read whole, its box holding the row to its end, keeps its reading but for a scrap
        // the logo made before it; only a row the engine lost as a scrap, or whose box ended inside
        // it, takes the row read alone.
        const int end = rowEnd(pix, row, line, *lines);
        const bool cut = end - line.right > row.height() / 2;
        const QString firstText = withoutBlanks(line.text);
        const qsizetype first = asianLetters(firstText);
        const RecognizedLine again = readBoxAt(engine, pix, data, RecognizedLine{{}, row.left, row.top, end, row.bottom, 0}, kReadHeight);
        const QString text = withoutBlanks(again.text);
        const qsizetype read = asianLetters(text);
        if (again.confidence < kTaken || read < kFewestCharacters)
            continue;
        if (first < kFewestCharacters || (cut && read > first))
            line = again;
        else if (!cut && firstText.size() > text.size() && firstText.size() - text.size() <= kLogoScrap && firstText.endsWith(text))
            line.text = withoutLeadingCharacters(line.text, firstText.size() - text.size());
    }
}
