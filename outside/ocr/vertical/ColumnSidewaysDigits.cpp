#include "outside/ocr/vertical/ColumnSidewaysDigits.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/lines/InkBox.h"
#include "outside/ocr/vertical/VerticalColumns.h"

#include <leptonica/allheaders.h>

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// Digits the Latin model reads below this confidence are strokes of kanji or specks.
constexpr int kSureDigits = 60;
// The height, in pixels, of a column's width turned across, at which its digits are read.
constexpr float kReadHeight = 64.0f;
// Points of confidence by which the digits of a run's head must beat those of the whole run.
constexpr int kSurerHead = 10;

// The digits and dashes the Latin model reads in a stretch of the column turned upright, and its
// confidence; empty when it reads no digit surely.
std::pair<QString, int> digitsUpright(TesseractEngine& engine, Pix* pix, int dpi, const RecognizedLine& column, int top, int bottom,
                      const std::string& latinData)
{
    BOX* box = boxCreate(column.left, top, column.right - column.left + 1, bottom - top + 1);
    const PixPtr cell(pixClipRectangle(pix, box, nullptr));
    boxDestroy(&box);
    const PixPtr upright(cell ? pixRotateOrth(cell.get(), 3) : nullptr);
    if (!upright)
        return {};
    const float scale = std::max(1.0f, kReadHeight / float(pixGetHeight(upright.get())));
    const PixPtr scaled(pixScale(upright.get(), scale, scale));
    const PixPtr padded(scaled ? pixAddBorder(scaled.get(), int(pixGetHeight(scaled.get())) / 2, 255) : nullptr);
    if (!padded)
        return {};
    const RecognizedLine read = engine.recognizeLine(padded.get(), dpi, latinData, 0, 0, int(pixGetWidth(padded.get())) - 1,
                                                     int(pixGetHeight(padded.get())) - 1, {false, "0123456789-", false});
    static const QRegularExpression digits(QStringLiteral("^[0-9][0-9-]*$"));
    const QString text = QString(read.text).remove(u' ');
    if (!digits.match(text).hasMatch() || read.confidence < kSureDigits)
        return {};
    return {text, read.confidence};
}

} // namespace

bool showsSidewaysDigits(const QString& text)
{
    // A block's, a number's or a floor's word or a building, besides a place's mark.
    static const QRegularExpression blockWord(QStringLiteral("[丁番号階]|ビル"));
    static const QRegularExpression misread(QStringLiteral("[A-Za-z』【】「」\\[\\]“”\"'’;:!>*|ヽ]"));
    // Kana before a block's word, or ending the line after its place's kanji ("梅田いい").
    static const QRegularExpression kanaBeforeBlock(QStringLiteral("[\\x{3041}-\\x{3096}](?=丁目|番|号|階)|(?<=\\p{Han})[\\x{3041}-\\x{3096}]+$"));
    if (!placeMark().match(text).hasMatch() && !blockWord.match(text).hasMatch())
        return false;
    // "F" ending a building's line is its floor, set upright.
    static const QRegularExpression floor(QStringLiteral("[FＦ]$"));
    return QString(text).remove(floor).count(misread) + text.count(kanaBeforeBlock) >= 1;
}

