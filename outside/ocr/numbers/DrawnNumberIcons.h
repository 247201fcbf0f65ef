// Icons drawn before a card's number rows in place of a label, told apart by the shape of their
// ink: a printer for the fax, a handset for the telephone, an upright mobile for the mobile. The
// engine reads such an icon as a stray mark or a letter, which gave the numbers by their order.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <vector>

struct Pix;

enum class DrawnIcon { None, Handset, Printer, Mobile };

// The shape of the ink an icon leaves in a box of its own, rows top to bottom, true for ink:
// - a mobile stands upright, a closed outline (or a filled body) with straight top and bottom;
// - a printer has a body running the icon's whole width straight across below its top, and above it
//   the narrower paper;
// - a handset is as wide as high or wider and runs straight across nowhere.
// None for what is none of them (a letter's or a digit's shape).
DrawnIcon drawnIconOfInk(const std::vector<std::vector<bool>>& ink);

// The icon drawn before the first number of a line (left of the line's box or at its start, where
// the engine read it as a character), on an 8-bit image; None where the row starts with no such ink.
DrawnIcon drawnIconBefore(Pix* grey, const RecognizedLine& line);

// Each number row whose label is missing or is one letter or mark, behind a printer or a mobile
// drawn, gets the label the drawing names ("F", "M"), and one behind a handset the telephone's ("T")
// where a printer or a mobile stands in the column of icons too (a handset alone might be a letter's
// shape). True when a line changed.
bool labelNumbersByDrawnIcons(Pix* grey, std::vector<RecognizedLine>* lines);
