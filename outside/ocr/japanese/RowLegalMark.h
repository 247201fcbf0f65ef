// A Japanese company's legal form printed before or after its name in a row as one sign, its kanji
// in a ring or between brackets (㈱ ㈲ ㈾ ㈴). The engine reads it as another kanji ("帆ミライテック",
// "信濃電子人"), as brackets and a kanji ("( 】 同つばさ不動産"), as marks ("(@) 内さくら設計") or not at
// all: without its form the line is no company's.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

class GlyphShapes;
class TesseractEngine;
struct Pix;

// The lines of kana and kanji, or of a Latin trade name, of a card none of whose lines names a legal
// form, each with the sign of its form put back where its ink on `pix` (an 8-bit image with dark
// type) shows one; the kanji within a sign is read alone with `data`. A line whose sign the engine
// read as the sign and a kanji beside it loses that kanji where the ink holds no character for it.
void putBackRowLegalMarks(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix,
                          std::vector<RecognizedLine>* lines);
