// A title set before the person's name on the name's own row ("取締役 山田 太郎", "부장 김민수",
// "总经理 王伟"): the engine reads the row as one line, which the rules would take whole for the
// name, losing the title.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <functional>
#include <vector>

// The lines with each such row of the name's type (taller than most) parted into its role (a
// title, or a department and title, by the words of its language) and the name after it (two to
// five Han characters or kana, or two to four Hangul syllables, in one or two words), each with its
// share of the row's box. Where no blank parts them ("取締役山田太郎"), the name must be one
// `isKnownJapaneseName` knows or a Chinese or Korean name led by a common surname.
std::vector<RecognizedLine> withTitlesBeforeNamesApart(const std::vector<RecognizedLine>& lines,
                                                       const std::function<bool(const QString&)>& isKnownJapaneseName);
