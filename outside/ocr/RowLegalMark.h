// A Japanese company's legal form printed before or after its name in a row as one sign, its kanji
// in a ring or between brackets (㈱ ㈲ ㈾ ㈴). The engine reads it as another kanji ("帆ミライテック",
// "信濃電子人"), as brackets and a kanji ("( 】 同つばさ不動産"), as marks ("(@) 内さくら設計") or not at
// all: without its form the line is no company's.
#pragma once

#include "outside/ocr/CardFields.h"

#include <string>
#include <vector>

class GlyphShapes;
class TesseractEngine;
struct Pix;

// The line's text with the sign its ink (an 8-bit image with dark type) shows at its start or end,
// beside a logo or not, in place of what the engine read there; the text as it was where neither
// end of the ink looks clearly more like such a sign than like the character the engine read. The
// kanji within the sign is read alone with `data`.
QString withRowLegalMark(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix, const RecognizedLine& line);

// A trade name in Latin letters with the sign after it that the engine read as a kanji or marks
// ("Bloom Works帆", "Kiseki Labs(#)"): the name and the sign its ink shows, else the text as it was.
QString withLatinNameLegalMark(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix, const RecognizedLine& line);

// The lines of kana and kanji, or of a Latin trade name, of a card none of whose lines names a legal
// form, each with the sign of its form put back.
void putBackRowLegalMarks(TesseractEngine& engine, const std::string& data, GlyphShapes& shapes, Pix* pix,
                          std::vector<RecognizedLine>* lines);
