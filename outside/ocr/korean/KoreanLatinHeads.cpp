#include "outside/ocr/korean/KoreanLatinHeads.h"

#include "outside/ocr/engine/ScanCleanup.h"

#include <QRegularExpression>

#include <algorithm>
#include <leptonica/allheaders.h>

namespace {

// The height the engine reads a line best at, as the script's lines are read again.
constexpr float kReadHeight = 40.0f;
constexpr int kInk = 128;
// Paper this many hundredths of the line's height wide parts two words; a word's letters stand closer.
constexpr int kWordGapHundredths = 20;
// A head narrower than this many tenths of the type's height is a speck or a stroke of the word.
constexpr int kLeastHeadTenths = 3;
// The English reading of a head is taken this sure.
constexpr int kSureHead = 75;
const char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&";

struct Crop {
    PixPtr pix;
    int left = 0, top = 0, bandTop = 0, bandBottom = 0;
    float scale = 1;
};

// The box with a margin of a quarter of its height, scaled to the height the engine reads best;
// the band is the box's own rows in the copy.
Crop scaledCrop(Pix* pix, const RecognizedLine& box)
{
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    const int boxHeight = box.bottom - box.top + 1, pad = boxHeight / 4;
    Crop crop;
    crop.left = std::max(0, box.left - pad);
    crop.top = std::max(0, box.top - pad);
    const int right = std::min(width - 1, box.right + pad), bottom = std::min(height - 1, box.bottom + pad);
    BOX* clip = boxCreate(crop.left, crop.top, right - crop.left + 1, bottom - crop.top + 1);
    PixPtr cut(pixClipRectangle(pix, clip, nullptr));
    boxDestroy(&clip);
    crop.scale = kReadHeight / float(boxHeight);
    crop.pix.reset(cut ? pixScale(cut.get(), crop.scale, crop.scale) : nullptr);
    crop.bandTop = int(float(box.top - crop.top) * crop.scale);
    crop.bandBottom = crop.pix ? std::min(int(pixGetHeight(crop.pix.get())) - 1, int(float(box.bottom - crop.top) * crop.scale)) : 0;
    return crop;
}

bool inkInColumn(const Crop& crop, int x)
{
    const int wpl = int(pixGetWpl(crop.pix.get()));
    const l_uint32* data = pixGetData(crop.pix.get());
    for (int y = crop.bandTop; y <= crop.bandBottom; ++y) {
        if (GET_DATA_BYTE(data + size_t(y) * size_t(wpl), x) < kInk)
            return true;
    }
    return false;
}

struct Head {
    qsizetype at = 0; // where the word starts in the text
    QString head, hangul;
};

// The words whose head may be Latin capitals misread: one read with a digit or a mark before its
// Hangul, a line's first word of Hangul alone on a short line without numbers, or a building's
// after the road's number ("386 타워"), its head left out. A bracket opened before the Hangul and
// never closed, alone or after a syllable or a quote ("(타워", "때(타워", "“(타워" for "IFC타워"), is
// the head's last capital, its first ones lost or made a mark or a syllable.
std::vector<Head> doubtedHeads(const QString& text)
{
    static const QRegularExpression word(QStringLiteral(
        R"((?:^|(?<=[\s,]))((?:[\x{AC00}-\x{D7A3}](?=[(（][\x{AC00}-\x{D7A3}]))?[^\s\x{AC00}-\x{D7A3}\x{3239}]{0,8})([\x{AC00}-\x{D7A3}]{2,}))"));
    static const QRegularExpression bracketOpened(QStringLiteral(R"(^(?:[\x{AC00}-\x{D7A3}]|["'“”‘’]+)[(（]$)"));
    static const QRegularExpression counter(QStringLiteral(R"(^(?:번길|번지|단지|번가))"));
    static const QRegularExpression doubted(QStringLiteral(R"([0-9\x{FF10}-\x{FF19}\x{FF21}-\x{FF3A}\\|/!&<>\[\]{}「」『』])"));
    static const QRegularExpression bracketsOnly(QStringLiteral(R"(^[(（]+$)"));
    const bool shortLine =
        text.simplified().count(u' ') <= 2 && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    std::vector<Head> heads;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString head = m.captured(1), hangul = m.captured(2);
        if (counter.match(hangul).hasMatch())
            continue;
        static const QRegularExpression afterNumber(QStringLiteral(R"([0-9],?\s$)"));
        const bool afterRoadNumber = head.isEmpty() && afterNumber.match(text.left(m.capturedStart())).hasMatch();
        const bool unclosed = !QStringLiteral(")）").contains(text.mid(m.capturedEnd(), 1));
        if ((head.isEmpty() || bracketsOnly.match(head).hasMatch())
                ? ((m.capturedStart() == 0 && shortLine) || afterRoadNumber || (!head.isEmpty() && unclosed))
                : doubted.match(head).hasMatch() || (bracketOpened.match(head).hasMatch() && unclosed))
            heads.push_back({m.capturedStart(), head, hangul});
    }
    return heads;
}

} // namespace

QString withLatinWordHeads(TesseractEngine& engine, Pix* pix, const RecognizedLine& line, const RecognizedLine& ink)
{
    if (line.text.contains(u'@'))
        return line.text;
    const std::vector<Head> heads = doubtedHeads(line.text);
    if (heads.empty())
        return line.text;
    const Crop crop = scaledCrop(pix, ink);
    if (!crop.pix)
        return line.text;
    const std::vector<TesseractEngine::Symbol> symbols = engine.recognizeSymbols(
        crop.pix.get(), 300, "kor", 0, 0, int(pixGetWidth(crop.pix.get())) - 1, int(pixGetHeight(crop.pix.get())) - 1);
    QString read;
    std::vector<int> lefts;
    for (const TesseractEngine::Symbol& s : symbols) {
        lefts.insert(lefts.end(), size_t(s.text.size()), s.left);
        read += s.text;
    }
    const int gap = int(kReadHeight) * kWordGapHundredths / 100;
    static const QRegularExpression capitals(QStringLiteral(R"(^(?=.*[A-Z])[A-Z0-9&]{1,8}$)"));
    QString text = line.text;
    // From the last word back, so that the places of the words before stay.
    for (auto it = heads.rbegin(); it != heads.rend(); ++it) {
        // The word's Hangul among the symbols: as often after the same syllables as in the text.
        const QString start = it->hangul.left(2);
        const qsizetype before = line.text.left(it->at).count(start);
        qsizetype found = -1;
        for (qsizetype n = 0; n <= before; ++n) {
            found = read.indexOf(start, found + 1);
            if (found < 0)
                break;
        }
        if (found < 0)
            continue;
        // The engine's boxes of characters are rough: the head ends at the paper before the
        // word's first syllable.
        int wordStart = lefts[size_t(found)];
        while (wordStart > 0 && inkInColumn(crop, wordStart))
            --wordStart;
        // The head's characters as read, where they were, mark its start, however wide it is set.
        const qsizetype headRead = std::min(found, it->head.size());
        const bool readThere = headRead > 0 && read.mid(found - headRead, headRead) == it->head;
        int left = readThere ? std::min(wordStart, lefts[size_t(found - headRead)]) : wordStart;
        for (int x = left - 1, paper = 0; x >= 0 && paper < gap; --x) {
            paper = inkInColumn(crop, x) ? 0 : paper + 1;
            if (paper == 0)
                left = x;
        }
        if ((wordStart - left) * 10 < int(kReadHeight) * kLeastHeadTenths)
            continue;
        // The head alone on paper: a margin cut from the card would show the syllable after it, and
        // the crop's margin above and below the strokes of the lines over and under it.
        BOX* clip = boxCreate(left, crop.bandTop, wordStart - left, crop.bandBottom - crop.bandTop + 1);
        PixPtr cut(pixClipRectangle(crop.pix.get(), clip, nullptr));
        boxDestroy(&clip);
        PixPtr head(cut ? pixAddBorder(cut.get(), gap * 2, 255) : nullptr);
        if (!head)
            continue;
        const RecognizedLine again = engine.recognizeLine(head.get(), 300, "eng", 0, 0, int(pixGetWidth(head.get())) - 1,
                                                          int(pixGetHeight(head.get())) - 1, LineMode{false, kCapitals, false});
        const QString latin = again.text.simplified();
        // A head the text left out is two capitals read surely: a logo's mark is read as one. One
        // read as digits or marks is Latin where capitals of two letters or more read there.
        static const QRegularExpression brackets(QStringLiteral(R"(^[(（]*$)"));
        const bool leftOut = brackets.match(it->head).hasMatch();
        if (!capitals.match(latin).hasMatch() || latin == it->head || (leftOut && (latin.size() < 2 || again.confidence < kSureHead))
            || (!leftOut && latin.size() < 2 && again.confidence < kSureHead))
            continue;
        text.replace(it->at, it->head.size(), latin);
    }
    return text;
}
