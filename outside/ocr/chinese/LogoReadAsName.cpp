#include "outside/ocr/chinese/LogoReadAsName.h"

#include "outside/ocr/fields/ScriptCardFields.h"
#include "outside/ocr/japanese/JapaneseLineText.h"
#include "outside/ocr/lines/InkBox.h"

#include <algorithm>

namespace {

// A row of Han type runs along its ink at least this share of its count of characters' heights
// (tens), as characters set close are about square.
constexpr int kLeastRunTenths = 7;
// Strokes leave most of a row's box paper, even in a black face; solid shapes fill more of it.
constexpr double kMostTypeInk = 0.5;

bool isLogoInk(Pix* pix, const RecognizedLine& line, qsizetype characters)
{
    const int width = int(pixGetWidth(pix)), height = int(pixGetHeight(pix));
    const int left = std::max(0, line.left), top = std::max(0, line.top);
    const int right = std::min(width - 1, line.right), bottom = std::min(height - 1, line.bottom);
    if (left > right || top > bottom)
        return false;
    const InkBox ink = inkWithin(pix, left, top, right, bottom);
    if (ink.empty())
        return false;
    const int along = std::max(ink.width(), ink.height()), across = std::min(ink.width(), ink.height());
    if (10 * along >= kLeastRunTenths * int(characters) * across)
        return false;
    long dark = 0;
    for (int y = ink.top; y <= ink.bottom; ++y) {
        for (int x = ink.left; x <= ink.right; ++x)
            dark += isInk(pix, x, y);
    }
    return double(dark) > kMostTypeInk * double(ink.width()) * double(ink.height());
}

} // namespace

void dropLogosReadAsNames(Pix* pix, std::vector<RecognizedLine>* lines)
{
    std::erase_if(*lines, [pix](const RecognizedLine& line) {
        return isScriptName(line.text) && isLogoInk(pix, line, withoutBlanks(line.text).size());
    });
}
