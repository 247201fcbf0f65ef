// A logo set at the head of a company's column on a card in vertical writing: a shape much wider
// than the column's characters (one shape, or tiles with narrow gaps between them), with paper
// between it and the name below.
#pragma once

#include "outside/ocr/CardFields.h"

#include <optional>

struct Pix;

// The box of the characters below a logo at the head of `column` in `pix` (8-bit, ink dark on
// white): the vertical model misreads a name it reads together with the logo. Nothing where the
// column's first ink is no wider than its characters.
std::optional<RecognizedLine> charactersBelowLogo(Pix* pix, const RecognizedLine& column);
