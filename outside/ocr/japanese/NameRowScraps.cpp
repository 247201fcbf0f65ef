#include "outside/ocr/japanese/NameRowScraps.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/LineRereading.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The engine is sure of a line at this confidence or more and doubts it below.
constexpr int kSure = 80;
// A row read again is taken at this confidence or more: a given name in thin type reads less surely
// than the family name beside it, scraps far less.
constexpr int kTaken = 75;
// A name's type stands this many times the card's body type at least.
constexpr double kNameType = 1.3;
// The given name stands at most this many times the name's height right of the family name.
constexpr int kMostGap = 4;
// The height a row is read again at: about the one the engine reads best.
constexpr float kReadHeight = 40.0f;
// A family name has one to four characters, a given name one to three.
constexpr qsizetype kMostFamily = 4;
constexpr qsizetype kMostGiven = 3;

} // namespace

void readNameRowsWithScraps(TesseractEngine& engine, Pix* pix, const std::string& data, std::vector<RecognizedLine>* lines)
{
    const int body = medianHeight(*lines);
    static const QRegularExpression digits(QStringLiteral(R"(\d\s*\d|@)"));
    for (size_t i = 0; i < lines->size(); ++i) {
        const RecognizedLine family = (*lines)[i];
        const QString familyName = withoutBlanks(family.text);
        const int h = family.bottom - family.top + 1;
        if (familyName.size() > kMostFamily || !isKanaAndKanji(familyName) || family.confidence < kSure || h < kNameType * body)
            continue;
        // Scraps of the given name: doubted lines of no number or address right of the name, within its rows.
        std::vector<size_t> scraps;
        RecognizedLine row{{}, family.left, family.top, family.right, family.bottom, 0};
        for (size_t j = 0; j < lines->size(); ++j) {
            const RecognizedLine& s = (*lines)[j];
            if (j == i || s.confidence >= kSure || s.left <= family.right || s.left - family.right > kMostGap * h
                || s.top < family.top - h / 4 || s.bottom > family.bottom + h / 4 || digits.match(s.text).hasMatch())
                continue;
            scraps.push_back(j);
            row.right = std::max(row.right, s.right);
            row.top = std::min(row.top, s.top);
            row.bottom = std::max(row.bottom, s.bottom);
        }
        if (scraps.empty())
            continue;
        RecognizedLine best{{}, 0, 0, 0, 0, -1};
        for (const bool raw : {false, true}) {
            RecognizedLine again = readBoxAt(engine, pix, data, row, kReadHeight, {false, {}, raw});
            if (again.confidence > best.confidence)
                best = again;
        }
        const QString read = withoutBlanks(best.text);
        const QString given = read.mid(familyName.size());
        if (best.confidence < kTaken || !read.startsWith(familyName) || given.isEmpty() || given.size() > kMostGiven
            || !isKanaAndKanji(given))
            continue;
        (*lines)[i] = {familyName + u' ' + given, row.left, row.top, row.right, row.bottom, best.confidence};
        for (auto s = scraps.rbegin(); s != scraps.rend(); ++s)
            lines->erase(lines->begin() + std::ptrdiff_t(*s));
        i -= size_t(std::count_if(scraps.begin(), scraps.end(), [i](size_t s) { return s < i; }));
    }
}
