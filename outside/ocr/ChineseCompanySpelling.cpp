#include "outside/ocr/ChineseCompanySpelling.h"

#include "outside/ocr/CardLanguage.h"

#include <QRegularExpression>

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

QString pinyinOfCharacter(QChar c)
{
    const QStringList ways = romanisationsOfHan(c);
    return ways.isEmpty() ? QString() : ways.front();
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
    QStringList syllables;
    for (QChar c : company) {
        if (!isHanCharacter(c) || syllables.size() == kLongestName)
            break;
        const QString pinyin = pinyinOfCharacter(c);
        if (pinyin.isEmpty())
            return company;
        syllables << pinyin;
    }
    // Each place a spelling says another syllable, the rest of the trade name spelled as read.
    std::set<std::pair<qsizetype, QString>> places;
    for (qsizetype length = kShortestName; length <= syllables.size(); ++length) {
        for (const QString& spelled : spellings) {
            if (spelled == syllables.mid(0, length).join(QString()))
                return company;
            for (qsizetype at = 0; at < length; ++at) {
                const QString before = syllables.mid(0, at).join(QString()), after = syllables.mid(at + 1, length - at - 1).join(QString());
                if (spelled.size() <= before.size() + after.size() || !spelled.startsWith(before) || !spelled.endsWith(after))
                    continue;
                const QString syllable = spelled.mid(before.size(), spelled.size() - before.size() - after.size());
                if (syllable == syllables[at])
                    continue;
                // Another way of spelling the character read ("yung" of 永, "lv" of 绿) says nothing against it.
                if (const QString spelledAlike = charactersSpelled(syllable);
                    !spelledAlike.isEmpty() && !spelledAlike.contains(company[at]))
                    places.insert({at, syllable});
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
            if (candidate != company[at] && (traditional || pinyinOfCharacter(candidate) == syllable) && isTradeNameCharacter(candidate, traditional))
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
