// Where a name set in a column goes on below the engine's box of it.
#include "outside/ocr/NameColumnFoot.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

// A name's column 40 pixels wide whose box (x 100-139, y 40-129) holds two kanji; below it what
// each case paints. The foot found is the bottom of the ink that belongs to the name.
TEST(NameColumnFoot, GivenNameBelowTheBoxIsTakenInOnlyWhereItIsTheColumnsOwn)
{
    struct Ink {
        int left, top, width, height;
    };
    const RecognizedLine name{{}, 100, 40, 139, 129, 0};
    const struct {
        const char* what;
        std::vector<Ink> below;
        std::vector<RecognizedLine> others;
        int foot;
    } cases[] = {
        {"a one-kanji given name after a blank of two characters", {{102, 210, 36, 38}}, {}, 247},
        {"a given name of two kanji with paper between them", {{102, 170, 36, 36}, {102, 212, 36, 36}}, {}, 247},
        {"with its furigana beside it", {{102, 170, 36, 38}, {150, 60, 10, 10}, {150, 172, 10, 10}, {150, 186, 10, 10}}, {{{}, 148, 58, 162, 198, 0}}, 207},
        {"nothing below", {}, {}, 129},
        {"ink further than three of its widths below", {{102, 260, 36, 38}}, {}, 129},
        {"a row across the card below", {{60, 170, 160, 30}}, {}, 129},
        {"a column set below the name, longer than three characters", {{102, 170, 36, 160}}, {}, 129},
        {"a character the engine read in another column", {{102, 170, 36, 38}}, {{{}, 100, 168, 139, 210, 0}}, 129},
        {"a rule under the name", {{102, 170, 36, 3}}, {}, 129},
    };
    for (const auto& c : cases) {
        QImage image(260, 360, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        painter.fillRect(102, 42, 36, 38, Qt::black);
        painter.fillRect(102, 90, 36, 38, Qt::black);
        for (const Ink& ink : c.below)
            painter.fillRect(ink.left, ink.top, ink.width, ink.height, Qt::black);
        painter.end();
        const PixPtr pix = pixOf(image);
        EXPECT_EQ(nameColumnFoot(pix.get(), name, c.others), c.foot) << c.what;
    }
}
