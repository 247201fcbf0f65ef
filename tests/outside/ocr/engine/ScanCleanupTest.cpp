#include "outside/ocr/engine/ScanCleanup.h"
#include "outside/ocr/engine/TesseractEngine.h"

#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/SyntheticCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QPainter>

#include <leptonica/allheaders.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

PixPtr toPix(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    PixPtr pix(pixCreate(grey.width(), grey.height(), 8));
    for (int y = 0; y < grey.height(); ++y) {
        l_uint32* line = pixGetData(pix.get()) + size_t(y) * size_t(pixGetWpl(pix.get()));
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(line, x, grey.constScanLine(y)[x]);
    }
    return pix;
}

int greyAt(Pix* pix, int x, int y)
{
    return int(GET_DATA_BYTE(pixGetData(pix) + size_t(y) * size_t(pixGetWpl(pix)), x));
}

// Pixels darker than mid grey inside a rectangle.
int inkIn(Pix* pix, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            ink += greyAt(pix, x, y) < 128;
    }
    return ink;
}

QFont dejaVuSans(int pixels, bool bold)
{
    QFont font = typeface(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

TEST(ScanCleanup, SkewedCardLosesTheBedAndFarAskewComesOutStraight)
{
    const QImage card = englishCard();
    PixPtr crisp = toPix(card);
    const int crispInk = inkIn(crisp.get(), 0, 0, card.width() - 1, card.height() - 1);
    const struct {
        double degrees;
        bool turned; // far enough askew to be turned straight
    } cases[] = {{7.0, true}, {-6.0, true}, {2.0, false}, {-1.5, false}};
    for (const auto& c : cases) {
        const QImage scan = scannedCard(card, c.degrees, 70, 0, 255);
        PixPtr pix = toPix(scan);
        float found = 0;
        PixPtr clean = cleanScan(pix.get(), &found);
        ASSERT_TRUE(clean) << c.degrees;
        EXPECT_EQ(pixGetWidth(clean.get()), scan.width());
        EXPECT_NEAR(std::abs(found), c.turned ? std::abs(c.degrees) : 0.0, 0.25) << c.degrees;
        if (c.turned) {
            // Straight now: cleaning again finds nothing left to turn.
            float again = 0;
            PixPtr twice = cleanScan(clean.get(), &again);
            EXPECT_EQ(again, 0) << c.degrees;
        }
        // The bed in the corners is gone and the card's ink is all there.
        const int w = scan.width(), h = scan.height();
        EXPECT_EQ(inkIn(clean.get(), 0, 0, w - 1, 3) + inkIn(clean.get(), 0, h - 4, w - 1, h - 1), 0) << c.degrees;
        EXPECT_EQ(inkIn(clean.get(), 0, 0, 3, h - 1) + inkIn(clean.get(), w - 4, 0, w - 1, h - 1), 0) << c.degrees;
        EXPECT_NEAR(inkIn(clean.get(), 0, 0, w - 1, h - 1), crispInk, crispInk / 8) << c.degrees;
    }
}

// A card lying askew on a bed larger than itself: the bed shows as strips along the image's edges
// that no row or column of dark pixels spans whole, and goes all the same.
TEST(ScanCleanup, BedRoundACardSmallerThanTheImageGoes)
{
    const QImage card = englishCard();
    PixPtr crisp = toPix(card);
    const int crispInk = inkIn(crisp.get(), 0, 0, card.width() - 1, card.height() - 1);
    for (const double degrees : {1.2, -0.4}) {
        const QImage askew = scannedCard(card, degrees, 50, 0, 255);
        const int w = askew.width() + 70, h = askew.height() + 50;
        QImage scan(w, h, QImage::Format_Grayscale8);
        scan.fill(50);
        QPainter painter(&scan);
        painter.drawImage(45, 12, askew);
        painter.end();
        PixPtr pix = toPix(scan);
        float found = 0;
        PixPtr clean = cleanScan(pix.get(), &found);
        ASSERT_TRUE(clean) << degrees;
        EXPECT_EQ(inkIn(clean.get(), 0, 0, w - 1, 20) + inkIn(clean.get(), 0, h - 45, w - 1, h - 1), 0) << degrees;
        EXPECT_EQ(inkIn(clean.get(), 0, 0, 50, h - 1) + inkIn(clean.get(), w - 30, 0, w - 1, h - 1), 0) << degrees;
        EXPECT_NEAR(inkIn(clean.get(), 0, 0, w - 1, h - 1), crispInk, crispInk / 8) << degrees;
    }
}

TEST(ScanCleanupBox, BackInTheFrameOfTheImageAsSent)
{
    // A point of a straightened image goes back where the turn took it from.
    const int w = 1000, h = 600;
    const float degrees = 2.0f;
    int left = 700, top = 450, right = 700, bottom = 450;
    unturnBox(w, h, degrees, &left, &top, &right, &bottom);
    const double a = degrees * 3.14159265 / 180;
    const double x = 500 + 200 * std::cos(a) + 150 * std::sin(a), y = 300 - 200 * std::sin(a) + 150 * std::cos(a);
    EXPECT_NEAR(left, x, 1.5);
    EXPECT_NEAR(top, y, 1.5);
    // No turn: the box stays; a box near the edge stays inside the image.
    int l = 10, t = 20, r = 30, b = 40;
    unturnBox(w, h, 0, &l, &t, &r, &b);
    EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(10, 20), QPoint(30, 40)));
    l = 0, t = 0, r = w - 1, b = h - 1;
    unturnBox(w, h, -3, &l, &t, &r, &b);
    EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(0, 0, w, h));
}

