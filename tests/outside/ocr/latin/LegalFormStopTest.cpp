// The stop of a company's abbreviated legal form at a row's end, which the engine dropped.
#include "outside/ocr/latin/LegalFormStop.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

// A row 30 pixels high (y 40-69), its letters' feet at y 65, the engine's box ending at x 76 (or
// further) after three letters; after them what each case paints. The row read "Co., Ltd" gets its
// stop where that ink is one.
TEST(LegalFormStop, AStopIsTheSmallDotOnTheLastLettersFootJustAfterIt)
{
    const struct {
        const char* what;
        int boxRight;
        std::vector<QRect> after;
        QString stored;
    } cases[] = {
        {"a dot just past the box", 76, {{80, 61, 5, 5}}, u"Meiwa Trading Co., Ltd."_s},
        {"a dot the box took in", 90, {{80, 61, 5, 5}}, u"Meiwa Trading Co., Ltd."_s},
        {"nothing after the letters", 76, {}, u"Meiwa Trading Co., Ltd"_s},
        {"a dot set high, not on the letters' feet", 76, {{80, 48, 5, 5}}, u"Meiwa Trading Co., Ltd"_s},
        {"another letter", 76, {{80, 46, 12, 20}}, u"Meiwa Trading Co., Ltd"_s},
        {"a dot further than half the row's height", 76, {{95, 61, 5, 5}}, u"Meiwa Trading Co., Ltd"_s},
        {"a speck", 76, {{80, 65, 1, 1}}, u"Meiwa Trading Co., Ltd"_s},
    };
    for (const auto& c : cases) {
        QImage image(240, 100, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        for (const QRect& letter : {QRect(20, 42, 16, 24), QRect(40, 42, 16, 24), QRect(60, 50, 16, 16)})
            painter.fillRect(letter, Qt::black);
        for (const QRect& ink : c.after)
            painter.fillRect(ink, Qt::black);
        painter.end();
        const PixPtr pix = pixOf(image);
        EXPECT_EQ(withLegalFormStopOfInk(pix.get(), 20, 40, c.boxRight, 69, u"Meiwa Trading Co., Ltd"_s), c.stored) << c.what;
        // A name without a legal form at its end takes no stop.
        EXPECT_EQ(withLegalFormStopOfInk(pix.get(), 20, 40, c.boxRight, 69, u"Sakura Design"_s), u"Sakura Design"_s) << c.what;
    }
}
