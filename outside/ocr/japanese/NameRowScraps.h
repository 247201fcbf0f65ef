// A Japanese name in large thin type set wide apart ("藤井　浩二"): the engine reads the family name
// surely as a line of its own and cuts the given name's strokes into scraps of lines (the upper and
// lower halves of 浩二 as "SHE" and "/ピヨー"), which it doubts. Read as one row, it reads whole.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

class TesseractEngine;
struct Pix;

// Each line of a name's large kana or kanji read surely, with doubted scraps just right of it
// within its rows, is read again with them as one row of `pix` (an 8-bit image) with `data`; where
// that reading is the line's text and one to three kana or kanji more, read about as surely as a
// line, it takes the line's place and the scraps go.
void readNameRowsWithScraps(TesseractEngine& engine, Pix* pix, const std::string& data, std::vector<RecognizedLine>* lines);
