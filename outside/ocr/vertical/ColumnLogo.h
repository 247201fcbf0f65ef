// A logo set at the head of a company's column on a card in vertical writing: a shape much wider
// than the column's characters (one shape, or tiles with narrow gaps between them), with paper
// between it and the name below.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <optional>

struct Pix;

// The box of the characters below a logo at the head of `column` in `pix` (8-bit, ink dark on
// white): the vertical model misreads a name it reads together with the logo. Nothing where the
// column's first ink is no wider than its characters.
std::optional<RecognizedLine> charactersBelowLogo(Pix* pix, const RecognizedLine& column);

// Whether `below`, the characters below a logo read alone, stand for `column` as read with the
// logo: the logo reads as two characters at most, or as what the column's reading holds before
// them, and a reading that lost more stopped short. Where the engine read the column with its logo
// more surely, its reading stays (the logo's scraps go with the company's rules). Words of a role
// at the column's head (a title's first words over its tail) are no logo.
bool standsForColumn(const RecognizedLine& below, const RecognizedLine& column);
