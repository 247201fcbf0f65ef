#include "outside/ocr/ChineseCompanySpelling.h"

#include "outside/ocr/CardLanguage.h"

#include <QRegularExpression>

#include <set>

namespace {

// Trade names run two to four characters before the trade and the legal form.
constexpr qsizetype kShortestName = 2;
constexpr qsizetype kLongestName = 4;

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

QString companyChosenBySpelling(const QString& company, const QStringList& spellings, const CharacterAlternatives& alternatives)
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
                if (syllable != syllables[at] && !charactersSpelled(syllable).isEmpty())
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
    if (found.size() != 1)
        return company;
    QString chosen = company;
    chosen[at] = *found.begin();
    return chosen;
}
