// The Russian models read the ё of a name ("Фёдоров", "Алёна") as е now and then: its two dots are
// small. They stand over the letter, so the box the engine gives it rises above the small letters
// beside it.
#pragma once

#include "outside/ocr/latin/LatinNameShape.h"

#include <QString>

#include <vector>

// The name with each е whose letter's box (`letters`, the extents of the name's letters in reading
// order) rises clearly above the small letters beside it spelled ё; the name as read where the
// letters read are not as many as the name's.
QString cyrillicNameWithDiaeresesOfInk(const QString& name, const std::vector<LetterExtent>& letters);