TEST(ScanCleanup, LightTypeOnDarkPaperComesOutDarkOnWhite)
{
    const QImage card = englishCard();
    const int band = card.height() * 2 / 3;
    QImage banded = card.convertToFormat(QImage::Format_Grayscale8);
    QPainter painter(&banded);
    // A dark band along the foot holding a line of light type, and a small dark logo above it.
    painter.fillRect(0, band, banded.width(), banded.height() - band, QColor(45, 45, 45));
    painter.fillRect(20, 20, 60, 60, Qt::black);
    QFont font = typeface(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(QRect(40, band + 20, banded.width() - 80, banded.height() - band - 40), Qt::AlignCenter,
                     QStringLiteral("Acme Widgets Ltd"));
    painter.end();
    PixPtr pix = toPix(banded);
    float degrees = 0;
    PixPtr cleaned = cleanScan(pix.get(), &degrees);
    const int right = card.width() - 1, bottom = card.height() - 1;
    // The band's paper is white and its letters are ink, as much of it as a line of type holds.
    EXPECT_GT(greyAt(cleaned.get(), 30, band + 10), 230);
    const int bandInk = inkIn(cleaned.get(), 0, band + 4, right, bottom);
    EXPECT_GT(bandInk, 2000);
    EXPECT_LT(bandInk, (right + 1) * (bottom - band) / 8);
    // The card above it, and the logo smaller than a band, stay as they were.
    PixPtr plain = toPix(card);
    PixPtr plainCleaned = cleanScan(plain.get(), &degrees);
    EXPECT_NEAR(inkIn(cleaned.get(), 100, 0, right, band - 8), inkIn(plainCleaned.get(), 100, 0, right, band - 8), 50);
    EXPECT_EQ(inkIn(cleaned.get(), 25, 25, 74, 74), 50 * 50);
}

TEST(ScanCleanup, DarkAreaLeavesNoEdgeAndItsPicturesGoWhite)
{
    // A band along the foot and a bar down the side, their edges off the cells the paper is told in
    // and blurred over a pixel, each holding a line of light type, a solid light logo and an icon.
    const struct {
        bool bar;
        int edge;
    } cases[] = {{false, 403}, {false, 405}, {true, 263}, {true, 269}};
    for (const auto& c : cases) {
        QImage card(1000, 600, QImage::Format_Grayscale8);
        card.fill(QColor(236, 236, 236));
        QPainter painter(&card);
        painter.setFont(dejaVuSans(30, false));
        painter.setPen(QColor(30, 30, 30));
        painter.drawText(QRect(c.bar ? 320 : 40, 40, 600, 60), Qt::AlignLeft, QStringLiteral("Jane Doe"));
        const QRect area = c.bar ? QRect(0, 0, c.edge, 600) : QRect(0, c.edge, 1000, 600 - c.edge);
        painter.fillRect(area, QColor(70, 70, 70));
        painter.fillRect(c.bar ? QRect(c.edge, 0, 1, 600) : QRect(0, c.edge - 1, 1000, 1), QColor(150, 150, 150));
        const QRect logo = c.bar ? QRect(90, 60, 70, 70) : QRect(60, c.edge + 50, 70, 70);
        // An icon beside it: a disc with its letter cut out in the band's colour.
        const QRect icon = c.bar ? logo.translated(0, 120) : logo.translated(700, 0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(240, 240, 240));
        painter.drawEllipse(logo);
        painter.drawEllipse(icon);
        painter.setFont(dejaVuSans(50, true));
        painter.setPen(QColor(70, 70, 70));
        painter.drawText(icon, Qt::AlignCenter, QStringLiteral("T"));
        painter.setFont(dejaVuSans(30, false));
        painter.setPen(QColor(240, 240, 240));
        painter.drawText(c.bar ? QRect(20, 400, c.edge - 40, 50) : QRect(200, c.edge + 60, 700, 50), Qt::AlignLeft,
                         QStringLiteral("Acme Ltd"));
        painter.end();
        PixPtr pix = toPix(card);
        float degrees = 0;
        PixPtr cleaned = cleanScan(pix.get(), &degrees);
        ASSERT_TRUE(cleaned);
        // No dark line along the edge on either side of it, and the type on the area is ink.
        const int e = c.edge;
        const int edgeInk = c.bar ? inkIn(cleaned.get(), e - 12, 0, e + 12, 599) : inkIn(cleaned.get(), 0, e - 12, 999, e + 12);
        EXPECT_EQ(edgeInk, 0) << c.bar << " " << e;
        const int typeInk = c.bar ? inkIn(cleaned.get(), 20, 400, e - 20, 450) : inkIn(cleaned.get(), 200, e + 60, 900, e + 110);
        EXPECT_GT(typeInk, 500) << c.bar << " " << e;
        // The logo, too solid for a letter, is no dark blob beside the rows of the card.
        EXPECT_EQ(inkIn(cleaned.get(), logo.left(), logo.top(), logo.right(), logo.bottom()), 0) << c.bar << " " << e;
        EXPECT_GT(inkIn(cleaned.get(), icon.left(), icon.top(), icon.right(), icon.bottom()), 2000) << c.bar << " " << e;
    }
}

TEST(ScanCleanup, HeavyTypeOnDarkPaperOfAFineScanStays)
{
    // A dark card scanned at 600 dpi: its wordmark's strokes are as wide as a logo's solid shape
    // at 300 dpi, and stay letters.
    QImage card(2000, 1200, QImage::Format_Grayscale8);
    card.fill(QColor(50, 50, 50));
    QPainter painter(&card);
    painter.setFont(dejaVuSans(170, true));
    painter.setPen(QColor(240, 240, 240));
    const QRect mark(200, 400, 1600, 300);
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("ACME"));
    painter.end();
    PixPtr pix = toPix(card);
    float degrees = 0;
    PixPtr cleaned = cleanScan(pix.get(), &degrees);
    ASSERT_TRUE(cleaned);
    EXPECT_GT(inkIn(cleaned.get(), mark.left(), mark.top(), mark.right(), mark.bottom()), 20000);
}

