#include "outside/ocr/chinese/ChinesePlaceRereading.h"

#include "outside/ocr/chinese/ChineseWordChoice.h"
#include "outside/ocr/chinese/ChineseWords.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The most characters in which a place read again may differ from the first reading's: more is
// another text, not a misread one.
constexpr qsizetype kMostDiffering = 2;

// The places of a line without blanks, as their matches: two to ten characters and the mark of a
// province, city, district, county or autonomous prefecture ("黔南布依族苗族自治州"), after another's mark,
// a character that is no Han or the line's start.
std::vector<QRegularExpressionMatch> placesOf(const QString& bare)
{
    static const QRegularExpression place(QString::fromUtf8(R"((?:^|(?<=[省市区區县縣州]|\P{Han}))\p{Han}{2,10}?[省市区區县縣州])"));
    std::vector<QRegularExpressionMatch> out;
    for (auto it = place.globalMatch(bare); it.hasNext();)
        out.push_back(it.next());
    return out;
}

qsizetype differing(const QString& a, const QString& b)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

} // namespace

QString withPlacesReadAgain(const QString& text, const QString& again, ChineseWords& words)
{
    const QString bare = withoutAnyBlanks(text);
    const std::vector<QRegularExpressionMatch> read = placesOf(bare), reread = placesOf(withoutAnyBlanks(again));
    if (read.size() != reread.size())
        return text;
    QString chosen = bare;
    for (size_t i = 0; i < read.size(); ++i) {
        const QString first = read[i].captured(), second = reread[i].captured();
        if (first.back() != second.back())
            return text;
        // A place the first reading spells as the dictionary does (钟祥市, tagged a name) stays.
        if (first.size() != second.size() || first == second || words.holds(first) || words.holdsPlace(first.chopped(1))
            || differing(first, second) > kMostDiffering)
            continue;
        if (words.holdsPlace(second) || words.holdsPlace(second.chopped(1)))
            chosen.replace(read[i].capturedStart(), first.size(), second);
    }
    return chosen == bare ? text : withCharactersOf(text, chosen);
}

QString withPlaceMarksReadRight(const QString& text, ChineseWords& words)
{
    // The marks of a county and a city, and the characters of a like shape the engine reads for them.
    static const std::pair<QChar, QChar> lookAlikes[] = {{u'具', u'县'}, {u'币', u'市'}};
    static const QRegularExpression place(QString::fromUtf8(R"((?:^|(?<=[省市区區县縣州]|\P{Han}))\p{Han}{2,4}?[具币])"));
    const QString bare = withoutAnyBlanks(text);
    QString chosen = bare;
    for (auto it = place.globalMatch(bare); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured().chopped(1);
        const auto mark = std::find_if(std::begin(lookAlikes), std::end(lookAlikes),
                                       [&m](const std::pair<QChar, QChar>& p) { return p.first == m.captured().back(); });
        if (words.holdsPlace(name + mark->second) || words.holdsPlace(name))
            chosen[m.capturedEnd() - 1] = mark->second;
    }
    return chosen == bare ? text : withCharactersOf(text, chosen);
}
