// A Japanese card names its company twice, in its own script and on a row in Latin letters: which
// reading the company takes where the one the e-mail's domain names came out damaged.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <QString>

// Whether the engine's reading of a company in Latin letters is plainly damaged: a mark against a
// letter that no name holds ("Kok!", ">Nirasag!"), a word of small letters alone among capitalised
// ones ("Meiwa lrading"), or a row the engine itself doubts.
bool isDamagedLatinCompany(const QString& text, const RecognizedLine& line);

// Whether a Japanese company's line reads whole and surely: its legal form and a trade name of
// Japanese characters, nothing else, read with the engine's good confidence.
bool readsAsWholeJapaneseCompany(const QString& text, const RecognizedLine& line);

// `text`, a company's name in Latin letters, as printed where the engine misread a letter of it: a
// word that the e-mail's `domain` (its letters, "chiyodashoko") spells but for one letter, the
// other words of the name spelling the rest ("Cniyoda Shoko", "Taiyo Kok!"), and a legal form read
// with a letter off or in two cases ("Lta.", "CO., Ltd.").
QString withDomainSpelling(const QString& text, const QString& domain);
