#include "outside/ocr/numbers/IconLabels.h"

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/lines/GreyLevels.h"
#include "outside/ocr/numbers/DrawnNumberIcons.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <leptonica/allheaders.h>

namespace {

// A disc's ink is this much darker than the paper around it: a light accent colour still counts.
constexpr int kDiscBelowPaper = 50;
// Of the disc's box its ink fills about π/4 less its letter: a ring, a digit or a bold letter fills
// less, a square logo more.
constexpr double kLeastFill = 0.45, kMostFill = 0.84;
// The letter inside is at least this share of the middle of the disc.
constexpr double kLeastLetter = 0.06;
// The height a disc's letter is read at: about the one the engine reads best.
constexpr float kLetterHeightRead = 40;
// A disc's lowest rows start this many hundredths of its height below its middle; a drawing covers
// this share of the disc's middle there at least where a machine stands, and so many times the
// share a handset's disc shows there (specks of a blurred scan).
constexpr int kLowRowsFromMiddle = 15;
constexpr double kLeastMachineShare = 0.03;
constexpr double kMachineOverHandset = 3;
// The last digits in which numbers of one office differ.
constexpr qsizetype kOfficeDigits = 4;

bool insideDisc(int x, int y, const RecognizedLine& disc, double shrink)
{
    const double cx = (disc.left + disc.right) / 2.0, cy = (disc.top + disc.bottom) / 2.0;
    const double rx = shrink * (disc.right - disc.left + 1) / 2.0, ry = shrink * (disc.bottom - disc.top + 1) / 2.0;
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// The disc's letter drawn dark on white paper at the size the engine reads a letter best, with the
// margin it needs: the largest light shape inside the disc, so that specks of its soft rim stay out.
PixPtr letterOfDisc(Pix* grey, const RecognizedLine& disc, int threshold)
{
    const int w = disc.right - disc.left + 1, h = disc.bottom - disc.top + 1;
    PixPtr mask(pixCreate(w, h, 1));
    if (!mask)
        return {};
    const l_uint32* data = pixGetData(grey);
    const int wpl = int(pixGetWpl(grey));
    for (int y = disc.top; y <= disc.bottom; ++y) {
        for (int x = disc.left; x <= disc.right; ++x) {
            if (insideDisc(x, y, disc, 0.8) && int(GET_DATA_BYTE(data + y * wpl, x)) >= threshold)
                pixSetPixel(mask.get(), x - disc.left, y - disc.top, 1);
        }
    }
    BOXA* shapes = pixConnCompBB(mask.get(), 8);
    if (!shapes)
        return {};
    l_int32 lx = 0, ly = 0, lw = 0, lh = 0;
    for (int i = 0; i < boxaGetCount(shapes); ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(shapes, i, &x, &y, &bw, &bh);
        if (bw * bh > lw * lh) {
            lx = x, ly = y, lw = bw, lh = bh;
        }
    }
    boxaDestroy(&shapes);
    if (lh < 4)
        return {};
    const int margin = lh;
    PixPtr letter(pixCreate(lw + 2 * margin, lh + 2 * margin, 8));
    if (!letter)
        return {};
    pixSetAll(letter.get());
    for (int y = 0; y < lh; ++y) {
        for (int x = 0; x < lw; ++x) {
            l_uint32 bit = 0;
            pixGetPixel(mask.get(), lx + x, ly + y, &bit);
            if (bit)
                pixSetPixel(letter.get(), x + margin, y + margin, 0);
        }
    }
    const float scale = kLetterHeightRead / float(lh);
    return PixPtr(pixScaleGrayLI(letter.get(), scale, scale));
}

// The share of the middle of a disc (inside `threshold`, its ink's level) that its light drawing
// covers in the disc's lowest rows: a drawn fax's machine stands there under the handset, a drawn
// telephone is the handset alone, clear of them.
double drawingShareLow(Pix* grey, const RecognizedLine& disc, int threshold)
{
    const l_uint32* data = pixGetData(grey);
    const int wpl = int(pixGetWpl(grey));
    const int low = (disc.top + disc.bottom) / 2 + kLowRowsFromMiddle * (disc.bottom - disc.top + 1) / 100;
    int light = 0, all = 0;
    for (int y = disc.top; y <= disc.bottom; ++y) {
        for (int x = disc.left; x <= disc.right; ++x) {
            if (!insideDisc(x, y, disc, 0.8))
                continue;
            ++all;
            light += y >= low && int(GET_DATA_BYTE(data + y * wpl, x)) >= threshold;
        }
    }
    return all ? double(light) / all : 0;
}

// Whether two numbers are of one office: as long, the same but in their last four digits.
bool ofOneOffice(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.size() > kOfficeDigits && a.left(a.size() - kOfficeDigits) == b.left(b.size() - kOfficeDigits);
}

// A number row with no label behind a disc whose drawing reaches low, where a number of the same
// office stands behind a disc of the handset alone in the column of icons, is the fax: its row gets
// the label "F".
bool labelDrawnFaxes(Pix* grey, std::vector<RecognizedLine>* lines)
{
    struct Row {
        RecognizedLine* line;
        NumberOnLine number;
        RecognizedLine disc;
        double low;
    };
    std::vector<Row> rows;
    for (RecognizedLine& line : *lines) {
        const std::vector<NumberOnLine> numbers = numbersOfLine(line.text);
        if (numbers.empty())
            continue;
        if (const std::optional<RecognizedLine> disc = iconDiscBefore(grey, line))
            rows.push_back({&line, numbers.front(), *disc, drawingShareLow(grey, *disc, disc->confidence)});
    }
    // Icons of one set stand in a column, each as wide as the others (not a digit's ring read for one).
    const auto inOneColumn = [](const RecognizedLine& a, const RecognizedLine& b) {
        const int wide = std::max(a.right - a.left, b.right - b.left);
        return 4 * std::abs(a.left - b.left) <= wide && 4 * std::abs((a.right - a.left) - (b.right - b.left)) <= wide;
    };
    bool changed = false;
    for (const Row& fax : rows) {
        if (fax.number.kind != NumberKind::Unknown || !fax.number.bare || fax.low < kLeastMachineShare)
            continue;
        const bool besideHandset = std::any_of(rows.begin(), rows.end(), [&fax, &inOneColumn](const Row& phone) {
            return phone.line != fax.line && kMachineOverHandset * phone.low <= fax.low && inOneColumn(phone.disc, fax.disc)
                && ofOneOffice(phone.number.digits, fax.number.digits);
        });
        if (!besideHandset)
            continue;
        fax.line->text = withLabel(fax.line->text, fax.number, QStringLiteral("F"));
        changed = true;
    }
    return changed;
}

// The pieces of ink in a window of the image, their boxes within it; `threshold` gets the level
// below which ink counts (a light accent colour still does). Null where the window is all dark.
BOXA* inkPiecesIn(Pix* grey, int left, int top, int right, int bottom, int* threshold)
{
    *threshold = percentileLevel(grey, left, top, right, bottom, 80) - kDiscBelowPaper;
    if (*threshold <= 0)
        return nullptr;
    BOX* window = boxCreate(left, top, right - left + 1, bottom - top + 1);
    PixPtr clip(pixClipRectangle(grey, window, nullptr));
    boxDestroy(&window);
    PixPtr ink(clip ? pixThresholdToBinary(clip.get(), *threshold) : nullptr);
    return ink ? pixConnCompBB(ink.get(), 8) : nullptr;
}

// The box of the first piece of ink at the start of a line, about the row's height at least: what
// the engine read as the line's first character.
std::optional<RecognizedLine> firstInkOfLine(Pix* grey, const RecognizedLine& line)
{
    const int width = int(pixGetWidth(grey)), height = int(pixGetHeight(grey));
    const int h = line.bottom - line.top + 1;
    const int left = std::max(0, line.left - h / 2), right = std::min(width - 1, line.left + 2 * h);
    const int top = std::max(0, line.top - h / 2), bottom = std::min(height - 1, line.bottom + h / 2);
    int threshold = 0;
    BOXA* boxes = h < 8 || right - left < h || bottom - top < h ? nullptr : inkPiecesIn(grey, left, top, right, bottom, &threshold);
    if (!boxes)
        return std::nullopt;
    std::optional<RecognizedLine> found;
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 bx, by, bw, bh;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        // Specks and the rule between columns, which runs through the row, are no character.
        const int middle = top + by + bh / 2;
        if (2 * bh < h || bh > 2 * h || 4 * bw < h || middle < line.top || middle > line.bottom)
            continue;
        if (!found || left + bx < found->left)
            found = RecognizedLine{{}, left + bx, top + by, left + bx + bw - 1, top + by + bh - 1, 100};
    }
    boxaDestroy(&boxes);
    return found;
}

// "f 030 5692124": a drawn handset alone before a number, which the engine read as a letter and so
// as a label. No letter of a label is half as wide again as it is tall (but m); such ink is an
// icon, and the number behind it has no label.
bool dropLettersReadOfDrawnIcons(Pix* grey, std::vector<RecognizedLine>* lines)
{
    bool changed = false;
    for (RecognizedLine& line : *lines) {
        const std::vector<NumberOnLine> numbers = numbersOfLine(line.text);
        if (numbers.empty() || !numbers.front().letter || numbers.front().kind == NumberKind::Mobile
            || !line.text.left(numbers.front().labelAt).trimmed().isEmpty())
            continue;
        const std::optional<RecognizedLine> ink = firstInkOfLine(grey, line);
        if (!ink || 2 * (ink->right - ink->left + 1) < 3 * (ink->bottom - ink->top + 1))
            continue;
        QString digits = line.text.mid(numbers.front().labelAt);
        while (!digits.isEmpty() && !digits.front().isDigit() && digits.front() != u'+' && digits.front() != u'(')
            digits.remove(0, 1);
        line.text = digits;
        changed = true;
    }
    return changed;
}

// The label a letter of an icon stands for, with the words the label rules know.
QString labelOfLetter(const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    if (l == u"T" || l == u"P" || l == u"D")
        return QStringLiteral("T");
    if (l == u"M" || l == u"C")
        return QStringLiteral("M");
    if (l == u"F")
        return QStringLiteral("F");
    return {};
}

} // namespace

