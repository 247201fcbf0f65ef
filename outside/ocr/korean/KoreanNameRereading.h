// A Korean name in the card's large type that the engine doubts comes out a syllable or two wrong
// ("소준호" for 조준호, "러시은" for 박지은, "아수 빈" for 한수빈): read again alone at other sizes, it
// reads whole and surely at one of them.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

struct Pix;
class TesseractEngine;

// Of the readings again of a doubted line (`again`), the one that takes its place: the surest that
// reads as a person's name (a common family name and one to three syllables more, in Hangul only),
// read surely and clearly surer than the line; a line of empty text where none does.
RecognizedLine koreanNameOfReadings(const RecognizedLine& line, const std::vector<RecognizedLine>& again);

// Each line of `lines` in large type (half as tall again as the card's body type at least) of two
// to five Hangul syllables that the engine doubts is read again alone in `pix` (8-bit) with `data`
// at several heights and with paper round it; the reading koreanNameOfReadings takes replaces it.
void rereadDoubtedKoreanNames(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, std::vector<RecognizedLine>* lines);
