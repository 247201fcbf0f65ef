/*
 * Chooses between a column's read name and the name its characters spell when each is read alone.
 * The dictionary must know the new name, and its reading must match the printed furigana or the
 * Latin words better than the read name's does.
 */
#include "outside/ocr/vertical/NameColumnCharacters.h"

#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/japanese/JapanesePersonWords.h"
#include "outside/ocr/japanese/NameReading.h"
#include "outside/ocr/japanese/NameRowCharacters.h"


namespace {

// A part of a name's reading spelled whole in Latin letters.
constexpr int kPartSpelled = 2;
// The printed furigana reading as a name's weighs more than any spelling.
constexpr int kReadsAsPrinted = 8;

} // namespace

QString nameOfItsCharacters(const QString& read, const QStringList& characters, const QString& furigana, const QStringList& latin,
                            NameReading& names)
{
    const QString candidate = characters.join(QString());
    // Each character must read as one code unit, and the joined name must be kana and kanji,
    // differ from the read one and be known.
    if (characters.size() < 2 || candidate.size() != characters.size() || !isKanaAndKanji(candidate)
        || candidate == withoutBlanks(read) || !names.isKnownName(candidate))
        return read;
    const QString printed = katakanaOf(withoutBlanks(furigana));
    const auto support = [&](const QString& name) {
        const QString reading = names.reading(withoutBlanks(name));
        if (reading.isEmpty())
            return 0;
        return (!printed.isEmpty() && katakanaOf(withoutBlanks(reading)) == printed ? kReadsAsPrinted : 0) + latinSpelledParts(reading, latin);
    };
    const int supported = support(candidate);
    // A furigana match alone (8) meets the floor of 2; a tie with the read name keeps the read
    // name.
    if (supported < kPartSpelled || supported <= support(read))
        return read;
    const int family = names.familyNameLength(candidate);
    return family > 0 && family < candidate.size() ? candidate.left(family) + u' ' + candidate.mid(family) : candidate;
}
