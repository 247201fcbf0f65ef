#include "outside/ocr/chinese/NumberDigitRereading.h"

#include "outside/ocr/lines/LineRereading.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace {

// The height a number row is read again at (as other rows read again alone), and the two heights the
// card's own model reads it at again.
constexpr float kReadHeight = 40.0f;
constexpr float kSmallerReadHeight = 32.0f;
constexpr float kLargerReadHeight = 48.0f;
// A shorter run is a country's code ("86-", "+86"), which the English model reads worst beside a
// label it makes letters of ("M 36-13087345123"); it stays as first read.
constexpr qsizetype kShortestMended = 3;
// Digits the Chinese models close into another (a 3 read as 8 or 9, a 1 as 4), as the first of each
// pair, with the digit printed. Either model may close a 3 or a 1, neither opens an 8, 9 or 4, so a
// digit is taken from the English reading only where it is the open one of such a pair.
constexpr std::array<std::pair<int, int>, 3> kClosed{{{8, 3}, {9, 3}, {4, 1}}};
// A postal code has six digits; shorter runs alone are no number worth a second reading.
constexpr qsizetype kFewestDigits = 6;

std::vector<qsizetype> digitRuns(const QString& text)
{
    std::vector<qsizetype> runs;
    qsizetype run = 0;
    for (QChar c : text) {
        if (c.isDigit()) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

std::vector<qsizetype> digitPlaces(const QString& text)
{
    std::vector<qsizetype> places;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit())
            places.push_back(i);
    }
    return places;
}

bool isMailOrWeb(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"(@|www\.|https?:|\.(?:com|cn|net|org)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return address.match(text).hasMatch();
}

// A line holding a number or a postal code: six digits or more, no e-mail or web address.
bool holdsNumberOrCode(const QString& text)
{
    const std::vector<qsizetype> runs = digitRuns(text);
    return std::accumulate(runs.begin(), runs.end(), qsizetype(0)) >= kFewestDigits && !isMailOrWeb(text);
}

} // namespace

QString withDigitsOf(const QString& first, const QString& again)
{
    const std::vector<qsizetype> runs = digitRuns(first);
    if (runs.empty() || runs != digitRuns(again))
        return first;
    const std::vector<qsizetype> at = digitPlaces(first);
    const std::vector<qsizetype> atAgain = digitPlaces(again);
    QString mended = first;
    size_t digit = 0;
    for (const qsizetype run : runs) {
        for (qsizetype i = 0; i < run; ++i, ++digit) {
            const int was = first.at(at[digit]).digitValue();
            const int read = again.at(atAgain[digit]).digitValue();
            if (run < kShortestMended || read == was)
                continue;
            // A reading that differs otherwise misread digits of its own: none of it is taken.
            if (std::find(kClosed.begin(), kClosed.end(), std::pair{was, read}) == kClosed.end())
                return first;
            // A full-width digit stays full-width.
            mended[at[digit]] = QChar((first.at(at[digit]).unicode() >= 0xFF10 ? u'０' : u'0') + read);
        }
    }
    return mended;
}

void rereadNumberDigitsInLatin(TesseractEngine& engine, Pix* pix, const std::string& latin, std::vector<RecognizedLine>* lines)
{
    for (RecognizedLine& line : *lines) {
        if (holdsNumberOrCode(line.text))
            line.text = withDigitsOf(line.text, readBoxAt(engine, pix, latin, line, kReadHeight).text);
    }
}

void rereadNumberDigitsAtSizes(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines)
{
    for (RecognizedLine& line : *lines) {
        if (!holdsNumberOrCode(line.text))
            continue;
        const QString smaller = withDigitsOf(line.text, readBoxAt(engine, pix, own, line, kSmallerReadHeight).text);
        if (smaller != line.text && smaller == withDigitsOf(line.text, readBoxAt(engine, pix, own, line, kLargerReadHeight).text))
            line.text = smaller;
    }
}