std::vector<ColumnStretch> sidewaysDigitRuns(TesseractEngine& engine, Pix* pix, int dpi, const RecognizedLine& column,
                                             const std::string& latinData)
{
    const std::vector<std::pair<int, int>> cells = characterRowsOfColumn(pix, column, false);
    if (cells.size() < 3)
        return {};
    // A character of the column is about as long as its ink is wide, most characters being kanji
    // or kana; the engine's box of a column is often wider.
    std::vector<int> widths;
    for (const auto& [top, bottom] : cells)
        widths.push_back(inkWithin(pix, column.left, top, column.right, bottom).width());
    std::nth_element(widths.begin(), widths.begin() + qsizetype(widths.size() / 2), widths.end());
    const int usual = widths[widths.size() / 2];
    // Digits on their side are as long down the column as they are wide, well short of the square
    // of its other characters; a flat stroke across (一, a dash) is no digit. A 1 on its side is a
    // stroke too thin for a character's cell: ink in the paper between cells may be one. A run of
    // digits touching one another is longer than a character; a speck is no digit.
    struct Piece {
        std::vector<std::pair<int, int>> parts;
        bool mayBeDigits = false;
    };
    std::vector<Piece> pieces;
    const auto add = [&](int top, int bottom, bool candidate) {
        if (candidate && !pieces.empty() && pieces.back().mayBeDigits && top - pieces.back().parts.back().second < usual / 2)
            pieces.back().parts.emplace_back(top, bottom);
        else
            pieces.push_back({{{top, bottom}}, candidate});
    };
    int last = column.top - 1;
    for (const auto& [top, bottom] : cells) {
        if (const InkBox between = inkWithin(pix, column.left, last + 1, column.right, top - 1); !between.empty() && 3 * (top - last) > usual)
            add(between.top, between.bottom, true);
        const InkBox ink = inkWithin(pix, column.left, top, column.right, bottom);
        const int length = bottom - top + 1;
        add(top, bottom, (5 * length <= 4 * usual && 3 * length > ink.width()) || 4 * length >= 5 * usual);
        last = bottom;
    }
    // A run may end in a kanji's parts (the 口 and 丂 of 号 after "10"): the run and each of its
    // heads are read, and the longest is the run's digits unless a shorter one reads clearly surer.
    std::vector<ColumnStretch> read;
    bool any = false;
    for (const Piece& p : pieces) {
        size_t digitParts = 0;
        std::pair<QString, int> digits;
        for (size_t n = p.parts.size(); p.mayBeDigits && n > 0; --n) {
            if (8 * (p.parts[n - 1].second - p.parts.front().first + 1) < usual)
                continue;
            if (auto head = digitsUpright(engine, pix, dpi, column, p.parts.front().first, p.parts[n - 1].second, latinData);
                digits.first.isEmpty() ? !head.first.isEmpty() : head.second >= digits.second + kSurerHead)
                digits = std::move(head), digitParts = n;
        }
        if (!digits.first.isEmpty()) {
            read.push_back({p.parts.front().first, p.parts[digitParts - 1].second, digits.first, 0});
            any = true;
        } else {
            digitParts = 0;
        }
        for (size_t i = digitParts; i < p.parts.size(); ++i)
            read.push_back({p.parts[i].first, p.parts[i].second, {}, 1});
    }
    if (!any)
        return {};
    // The column's other characters between two runs are one stretch.
    std::vector<ColumnStretch> stretches;
    for (const ColumnStretch& p : read) {
        if (p.digits.isEmpty() && !stretches.empty() && stretches.back().digits.isEmpty())
            stretches.back().bottom = p.bottom, stretches.back().cells += p.cells;
        else
            stretches.push_back(p);
    }
    return stretches;
}

PixPtr stretchAlone(Pix* pix, const RecognizedLine& column, int top, int bottom)
{
    return onPaper(pix, {column.left, top, column.right, bottom}, std::max(2, (column.right - column.left) / 4));
}

QString withDigitsUpright(const QString& read, const std::vector<ColumnStretch>& stretches,
                          const std::function<QString(const ColumnStretch&)>& readStretch)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    // A stretch read alone takes in an edge of the digits' ink beside it as a mark.
    static const QRegularExpression marksAtEnds(QStringLiteral("^[^\\p{L}\\p{N}]+|[^\\p{L}\\p{N}]+$"));
    QString head, spliced;
    bool placeFound = false;
    for (const ColumnStretch& s : stretches) {
        if (!s.digits.isEmpty()) {
            spliced += s.digits;
            continue;
        }
        const QString text = readStretch(s).remove(blanks).remove(marksAtEnds);
        if (!placeFound && (placeMark().match(text).hasMatch() || text.contains(u"ビル"))) {
            const QString address = addressAfterSidewaysCode(read);
            head = address.isEmpty() ? QString() : read.left(read.indexOf(address));
            spliced.clear();
            placeFound = true;
        }
        spliced += text;
    }
    // The vertical model reads about as many marks for digits as there are digits.
    const auto length = [](const QString& t) { return QString(t).remove(blanks).size(); };
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // Digits in an address stand before a block's, floor's or room's word, a dash or the end.
    static const QRegularExpression digitsOutOfPlace(QStringLiteral("[0-9](?![0-9\\-]|丁目|番|号|階|[FＦ]|$)"));
    if (!placeFound || showsSidewaysDigits(spliced) || digitsOutOfPlace.match(spliced).hasMatch() || length(head + spliced) > length(read) + 3
        || spliced.count(digit) <= read.count(digit))
        return {};
    return head + spliced;
}
