#include "outside/ocr/engine/QuillantServer.h"

#include "outside/ocr/addresses/AddressLines.h"
#include "outside/ocr/chinese/ChineseAddressRereading.h"
#include "outside/ocr/chinese/ChineseCardFields.h"
#include "outside/ocr/chinese/ChineseCompanySpelling.h"
#include "outside/ocr/chinese/ChineseNameInk.h"
#include "outside/ocr/chinese/ChineseNameMail.h"
#include "outside/ocr/chinese/ChinesePlaceRereading.h"
#include "outside/ocr/chinese/ChineseRoleRereading.h"
#include "outside/ocr/chinese/ChineseSurnameSpelling.h"
#include "outside/ocr/chinese/ChineseTradeNamePlace.h"
#include "outside/ocr/chinese/ChineseWordChoice.h"
#include "outside/ocr/chinese/LogoReadAsName.h"
#include "outside/ocr/chinese/NumberDigitRereading.h"
#include "outside/ocr/companies/LogoBeforeCompany.h"
#include "outside/ocr/companies/LogoBesideRow.h"
#include "outside/ocr/cyrillic/CyrillicDiaeresis.h"
#include "outside/ocr/cyrillic/WebRowRereading.h"
#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/engine/ModelTrial.h"
#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/FuriganaRereading.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/japanese/JapaneseNameCorrection.h"
#include "outside/ocr/japanese/JapanesePersonWords.h"
#include "outside/ocr/japanese/KanaKanjiTwins.h"
#include "outside/ocr/japanese/NameLineInk.h"
#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/japanese/NameRowScraps.h"
#include "outside/ocr/japanese/RowLegalMark.h"
#include "outside/ocr/korean/KoreanNameRereading.h"
#include "outside/ocr/latin/AccentedNames.h"
#include "outside/ocr/latin/DictionaryAccents.h"
#include "outside/ocr/latin/LatinAccents.h"
#include "outside/ocr/latin/LatinAddressEnds.h"
#include "outside/ocr/latin/LatinNameRereading.h"
#include "outside/ocr/latin/LatinNameShape.h"
#include "outside/ocr/latin/LegalFormStop.h"
#include "outside/ocr/lines/ContactBarRereading.h"
#include "outside/ocr/lines/FaintRows.h"
#include "outside/ocr/lines/InkDirection.h"
#include "outside/ocr/lines/LineRereading.h"
#include "outside/ocr/lines/RowCharacterInk.h"
#include "outside/ocr/lines/ScriptLineRereading.h"
#include "outside/ocr/names/TitleBeforeName.h"
#include "outside/ocr/lines/UnreadBlocks.h"
#include "outside/ocr/numbers/IconLabels.h"
#include "outside/ocr/numbers/NumberGroupBlanks.h"
#include "outside/ocr/numbers/NumberLabels.h"
#include "outside/ocr/numbers/NumberRowRereading.h"
#include "outside/ocr/vertical/ColumnCompanyKanji.h"
#include "outside/ocr/vertical/ColumnLegalMark.h"
#include "outside/ocr/vertical/ColumnVoicingMarks.h"
#include "outside/ocr/vertical/NameColumnCharacters.h"
#include "outside/ocr/vertical/NameColumnEnds.h"
#include "outside/ocr/vertical/VerticalColumns.h"
#include "outside/ocr/web/MailRowRereading.h"
#include "outside/ocr/web/WebAddressShape.h"
#include "platform/events/OcrProtocol.h"

#include <algorithm>
#include <optional>
#include <leptonica/allheaders.h>
#include <memory>

namespace {

constexpr int kDefaultDpi = 300;
const std::string kJapaneseAndEnglish = "jpn+eng";
const std::string kJapaneseData = "jpn";
// All readings of one card stop after this much processor time, with the lines read by then: a
// card of hundreds of lines of small print gets its reply well within the time Pelmora waits for
// one. Counted in processor time, a busy machine does not cut a card short; the ceiling in wall
// time keeps the reply within Pelmora's two-minute wait however busy it is.
constexpr int kReadingTimeMs = 30000;
constexpr int kReadingCeilingMs = 100000;
// A card read well has its words at 65 and above on the engine's scale of 0 to 100.
constexpr int kDoubtfulReading = 55;
// The vertical models' mean for a card in columns under noise or a scanner's shading, read
// character for character all the same.
constexpr int kDoubtfulColumns = 50;

// The readings of the character in the box (inclusive) of `pix`, read alone at several sizes of
// type: the engine reads a large character it misread in its line ("荔" of 益康) rightly alone.
QStringList characterReadAlone(TesseractEngine& engine, Pix* pix, const std::string& data, int left, int top, int right, int bottom)
{
    QStringList out;
    const int h = bottom - top + 1;
    // The character clipped and framed once; only its scale differs from one size to the next.
    const int l = std::max(0, left - h / 8), r = std::min(int(pixGetWidth(pix)) - 1, right + h / 8);
    BOX* box = boxCreate(l, top, r - l + 1, h);
    PixPtr one(pixClipRectangle(pix, box, nullptr));
    boxDestroy(&box);
    const PixPtr framed(one ? pixAddBorder(one.get(), h / 4, 0xff) : nullptr);
    for (const float height : {48.0f, 64.0f, 96.0f}) {
        const float scale = height / float(h);
        PixPtr scaled(framed ? pixScale(framed.get(), scale, scale) : nullptr);
        if (!scaled)
            continue;
        const std::vector<TesseractEngine::Symbol> again = engine.recognizeSymbols(
            scaled.get(), 300, data, 0, 0, int(pixGetWidth(scaled.get())) - 1, int(pixGetHeight(scaled.get())) - 1, true);
        if (!again.empty())
            out << again.front().text;
    }
    return out;
}

// An 8-bit grey Pix of the request's bitmap (a 1-bit bitmap has 0 = black).
PixPtr makePix(const RecognitionRequest& r)
{
    PixPtr pix(pixCreate(r.width, r.height, 8));
    if (!pix)
        return nullptr;
    l_uint32* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    const auto* bytes = reinterpret_cast<const uint8_t*>(r.pixels.constData());
    for (int y = 0; y < r.height; ++y) {
        const uint8_t* row = bytes + size_t(y) * size_t(r.bytesPerRow);
        l_uint32* line = data + size_t(y) * size_t(wpl);
        for (int x = 0; x < r.width; ++x) {
            const uint8_t v = r.bitsPerPixel == 8 ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
            SET_DATA_BYTE(line, x, v);
        }
    }
    pixSetResolution(pix.get(), r.hdpi, r.vdpi);
    return pix;
}

bool isJapaneseScript(const std::string& script)
{
    return script == "Han" || script == "Hiragana" || script == "Katakana" || script == "Japanese";
}

// The models that read a card of the script found; Japanese cards carry English beside the Japanese.
std::string languageOfScript(const std::string& script)
{
    if (isJapaneseScript(script))
        return kJapaneseAndEnglish;
    if (script == "Hangul" || script == "Korean")
        return modelsOfLanguage(kLanguageKorean);
    if (script == "Cyrillic")
        return modelsOfLanguage(kLanguageRussian);
    return "eng";
}

// Languages whose cards the Japanese rules (furigana, the name dictionary, the postal code
// directory) must leave alone, their Han characters or Hangul notwithstanding.
bool isOtherScript(int language)
{
    return language == kLanguageChineseSimplified || language == kLanguageChineseTraditional || language == kLanguageKorean
        || language == kLanguageRussian;
}

// The language of the vertical model that read a card's columns.
int languageOfColumns(const std::string& model)
{
    return model.rfind("chi_sim", 0) == 0   ? kLanguageChineseSimplified
         : model.rfind("chi_tra", 0) == 0 ? kLanguageChineseTraditional
                                          : kLanguageJapanese;
}

// Languages whose accents the English model does not know (its one accented letter is é).
bool isAccentedLatin(int language)
{
    return language == kLanguageFrench || language == kLanguageSpanish || language == kLanguageItalian || language == kLanguagePortuguese;
}

bool holdsJapaneseLetters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF; });
}

