#include "outside/ocr/korean/KoreanNameRereading.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/korean/KoreanCardFields.h"
#include "outside/ocr/lines/LineRereading.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The engine is sure of a line at this confidence or more; a reading again is taken at least this
// much surer than the line.
constexpr int kSure = 85;
constexpr int kSurerBy = 10;
// A name's type stands this many times the card's body type at least.
constexpr double kNameType = 1.3;
// The heights a row is read again at: the engine reads a row best at one of them, which one
// depends on the face and its weight.
constexpr float kReadHeights[] = {24.0f, 32.0f, 40.0f, 48.0f, 64.0f};

} // namespace

RecognizedLine koreanNameOfReadings(const RecognizedLine& line, const std::vector<RecognizedLine>& again)
{
    // A family name of one or two syllables, a given name of one to three, a blank perhaps between.
    static const QRegularExpression name(QStringLiteral(R"(^[\x{AC00}-\x{D7A3}]{1,2} ?[\x{AC00}-\x{D7A3}]{1,3}$)"));
    RecognizedLine taken{{}, line.left, line.top, line.right, line.bottom, 0};
    for (const RecognizedLine& reading : again) {
        const QString text = reading.text.simplified();
        const QString whole = withoutBlanks(text);
        const int family = scriptSurnameLength(whole);
        if (!name.match(text).hasMatch() || family == 0 || whole.size() - family > 3 || reading.confidence < kSure
            || reading.confidence < line.confidence + kSurerBy || reading.confidence <= taken.confidence)
            continue;
        taken.text = text;
        taken.confidence = reading.confidence;
    }
    return taken;
}

void rereadDoubtedKoreanNames(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, std::vector<RecognizedLine>* lines)
{
    const int body = medianHeight(*lines);
    for (RecognizedLine& line : *lines) {
        const qsizetype hangul = hangulCount(line.text);
        if (hangul < 2 || hangul > 5 || line.confidence >= kSure || line.bottom - line.top + 1 < kNameType * body
            || std::any_of(line.text.begin(), line.text.end(), [](QChar c) { return c.isDigit() || c == u'@'; }))
            continue;
        std::vector<RecognizedLine> again;
        for (const float height : kReadHeights)
            again.push_back(readBoxAt(engine, pix, data, line, height));
        again.push_back(readRowWithPaperMargin(engine, pix, dpi, data, line));
        if (const RecognizedLine taken = koreanNameOfReadings(line, again); !taken.text.isEmpty())
            line = taken;
    }
}