QString withLabel(const QString& text, const NumberOnLine& number, const QString& label)
{
    QString digits = text.mid(number.labelAt);
    while (!digits.isEmpty() && !digits.front().isDigit() && digits.front() != u'+' && digits.front() != u'(')
        digits.remove(0, 1);
    return text.left(number.labelAt) + label + u' ' + digits;
}

std::optional<RecognizedLine> iconDiscBefore(Pix* grey, const RecognizedLine& line)
{
    const int width = int(pixGetWidth(grey)), height = int(pixGetHeight(grey));
    const int h = line.bottom - line.top + 1;
    if (h < 8)
        return std::nullopt;
    const int left = std::max(0, line.left - 3 * h), right = std::min(width - 1, line.left + 2 * h);
    const int top = std::max(0, line.top - h / 2), bottom = std::min(height - 1, line.bottom + h / 2);
    int threshold = 0;
    BOXA* boxes = right - left < h || bottom - top < h ? nullptr : inkPiecesIn(grey, left, top, right, bottom, &threshold);
    if (!boxes)
        return std::nullopt;
    std::optional<RecognizedLine> found;
    const l_uint32* data = pixGetData(grey);
    const int wpl = int(pixGetWpl(grey));
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 bx, by, bw, bh;
        boxaGetBoxGeometry(boxes, i, &bx, &by, &bw, &bh);
        const RecognizedLine disc{{}, left + bx, top + by, left + bx + bw - 1, top + by + bh - 1, 100};
        // About the row's height, as wide as high, standing in the row.
        if (bh * 10 < h * 7 || bh > 2 * h || bw * 4 < bh * 3 || bw * 3 > bh * 4)
            continue;
        const int middle = (disc.top + disc.bottom) / 2;
        if (middle < line.top || middle > line.bottom)
            continue;
        int dark = 0, middleLight = 0, middleAll = 0;
        for (int y = disc.top; y <= disc.bottom; ++y) {
            for (int x = disc.left; x <= disc.right; ++x) {
                const bool isDark = int(GET_DATA_BYTE(data + y * wpl, x)) < threshold;
                dark += isDark;
                if (insideDisc(x, y, disc, 0.5)) {
                    ++middleAll;
                    middleLight += !isDark;
                }
            }
        }
        const double fill = double(dark) / (bw * bh);
        if (fill < kLeastFill || fill > kMostFill || middleAll == 0 || middleLight < kLeastLetter * middleAll)
            continue;
        // The disc nearest before the number.
        if (!found || disc.left > found->left)
            found = disc;
    }
    boxaDestroy(&boxes);
    if (found)
        found->confidence = threshold;
    return found;
}

