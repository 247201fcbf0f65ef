// A Japanese company's line set beside its logo: the engine reads the logo's shape into the line as
// a word or two of marks and stray characters before the company's name ("人ム", "K 2", "( 】").
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <QString>

// `text`, read in `line`, without the logo's words before the company: words of marks alone, and
// words of one or two characters (not two Latin letters, an abbreviated name) where the line stands
// taller than its type (the logo's shape) or the legal form opens the name. They go only where the
// rest names the company whole, its legal form and its trade name; else the text as read.
QString withoutLogoBeforeJapaneseCompany(const QString& text, const RecognizedLine& line);
