/*
 * Turns each line of a name dictionary into names: the hiragana reading before " /" becomes
 * katakana, and every slash-separated entry after it gives one name whose note after ";" marks it
 * family, given or both. loadDictionaryPersonNames reads the file line by line, skipping blank and
 * ";" lines, decodes each line's bytes with fromDictionaryText, and appends what personNamesOfLine
 * yields.
 */
#include "outside/ocr/japanese/DictionaryPersonNames.h"

#include "outside/ocr/japanese/JapanesePersonWords.h"
#include "outside/ocr/japanese/PostalCodeDirectory.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {

bool isKanaOrKanji(QChar c)
{
    const char16_t u = c.unicode();
    // Surrogate halves pass one at a time, so kanji beyond the BMP, held as two UTF-16 units,
    // still count.
    return (u >= 0x3041 && u <= 0x30FA) || u == 0x30FC || u == 0x3005 || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)
        || c.isSurrogate();
}

} // namespace

std::vector<DictionaryPersonName> personNamesOfLine(const QString& line)
{
    std::vector<DictionaryPersonName> names;
    const qsizetype blank = line.indexOf(u" /");
    if (blank <= 0)
        return names;
    const QString kana = line.left(blank);
    // A reading with anything but hiragana drops the whole line.
    if (!std::all_of(kana.begin(), kana.end(), [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x3096; }))
        return names;
    const QString reading = katakanaOf(kana);
    for (const QString& entry : line.mid(blank + 2).split(u'/', Qt::SkipEmptyParts)) {
        const QString text = entry.section(u';', 0, 0);
        QString note = entry.section(u';', 1);
        if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isKanaOrKanji) || note.contains(u"フルネーム") || note.contains(u"力士"))
            continue;
        // A person's, a place's or a stablemaster's name names no kind of part.
        note.remove(QStringLiteral("人名")).remove(QStringLiteral("地名")).remove(QStringLiteral("親方名"));
        // The removals above come first because 人名 holds 名. Example: "草太;名" gives given only,
        // while "颯太;人名" leaves an empty note and so gives both.
        const bool family = note.contains(u'姓'), given = note.contains(u'名');
        names.push_back({text, reading, family || !given, given || !family});
    }
    return names;
}

std::vector<DictionaryPersonName> loadDictionaryPersonNames(const QString& path)
{
    std::vector<DictionaryPersonName> names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        const std::vector<DictionaryPersonName> of = personNamesOfLine(fromDictionaryText(std::string_view(line.constData(), size_t(line.size()))));
        names.insert(names.end(), of.begin(), of.end());
    }
    return names;
}
