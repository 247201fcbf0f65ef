// A row of large Chinese type read again at several heights with both Chinese models. Set large,
// bold or thin, a name comes out of one reading as scraps ("oes" for 张鑫) or with a character
// misread (倩 as 傅, 鑫 as 从), but the engine seldom makes the same mistake at every height and
// with either model: each place of the row takes the character its readings give it most surely.
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/fields/CardFields.h"

#include <QString>

#include <vector>

struct Pix;

// The characters the readings of one row (`readings`, each the engine's symbols in the card's
// script) agree on: of their Han characters, scraps of other scripts left out, the count the engine
// gave most confidence to, and in each place the character whose confidences over the readings of
// that count add up most, but for the character of `asRead` (the row as first read, without blanks)
// in that place where it won half as much at least. Empty when no reading holds two Han characters
// or more; `confidence` (when given) is the share of the readings' confidence the characters chosen
// won, in percent.
QString votedCharacters(const std::vector<std::vector<TesseractEngine::Symbol>>& readings, const QString& asRead = {},
                        int* confidence = nullptr);

// The row of ink `box` (inclusive bounds) of the 8-bit image `pix`, a Chinese card's in `language`,
// read at several heights with the card's own model and the other script's, as
// votedCharacters tells against `asRead`; the reading keeps `box`'s place.
RecognizedLine rowByVotes(TesseractEngine& engine, Pix* pix, int language, const RecognizedLine& box, const QString& asRead);
