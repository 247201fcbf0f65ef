#include "outside/ocr/chinese/ChineseCompanySpelling.h"

#include "outside/ocr/chinese/HanReadings.h"
#include "outside/ocr/chinese/HanTransliteration.h"
#include "outside/ocr/engine/CardLanguage.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <set>
#include <unicode/ucnv.h>

namespace {

// Trade names run two to four characters before the trade and the legal form.
constexpr qsizetype kShortestName = 2;
constexpr qsizetype kLongestName = 4;

// A spelling may contradict the characters read at two places at most (晗煦 read 瞪风 beside
// "hanxu"); more, and the rest of the name no longer confirms it.
constexpr qsizetype kMostContradicted = 2;

// The ink of each of two characters the spelling contradicts must show it more clearly than one.
constexpr double kClearGainOfTwo = 0.06;

// The two-byte code of a character in the national character set `charset`; 0 where it has none.
int nationalCode(QChar c, const char* charset)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset, &status);
    if (U_FAILURE(status))
        return 0;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const UChar unit = UChar(c.unicode());
    char bytes[4] = {};
    const int32_t length = ucnv_fromUChars(converter, bytes, sizeof bytes, &unit, 1, &status);
    ucnv_close(converter);
    return U_SUCCESS(status) && length == 2 ? (uint8_t(bytes[0]) << 8) | uint8_t(bytes[1]) : 0;
}

// Whether a character is of the character set of the card's script where trade names take
// their characters from: on the mainland all of GB 2312, whose second level holds favourites of
// trade names (鑫, 晟, 睿, 瑾), and the rarer ones of GBK in simplified writing that the language
// writes words with (`written`: 垚, 祎, 犇 of trade names, no variant of old texts); in Taiwan and
// Hong Kong Big5's frequent characters, its others being rare. A rare one spelled alike outside
// them (嵱 beside 永), or one of the other script (貞 on a card in simplified characters), is left
// to the engine.
bool isTradeNameCharacter(QChar c, bool traditional, const std::function<bool(QChar)>& written)
{
    if (traditional) {
        const int code = nationalCode(c, "Big5");
        return code >= 0xA440 && code <= 0xC67E;
    }
    const int code = nationalCode(c, "GB2312");
    if (code >= 0xB0A1 && code <= 0xF7FE)
        return true;
    return written && written(c) && nationalCode(c, "GBK") != 0 && inOtherChineseScript(c, true) == c;
}

// Every way characters [from, to) of the trade name are spelled in pinyin, a reading of each joined.
QStringList spelledReadings(const std::vector<QStringList>& readings, qsizetype from, qsizetype to)
{
    QStringList out{QString()};
    for (qsizetype i = from; i < to; ++i) {
        QStringList longer;
        for (const QString& start : out) {
            for (const QString& reading : readings[size_t(i)])
                longer << start + reading;
        }
        out = longer;
    }
    return out;
}

// The readings of each character of the trade name `company` opens with (its first Han characters,
// kLongestName at most): a character is spelled by any of them, 晟 "sheng" as well as "cheng". None
// where a character has no reading.
std::optional<std::vector<QStringList>> tradeNameReadings(const QString& company)
{
    std::vector<QStringList> readings;
    for (QChar c : company) {
        if (!isHanCharacter(c) || qsizetype(readings.size()) == kLongestName)
            break;
        readings.push_back(pinyinReadingsOf(c));
        if (readings.back().isEmpty())
            return std::nullopt;
    }
    return readings;
}

// Whether the first two or more characters of a trade name of `readings` spell one of `spellings`.
bool spelledAsRead(const std::vector<QStringList>& readings, const QStringList& spellings)
{
    for (qsizetype upTo = kShortestName; upTo <= qsizetype(readings.size()); ++upTo) {
        const QStringList whole = spelledReadings(readings, 0, upTo);
        if (std::any_of(spellings.begin(), spellings.end(), [&](const QString& s) { return whole.contains(s); }))
            return true;
    }
    return false;
}

// A place of the trade name and the syllable a spelling says there against the character read.
using Place = std::pair<qsizetype, QString>;

// The longest syllable of pinyin or Wade-Giles ("zhuang", "chiung").
constexpr qsizetype kLongestSyllable = 6;

// Collects into `ways` each way `spelled` spells characters [at, upTo) of the trade name, each
// character by one of its readings or, at up to kMostContradicted places, by a syllable of other
// characters, with those places (`contradicted` holding the ones before `at`). Another way of
// spelling the character read ("yung" of 永, "lv" of 绿) says nothing against it.
void collectContradictedPlaces(QStringView spelled, const QString& company, const std::vector<QStringList>& readings, qsizetype at,
                               qsizetype upTo, std::vector<Place>& contradicted, std::set<std::vector<Place>>& ways)
{
    if (at == upTo) {
        if (spelled.isEmpty() && !contradicted.empty())
            ways.insert(contradicted);
        return;
    }
    for (const QString& reading : readings[size_t(at)]) {
        if (spelled.startsWith(reading))
            collectContradictedPlaces(spelled.mid(reading.size()), company, readings, at + 1, upTo, contradicted, ways);
    }
    if (qsizetype(contradicted.size()) == kMostContradicted)
        return;
    for (qsizetype size = 1; size <= std::min(kLongestSyllable, spelled.size()); ++size) {
        const QString syllable = spelled.left(size).toString();
        if (const QString spelledAlike = charactersSpelled(syllable);
            readings[size_t(at)].contains(syllable) || spelledAlike.isEmpty() || spelledAlike.contains(company[at]))
            continue;
        contradicted.emplace_back(at, syllable);
        collectContradictedPlaces(spelled.mid(size), company, readings, at + 1, upTo, contradicted, ways);
        contradicted.pop_back();
    }
}