TEST(ScanCleanup, FaintScansDarkEdgesAndBlankCards)
{
    const QImage card = englishCard();
    PixPtr crisp = toPix(card);
    const int crispInk = inkIn(crisp.get(), 0, 0, card.width() - 1, card.height() - 1);
    float degrees = 0;

    // Grey ink on grey paper: the ink comes back black and the paper white.
    PixPtr faint = toPix(scannedCard(card, 0, 255, 140, 220));
    ASSERT_EQ(inkIn(faint.get(), 0, 0, card.width() - 1, card.height() - 1), 0);
    PixPtr stretched = cleanScan(faint.get(), &degrees);
    EXPECT_EQ(degrees, 0);
    EXPECT_NEAR(inkIn(stretched.get(), 0, 0, card.width() - 1, card.height() - 1), crispInk, crispInk / 5);
    EXPECT_EQ(greyAt(stretched.get(), card.width() / 2, 2), 255);

    // A straight card with the dark bed showing along two edges.
    QImage framed = card.convertToFormat(QImage::Format_Grayscale8);
    QPainter painter(&framed);
    painter.fillRect(0, 0, framed.width(), 12, QColor(60, 60, 60));
    painter.fillRect(framed.width() - 9, 0, 9, framed.height(), QColor(60, 60, 60));
    painter.end();
    PixPtr bed = toPix(framed);
    PixPtr cleaned = cleanScan(bed.get(), &degrees);
    EXPECT_EQ(inkIn(cleaned.get(), 0, 0, card.width() - 1, card.height() - 1), crispInk);

    // A card of paper grain only stays as it is: its noise is not made into ink.
    QImage grain(600, 400, QImage::Format_Grayscale8);
    for (int y = 0; y < grain.height(); ++y) {
        for (int x = 0; x < grain.width(); ++x)
            grain.scanLine(y)[x] = uchar(236 + (x * 7 + y * 13) % 11);
    }
    PixPtr paper = toPix(grain);
    PixPtr same = cleanScan(paper.get(), &degrees);
    EXPECT_EQ(inkIn(same.get(), 0, 0, grain.width() - 1, grain.height() - 1), 0);
}

TEST(TesseractEngine, StopsAtItsTimeWithTheLinesReadSoFar)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    PixPtr pix = toPix(smallPrintCard());
    std::vector<RecognizedLine> lines;
    int confidence = 0;
    // Read in full, the engine finds some 70 lines on it; stopped at once, next to none.
    EXPECT_TRUE(engine.recognize(pix.get(), 1200, "eng", 0, 0, int(pixGetWidth(pix.get())) - 1,
                                 int(pixGetHeight(pix.get())) - 1, &lines, &confidence, 1));
    EXPECT_LT(lines.size(), 10u);
}

} // namespace