// The models that read a card in the language chosen: its own and English beside it, or its own
// alone when English is missing.
std::string modelsOfRequest(const TesseractEngine& engine, int language)
{
    const std::string models = modelsOfLanguage(language);
    return engine.hasLanguage(models) ? models : ownModelOfLanguage(language);
}

// A reading in Japanese columns no Japanese card gives: one whose rows print a mainland, Taiwanese
// or Hong Kong number or domain is a Chinese card in rows, whose blurred or faint type ran into
// columns of ink.
bool isChineseCardInRows(const ColumnReading& columns)
{
    return languageOfColumns(columns.model) == kLanguageJapanese && chinesePlaceLead(columns.rows) != 0;
}

// The Han characters and kana of lines.
qsizetype columnScriptLetters(const std::vector<RecognizedLine>& lines)
{
    qsizetype count = 0;
    for (const RecognizedLine& l : lines) {
        count += std::count_if(l.text.begin(), l.text.end(), [](QChar c) {
            const QChar::Script script = c.script();
            return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
        });
    }
    return count;
}

// Whether a card's columns read well enough to stand for it: as surely as its reading across, or,
// where that read few of its characters (set far apart, its layout found no text in the columns),
// above the vertical models' doubt with more than twice its characters.
bool columnsStandForCard(const ColumnReading& columns, const std::vector<RecognizedLine>& across, int acrossConfidence)
{
    if (columns.confidence < kDoubtfulColumns || isChineseCardInRows(columns))
        return false;
    return columns.confidence >= acrossConfidence || columnScriptLetters(columns.columns) > 2 * columnScriptLetters(across);
}

// Lines standing on end: the engine reads a turned card's lines as vertical text.
bool standsOnEnd(const std::vector<RecognizedLine>& lines)
{
    const auto standing =
        std::count_if(lines.begin(), lines.end(), [](const RecognizedLine& l) { return l.bottom - l.top > l.right - l.left; });
    return standing * 2 > qsizetype(lines.size());
}

// Too few lines, words the engine itself doubts, or lines standing on end: the card may lie turned.
bool isWeakReading(const std::vector<RecognizedLine>& lines, int confidence)
{
    return lines.size() < 3 || confidence < 65 || standsOnEnd(lines);
}

// How far a reading is from standing for the card: 0 read well, 1 read weakly across, 2 its lines
// standing on end, the card on its side (the engine reads such lines surely where their Latin
// words run down the page, so that its confidence alone would keep the card lying).
int weaknessOf(const std::vector<RecognizedLine>& lines, int confidence)
{
    return standsOnEnd(lines) ? 2 : isWeakReading(lines, confidence) ? 1 : 0;
}

// A Latin name with a capital after a word's first letter ("RAJ FITZGERALD", "RaJ") may be set in
// small capitals.
bool mayBeInSmallCaps(const QString& name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x3000; })
        && std::any_of(words.begin(), words.end(), [](const QString& w) {
               const auto upper = std::count_if(w.begin() + 1, w.end(), [](QChar c) { return c.isUpper(); });
               return w.size() >= 3 && upper > 0 && 2 * upper >= w.size() - 1;
           });
}

QByteArray statusBytes(int32_t status)
{
    QByteArray bytes(4, '\0');
    ocr::writeI32(reinterpret_cast<uint8_t*>(bytes.data()), status);
    return bytes;
}

} // namespace

OcrMessage QuillantServer::handle(const OcrMessage& request, bool* quit)
{
    *quit = false;
    OcrMessage reply;
    reply.eventClass = request.eventClass;
    reply.eventId = request.eventId;
    reply.returnId = request.returnId;
    if (request.eventClass == ocr::kQuitClass && request.eventId == ocr::kQuitEvent) {
        *quit = true;
        return reply;
    }
    int32_t status = kStatusEngineError;
    QByteArray result, orientation;
    if (request.eventClass == ocr::kEventClass) {
        if (request.eventId == ocr::kEventOpen)
            status = m_engine.open() ? kStatusOk : kStatusEngineError;
        else if (request.eventId == ocr::kEventIsOk)
            status = m_engine.isOpen() ? kStatusOk : kStatusEngineError;
        else if (request.eventId == ocr::kEventRun) {
            RecognitionRequest parsed;
            status = parseRecognitionRequest(request, &parsed);
            if (status == kStatusOk)
                status = m_engine.isOpen() ? recognize(parsed, &result, &orientation) : kStatusEngineError;
        }
    }
    reply.params.emplace_back(ocr::kKeyStatus, statusBytes(status));
    if (status == kStatusOk) {
        reply.params.emplace_back(ocr::kKeyResult, result);
        reply.params.emplace_back(ocr::kKeyOrientation, orientation);
    }
    return reply;
}

void QuillantServer::serve(OcrChannel& channel)
{
    for (;;) {
        OcrMessage request;
        if (channel.receive(&request, false, -1) != OcrChannel::Ok)
            return;
        bool quit = false;
        const OcrMessage reply = handle(request, &quit);
        if (quit || channel.send(reply, true, 30000) != OcrChannel::Ok)
            return;
    }
}

void QuillantServer::loadCommonEngines()
{
    if (!m_engine.open())
        return;
    m_engine.loadOrientation();
    for (const std::string& data : {std::string("eng"), kJapaneseAndEnglish, kJapaneseData, modelsOfLanguage(kLanguageGerman),
                                    modelsOfLanguage(kLanguageKorean), modelsOfLanguage(kLanguageRussian)}) {
        if (m_engine.hasLanguage(data))
            m_engine.load(data);
    }
    loadJapanesePersonNames();
}

