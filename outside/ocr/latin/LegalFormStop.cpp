/*
 * Puts back the full stop after a Latin company name's abbreviated legal form, but only where the
 * row's ink shows one. withLegalFormStopOfInk checks the text first and then asks rowEndsInStop,
 * which compares the row's last two pieces of ink.
 */
#include "outside/ocr/latin/LegalFormStop.h"

#include "outside/ocr/japanese/NameRowCharacters.h"
#include "outside/ocr/lines/InkBox.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <leptonica/allheaders.h>
#include <vector>

bool rowEndsInStop(Pix* pix, int left, int top, int right, int bottom)
{
    if (!pix || pixGetDepth(pix) != 8 || left < 0 || top < 0 || bottom >= int(pixGetHeight(pix)) || right < left || bottom <= top)
        return false;
    const int h = bottom - top + 1;
    // The search reaches half the row's height past the box, clipped to the image: a row 40 pixels
    // high is searched 20 pixels further.
    const int end = std::min(int(pixGetWidth(pix)) - 1, right + h / 2);
    // The pieces of ink across the row, paper between them.
    const std::vector<InkBox> pieces = piecesOfInk(pix, left, top, end, bottom);
    if (pieces.size() < 2)
        return false;
    const InkBox& stop = pieces.back();
    const InkBox& letter = pieces[pieces.size() - 2];
    // For h = 40 the stop is at most 10 pixels wide and tall, at least 4 tall, less than 20 after
    // the letter, and its foot within 5 of the letter's.
    return 4 * stop.width() <= h && 4 * stop.height() <= h && 12 * stop.height() >= h && 2 * (stop.left - letter.right - 1) < h
        && 8 * std::abs(stop.bottom - letter.bottom) <= h;
}

QString withLegalFormStopOfInk(Pix* pix, int left, int top, int right, int bottom, const QString& text)
{
    // Only a form at the very end matches: "Co., Ltd" matches on Ltd, while "Inc." does not.
    static const QRegularExpression unstopped(QStringLiteral(R"(\b(?:Ltd|Inc|Co|Corp|LTD|INC|CO|CORP)$)"));
    if (!unstopped.match(text).hasMatch() || !rowEndsInStop(pix, left, top, right, bottom))
        return text;
    return text + u'.';
}
