/*
 * Draws and prepares cards for the recognition tests. `scanTurn` builds the turn that
 * `scannedCard` paints a card through onto a grey bed, whose grey levels are then squeezed.
 * `pixOf` copies a picture into an 8-bit Leptonica pix for the engine, and `inkBox` and `drawLine`
 * give the box of drawn text as the engine would report a line.
 */
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <leptonica/allheaders.h>

QTransform scanTurn(const QSize& size, double degrees)
{
    const QTransform turn = QTransform().rotate(degrees);
    const QRect bounds = turn.mapRect(QRectF(QPointF(0, 0), size)).toAlignedRect();
    // Shifts the turned card so its bounding box starts at 0,0; without this, corners turned into
    // negative coordinates would fall outside the scan.
    return turn * QTransform::fromTranslate(-bounds.left(), -bounds.top());
}

QImage scannedCard(const QImage& card, double degrees, int bed, int low, int high)
{
    const QTransform turn = scanTurn(card.size(), degrees);
    // The scan takes the size of the turned card's bounds, and the bed grey shows wherever the
    // card does not reach.
    QImage scan(turn.mapRect(QRectF(card.rect())).toAlignedRect().size(), QImage::Format_RGB32);
    scan.fill(QColor(bed, bed, bed));
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(turn);
    painter.drawImage(0, 0, card);
    painter.end();
    QImage grey = scan.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = uchar(low + row[x] * (high - low) / 255);
    }
    return grey;
}

QImage smallPrintCard()
{
    QImage card(4300, 2600, QImage::Format_Grayscale8);
    card.fill(255);
    QPainter painter(&card);
    QFont font = typeface(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(7);
    painter.setFont(font);
    for (int i = 0; i < 300; ++i) {
        // Rows sit 8 pixels apart, so the last of the 300 lies at y 2439, inside the 2600-pixel
        // card; the third argument is i % 100 padded to two digits.
        painter.drawText(60, 47 + i * 8,
                         QStringLiteral("Clause %1 of the small print, see terms; call 0%2 555 01%3 or write x%1@example.com")
                             .arg(i)
                             .arg(100 + i)
                             .arg(i % 100, 2, 10, QLatin1Char('0')));
    }
    painter.end();
    return card;
}

PixPtr pixOf(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    PixPtr pix(pixCreate(grey.width(), grey.height(), 8));
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x)
            pixSetPixel(pix.get(), x, y, grey.constScanLine(y)[x]);
    }
    return pix;
}

RecognizedLine inkBox(const QImage& image, const QString& text, int confidence)
{
    // If no pixel is darker than 128, the box comes back empty as it starts, with left greater
    // than right.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    return {text, left, top, right, bottom, confidence};
}

RecognizedLine drawLine(QImage* card, const QString& text, int pixelSize, int x, int baseline, int confidence, const QString& family)
{
    QPainter painter(card);
    QFont font = typeface(family);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(x, baseline, text);
    // The tight rectangle is measured from the text's origin on the baseline, so it is moved to x,
    // baseline.
    const QRect box = QFontMetrics(font).tightBoundingRect(text).translated(x, baseline);
    return RecognizedLine{text, box.left(), box.top(), box.right(), box.bottom(), confidence};
}

QImage columnOfCharacters(const QString& text, const QString& family, int size, int head, int across)
{
    const QList<uint> characters = text.toUcs4();
    // The height counts `head` squares above, one square per character and one square below; the
    // characters go in column across / 2.
    QImage image(across * size, int(characters.size() + head + 1) * size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font = typeface(family);
    font.setPixelSize(size - 4);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        painter.drawText(QRect(across / 2 * size, int(i + head) * size, size, size), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    }
    return image;
}
