/*
 * Maps a letter to its look-alike in the other alphabet through two strings kept the same length,
 * where each index holds a Cyrillic letter and the Latin one drawn like it.
 */
#include "outside/ocr/cyrillic/CyrillicLatinTwins.h"

#include <QString>

namespace {

// The capitals and small letters the two alphabets draw alike, each at the same place.
const QString& cyrillicDrawnAlike()
{
    static const QString letters = QString::fromUtf8("АВЕКМНОРСТХаеорсху");
    return letters;
}

const QString& latinDrawnAlike()
{
    static const QString letters = QStringLiteral("ABEKMHOPCTXaeopcxy");
    return letters;
}

} // namespace

QChar latinTwinOf(QChar c)
{
    const qsizetype at = cyrillicDrawnAlike().indexOf(c);
    // A letter missing from the Cyrillic list, Latin letters included, comes back unchanged.
    return at < 0 ? c : latinDrawnAlike().at(at);
}

QChar cyrillicTwinOf(QChar c)
{
    static const QString readLatin = QStringLiteral("kmnu");
    static const QString readCyrillic = QString::fromUtf8("кмпи");
    if (const qsizetype at = latinDrawnAlike().indexOf(c); at >= 0)
        return cyrillicDrawnAlike().at(at);
    // Reached only where no drawn-alike twin exists: each readLatin letter maps to readCyrillic's
    // letter at its index.
    const qsizetype at = readLatin.indexOf(c);
    return at < 0 ? c : readCyrillic.at(at);
}
