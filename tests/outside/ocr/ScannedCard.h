// Drawn cards as a scanner gives them, for the clean-up and recognition tests.
#pragma once

#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/fields/CardFields.h"

#include <QImage>
#include <QTransform>

// The turn that `scannedCard` gives a card of `size`: a point of the card goes where it maps it.
QTransform scanTurn(const QSize& size, double degrees);
// The card turned by `degrees` (clockwise) on a scanner bed of grey `bed`, its grey levels
// squeezed into low..high.
QImage scannedCard(const QImage& card, double degrees, int bed, int low, int high);
// A card of 91 x 55 mm at 1,200 dpi printed all over with 300 lines of small print.
QImage smallPrintCard();
// The image as the engine takes it: 8-bit grey.
PixPtr pixOf(const QImage& image);
// The box of the dark ink (grey below 128) of the image, as the engine gives a line's, with the
// text and confidence given.
RecognizedLine inkBox(const QImage& image, const QString& text, int confidence);
// Draws `text` in black `family` (DejaVu Sans unless given) of `pixelSize` at x, baseline on `card`; the
// line with its ink's box and `confidence`, as the engine would give it.
RecognizedLine drawLine(QImage* card, const QString& text, int pixelSize, int x, int baseline, int confidence,
                        const QString& family = QStringLiteral("DejaVu Sans"));
// `text` set in black `family` down the middle of a white image `across` squares of `size` wide,
// a character to each square, below `head` squares of paper and above one; grey-scale.
QImage columnOfCharacters(const QString& text, const QString& family, int size, int head, int across);
