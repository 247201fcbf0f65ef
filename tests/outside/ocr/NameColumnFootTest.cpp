// Where a name set in a column goes on below the engine's box of it.
#include "outside/ocr/NameColumnFoot.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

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

// A name set with wide spacing (paper of 24 pixels between its kanji, more than half a character):
// its given name below the box is set so too, and its second kanji is the name's, where paper of
// more than the family name's spacing ends the name.
TEST(NameColumnFoot, GivenNameSetWideApartIsTakenInWhole)
{
    const RecognizedLine name{{}, 100, 40, 139, 143, 0};
    const struct {
        int secondTop;
        int foot;
    } cases[] = {{262, 299}, {290, 237}};
    for (const auto& c : cases) {
        QImage image(260, 400, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        for (const int top : {42, 105, 200, c.secondTop})
            painter.fillRect(102, top, 36, 38, Qt::black);
        painter.end();
        const PixPtr pix = pixOf(image);
        EXPECT_EQ(nameColumnFoot(pix.get(), name, {}), c.foot) << c.secondTop;
    }
}

// A family name's column 40 pixels wide (x 100-139, y 40-129) and, among the card's other columns,
// a given name the engine boxed as a column of its own below it.
TEST(NameColumnFoot, GivenNameBoxedBelowTheFamilyNameIsFoundOnlyInLineAndClose)
{
    const RecognizedLine name{u"小野寺"_s, 100, 40, 139, 129, 0};
    const RecognizedLine reading{u"おのでら"_s, 146, 50, 156, 200, 0};
    const struct {
        const char* what;
        std::vector<RecognizedLine> columns;
        std::optional<size_t> found;
    } cases[] = {
        {"two kanji two widths below", {name, reading, {u"健太"_s, 96, 210, 136, 300, 0}}, 2},
        {"one kanji just below", {reading, {u"隆"_s, 102, 150, 140, 188, 0}, name}, 1},
        {"further than three widths below", {name, {u"健太"_s, 96, 260, 136, 350, 0}}, std::nullopt},
        {"beside the column, not below it", {name, {u"健太"_s, 40, 210, 80, 300, 0}}, std::nullopt},
        {"a wider column", {name, {u"健太"_s, 90, 210, 160, 300, 0}}, std::nullopt},
        {"a narrow column of kana", {name, {u"けんた"_s, 110, 210, 125, 300, 0}}, std::nullopt},
        {"more than three characters", {name, {u"営業本部長"_s, 100, 210, 139, 400, 0}}, std::nullopt},
        {"digits", {name, {u"2-3"_s, 100, 210, 139, 300, 0}}, std::nullopt},
        {"another column between", {name, {u"営業本部長"_s, 100, 135, 139, 205, 0}, {u"健太"_s, 100, 210, 139, 300, 0}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(givenNameColumnBelow(name, c.columns), c.found) << c.what;
}
