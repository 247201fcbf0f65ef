// A column of numbers the engine boxed twice, one box running on into the other (a mobile number
// read "+81 90 242" and "2421 7580"): the digits where the boxes overlap are read in both.
#pragma once

#include "outside/ocr/fields/CardFields.h"

#include <vector>

// Of `columns`, two in line, one box reaching down into the other by as many characters as the
// upper one's last and the lower one's first digits it repeats (two at least), are made one column
// reading the repeated digits once. Others stay as read.
void joinColumnsReadTwice(std::vector<RecognizedLine>* columns);
