#include "outside/ocr/LogoBesideRow.h"

#include "outside/ocr/InkBox.h"
#include "outside/ocr/JapaneseLineText.h"
#include "outside/ocr/LineRereading.h"
#include "outside/ocr/NameRowCharacters.h"
#include "outside/ocr/TesseractEngine.h"

#include <algorithm>

namespace {

// The engine is sure of a line at this confidence or more.
constexpr int kSure = 80;
// A line this many times the body type high holds more than a row of type.
constexpr int kTallLine = 2;
// A logo stands this many tenths of the line's height at least; type is lower.
constexpr int kLogoTenths = 6;
// A row read on its own is taken at this confidence or more: the line read as a scrap was less sure.
constexpr int kTaken = 70;
// The fewest characters of a line read whole.
constexpr qsizetype kFewestCharacters = 3;
// The height a row is read at: about the one the engine reads best.
constexpr float kReadHeight = 40.0f;

bool isKanaOrKanji(QChar c)
{
    return (c.unicode() >= 0x3041 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
}

// The pieces of ink side by side in the line's box, a gap of paper narrower than `gap` joining them.
std::vector<InkBox> piecesOfInk(Pix* pix, const RecognizedLine& line, int gap)
{
    std::vector<InkBox> pieces;
    int start = -1, last = -1;
    for (int x = line.left; x <= line.right + 1; ++x) {
        const bool ink = x <= line.right && columnHasInk(pix, x, line.top, line.bottom);
        if (ink) {
            if (start < 0 || x - last > gap) {
                if (start >= 0)
                    pieces.push_back(inkWithin(pix, start, line.top, last, line.bottom));
                start = x;
            }
            last = x;
        }
    }
    if (start >= 0)
        pieces.push_back(inkWithin(pix, start, line.top, last, line.bottom));
    return pieces;
}

} // namespace

void readRowsBesideLogos(TesseractEngine& engine, Pix* pix, const std::string& data, std::vector<RecognizedLine>* lines)
{
    const int body = medianHeight(*lines);
    if (body <= 0)
        return;
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    for (RecognizedLine& line : *lines) {
        const int high = line.bottom - line.top + 1;
        const QString read = withoutBlanks(line.text);
        if (high < kTallLine * body || (read.size() >= kFewestCharacters && line.confidence >= kSure) || line.left < 0 || line.top < 0
            || line.right >= width || line.bottom >= height)
            continue;
        // Characters of a row stand closer than half the body type; a logo stands further apart.
        const std::vector<InkBox> pieces = piecesOfInk(pix, line, body / 2);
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
        // The engine's box may end inside the row: its ink goes on to the right as long as no gap
        // wider than a character parts it.
        RecognizedLine box{{}, row.left, row.top, row.right, row.bottom, 0};
        const int character = row.height();
        for (int x = box.right + 1, last = box.right; x < width && x - last <= character; ++x) {
            if (columnHasInk(pix, x, box.top, box.bottom))
                box.right = last = x;
        }
        const RecognizedLine again = readBoxAt(engine, pix, data, box, kReadHeight);
        const QString text = withoutBlanks(again.text);
        if (again.confidence < kTaken || std::count_if(text.begin(), text.end(), isKanaOrKanji) < kFewestCharacters)
            continue;
        line = again;
    }
}
