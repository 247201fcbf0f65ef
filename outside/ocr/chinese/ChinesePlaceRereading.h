// A place of a Chinese address's line, a province, city, county or district with its mark, that the
// engine's reading of the whole line made no place ("难访市", "独门市") where its reading of the line
// character by character made one the dictionary names ("潍坊市", "荆门市"): the first reading misses
// the rarer characters of places the second finds.
#pragma once

#include <QString>

class ChineseWords;

// `text`, a line of an address, with each place the dictionary does not hold (nor its name as a
// place's) taken from `again`, the line read a second time, where that reading holds a place of as
// many characters and the same mark at the same turn among the line's places that differs by one or
// two characters and that the dictionary names a place; `text` as it is where the second reading
// found another run of places' marks.
QString withPlacesReadAgain(const QString& text, const QString& again, ChineseWords& words);

// `text`, a line of an address, with a place's mark the engine read as the character its shape is
// like ("嘉鱼具" for 嘉鱼县, "温州币" for 温州市) written as the mark, where the two to four characters
// before it, after another place's mark, a character that is no Han or the line's start, are a place
// the dictionary names, alone or with the mark.
QString withPlaceMarksReadRight(const QString& text, ChineseWords& words);
