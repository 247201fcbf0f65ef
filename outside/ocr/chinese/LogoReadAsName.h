// A Chinese card's logo of solid shapes (bars, squares) that the engine read as a surname and a
// given name: as tall as the logo, such a line would outrank the person's own name.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <vector>

struct Pix;

// `lines` without those read as a name of two to four Han characters whose ink on the 8-bit image
// `pix` is no row of type: a row of characters, each about as wide as high, runs along its ink
// about as many heights as it holds characters, and leaves most of its ink's box paper; a solid
// logo does neither.
void dropLogosReadAsNames(Pix* pix, std::vector<RecognizedLine>* lines);
