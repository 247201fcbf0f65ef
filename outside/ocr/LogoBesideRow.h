// A company's row set beside a logo taller than its type (a triangle, a ring, a mark): the engine
// boxes both as one line and, reading it at the logo's height, makes a scrap of it ("人") or a few
// Latin letters ("O er"). The row's type, apart from the logo by paper, reads well on its own.
#pragma once

#include "outside/ocr/CardFields.h"

#include <string>
#include <vector>

class TesseractEngine;
struct Pix;

// Each line of `lines` twice the card's body type high or more that reads as a scrap or is
// doubted, whose box on `pix` (an 8-bit image) holds a logo of the box's height and, apart from it
// by paper, a row of type (its ink followed past the box's ends), becomes that row read on its own
// with `data`, where it reads fairly surely as three kana or kanji or more.
void readRowsBesideLogos(TesseractEngine& engine, Pix* pix, const std::string& data, std::vector<RecognizedLine>* lines);
