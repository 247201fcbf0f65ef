// The models read an accent over a capital, or over a small letter in faint or small type, as
// nothing ("Auto-Ecole", "Optica", "juridico"): the language's own word list, as Debian's
// dictionaries packages keep it (wfrench, wspanish, witalian, wportuguese), puts it back.
#pragma once

#include <QString>

// The text with each unaccented word that is no word of the card's language but the bare letters of
// exactly one accented word of it spelled as that word, in capitals where the read word is:
// "Auto-Ecole Liberte" on a French card gives "Auto-École Liberté". A word also spelled without the
// marks ("marche", "marché") and a word the list lacks (names, towns) stay as read, and so does every
// word of a language without a list.
QString withAccentsOfDictionaryWords(const QString& text, int language);
