// A company's row set beside a logo taller than its type (a triangle, a ring, a mark): the engine
// boxes both as one line and, reading it at the logo's height, makes a scrap of it ("人") or a few
// Latin letters ("O er"), or reads the logo as a scrap before it. The row's type, apart from the
// logo by paper, reads well on its own.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

class TesseractEngine;
struct Pix;

// Each line of `lines` twice the card's body type high or more whose box on `pix` (an 8-bit image)
// holds a logo of the box's height and, apart from it by paper, a row of type: where the engine read
// it as a scrap or cut it short (the row's ink, followed to the right up to a gap wider than its
// letter spacing, taller ink or another line, goes on past the box), it becomes that row read on
// its own with `data`, where that reads fairly surely as more kana, Han characters or Hangul than
// the line held, three at least. A line read whole keeps its reading, but for the few characters
// before it that the row read alone leaves out: the logo's scrap ("MO] 우리정보통신 주식회사").
void readRowsBesideLogos(TesseractEngine& engine, Pix* pix, const std::string& data, std::vector<RecognizedLine>* lines);
