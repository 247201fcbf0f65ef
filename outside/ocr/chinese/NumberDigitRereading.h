// The Chinese models read some digits of a number row as others of like shape ("18047526172" for
// 13047526172, "(0781) 8886 551" for (0731) 8386 551, "110004" for 110001) on the whole card, where
// the English model, or the Chinese one at other sizes, reading the row alone reads them as printed.
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"

#include <QString>

#include <string>
#include <vector>

struct Pix;

// `first` with the digits the Chinese models close (8 or 9 where `again` reads 3, 4 where it reads
// 1) taken from `again`, where the two readings hold runs of digits of the same lengths in the same
// order (the same number, read digit for digit) and differ in no other digit of a run of three or
// more; `first` as it is otherwise. The text around the digits (a label in the script) stays as
// first read.
QString withDigitsOf(const QString& first, const QString& again);

// Each line of a Chinese card holding a number or a postal code (six digits or more, no e-mail or
// web address) read again alone with the English model `latin`; its digits are taken from that
// reading as withDigitsOf says.
void rereadNumberDigitsInLatin(TesseractEngine& engine, Pix* pix, const std::string& latin, std::vector<RecognizedLine>* lines);

// Each such line read again alone with the card's own model `own`, a little smaller and a little
// larger than the engine's usual line height; where both readings take the same digits from their
// open shapes as withDigitsOf says (the English one may close a 3 too), the line takes them.
void rereadNumberDigitsAtSizes(TesseractEngine& engine, Pix* pix, const std::string& own, std::vector<RecognizedLine>* lines);
