// The legal form ㈜ (주식회사) that Korean cards print before or after a company's name, 주 in a ring
// or in brackets as one sign. The engine reads it as a syllable of the name ("나래항공뛰",
// "집나래항공"), as a bracket with a syllable ("우리반도체(주"), as marks or digits ("우성기계@#",
// "2) 가람출판사") or not at all; its ink tells it from a syllable's own (해, 주) or a logo's ring.
#pragma once

#include "outside/ocr/fields/CardFields.h"

class GlyphShapes;
struct Pix;

// Where the ink of a line holds ㈜: at its start or its end, within the box the engine read or
// beyond it, set apart from the name by a blank or not.
struct CircledMark {
    enum Place { None, Start, End } place = None;
    bool beyondText = false; // outside the engine's box of the line: its text holds nothing of it
    bool apart = false;
};

// The ㈜ at an end of the line's ink (`ink`, the line's box widened to the ink of its row, in an
// 8-bit image with dark type): a character about as tall as the type whose ink looks clearly more
// like ㈜, as the Korean faces draw it, than like 주 or the syllable the engine read there.
CircledMark circledMarkOfLine(GlyphShapes& shapes, Pix* pix, const RecognizedLine& line, const RecognizedLine& ink);

// The text with ㈜ in place of what the engine made of the mark at that end: a syllable, with or
// without a bracket, or marks; added where the engine read nothing of it. A text that names a
// legal form at that end already stays.
QString withCircledLegalForm(const QString& text, const CircledMark& mark);
