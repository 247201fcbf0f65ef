// The engine runs a number's groups together where the type sets them close ("T 0172078172" for
// 01 72 07 81 72): the blanks it prints are lost. The paper between the digits still shows them.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <vector>

struct Pix;

// `text`'s number at its end (a plus and digits, some run together) with a blank put between two
// of its digits wherever the distance between their middles, in `pitches` (one a pair of its
// characters, left to right, in pixels), is a blank's more than the least pitch of two digits
// of one group other than 1: three tenths of the digits' `height`. `text` as it is where the
// pitches are not one a pair or a blank read after a digit does not show in them.
QString withNumberGroupBlanks(const QString& text, const std::vector<int>& pitches, int height);

// Each line of an 8-bit image ending in a number whose digits the engine ran together (four or
// more, seven in all) gets the blanks its ink shows, where the columns of ink at its end are one
// a character.
void putBackNumberGroupBlanks(Pix* grey, std::vector<RecognizedLine>* lines);
