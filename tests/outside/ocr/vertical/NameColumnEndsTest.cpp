// Where a name set in a column goes on below the engine's box of it.
#include "outside/ocr/vertical/NameColumnEnds.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Ink {
    int left, top, width, height;
};

// A card 260 by 360 pixels holding the blocks of ink `inks`.
PixPtr cardOfInk(const std::vector<Ink>& inks)
{
    QImage image(260, 360, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    for (const Ink& ink : inks)
        painter.fillRect(ink.left, ink.top, ink.width, ink.height, Qt::black);
    painter.end();
    return pixOf(image);
}

// Ink painted beyond a name's box, the card's other columns, and the end of the name's column found.
struct BeyondCase {
    const char* what;
    std::vector<Ink> beyond;
    std::vector<RecognizedLine> others;
    int end;
};

// Each case's card: the name's two kanji `nameInk` and the case's ink; `end` finds the column's end.
void expectEnds(const RecognizedLine& name, const std::vector<Ink>& nameInk, const std::vector<BeyondCase>& cases,
                int (*end)(Pix*, const RecognizedLine&, const std::vector<RecognizedLine>&))
{
    for (const BeyondCase& c : cases) {
        std::vector<Ink> inks = nameInk;
        inks.insert(inks.end(), c.beyond.begin(), c.beyond.end());
        const PixPtr pix = cardOfInk(inks);
        EXPECT_EQ(end(pix.get(), name, c.others), c.end) << c.what;
    }
}

} // namespace

// A name's column 40 pixels wide whose box (x 100-139, y 40-129) holds two kanji; below it what
// each case paints. The foot found is the bottom of the ink that belongs to the name.
TEST(NameColumnEnds, GivenNameBelowTheBoxIsTakenInOnlyWhereItIsTheColumnsOwn)
{
    const std::vector<BeyondCase> cases{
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
    expectEnds({{}, 100, 40, 139, 129, 0}, {{102, 42, 36, 38}, {102, 90, 36, 38}}, cases, nameColumnFoot);
}

// A name's column 40 pixels wide whose box (x 100-139, y 200-289) holds the given name's two kanji;
// above it what each case paints. The head found is the top of the family name the box left out.
TEST(NameColumnEnds, FamilyNameAboveTheBoxIsTakenInOnlyWhereItIsTheColumnsOwn)
{
    const RecognizedLine title{{}, 142, 100, 155, 219, 0};
    const std::vector<BeyondCase> cases{
        {"a family name of two kanji after a blank of a character", {{102, 80, 36, 38}, {102, 124, 36, 38}}, {}, 80},
        {"a kanji the box cut through at its foot", {{102, 168, 36, 32}}, {}, 168},
        {"with a title's column set close beside", {{102, 120, 36, 38}, {142, 100, 14, 120}}, {title}, 120},
        {"nothing above", {}, {}, 200},
        {"ink further than three of its widths above", {{102, 40, 36, 38}}, {}, 200},
        {"a row across the card above", {{60, 140, 160, 30}}, {}, 200},
        {"a character the engine read in another column", {{102, 140, 36, 38}}, {{{}, 100, 138, 139, 180, 0}}, 200},
    };
    expectEnds({{}, 100, 200, 139, 289, 0}, {{102, 202, 36, 38}, {102, 250, 36, 38}}, cases, nameColumnHead);
}

// A name set with wide spacing (paper of 24 pixels between its kanji, more than half a character):
// its given name below the box is set so too, and its second kanji is the name's, where paper of
// more than the family name's spacing ends the name.
TEST(NameColumnEnds, GivenNameSetWideApartIsTakenInWhole)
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
TEST(NameColumnEnds, GivenNameBoxedBelowTheFamilyNameIsFoundOnlyInLineAndClose)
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
