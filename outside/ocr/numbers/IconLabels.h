// Round icons before a card's number rows: a filled disc with its letter (T, M, F) cut out in the
// paper's colour. The engine takes the disc for a picture and gives the row without a label, so a
// fax stands as one more telephone number. The letter, read from the disc alone, becomes the row's
// label.
#pragma once

#include "outside/ocr/fields/CardFields.h"
#include "outside/ocr/numbers/NumberLabels.h"

#include <optional>
#include <string>
#include <vector>

class TesseractEngine;
struct Pix;

// The line's text with `label` before its number in place of what the engine made of the icon
// there ("©", "@").
QString withLabel(const QString& text, const NumberOnLine& number, const QString& label);

// The box (inclusive) of a filled disc with a light letter in it standing just before the number
// of `line` on an 8-bit image (left of the line's box, or at its start where the engine read the
// disc as a mark), about the row's height; none when no such disc stands there.
std::optional<RecognizedLine> iconDiscBefore(Pix* grey, const RecognizedLine& line);

// Each line whose first number has no label and a disc before it gets the letter read from the
// disc as its label ("F +44 20 7946 0958"): a letter that names a telephone, mobile or fax.
// True when a line changed.
bool readIconLabelsOfNumberRows(TesseractEngine& engine, Pix* grey, int dpi, const std::string& data, std::vector<RecognizedLine>* lines);
