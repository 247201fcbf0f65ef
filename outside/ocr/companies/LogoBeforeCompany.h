// A logo set just before a Latin company's name on its row, which the engine read as a letter or
// two of the name ("SO Asesoría Fiscal Montaña", "W Acme Lda.").
#pragma once

#include "outside/ocr/fields/CardFields.h"

struct Pix;

// The company without its first word where that word is one or two characters whose ink on `grey`
// (an 8-bit image) is no letter of the name's type: taller than its capitals by a third, or a solid
// shape filling most of its box; the text as read otherwise ("J Sainsbury plc" stays).
QString withoutLogoReadAsLetters(Pix* grey, const SlotFill& company);
