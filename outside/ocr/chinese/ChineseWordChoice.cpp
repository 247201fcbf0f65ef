#include "outside/ocr/chinese/ChineseWordChoice.h"

#include "outside/ocr/chinese/ChineseWords.h"
#include "outside/ocr/engine/CardLanguage.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

// How much less like the ink a word's character may be than the one read: glyphs of a like shape
// differ by little, and the typefaces are not the card's.
constexpr double kMargin = 0.06;

// The characters that close a place, a road or a building's part of an address ("区", "路", "樓"):
// the word before them is a name the dictionary need not hold.
bool isPlaceMark(QChar c)
{
    static const QString marks = QString::fromUtf8("省市区區县縣镇鎮乡鄉村路街道巷弄段号號楼樓层層室座");
    return marks.contains(c);
}

// Whether the character at `at` stands in a word of two to four Han characters of `text`.
bool inWord(const QString& text, qsizetype at, ChineseWords& words)
{
    for (qsizetype length = 2; length <= 4; ++length) {
        for (qsizetype from = std::max<qsizetype>(0, at - length + 1); from <= at && from + length <= text.size(); ++from) {
            const QStringView window = QStringView(text).mid(from, length);
            if (std::all_of(window.begin(), window.end(), isHanCharacter) && words.holds(window))
                return true;
        }
    }
    return false;
}

} // namespace

QString withCharactersOf(const QString& text, const QString& chosen)
{
    QString out = text;
    qsizetype next = 0;
    for (QChar& c : out) {
        if (!c.isSpace())
            c = chosen.at(next++);
    }
    return out;
}

QString withoutAnyBlanks(const QString& text)
{
    QString bare;
    for (QChar c : text) {
        if (!c.isSpace())
            bare += c;
    }
    return bare;
}

QString withWordChoices(const QString& text, const std::vector<TesseractEngine::Symbol>& symbols, ChineseWords& words,
                        const SymbolLikeness& likeness)
{
    const QString bare = withoutAnyBlanks(text);
    if (size_t(bare.size()) != symbols.size())
        return text;
    // The second reading must have found the same characters: other than Han ones, the same text.
    for (size_t i = 0; i < symbols.size(); ++i) {
        const QString& other = symbols[i].text;
        const QChar read = bare.at(qsizetype(i));
        if (other.size() != 1 || (other != read && !(isHanCharacter(read) && isHanCharacter(other.front()))))
            return text;
    }
    QString chosen = bare;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const QChar read = chosen.at(i), again = symbols[size_t(i)].text.front();
        if (again == read || isPlaceMark(read) || inWord(chosen, i, words))
            continue;
        QString trial = chosen;
        trial[i] = again;
        // A word beats a non-word where the ink does not say otherwise.
        if (inWord(trial, i, words) && likeness(size_t(i), again) >= likeness(size_t(i), read) - kMargin)
            chosen[i] = again;
    }
    return chosen == bare ? text : withCharactersOf(text, chosen);
}

QString withDictionaryPlaces(const QString& text, ChineseWords& words, const CharactersReadAlone& alone)
{
    // Two characters and a district's, a county's or a city's mark, after a place's mark or no Han.
    static const QRegularExpression place(QString::fromUtf8(R"((?:^|(?<=[省市区县州]|\P{Han}))(\p{Han}{2})[区县市])"));
    const QString bare = withoutAnyBlanks(text);
    QString chosen = bare;
    for (auto it = place.globalMatch(bare); it.hasNext();) {
        const auto m = it.next();
        const qsizetype from = m.capturedStart();
        if (words.holds(QStringView(bare).mid(from, 3)))
            continue;
        std::set<QString> found;
        for (qsizetype at = from; at < from + 2; ++at) {
            for (const QString& other : alone(at)) {
                QString trial = bare.mid(from, 3);
                if (other.size() != 1 || !isHanCharacter(other.front()) || other.front() == bare[at])
                    continue;
                trial[at - from] = other.front();
                if (words.holds(trial))
                    found.insert(trial);
            }
        }
        if (found.size() == 1)
            chosen.replace(from, 3, *found.begin());
    }
    return chosen == bare ? text : withCharactersOf(text, chosen);
}

qsizetype fieldPartStart(const QString& line, const QString& field)
{
    if (field.contains(line))
        return 0;
    // An icon read as marks or letters; a label of two characters after it.
    static const QRegularExpression icon(QString::fromUtf8(R"(^\P{Han}*)"));
    static const QRegularExpression label(QString::fromUtf8(R"(^\P{Han}*\p{Han}{2}\s*[:：;；]?\s*)"));
    for (const QRegularExpression* lead : {&icon, &label}) {
        const qsizetype from = lead->match(line).capturedLength();
        if (from > 0 && from < line.size() && field.contains(line.mid(from)))
            return from;
    }
    return -1;
}
