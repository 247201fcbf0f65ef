// The Russian models read a web address in small Latin type as Cyrillic letters of like shapes
// ("http://www.гапз!ат.сот/", "Сайт ига]-«е-9сету.сот"), which no rule can put right.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <string>
#include <vector>

class TesseractEngine;
struct Pix;

// Each row that is a web address's by its start, its end or its label but holds Cyrillic letters is
// read again with `data` (the English model); the reading takes the row where it holds a web
// address. True when a row changed.
bool rereadCyrillicWebRows(TesseractEngine& engine, Pix* pix, int dpi, const std::string& data, std::vector<RecognizedLine>* lines);