int32_t QuillantServer::recognize(const RecognitionRequest& request, QByteArray* result, QByteArray* orientation)
{
    PixPtr pix = makePix(request);
    if (!pix)
        return kStatusEngineError;
    // Only a whole card is cleaned up and straightened: a box is drawn on the image as it lies.
    const bool wholeImage = request.left == 0 && request.top == 0 && request.right == request.width - 1
        && request.bottom == request.height - 1;
    float skew = 0;
    if (PixPtr clean(wholeImage ? cleanScan(pix.get(), &skew) : nullptr); clean)
        pix = std::move(clean);
    const int dpi = request.hdpi >= 70 ? request.hdpi : kDefaultDpi;
    const bool automatic = request.language == kLanguageAutomatic;
    // Automatic reads in English first: most cards are, and a card that is not reads badly.
    std::string requested = automatic ? "eng" : modelsOfRequest(m_engine, request.language);
    // Without the Japanese data a Japanese card is still read in English (its numbers, mail and
    // Latin lines), and the reply says what was missing, so that the user is told.
    int32_t missingData = 0;
    if (request.language == kLanguageJapanese && !m_engine.hasLanguage(requested) && m_engine.hasLanguage("eng")) {
        requested = "eng";
        missingData |= ocr::kMissingJapaneseData;
    }
    if (!m_engine.hasLanguage(requested))
        return kStatusLanguageError;
    struct Reading {
        std::vector<RecognizedLine> lines;
        int confidence = 0;
        int turns = 0;
        std::string data;
        float skew = 0; // degrees by which the image read was turned straight
    };
    Reading best{{}, 0, 0, requested, skew};
    const auto latestEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadingCeilingMs);
    m_engine.setLatestEnd(latestEnd);
    const qint64 threadTimeAtStart = TesseractEngine::threadTimeMs();
    const auto timeLeft = [latestEnd, threadTimeAtStart] {
        if (std::chrono::steady_clock::now() >= latestEnd)
            return 0;
        return int(std::max<qint64>(0, kReadingTimeMs - (TesseractEngine::threadTimeMs() - threadTimeAtStart)));
    };
    if (!m_engine.recognize(pix.get(), dpi, requested, request.left, request.top, request.right, request.bottom,
                            &best.lines, &best.confidence, kReadingTimeMs))
        return kStatusEngineError;
    PixPtr turned;
    // A reading with the models `data` of the card as it lies, or as turned upright.
    const auto readAgain = [&](const std::string& data, Reading* again) {
        if (timeLeft() == 0)
            return false;
        if (again->turns)
            return m_engine.recognize(turned.get(), dpi, data, 0, 0, int(pixGetWidth(turned.get())) - 1,
                                      int(pixGetHeight(turned.get())) - 1, &again->lines, &again->confidence,
                                      timeLeft());
        return m_engine.recognize(pix.get(), dpi, data, request.left, request.top, request.right, request.bottom,
                                  &again->lines, &again->confidence, timeLeft());
    };
    // A card whose lines run across but read badly in English is mostly a Japanese card lying
    // upright: it is read in Japanese before the costly orientation detection.
    const bool japaneseTried =
        automatic && isWeakReading(best.lines, best.confidence) && !standsOnEnd(best.lines) && m_engine.hasLanguage(kJapaneseAndEnglish);
    if (japaneseTried) {
        Reading again{{}, 0, 0, kJapaneseAndEnglish, skew};
        if (readAgain(kJapaneseAndEnglish, &again) && !isWeakReading(again.lines, again.confidence))
            best = std::move(again);
    } else if (automatic && wholeImage && m_engine.hasLanguage(kJapaneseAndEnglish)
               && leavesCharacterRowUnread(pix.get(), best.lines)) {
        // A Japanese card of few lines may read well enough in English but for its name, of which
        // the English model saw nothing: it is read in Japanese too, and the surer reading taken.
        Reading again{{}, 0, 0, kJapaneseAndEnglish, skew};
        if (readAgain(kJapaneseAndEnglish, &again) && !isWeakReading(again.lines, again.confidence)
            && again.confidence > best.confidence)
            best = std::move(again);
    }
    // Lines standing on end on a card lying upright are columns of vertical writing. The card is
    // read in its columns, which costs a horizontal card nothing: it has no lines standing on end.
    // Where the engine ran the characters of neighbouring columns into made-up lines across, the
    // reading is weak or mostly scraps, and the ink itself tells.
    // A card from Korea (a +82 number, a .kr domain) is set in rows: its stacked jamo and a logo's
    // bars are no columns, and the vertical model makes kana of its Hangul.
    const bool columnsPossible = wholeImage && request.type <= 1 && m_engine.hasLanguage(verticalModel(request.language))
        && !(automatic && showsKorea(best.lines)) && (setInColumns(best.lines)
            || ((isWeakReading(best.lines, best.confidence) || readsAsScraps(best.lines)) && inkRunsInColumns(pix.get())));
    ColumnReading columns;
    int columnTurns = 0;
    float columnSkew = skew;
    // Orientation and script detection cost as much as reading a card: they run only when the
    // card does not read well as it lies. Only a new card is turned upright.
    if ((isWeakReading(best.lines, best.confidence) || columnsPossible) && (request.type == 0 || automatic || columnsPossible)) {
        const TesseractEngine::Orientation found = m_engine.detect(pix.get(), dpi);
        // The detection names the script of a card in columns and rows across unreliably (Latin,
        // Arabic): that the card lies upright is what tells columns from a card on its side.
        if (columnsPossible && found.turns == 0) {
            columns = readColumns(m_engine, pix.get(), dpi, request.language,
                                  rowsReadStraight(m_engine, pix.get(), dpi, best.data, best.lines, timeLeft()), timeLeft);
            if (!columnsStandForCard(columns, best.lines, best.confidence))
                columns = {};
        }
        int turns = request.type == 0 && columns.columns.empty() ? found.turns : 0;
        turned.reset(turns ? pixRotateOrth(pix.get(), turns) : nullptr);
        if (turns && !turned)
            return kStatusEngineError;
        // A card that lay on its side is straightened only now that its lines run across.
        float turnedSkew = 0;
        if (PixPtr clean(turned ? cleanScan(turned.get(), &turnedSkew) : nullptr); clean)
            turned = std::move(clean);
        std::vector<std::string> tries;
        if (turns)
            tries.push_back(automatic ? languageOfScript(found.script) : requested);
        // A Japanese card read in English reads badly, whatever script the detection saw.
        if (automatic && m_engine.hasLanguage(kJapaneseAndEnglish) && (tries.empty() || tries.front() != kJapaneseAndEnglish)
            && (turns || !japaneseTried))
            tries.push_back(kJapaneseAndEnglish);
        if (automatic && !m_engine.hasLanguage(kJapaneseAndEnglish))
            missingData |= ocr::kMissingJapaneseData;
        // The Japanese model makes scraps of a Chinese card: where it reads a Han card weakly, upright
        // or turned, the Chinese models read it, and the surer takes it where it reads it well.
        const std::string traditional = modelsOfLanguage(kLanguageChineseTraditional), simplified = modelsOfLanguage(kLanguageChineseSimplified);
        if ((turns || japaneseTried) && automatic && isJapaneseScript(found.script)) {
            tries.push_back(traditional);
            tries.push_back(simplified);
        }
        if (!columns.columns.empty())
            tries.clear();
        std::vector<RecognizedLine> turnedLines;
        std::string turnedData;
        for (const std::string& data : tries) {
            if (!m_engine.hasLanguage(data))
                continue;
            Reading again{{}, 0, turns, data, turns ? skew + turnedSkew : skew};
            const bool read = readAgain(data, &again);
            // A reading that stands up beats a weak one, and one across a card on its side; among
            // equals the engine's confidence decides.
            const int weakness = weaknessOf(best.lines, best.confidence);
            const int againWeakness = weaknessOf(again.lines, again.confidence);
            const bool chinese = data == traditional || data == simplified;
            // Whether the turned card stands in columns the Japanese reading tells.
            if (read && !chinese) {
                turnedLines = again.lines;
                turnedData = data;
            }
            if (read && !again.lines.empty() && (!chinese || againWeakness == 0)
                && (againWeakness < weakness || (weakness == againWeakness && again.confidence > best.confidence)))
                best = std::move(again);
            if (!isWeakReading(best.lines, best.confidence) && best.data != traditional)
                break;
        }
        // The detection may be a quarter or a half turn off on a blurred or sparse card, or find it
        // upright: where the card reads weakly as it turned it (its lines still standing on end, or
        // scraps) or, left as it lay, in lines standing on end that are no columns, the other turns
        // are read too, and one that reads well is the card's.
        if (request.type == 0 && columns.columns.empty()
            && (turns != 0 ? isWeakReading(best.lines, best.confidence) : standsOnEnd(best.lines))) {
            const std::string data = automatic && m_engine.hasLanguage(kJapaneseAndEnglish) ? kJapaneseAndEnglish : requested;
            // A quarter turn the wrong way round is the detection's commonest slip: the opposite one
            // is read first.
            const int opposite = turns % 2 ? (turns + 2) % 4 : 1;
            for (const int quarter : {opposite, 4 - opposite, 2}) {
                if (quarter == turns || !isWeakReading(best.lines, best.confidence))
                    continue;
                PixPtr other(pixRotateOrth(pix.get(), quarter));
                float otherSkew = 0;
                if (PixPtr clean(other ? cleanScan(other.get(), &otherSkew) : nullptr); clean)
                    other = std::move(clean);
                if (!other)
                    continue;
                std::swap(turned, other);
                Reading again{{}, 0, quarter, data, skew + otherSkew};
                const bool read = readAgain(data, &again);
                if (read && !again.lines.empty() && !isWeakReading(again.lines, again.confidence)) {
                    turnedLines = again.lines;
                    turnedData = data;
                    turnedSkew = otherSkew;
                    turns = quarter;
                    best = std::move(again);
                } else {
                    std::swap(turned, other);
                }
            }
        }
        // A card in columns that lay on the glass turned stands in columns once turned upright. Its
        // reading across may be scraps, or nothing where its characters stand far apart: the ink tells.
        const bool turnedInColumns =
            setInColumns(turnedLines) || (turned && !(automatic && showsKorea(turnedLines)) && inkRunsInColumns(turned.get()));
        if (turns && request.type == 0 && turnedInColumns && m_engine.hasLanguage(verticalModel(request.language))) {
            columns = readColumns(m_engine, turned.get(), dpi, request.language,
                                  rowsReadStraight(m_engine, turned.get(), dpi, turnedData, turnedLines, timeLeft()), timeLeft);
            if (!columnsStandForCard(columns, best.lines, best.confidence))
                columns = {};
            columnTurns = turns;
            columnSkew = skew + turnedSkew;
        }
    }
    if (!columns.columns.empty()) {
        best.lines = columns.columns;
        best.lines.insert(best.lines.end(), columns.rows.begin(), columns.rows.end());
        best.confidence = columns.confidence;
        best.data = columns.model;
        best.turns = columnTurns;
        best.skew = columnSkew;
    }
    // Rows of type the page layout found no text in are read as a block of rows: before the card's
    // language is looked for in its lines, and again once it is read in the language found.
    const auto readBlocksOfRows = [&] {
        if (request.type <= 1 && wholeImage && columns.columns.empty() && timeLeft() > 0)
            readBlocksLeftUnread(m_engine, best.turns ? turned.get() : pix.get(), dpi, best.data, &best.lines, timeLeft());
    };
    readBlocksOfRows();
    // The language of the card: the language chosen, or what Automatic found.
    int language = automatic ? -1 : request.language;
    if (automatic && !columns.columns.empty()) {
        language = languageOfColumns(columns.model);
    } else if (automatic && !best.lines.empty()) {
        // A script the English and Japanese models cannot read is read with its own models; the
        // English model reads French, Spanish, Italian, Portuguese and German without most of
        // their accents, umlauts and ß ("MaximilianstraBe", "Miinchen"): a card whose words show
        // the language is read again with its model first and the English one beside it.
        // The script the orientation detection names on a card lying turned is a guess: a weak
        // reading with its models leaves the language to the trial.
        const int readAs = isWeakReading(best.lines, best.confidence) ? -1 : languageOfOwnModelsReading(best.data, best.lines);
        const int script = readAs >= 0 ? readAs
                                       : scriptLanguageOfCard(m_engine, best.turns ? turned.get() : pix.get(), dpi, best.lines, best.data,
                                                              isWeakReading(best.lines, best.confidence), &missingData);
        // Latin lines tell a Latin card's language also where a card lying turned was read with
        // another script's models beside the English one.
        const int latin = script == kLanguageEnglish ? latinLanguageOfReading(best.data, best.lines) : -1;
        const int found = isOtherScript(script) ? script
            : latin >= 0                        ? latin
            : best.data.rfind("jpn", 0) == 0    ? kLanguageJapanese
                                                : -1;
        // The card read again with the models of the language found. A script's own models take it
        // when they read it no worse; a Latin language's when the card reads well with them. Whether
        // the Russian models read it in Latin letters but for scraps: a Latin card whose marks the
        // Russian models' trial read surest.
        const auto readInLanguage = [&](int language) {
            // An English card lying turned that was read with the Russian models beside the English
            // one ("1от Castle Boulevard") is read again with the English model alone.
            const bool englishReadAsCyrillic = language == kLanguageEnglish && best.data == modelsOfLanguage(kLanguageRussian);
            const bool ownModels =
                language >= 0 && language != kLanguageJapanese && (language != kLanguageEnglish || englishReadAsCyrillic);
            const std::string models = ownModels ? modelsOfLanguage(language) : "";
            if (models.empty())
                return false;
            if (!m_engine.hasLanguage(models)) {
                missingData |= 1 << language;
                return false;
            }
            Reading again{{}, 0, best.turns, models, best.skew};
            const bool read = readAgain(models, &again) && !again.lines.empty();
            const bool latinAsCyrillic = read && language == kLanguageRussian && readsAsLatinCard(again.lines);
            if (read && !latinAsCyrillic
                && (isOtherScript(language) ? again.confidence >= best.confidence || !isWeakReading(again.lines, again.confidence)
                                            : !isWeakReading(again.lines, again.confidence))) {
                best = std::move(again);
                readBlocksOfRows();
            }
            return latinAsCyrillic;
        };
        int settled = found;
        if (readInLanguage(found)) {
            settled = latinLanguageOfReading(best.data, best.lines);
            readInLanguage(settled);
        }
        language = languageOfCardReading(settled, best.data, &best.lines);
    }
    // The card's language is settled from here on.
    const bool chinese = language == kLanguageChineseSimplified || language == kLanguageChineseTraditional;
    GlyphShapes& chineseShapes = language == kLanguageChineseTraditional ? m_traditionalShapes : m_simplifiedShapes;
    if (best.lines.empty())
        return kStatusNoData;
    // The language's model alone keeps the accents its words lose beside English.
    if (request.type <= 1 && isAccentedLatin(language) && best.data == modelsOfLanguage(language)) {
        Reading own{{}, 0, best.turns, ownModelOfLanguage(language), best.skew};
        if (readAgain(own.data, &own))
            takeAccentedWords(own.lines, &best.lines);
    }
    Pix* read = best.turns ? turned.get() : pix.get();
    if (request.type <= 1 && isOtherScript(language) && best.data == modelsOfLanguage(language)) {
        rereadScriptLines(m_engine, read, language, &best.lines);
        readMissedRows(m_engine, read, language, &best.lines);
    }
    // The Chinese models misread digits of like shape (3 as 8, 1 as 4) that the English one reads right.
    if (request.type <= 1 && chinese && best.data == modelsOfLanguage(language) && m_engine.hasLanguage("eng"))
        rereadNumberDigitsInLatin(m_engine, read, "eng", &best.lines);
    if (request.type <= 1 && chinese && best.data == modelsOfLanguage(language) && timeLeft() > 0)
        rereadNumberDigitsAtSizes(m_engine, read, ownModelOfLanguage(language), &best.lines);
    // A card in both scripts that reads well in English still has its Japanese lines read again:
    // the English model leaves them as scraps.
    if (request.type <= 1 && m_engine.hasLanguage(kJapaneseData) && columns.columns.empty() && !isOtherScript(language)
        && (best.data.rfind("jpn", 0) == 0 || (automatic && (showsJapan(best.lines) || holdsUnreadType(best.lines)))))
        rereadJapaneseLines(m_engine, read, kJapaneseData, m_engine.hasLanguage("eng") ? "eng" : "", &best.lines, [&timeLeft] { return timeLeft() > 0; });
    // A company's row the engine read as one line with the logo beside it is read on its own: in
    // Japanese, or with a Chinese or Korean card's own model.
    const std::string logoRowModel = !isOtherScript(language) ? kJapaneseData
                                   : language != kLanguageRussian && best.data == modelsOfLanguage(language) ? ownModelOfLanguage(language)
                                                                                                            : "";
    if (request.type <= 1 && columns.columns.empty() && !logoRowModel.empty() && m_engine.hasLanguage(logoRowModel) && timeLeft() > 0)
        readRowsBesideLogos(m_engine, read, logoRowModel, &best.lines);
    // A Japanese company's ㈱ or ㈲ in its row, which the engine reads as a kanji, a bracket or not at all.
    if (request.type <= 1 && columns.columns.empty() && !isOtherScript(language) && m_engine.hasLanguage(kJapaneseData))
        putBackRowLegalMarks(m_engine, kJapaneseData, m_shapes, read, &best.lines);
    // A name in thin type set wide apart whose given name the engine cut into scraps is read whole.
    if (request.type <= 1 && columns.columns.empty() && !isOtherScript(language) && m_engine.hasLanguage(kJapaneseData) && timeLeft() > 0)
        readNameRowsWithScraps(m_engine, read, kJapaneseData, &best.lines);
    // A name in thin or light type the layout left unread is read on its own.
    if (request.type <= 1 && columns.columns.empty() && best.data.rfind("jpn", 0) != 0 && timeLeft() > 0)
        readInkRowsLeftUnread(m_engine, read, dpi, best.data, &best.lines);
    // An address the layout broke into two boxes of one row is whole again before any row is read
    // again for want of one.
    if (request.type <= 1 && columns.columns.empty())
        joinAddressPieces(&best.lines);
    // An e-mail row the layout ended early is read again out to the card's edge; not on a card the
    // engine doubts as a whole, where only what has an address's shape is kept.
    if (request.type <= 1 && columns.columns.empty() && best.data.rfind("jpn", 0) != 0 && !isOtherScript(language)
        && best.confidence >= kDoubtfulReading && timeLeft() > 0)
        rereadCutMailRows(m_engine, read, dpi, best.data, &best.lines);
    // The Chinese and Russian models read an e-mail row of small Latin type worse than the English
    // one, cut short, in scraps or with letters of their script ("電郵 chunchieh-hsieh@hangtung-tel",
    // "aleksei@baltiiskaya-torgovaya-kompanly," and "а.ги"): where no line holds a whole address, its
    // row is read again in English.
    if (request.type <= 1 && columns.columns.empty() && (chinese || language == kLanguageRussian) && m_engine.hasLanguage("eng")
        && timeLeft() > 0)
        rereadCutMailRows(m_engine, read, dpi, "eng", &best.lines);
    // The Russian models read a web address as Cyrillic letters of like shapes: its row is read again in English.
    if (request.type <= 1 && columns.columns.empty() && language == kLanguageRussian && m_engine.hasLanguage("eng") && timeLeft() > 0)
        rereadCyrillicWebRows(m_engine, read, dpi, "eng", &best.lines);
    // A number row behind a round icon the engine took for a picture gets the icon's letter as its label.
    if (request.type <= 1 && columns.columns.empty() && m_engine.hasLanguage("eng") && timeLeft() > 0)
        readIconLabelsOfNumberRows(m_engine, read, dpi, "eng", &best.lines);
    // A number row of the contact block the engine made nonsense of is read again alone.
    if (request.type <= 1 && columns.columns.empty() && best.data.rfind("jpn", 0) != 0 && timeLeft() > 0)
        rereadGarbledNumberRows(m_engine, read, best.data, &best.lines);
    // A Latin or Cyrillic number whose groups the engine ran together gets the blanks its ink shows.
    if (request.type <= 1 && columns.columns.empty() && best.data.rfind("jpn", 0) != 0
        && (!isOtherScript(language) || language == kLanguageRussian))
        putBackNumberGroupBlanks(read, &best.lines);
    // An address line the engine ended early (light type on a dark band) is read on to its ink's end,
    // and a town or country line it left out under an address line is read.
    if (request.type <= 1 && columns.columns.empty() && best.data.rfind("jpn", 0) != 0 && !isOtherScript(language) && timeLeft() > 0) {
        readCutLatinAddressEnds(m_engine, read, best.data, &best.lines);
        readRowsUnderLatinAddresses(m_engine, read, best.data, &best.lines);
    }
    // A Korean company's ㈜, on whichever reading found its line.
    if (request.type <= 1 && language == kLanguageKorean && best.data == modelsOfLanguage(language))
        readCircledLegalForms(m_koreanShapes, read, &best.lines);
    // A Korean name in large type the engine doubts is read again alone at other sizes.
    if (request.type <= 1 && language == kLanguageKorean && columns.columns.empty() && timeLeft() > 0)
        rereadDoubtedKoreanNames(m_engine, read, dpi, modelsOfLanguage(language), &best.lines);
    for (std::vector<RecognizedLine>* lines : {&best.lines, &columns.columns, &columns.rows}) {
        for (RecognizedLine& line : *lines)
            line.text = withWebAddressShape(line.text);
    }
    putBackMailAtSigns(&best.lines);
    // A company's legal form set in its column as one sign is read as another kanji: its ink tells it.
    if (request.type <= 1 && !columns.columns.empty() && !isOtherScript(language))
        putBackColumnLegalMarks(read, &columns, m_shapes);
    // A Chinese card's logo of solid shapes read as a name would outrank the person's, set smaller.
    if (request.type <= 1 && chinese && columns.columns.empty())
        dropLogosReadAsNames(read, &best.lines);
    // The Japanese name dictionary knows no Chinese or Korean names.
    const bool japaneseNames = !isOtherScript(language);
    const FamilyNameLength familyNameLength = [this, japaneseNames](const QString& t) {
        return japaneseNames ? m_readings.familyNameLength(t) : 0;
    };
    const NameReadingOf readingOf = [this, japaneseNames](const QString& t) { return japaneseNames ? m_readings.reading(t) : QString(); };
    const auto classifyRows = [&](const std::vector<RecognizedLine>& rows) {
        const std::vector<RecognizedLine> lines
            = withTitlesBeforeNamesApart(rows, [this, japaneseNames](const QString& t) { return japaneseNames && m_readings.isKnownName(t); });
        ResultSlots sorted = classifyCardLines(lines, familyNameLength, readingOf);
        if (isOtherScript(language))
            fillFieldsOfScript(sorted, lines, language);
        if (chinese)
            fillChineseFields(sorted, lines);
        return sorted;
    };
    const auto classify = [&] {
        if (!columns.columns.empty())
            return classifyColumnCard(withPlacesAfterPostalCodes(columns, [this](const QString& c) { return m_postalCodes.placesOf(c); }),
                                      int(pixGetWidth(pix.get())), familyNameLength, readingOf);
        if (request.type > 1)
            return fieldTagSlots(best.lines, request.type);
        return classifyRows(best.lines);
    };
    ResultSlots fields = classify();
    // A Chinese role row read in pieces or cut short at either end is read again across the name's stretch.
    if (request.type <= 1 && chinese && columns.columns.empty() && fields[kNameSlot].filled && timeLeft() > 0
        && rereadChineseRoleRows(m_engine, read, ownModelOfLanguage(language), fields[kNameSlot], &best.lines))
        fields = classify();
    // A Chinese address whose first row the engine cut before its place or read in scraps is read again there.
    if (request.type <= 1 && chinese && columns.columns.empty() && timeLeft() > 0
        && rereadChineseAddressStart(m_engine, read, dpi, ownModelOfLanguage(language), fields[kAddressSlot], &best.lines))
        fields = classify();
    // So is its floor or room under its house number that the engine misread.
    if (request.type <= 1 && chinese && columns.columns.empty() && timeLeft() > 0
        && rereadChineseAddressFloor(m_engine, read, dpi, ownModelOfLanguage(language), fields[kAddressSlot], &best.lines))
        fields = classify();
    // So is its second row, under a first row cut inside its road, that the engine read as a scrap with the row below.
    if (request.type <= 1 && chinese && columns.columns.empty() && timeLeft() > 0
        && rereadChineseAddressSecondRow(m_engine, read, dpi, ownModelOfLanguage(language), fields[kAddressSlot], &best.lines))
        fields = classify();
    // So is a card's first row of its address that the engine read as Latin letters after its label or a round icon.
    if (request.type <= 1 && chinese && columns.columns.empty() && !fields[kAddressSlot].filled && timeLeft() > 0
        && rereadChineseAddressReadAsLetters(m_engine, read, dpi, ownModelOfLanguage(language), &best.lines))
        fields = classify();
    // A Latin card's name split inside its words is read again on its own.
    if (request.type <= 1 && best.data.rfind("jpn", 0) != 0 && columns.columns.empty() && !isOtherScript(language) && timeLeft() > 0
        && rereadSplitLatinName(m_engine, read, dpi, best.data, fields[kNameSlot], &best.lines))
        fields = classify();
    // A Chinese card left with no name may hold it in a large row whose rarer surname the engine
    // read as a common character: the ink tells the surname.
    if (request.type <= 1 && !fields[kNameSlot].filled && chinese && timeLeft() > 0
        && rereadChineseNameBySurnameInk(m_engine, read, language, chineseShapes, &best.lines))
        fields = classify();
    // Numbers, mail and an address set in white on a contact bar of a mid tone that the card's
    // reading lacks or read as nonsense are taken from the bar read again alone, turned.
    if (request.type <= 1 && wholeImage && columns.columns.empty() && timeLeft() > 0) {
        if (const std::optional<ContactBar> bar = midToneContactBar(read); bar) {
            QStringList texts;
            for (const RecognizedLine& line : best.lines)
                texts << line.text;
            const QString country = numberingCountryOf(texts);
            // Time run out since the check above leaves the bar a moment, not a reading without limit.
            if (lacksContactField(fields, bar->box, country))
                takeContactBarFields(classifyRows(readContactBar(m_engine, *bar, dpi, best.data, std::max(1, timeLeft()))), bar->box, country, &fields);
        }
    }
    // A Japanese address spells the place of its postal code as the postal code directory does; a
    // code the card prints after its mark but the engine could not read is the one of the place the
    // address starts with (a card that prints no code gets none).
    const bool printsPostalMark =
        std::any_of(best.lines.begin(), best.lines.end(), [](const RecognizedLine& l) { return l.text.contains(u'〒'); });
    if (SlotFill& address = fields[kAddressSlot], &code = fields[kPostalCodeSlot]; !isOtherScript(language) && address.filled
        && !code.filled && printsPostalMark
        && std::any_of(address.text.begin(), address.text.end(), [](QChar c) { return c.unicode() >= 0x3040; })) {
        if (const QString found = m_postalCodes.codeOfPlace(address.text.section(u'\n', 0, 0)); !found.isEmpty())
            code = {found.left(3) + u'-' + found.mid(3), address.left, address.top, address.right, address.bottom, true};
    }
    if (SlotFill& address = fields[kAddressSlot], &code = fields[kPostalCodeSlot];
        !isOtherScript(language) && address.filled && code.filled) {
        const JapaneseAddressPlace place =
            withPostalCodePlace(address.text, code.text, [this](const QString& c) { return m_postalCodes.placesOf(c); });
        address.text = place.address;
        code.text = place.postalCode;
    }
    // A Chinese company's or address's rarer characters that the engine misread into no word are put
    // right by a second reading of each of its lines, where that one makes a word of the dictionary.
    if (chinese) {
        for (const size_t slot : {kCompanySlot, kAddressSlot}) {
            SlotFill& field = fields[slot];
            for (const RecognizedLine& line : best.lines) {
                if (!field.filled || std::none_of(line.text.begin(), line.text.end(), isHanCharacter) || timeLeft() <= 0)
                    continue;
                // The field may hold its line without the label or icon the line leads with ("地址：").
                const qsizetype from = fieldPartStart(line.text, field.text);
                if (from < 0)
                    continue;
                const std::vector<TesseractEngine::Symbol> symbols =
                    m_engine.recognizeSymbols(read, dpi, ownModelOfLanguage(language), line.left, line.top, line.right, line.bottom);
                QString chosen = withWordChoices(line.text, symbols, m_chineseWords, [&](size_t at, QChar c) {
                    const TesseractEngine::Symbol& s = symbols[at];
                    return chineseShapes.likeness(read, s.left, s.top, s.right, s.bottom, QString(c));
                });
                // A place the dictionary does not hold is taken from the second reading where that one makes one,
                // its mark read as a like character is the mark, else it has its line read again at other sizes.
                if (slot == kAddressSlot) {
                    QString reread;
                    for (const TesseractEngine::Symbol& symbol : symbols)
                        reread += symbol.text;
                    chosen = withPlaceMarksReadRight(withPlacesReadAgain(chosen, reread, m_chineseWords), m_chineseWords);
                    std::optional<std::vector<QString>> again;
                    const qsizetype length = withoutAnyBlanks(chosen).size();
                    chosen = withDictionaryPlaces(chosen, m_chineseWords, [&](qsizetype at) {
                        if (!again) {
                            again.emplace();
                            for (const float height : {32.0f, 48.0f, 64.0f}) {
                                const QString text = withoutAnyBlanks(
                                    cleanRecognizedText(readBoxAt(m_engine, read, ownModelOfLanguage(language), line, height).text));
                                if (text.size() == length)
                                    again->push_back(text);
                            }
                        }
                        QStringList out;
                        for (const QString& text : *again)
                            out << text.mid(at, 1);
                        return out;
                    });
                }
                field.text.replace(line.text.mid(from), chosen.mid(from));
            }
        }
    }
    // A Chinese company's trade name its domain or English name spells otherwise than its
    // characters as read has one of them misread: the spelling and the character read alone tell
    // which.
    if (SlotFill& company = fields[kCompanySlot]; request.type <= 1 && chinese && company.filled && timeLeft() > 0) {
        const SlotFill &web = fields[kWebSlots.first], &mail = fields[kEmailSlots.first];
        const QStringList spellings = tradeNameSpellings(web.filled ? web.text : QString(), fields[kCompanyReadingSlot].text)
            + tradeNameSpellings(mail.filled ? mail.text : QString(), {});
        // The line is read character by character only where the spelling names a place.
        std::optional<std::vector<TesseractEngine::Symbol>> symbols;
        const QString asRead = company.text;
        // The line's box may reach into the English name set close under the characters: they are
        // weighed within the rows of their own type.
        const auto [typeTop, typeBottom] = rowTypeBand(read, company.left, company.top, company.right, company.bottom);
        // The stretches of the row each of the company's characters covers, found on the first weighing.
        std::optional<std::vector<std::pair<int, int>>> characterSpans;
        const auto stretchAt = [&](qsizetype at) {
            if (!symbols) {
                symbols = m_engine.recognizeSymbols(read, dpi, ownModelOfLanguage(language), company.left, company.top, company.right,
                                                    company.bottom);
                characterSpans = characterColumns(read, company.left, typeTop, company.right, typeBottom);
            }
            return characterStretch(*symbols, asRead, at, *characterSpans);
        };
        const auto alone = [&](qsizetype at) {
            const auto stretch = stretchAt(at);
            return stretch
                ? characterReadAlone(m_engine, read, ownModelOfLanguage(language), stretch->first, typeTop, stretch->second, typeBottom)
                : QStringList();
        };
        const auto inkGain = [&](qsizetype at, QChar instead) {
            const auto stretch = stretchAt(at);
            return stretch ? characterInkGain(chineseShapes, read, *characterSpans, stretch->first, stretch->second, typeTop, typeBottom,
                                              instead, asRead[at])
                           : 0.0;
        };
        const auto written = [this](QChar c) { return m_chineseWords.writes(c); };
        company.text = companyChosenBySpelling(company.text, spellings, alone, inkGain, language == kLanguageChineseTraditional, written);
        // A mainland company's registered name opens with its place (深圳市, 上海): the trade name the
        // domain spells follows it, where the name as read does not spell it from its start (永丰 of 永丰建设).
        if (const qsizetype place = language == kLanguageChineseTraditional ? 0 : placeBeforeTradeName(asRead, m_chineseWords);
            company.text == asRead && place > 0 && !tradeNameSpelledAsRead(asRead, spellings)) {
            const auto aloneAfterPlace = [&](qsizetype at) { return alone(place + at); };
            const auto inkGainAfterPlace = [&](qsizetype at, QChar instead) { return inkGain(place + at, instead); };
            company.text = asRead.left(place)
                + companyChosenBySpelling(asRead.mid(place), spellings, aloneAfterPlace, inkGainAfterPlace,
                                          language == kLanguageChineseTraditional, written);
        }
    }
    // A logo before a Latin company's name that the engine read as a letter or two of it goes.
    if (SlotFill& company = fields[kCompanySlot]; request.type <= 1 && company.filled && columns.columns.empty() && !isOtherScript(language))
        company.text = withoutLogoReadAsLetters(read, company);
    if (SlotFill &web = fields[kWebSlots.first], &mail = fields[kEmailSlots.first]; web.filled && mail.filled) {
        web.text = webAddressByMailDomain(web.text, mail.text);
        mail.text = mailByWebAddress(mail.text, web.text);
    }
    // A Chinese card's e-mail row whose "@" was read as a letter, taken for the web address: the
    // name it starts with tells it.
    if (SlotFill& name = fields[kNameSlot], &mail = fields[kEmailSlots.first], &web = fields[kWebSlots.first];
        request.type <= 1 && name.filled && !mail.filled && web.filled && chinese) {
        if (const QString found = mailReadAsWebAddress(web.text, name.text); !found.isEmpty()) {
            mail = {found, web.left, web.top, web.right, web.bottom, true};
            web = {};
        }
    }
    // A Chinese card's e-mail address usually spells the name: the one puts the other right. The
    // name is read again for the engine's alternatives only where the address does not spell it;
    // where no address tells, the name's row read again alone weighs the characters it doubts, and
    // a name led by no common surname takes the one its ink shows.
    if (SlotFill& name = fields[kNameSlot], &mail = fields[kEmailSlots.first]; request.type <= 1 && name.filled && chinese) {
        if (mail.filled)
            mail.text = mailMendedByName(mail.text, name.text, language == kLanguageChineseTraditional);
        const bool mailAddress = mail.filled && mail.text.contains(u'@');
        if (!romanisationsOfHan(name.text.front()).isEmpty() && !(mailAddress && localPartSpellsName(mail.text.section(u'@', 0, 0), name.text))
            && timeLeft() > 0) {
            NameLineInk ink(m_engine, chineseShapes, read, ownModelOfLanguage(language), name.left, name.top, name.right, name.bottom,
                            name.text);
            const InkGain inkGain = [&ink](qsizetype at, QChar instead) { return ink.gain(at, instead); };
            const QString asRead = name.text;
            // The romanised name printed beside the name spells it as the address does ("LU Chieh").
            QStringList spellings;
            if (mailAddress)
                spellings << mail.text;
            if (const QString romanised = romanisedNameAsMail(fields[kNameReadingSlot].text); !romanised.isEmpty())
                spellings << romanised;
            std::vector<QStringList> choices;
            for (const QString& spelling : spellings) {
                if (name.text != asRead || localPartSpellsName(spelling.section(u'@', 0, 0), name.text))
                    continue;
                if (choices.empty()) {
                    for (const TesseractEngine::Symbol& s :
                         m_engine.recognizeSymbols(read, dpi, ownModelOfLanguage(language), name.left, name.top, name.right, name.bottom))
                        choices.push_back(QStringList{s.text} + QStringList(s.choices.begin(), s.choices.end()));
                }
                name.text = nameChosenByMail(name.text, choices, spelling, inkGain, language == kLanguageChineseTraditional,
                                             [this](QChar c) { return m_chineseWords.writes(c); });
            }
            if (name.text == asRead)
                name.text = nameWithSurnameOfInk(nameChosenByInk(name.text, ink.symbols(), inkGain), inkGain);
            // The family name the romanised name or the address spells tells a misread surname.
            name.text = nameWithSpelledSurname(name.text, familyNameWords(fields[kNameReadingSlot].text, mail.text), inkGain);
            if (mail.filled && name.text != asRead)
                mail.text = mailMendedByName(mail.text, name.text, language == kLanguageChineseTraditional);
        }
    }
    // A family name left above the engine's box of the name's column, and a given name set apart
    // below it, past the box or boxed as a column of its own, are read too.
    if (SlotFill& name = fields[kNameSlot]; request.type <= 1 && !isOtherScript(language) && !columns.columns.empty() && name.filled
        && name.bottom - name.top > name.right - name.left && m_engine.hasLanguage(kJapaneseData)) {
        readNameColumnHead(m_engine, read, &fields, &columns);
        readNameColumnFoot(m_engine, read, &fields, &columns);
    }
    // A Japanese name's kanji the engine cannot read are put right by what the ink of its row looks
    // like; a name set in a column, by its characters set as a row.
    const PixPtr nameRow = columns.columns.empty() || !fields[kNameSlot].filled
        ? nullptr
        : columnAsRow(read, fields[kNameSlot].left, fields[kNameSlot].top, fields[kNameSlot].right, fields[kNameSlot].bottom);
    const auto inkOfName = [&](const SlotFill& name) {
        // The row of a column's characters has paper of a quarter of their height round them.
        const int pad = nameRow ? int(pixGetHeight(nameRow.get())) / 6 : 0;
        return nameRow ? NameLineInk(m_engine, m_shapes, nameRow.get(), kJapaneseData, pad, pad, int(pixGetWidth(nameRow.get())) - 1 - pad,
                                     int(pixGetHeight(nameRow.get())) - 1 - pad, name.text)
                       : NameLineInk(m_engine, m_shapes, read, kJapaneseData, name.left, name.top, name.right, name.bottom, name.text);
    };
    QStringList others;
    for (const RecognizedLine& line : best.lines)
        others << line.text;
    others << fields[kEmailSlots.first].text;
    const bool japaneseName = request.type <= 1 && !isOtherScript(language);
    const bool inkReadable = nameRow && m_engine.hasLanguage(kJapaneseData);
    // A stop the engine read of a speck among a name's characters is no part of it.
    if (SlotFill& name = fields[kNameSlot]; japaneseName && name.filled && holdsJapaneseLetters(name.text))
        name.text = withoutStops(name.text);
    // A name's column in thin type read as other characters, or as more of them ("本田で主"), is the
    // name its characters read one at a time make, where the card spells that one's reading.
    if (SlotFill& name = fields[kNameSlot]; japaneseName && !columns.columns.empty() && name.filled && inkReadable
        && name.bottom - name.top > name.right - name.left) {
        const auto cells = characterRowsOfColumn(read, {{}, name.left, name.top, name.right, name.bottom, 0}, true);
        QStringList characters;
        for (const std::vector<QString>& c : characterReadingsOfColumn(m_engine, read, name.left, name.top, name.right, name.bottom, true))
            characters << (c.empty() ? QString() : c.front());
        if (qsizetype(cells.size()) == characters.size())
            name.text = nameOfItsCharacters(name.text, characters, fields[kNameReadingSlot].text, latinNameWords(others), m_readings);
    }
    // Of the two ways a name's column was read, the name the dictionary and the printed reading (or
    // the romanised name and e-mail address) support, the ink telling names supported alike apart;
    // before the ink's correction and after it.
    if (japaneseName && !columns.columns.empty()) {
        NameLineInk ink = inkOfName(fields[kNameSlot]);
        takeBetterSupportedName(columns, m_readings, &fields, latinNameWords(others),
                                [&ink, inkReadable](qsizetype at, QChar instead) { return inkReadable ? ink.gain(at, instead) : 0.0; });
    }
    if (SlotFill& name = fields[kNameSlot]; japaneseName && name.filled && (columns.columns.empty() || nameRow)
        && holdsJapaneseLetters(name.text) && m_engine.hasLanguage(kJapaneseData)) {
        NameLineInk ink = inkOfName(name);
        name.text = correctedJapaneseName(name.text, fields[kNameReadingSlot].text, others,
                                          [&ink](qsizetype at, QChar instead) { return ink.gain(at, instead); });
    }
    if (request.type <= 1 && !columns.columns.empty() && !isOtherScript(language)) {
        takeBetterSupportedName(columns, m_readings, &fields);
        // A company's kana read with the other voicing mark (ぱ as ば) get the one their ink shows, and
        // its katakana and kanji of one shape (エ 工) the script of the characters beside them.
        if (SlotFill& company = fields[kCompanySlot]; company.filled)
            company.text = withTwinsInTheirNeighboursScript(
                withVoicingMarksOfInk(read, company.text, company.left, company.top, company.right, company.bottom));
        // Its English row's legal form keeps the stop its ink ends in ("Co., Ltd.").
        if (SlotFill& company = fields[kCompanySlot]; company.filled && company.right - company.left > company.bottom - company.top)
            company.text = withLegalFormStopOfInk(read, company.left, company.top, company.right, company.bottom, company.text);
        // A company's kanji the vertical model misread takes the one its characters set as a row
        // read for that place where the ink is clearly more like it.
        // Only where the ink's rows are the company's characters one for one can they be weighed.
        if (SlotFill& company = fields[kCompanySlot]; company.filled && m_engine.hasLanguage(kJapaneseData)) {
            const std::vector<std::pair<int, int>> rows =
                characterRowsOfColumn(read, {{}, company.left, company.top, company.right, company.bottom, 0}, true);
            const qsizetype characters = QString(company.text).remove(u' ').remove(QChar(0x3000)).size();
            if (qsizetype(rows.size()) == characters) {
                QStringList row;
                for (const std::vector<QString>& c :
                     characterReadingsOfColumn(m_engine, read, company.left, company.top, company.right, company.bottom))
                    row << (c.empty() ? QString() : c.front());
                company.text = companyWithKanjiOfItsInk(company.text, row, [&](qsizetype at, QChar c) {
                    return m_shapes.likeness(read, company.left, rows[size_t(at)].first, company.right, rows[size_t(at)].second,
                                             QString(c));
                });
            }
        }
        // A title or department in a column with a kanji off takes the one its characters set as
        // a row read for its place where its words then read as words.
        // A department and a title set in one column share its characters: each weighs its own.
        const SlotFill &department = fields[kDepartmentSlot], &title = fields[kTitleSlot];
        const bool oneColumn = department.filled && title.filled && department.left == title.left && department.top == title.top
            && department.right == title.right && department.bottom == title.bottom;
        const auto bare = [](const SlotFill& s) { return QString(s.text).remove(u' ').remove(QChar(0x3000)).size(); };
        for (const size_t slot : {kTitleSlot, kDepartmentSlot}) {
            if (SlotFill& role = fields[slot]; role.filled)
                role.text = roleWithWeighedCharacter(
                    role.text,
                    characterChoicesOfPart(characterReadingsOfColumn(m_engine, read, role.left, role.top, role.right, role.bottom),
                                           oneColumn && slot == kTitleSlot ? bare(department) : 0, bare(role),
                                           oneColumn && slot == kDepartmentSlot ? bare(title) : 0),
                    [this](const QString& t) { return m_readings.wordCost(t); });
        }
        // A title's column the model read as no title ("執行役具", "十任") is read again alone, with a
        // margin of paper only: the reading beside it or the page's layout may have misled the first.
        if (SlotFill& title = fields[kTitleSlot]; title.filled && title.bottom - title.top > title.right - title.left
            && !isJapaneseTitleWord(splitJapaneseDepartmentAndTitle(title.text).title)) {
            title.text = titleOfReadings(
                title.text,
                readColumnAlone(m_engine, read, dpi, columns.model, {{}, title.left, title.top, title.right, title.bottom, 0}).text);
        }
    }
    // The extents of the letters the engine reads in the name's box, in reading order.
    const auto lettersOfName = [&](const SlotFill& name) {
        std::vector<LetterExtent> letters;
        for (const TesseractEngine::Symbol& s : m_engine.recognizeSymbols(read, dpi, best.data, name.left, name.top, name.right, name.bottom)) {
            if (symbolStandsForALetter(s.text))
                letters.push_back({s.top, s.bottom, s.text.front()});
        }
        return letters;
    };
    // A Latin name in small capitals reads as capitals; the heights of its letters tell it.
    if (SlotFill& name = fields[kNameSlot]; request.type <= 1 && name.filled && mayBeInSmallCaps(name.text)) {
        const QString spelled = latinNameOutOfSmallCaps(name.text, lettersOfName(name));
        name.text = language == kLanguageGerman ? germanNameOutOfSmallCaps(name.text, spelled) : spelled;
    }
    // A Russian name's ё read as е: the dots over it raise its letter's box above the small letters beside it.
    if (SlotFill& name = fields[kNameSlot];
        request.type <= 1 && name.filled && language == kLanguageRussian && name.text.contains(QChar(0x435)))
        name.text = cyrillicNameWithDiaeresesOfInk(name.text, lettersOfName(name));
    // A name's accents no reading holds come back from the names of the card's language.
    if (SlotFill& name = fields[kNameSlot]; name.filled)
        name.text = withAccentsOfKnownNames(name.text, language);
    // An address's too, from the places of the language its words show where no reading took the
    // card's language (a card the script detection read with another script's models).
    const int wordsLanguage = language >= 0 ? language : latinLanguageOf(best.lines);
    if (SlotFill& address = fields[kAddressSlot]; address.filled)
        address.text = withAccentsOfKnownPlaces(address.text, wordsLanguage);
    // The words of the company, the role and the address, from the language's word list.
    for (const size_t slot : {kCompanySlot, kDepartmentSlot, kTitleSlot, kAddressSlot}) {
        if (SlotFill& words = fields[slot]; words.filled)
            words.text = withAccentsOfDictionaryWords(words.text, wordsLanguage);
    }
    // A reading the engine itself doubts as a whole (small print, noise, a mirrored card) is made-up
    // words but for what has the form of an e-mail or web address: the rest stays empty. A field
    // box's value is its surest line, whatever scraps of other lines the box took in.
    if (request.type <= 1 && best.confidence < (columns.columns.empty() ? kDoubtfulReading : kDoubtfulColumns)) {
        for (size_t slot = 0; slot < fields.size(); ++slot) {
            if (!(slot >= kEmailSlots.first && slot < kEmailSlots.first + kEmailSlots.count)
                && !(slot >= kWebSlots.first && slot < kWebSlots.first + kWebSlots.count))
                fields[slot] = {};
        }
    }
    // Furigana printed by the name that the engine read as nothing or badly: the dictionary's
    // reading of the name stands for it.
    const SlotFill& named = fields[kNameSlot];
    const bool unreadFurigana = request.type <= 1 && columns.columns.empty() && !isOtherScript(language) && named.filled
        && !fields[kNameReadingSlot].filled
        && furiganaReadBadlyBeside(read, {named.text, named.left, named.top, named.right, named.bottom}, best.lines);
    // The lines are sorted by their places on the straightened card; the boxes go back to the
    // image as it was sent (turned by quarters only, as the page will be).
    for (SlotFill& slot : fields) {
        if (slot.filled)
            unturnBox(int(pixGetWidth(read)), int(pixGetHeight(read)), best.skew, &slot.left, &slot.top, &slot.right,
                      &slot.bottom);
    }
    // The name's reading is the kana printed with it and nothing else: none is made up for a card
    // that prints none, and a romanised name beside a Chinese or Korean one is no reading.
    const SlotFill& name = fields[kNameSlot];
    if (SlotFill& reading = fields[kNameReadingSlot]; reading.filled && !isAllKana(reading.text)) {
        reading = {};
    } else if (name.filled && !reading.filled && unreadFurigana) {
        if (const QString dictionary = m_readings.reading(name.text); !dictionary.isEmpty())
            reading = {dictionary, name.left, name.top, name.right, name.bottom, true};
    } else if (name.filled && reading.filled && !isOtherScript(language)) {
        // Furigana read beside one part of the name only gets the other part.
        reading.text = wholeNameReading(reading.text, m_readings.reading(name.text));
    }
    *result = encodeResultSlots(fields);
    *orientation = QByteArray(int(ocr::kOrientationSize), '\0');
    (*orientation)[int(ocr::kOrientationTurnsOffset)] = char(best.turns);
    const int32_t foundLanguage = !automatic ? 0
        : best.data.rfind("jpn", 0) == 0   ? ocr::kFoundJapanese
                                           : ocr::kFoundOtherLanguage;
    ocr::writeI32(reinterpret_cast<uint8_t*>(orientation->data()) + ocr::kOrientationLanguageOffset, foundLanguage);
    // Which other language: the mapping treats a card Automatic found in Chinese as one read in Chinese.
    if (foundLanguage == ocr::kFoundOtherLanguage && language > kLanguageEnglish)
        (*orientation)[int(ocr::kOrientationFoundOtherOffset)] = char(language + 1);
    ocr::writeI32(reinterpret_cast<uint8_t*>(orientation->data()) + ocr::kOrientationMissingDataOffset, missingData);
    return kStatusOk;
}