// The character spelled `syllable` to put in place of `read`: the one of the engine's
// `alternatives` for it so spelled where just one is; where the engine weighs none so, the one so
// spelled whose shape the printed ink looks clearly most like (its `inkGain` over `read` at least
// `clearGain`), of the characters trade names take in the card's script. None otherwise.
QChar characterSpelled(QChar read, const QString& syllable, const QStringList& alternatives, const std::function<double(QChar)>& inkGain,
                       double clearGain, bool traditional, const std::function<bool(QChar)>& written)
{
    const QString spelledSo = charactersSpelled(syllable);
    std::set<QChar> found;
    for (const QString& other : alternatives) {
        if (other.size() == 1 && other.front() != read && spelledSo.contains(other))
            found.insert(other.front());
    }
    if (!found.empty())
        return found.size() == 1 ? *found.begin() : QChar();
    // The mainland spells in pinyin alone: 真 is no "chen" there.
    std::set<QChar> common, rare;
    for (QChar candidate : spelledSo) {
        if (candidate == read || (!traditional && !pinyinReadingsOf(candidate).contains(syllable)))
            continue;
        if (isTradeNameCharacter(candidate, traditional, {}))
            common.insert(candidate);
        else if (isTradeNameCharacter(candidate, traditional, written))
            rare.insert(candidate);
    }
    // A rare character is weighed only where the ink looks like no common one: beside 鼎 the ink of
    // a large face can look as much or more like 薡, which no trade name writes instead.
    if (std::any_of(common.begin(), common.end(), [&](QChar c) { return inkGain(c) >= clearGain; }))
        return clearlyMostLike(common, inkGain, clearGain);
    return clearlyMostLike(rare, inkGain, clearGain);
}

} // namespace

QStringList tradeNameSpellings(const QString& webOrMail, const QString& latinName)
{
    static const QRegularExpression hostStart(QStringLiteral(R"(^(?:[a-z]+://)?(?:www\.)?([a-z]+)[a-z0-9-]*\.[a-z])"));
    static const QRegularExpression words(QStringLiteral(R"(^([a-z]+)(?:\s+([a-z]+))?)"));
    QStringList out;
    const QString lower = webOrMail.trimmed().toLower();
    if (const auto m = hostStart.match(lower.mid(lower.indexOf(u'@') + 1)); m.hasMatch())
        out << m.captured(1);
    if (const auto m = words.match(latinName.trimmed().toLower()); m.hasMatch()) {
        out << m.captured(1);
        if (m.hasCaptured(2))
            out << m.captured(1) + m.captured(2);
    }
    out.removeDuplicates();
    return out;
}

bool tradeNameSpelledAsRead(const QString& company, const QStringList& spellings)
{
    const std::optional<std::vector<QStringList>> readings = tradeNameReadings(company);
    return readings && spelledAsRead(*readings, spellings);
}

QString companyChosenBySpelling(const QString& company, const QStringList& spellings, const CharacterAlternatives& alternatives,
                                const InkGain& inkGain, bool traditional, const std::function<bool(QChar)>& written)
{
    const std::optional<std::vector<QStringList>> found = tradeNameReadings(company);
    if (!found || spelledAsRead(*found, spellings))
        return company;
    const std::vector<QStringList>& readings = *found;
    const auto length = qsizetype(readings.size());
    // The fewest places a spelling says other syllables at, the rest of the trade name spelled as read.
    std::set<std::vector<Place>> ways;
    for (qsizetype upTo = kShortestName; upTo <= length; ++upTo) {
        for (const QString& spelled : spellings) {
            std::vector<Place> contradicted;
            collectContradictedPlaces(spelled, company, readings, 0, upTo, contradicted, ways);
        }
    }
    if (ways.empty())
        return company;
    const size_t fewest =
        std::min_element(ways.begin(), ways.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); })->size();
    std::erase_if(ways, [fewest](const std::vector<Place>& way) { return way.size() != fewest; });
    if (ways.size() != 1)
        return company;
    // Every other character of the name confirms the spelling: the ink need only show one clearly;
    // two contradicted places, each confirmed by fewer, ask more of it.
    const std::vector<Place>& places = *ways.begin();
    const double clearGain = places.size() == 1 ? kClearGain : kClearGainOfTwo;
    QString chosen = company;
    for (const auto& [at, syllable] : places) {
        const QChar instead = characterSpelled(
            company[at], syllable, alternatives(at), [&](QChar c) { return inkGain ? inkGain(at, c) : 0.0; }, clearGain, traditional,
            written);
        if (instead.isNull())
            return company;
        chosen[at] = instead;
    }
    return chosen;
}
