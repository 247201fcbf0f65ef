// A name set in a column whose given name stands apart from the family name by a blank (近藤 蓮):
// the engine's box of the column often ends at the blank, and the given name, one kanji too short
// to count as a column of its own, is lost; so, in thin or wide-set type, is the family name above
// the box (菊地 紗希). Its ink, in line with the column below or above the box, is found and read
// with the name.
#pragma once

#include "outside/ocr/fields/CardFields.h"
#include "outside/ocr/vertical/VerticalColumns.h"

#include <optional>
#include <vector>

struct Pix;
class TesseractEngine;

// The bottom of the name's column (`name`, a box of an 8-bit image) taken down to the ink in line
// with it below its box, after paper of up to three widths of the column: a character or two as
// wide as the column, not wider, that lies in none of `others` (the card's other columns and rows).
// `name.bottom` where no such ink stands there.
int nameColumnFoot(Pix* pix, const RecognizedLine& name, const std::vector<RecognizedLine>& others);

// The top of the name's column taken up to the ink in line with it above its box, as
// `nameColumnFoot` takes it down: the family name the engine left out of the box, of three
// characters at most. `name.top` where no such ink stands there.
int nameColumnHead(Pix* pix, const RecognizedLine& name, const std::vector<RecognizedLine>& others);

// Of `columns`, the one a given name set far below the family name's column `name` makes, which
// the engine boxed as a column of its own (小野寺 … 健太): within three widths of the column below
// it, in line with it and nearly as wide, of one to three kana or kanji, no column between them.
std::optional<size_t> givenNameColumnBelow(const RecognizedLine& name, const std::vector<RecognizedLine>& columns);

// The name of a card set in columns, the name slot of `fields`, gone on to its column's foot: a
// given name the engine boxed as a column of its own below it joins the name after a blank and
// leaves the other fields and `columns`; else the characters below its box, read with the name's
// set as a row, are added to it (after a blank where paper of half a character stands before
// them). Its box and its column's in `columns` reach down to them. Nothing changes where no ink
// stands below or it reads as other than kana and kanji.
void readNameColumnFoot(TesseractEngine& engine, Pix* pix, ResultSlots* fields, ColumnReading* columns);

// The name of a card set in columns, the name slot of `fields`, gone up to its column's head: the
// characters above its box, read with the name's set as a row, are put before it, after a blank
// where the paper between is half a character and wider than any in the box (the blanks the engine
// read in the box then go). Its box, its column's in `columns` and that column's other reading
// reach up to them. Nothing changes where no ink stands above, or it reads as other than kana and
// kanji or as a role's word.
void readNameColumnHead(TesseractEngine& engine, Pix* pix, ResultSlots* fields, ColumnReading* columns);
