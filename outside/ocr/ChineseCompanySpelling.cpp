#include "outside/ocr/ChineseCompanySpelling.h"

#include "outside/ocr/CardLanguage.h"
#include "outside/ocr/HanReadings.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <unicode/ucnv.h>

namespace {

// Trade names run two to four characters before the trade and the legal form.
constexpr qsizetype kShortestName = 2;
constexpr qsizetype kLongestName = 4;

// Whether a character is of the character set of the card's script where trade names take
// their characters from: on the mainland all of GB 2312, whose second level holds favourites of
// trade names (鑫, 晟, 睿, 瑾); in Taiwan and Hong Kong Big5's frequent characters, its others being
// rare. A rare one spelled alike outside them (嵱 beside 永), or one of the other script (貞 on a
// card in simplified characters), is left to the engine.
bool isTradeNameCharacter(QChar c, bool traditional)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(traditional ? "Big5" : "GB2312", &status);
    if (U_FAILURE(status))
        return false;
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const UChar unit = UChar(c.unicode());
    char bytes[4] = {};
    const int32_t length = ucnv_fromUChars(converter, bytes, sizeof bytes, &unit, 1, &status);
    ucnv_close(converter);
    const int code = U_SUCCESS(status) && length == 2 ? (uint8_t(bytes[0]) << 8) | uint8_t(bytes[1]) : 0;
    return traditional ? code >= 0xA440 && code <= 0xC67E : code >= 0xB0A1 && code <= 0xF7FE;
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

QString companyChosenBySpelling(const QString& company, const QStringList& spellings, const CharacterAlternatives& alternatives,
                                const InkGain& inkGain, bool traditional)
{
    // A character of the name is spelled by any of its readings: 晟 is "sheng" as well as "cheng".
    std::vector<QStringList> readings;
    for (QChar c : company) {
        if (!isHanCharacter(c) || qsizetype(readings.size()) == kLongestName)
            break;
        readings.push_back(pinyinReadingsOf(c));
        if (readings.back().isEmpty())
            return company;
    }
    const auto length = qsizetype(readings.size());
    for (qsizetype upTo = kShortestName; upTo <= length; ++upTo) {
        const QStringList whole = spelledReadings(readings, 0, upTo);
        if (std::any_of(spellings.begin(), spellings.end(), [&](const QString& s) { return whole.contains(s); }))
            return company;
    }
    // Each place a spelling says another syllable, the rest of the trade name spelled as read.
    std::set<std::pair<qsizetype, QString>> places;
    for (qsizetype upTo = kShortestName; upTo <= length; ++upTo) {
        for (const QString& spelled : spellings) {
            for (qsizetype at = 0; at < upTo; ++at) {
                for (const QString& before : spelledReadings(readings, 0, at)) {
                    for (const QString& after : spelledReadings(readings, at + 1, upTo)) {
                        if (spelled.size() <= before.size() + after.size() || !spelled.startsWith(before) || !spelled.endsWith(after))
                            continue;
                        const QString syllable = spelled.mid(before.size(), spelled.size() - before.size() - after.size());
                        if (readings[size_t(at)].contains(syllable))
                            continue;
                        // Another way of spelling the character read ("yung" of 永, "lv" of 绿) says nothing against it.
                        if (const QString spelledAlike = charactersSpelled(syllable);
                            !spelledAlike.isEmpty() && !spelledAlike.contains(company[at]))
                            places.insert({at, syllable});
                    }
                }
            }
        }
    }
    if (places.size() != 1)
        return company;
    const auto& [at, syllable] = *places.begin();
    const QString spelledSo = charactersSpelled(syllable);
    std::set<QChar> found;
    for (const QString& other : alternatives(at)) {
        if (other.size() == 1 && other != company.mid(at, 1) && spelledSo.contains(other))
            found.insert(other.front());
    }
    QChar instead = found.size() == 1 ? *found.begin() : QChar();
    if (found.empty() && inkGain) {
        // Every other character of the name confirms the spelling: the ink need only show one clearly.
        // The mainland spells in pinyin alone: 真 is no "chen" there.
        std::set<QChar> candidates;
        for (QChar candidate : spelledSo) {
            if (candidate != company[at] && (traditional || pinyinReadingsOf(candidate).contains(syllable))
                && isTradeNameCharacter(candidate, traditional))
                candidates.insert(candidate);
        }
        instead = clearlyMostLike(candidates, [&](QChar c) { return inkGain(at, c); });
    }
    if (instead.isNull())
        return company;
    QString chosen = company;
    chosen[at] = instead;
    return chosen;
}