bool readIconLabelsOfNumberRows(TesseractEngine& engine, Pix* grey, int dpi, const std::string& data, std::vector<RecognizedLine>* lines)
{
    bool changed = dropLettersReadOfDrawnIcons(grey, lines);
    changed = labelDrawnFaxes(grey, lines) || changed;
    changed = labelNumbersByDrawnIcons(grey, lines) || changed;
    for (RecognizedLine& line : *lines) {
        const std::vector<NumberOnLine> numbers = numbersOfLine(line.text);
        if (numbers.empty() || numbers.front().kind != NumberKind::Unknown || !numbers.front().bare)
            continue;
        const std::optional<RecognizedLine> disc = iconDiscBefore(grey, line);
        if (!disc)
            continue;
        const PixPtr letter = letterOfDisc(grey, *disc, disc->confidence);
        if (!letter)
            continue;
        const RecognizedLine read = engine.recognizeLine(letter.get(), dpi, data, 0, 0, int(pixGetWidth(letter.get())) - 1,
                                                         int(pixGetHeight(letter.get())) - 1, {true, "TPDMCF", false});
        const QString label = labelOfLetter(read.text);
        if (label.isEmpty())
            continue;
        line.text = withLabel(line.text, numbers.front(), label);
        line.left = std::min(line.left, disc->left);
        changed = true;
    }
    return changed;
}
