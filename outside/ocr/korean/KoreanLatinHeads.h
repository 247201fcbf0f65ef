// Latin capitals that open a Hangul word on a Korean card: a building's ("GS타워", "KT&G타워"), a
// company's ("KT솔루션즈") or a unit's ("SW개발실"). The Korean model alone makes digits or marks of
// them ("65타워", "11&0타워", "8\개발실", "『<타워") or leaves them out; the English model reads them.
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"

struct Pix;

// `line`'s text with the head of each Hangul word that the Korean model read as digits or marks, or
// left out where its ink runs on into the word, read again with the English model: taken where
// it reads surely as capitals. A number with its counter ("12층", "3번길") is no head. `ink` is
// the line's box widened to the ink of its row.
QString withLatinWordHeads(TesseractEngine& engine, Pix* pix, const RecognizedLine& line, const RecognizedLine& ink);
