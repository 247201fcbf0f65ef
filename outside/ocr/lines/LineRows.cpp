/*
 * Measures line boxes and tests for a shared row: rows 10..29 and 20..27 overlap 8 rows, and 16 >
 * 8.
 */
#include "outside/ocr/lines/LineRows.h"

#include <algorithm>

int lineHeight(const RecognizedLine& line)
{
    return std::max(1, line.bottom - line.top + 1);
}

bool onOneRow(const RecognizedLine& a, const RecognizedLine& b)
{
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    return 2 * overlap > std::min(lineHeight(a), lineHeight(b));
}
