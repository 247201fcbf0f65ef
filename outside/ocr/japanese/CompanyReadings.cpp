#include "outside/ocr/japanese/CompanyReadings.h"

#include "outside/ocr/japanese/JapaneseLegalForms.h"
#include "outside/ocr/names/JobTitleWords.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The engine is sure of a row it reads cleanly at this confidence or more, and doubts it below
// this one.
constexpr int kSureConfidence = 90;
constexpr int kDoubtedConfidence = 80;

bool isJapaneseLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3041 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || u == 0x3005;
}

// The letters of a word of a name in small letters, each mark read for a letter kept in its place
// ("Kok!" as "kok!"); marks before the word ("Nirasag" after ">") are a logo's or a rule's.
QString spelledLetters(const QString& word)
{
    QString out;
    for (QChar c : foldedForWords(word)) {
        if (c.isLetterOrNumber() || (!out.isEmpty() && (c == u'!' || c == u'|')))
            out += c.toLower();
    }
    return out;
}

// The index of the word of `words` that the domain spells but for one letter, the words before and
// after it spelling the rest of the domain, with the domain's spelling of it; -1 where there is none.
std::pair<qsizetype, QString> wordOneLetterOff(const QStringList& words, const QString& domain)
{
    QStringList spelled;
    for (const QString& w : words)
        spelled << spelledLetters(w);
    for (qsizetype k = 0; k < spelled.size(); ++k) {
        const QString before = spelled.mid(0, k).join(QString()), after = spelled.mid(k + 1).join(QString());
        const QString& word = spelled.at(k);
        if (word.size() < 3 || word.size() + before.size() + after.size() != domain.size() || !domain.startsWith(before)
            || !domain.endsWith(after))
            continue;
        const QString part = domain.mid(before.size(), word.size());
        qsizetype off = 0;
        for (qsizetype i = 0; i < word.size(); ++i)
            off += word.at(i) != part.at(i);
        if (off == 1)
            return {k, part};
    }
    return {-1, QString()};
}

} // namespace

bool isDamagedLatinCompany(const QString& text, const RecognizedLine& line)
{
    if (line.confidence < kDoubtedConfidence)
        return true;
    // Names spell themselves in letters, digits and the marks that join words: "&", "'", "-", "/".
    static const QRegularExpression strayMark(QStringLiteral(R"([^\p{L}\p{N}\s.,&'’\-/()+](?=\p{L})|(?<=\p{L})[^\p{L}\p{N}\s.,&'’\-/()+])"));
    if (strayMark.match(text).hasMatch())
        return true;
    // The words of a company's name are capitalised but for short joining ones ("of", "and").
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const bool capitalised = std::any_of(words.begin(), words.end(), [](const QString& w) { return w.front().isUpper(); });
    static const QRegularExpression smallWord(QStringLiteral(R"(^\p{Ll}{4,}$)"));
    return capitalised
        && std::any_of(words.begin(), words.end(), [](const QString& w) { return smallWord.match(w).hasMatch(); });
}

bool readsAsWholeJapaneseCompany(const QString& text, const RecognizedLine& line)
{
    if (line.confidence < kSureConfidence)
        return false;
    const auto form = japaneseLegalForm().match(text);
    if (!form.hasMatch())
        return false;
    // The trade name is one word: a blank inside it or a word apart before it is a scrap of ink.
    const QString name = QString(text).remove(form.capturedStart(), form.capturedLength()).trimmed();
    return name.size() >= 2 && std::all_of(name.begin(), name.end(), isJapaneseLetter);
}

QString withDomainSpelling(const QString& text, const QString& domain)
{
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // The name's words come before its legal form, which the domain does not spell.
    for (qsizetype nameEnd = words.size(); nameEnd > 0 && domain.size() >= 4; --nameEnd) {
        const QStringList name = words.mid(0, nameEnd);
        if (const auto [k, part] = wordOneLetterOff(name, domain); k >= 0) {
            // Capitalised as the name's other words are.
            const bool capitals = std::all_of(name.begin(), name.end(), [](const QString& w) { return w == w.toUpper(); });
            words[k] = capitals ? part.toUpper() : part.front().toUpper() + part.mid(1);
            break;
        }
    }
    static const QRegularExpression limited(QStringLiteral(R"(\bLt[ao]\.$)"));
    static const QRegularExpression companyInCapitals(QStringLiteral(R"(\bCO\.(?=,?\s*Ltd\.?$))"));
    return words.join(u' ').replace(limited, QStringLiteral("Ltd.")).replace(companyInCapitals, QStringLiteral("Co."));
}
