#include "outside/ocr/names/TitleBeforeName.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "outside/ocr/japanese/JapanesePersonWords.h"
#include "outside/ocr/names/JobTitleWords.h"
#include "outside/ocr/fields/ScriptCardFields.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool isKana(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FC);
}

bool isHangulSyllable(QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; }

// A person's name of an East Asian script: one or two words of Han characters and kana (two to five
// in all), or of Hangul syllables (two to four), and no title or department by its words.
bool isNameShaped(const QStringList& words)
{
    if (words.isEmpty() || words.size() > 2)
        return false;
    const QString name = words.join(QString());
    const bool han = std::all_of(name.begin(), name.end(), [](QChar c) { return isHanCharacter(c) || isKana(c); })
        && std::any_of(name.begin(), name.end(), isHanCharacter);
    const bool hangul = std::all_of(name.begin(), name.end(), isHangulSyllable);
    if (!(han && name.size() >= 2 && name.size() <= 5) && !(hangul && name.size() >= 2 && name.size() <= 4 && words.size() == 1))
        return false;
    return !namesAJobTitle(name) && !namesADepartment(name) && !isJapaneseTitleWord(words.last()) && !namesAJapaneseRole(name);
}

// The role before a name: a title, or departments and a title, of the Japanese, Chinese or Korean
// words for them; its last word is the title.
bool isRole(const QStringList& words)
{
    const QString role = words.join(u' ');
    const QString last = words.last();
    if (std::any_of(role.begin(), role.end(), [](QChar c) { return c.isDigit() || c.isPunct(); }))
        return false;
    return isJapaneseTitleWord(last) || namesAJobTitle(last) || (words.size() > 1 && namesAJapaneseRole(role) && namesAJobTitle(last));
}

// How wide a character is set, in the width of a Han character.
double widthOf(QChar c)
{
    if (c.isSpace())
        return 0.5;
    return c.unicode() < 0x2E80 ? 0.55 : 1.0;
}

double widthOf(const QString& text)
{
    double w = 0;
    for (QChar c : text)
        w += widthOf(c);
    return w;
}

// The text's role and name parted: at a blank, else after the longest title it starts with
// that a known name follows; none when the text is no role before a name.
std::optional<std::pair<QString, QString>> roleAndName(const QString& text, const std::function<bool(const QString&)>& isKnownJapaneseName)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QStringList role = words.mid(0, k), name = words.mid(k);
        if (isRole(role) && isNameShaped(name))
            return std::pair{role.join(u' '), name.join(u' ')};
    }
    if (words.size() != 1)
        return std::nullopt;
    for (qsizetype k = text.size() - 2; k >= 2; --k) {
        const QString role = text.left(k), name = text.mid(k);
        if (isRole({role}) && isNameShaped({name}) && (isScriptName(name) || (isKnownJapaneseName && isKnownJapaneseName(name))))
            return std::pair{role, name};
    }
    return std::nullopt;
}

} // namespace

std::vector<RecognizedLine> withTitlesBeforeNamesApart(const std::vector<RecognizedLine>& lines,
                                                       const std::function<bool(const QString&)>& isKnownJapaneseName)
{
    // The name is set larger than the card's other lines: only a row in type taller than most is one.
    std::vector<int> heights;
    for (const RecognizedLine& line : lines)
        heights.push_back(line.bottom - line.top + 1);
    std::sort(heights.begin(), heights.end());
    const int usual = heights.empty() ? 0 : heights[heights.size() / 2];
    std::vector<RecognizedLine> out;
    for (const RecognizedLine& line : lines) {
        if (4 * (line.bottom - line.top + 1) < 5 * usual) {
            out.push_back(line);
            continue;
        }
        const QString text = QString(line.text).replace(QChar(0x3000), u' ').simplified();
        const auto parted = roleAndName(text, isKnownJapaneseName);
        if (!parted) {
            out.push_back(line);
            continue;
        }
        const auto& [role, name] = *parted;
        const int width = line.right - line.left + 1;
        const int cut = line.left + int(width * (widthOf(text.left(role.size())) + 0.25) / widthOf(text));
        out.push_back({role, line.left, line.top, std::max(line.left, cut - 1), line.bottom, line.confidence});
        out.push_back({name, std::min(line.right, cut + 1), line.top, line.right, line.bottom, line.confidence});
    }
    return out;
}
