// A Chinese address whose first row the engine cut before its place's name (the row read from
// "市南山区科技" on, its 深圳 lost after the label) or read in scraps (a card lying askew: "南京",
// "市", "鼓楼区中" over "山北路845号19层"), read again as one row; the short row of its floor or room
// under its house number that the engine misread ("28导", "sz" for 28层, 11层), read again; and a
// first row that the engine read as Latin letters ("地址 : RES Tr BK ST", "@@ TH4HSHACKR MITE").
#pragma once

#include "outside/ocr/engine/TesseractEngine.h"
#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

struct Pix;

// Where the first row of `address` begins with a place's mark or holds no place at its start, its
// row out to the pieces before it, or the row above it in the address's column, is read again with
// `data` (`pix` is of `dpi`); the reading takes the place of the pieces it covers where it starts
// with a place and, for a row cut, holds what the row held. Whether a line changed.
bool rereadChineseAddressStart(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& address,
                               std::vector<RecognizedLine>* lines);

// Where `address` ends in its house number and a short row of no other field starts under it in its
// column, that row is read again with `data`; the reading takes the row's place where it is a floor
// or a room (digits and their mark: "28层", "1502室"). So is a row of ink set close under it that the
// engine read as no line, which is added where it is one. Whether a line changed.
bool rereadChineseAddressFloor(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& address,
                               std::vector<RecognizedLine>* lines);

// Where the first row of `address` ends inside its road ("北京市朝阳区建国") over a scrap of a few letters
// or marks that the engine read from its second row and what is below it ("Ac"), that row's first
// row of ink is read again with `data`; the reading takes the scrap's place where it goes on with the
// road and its number ("路330号创新大厦950室"). Whether a line changed.
bool rereadChineseAddressSecondRow(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, const SlotFill& address,
                                   std::vector<RecognizedLine>* lines);

// Where a line begins with an address's label and holds after it Latin letters but no Han character,
// or holds only such letters, read with doubt, over a row that goes on with an address's road and
// number ("大道54号…"), it is read again with `data`; the reading takes its place where it starts an
// address. Whether a line changed.
bool rereadChineseAddressReadAsLetters(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data,
                                       std::vector<RecognizedLine>* lines);
