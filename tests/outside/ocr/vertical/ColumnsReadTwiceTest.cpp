// A column of numbers the engine boxed twice, the boxes overlapping.
#include "outside/ocr/vertical/ColumnsReadTwice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

// Each case's upper and lower box, and the one column they make (none where they stay apart).
TEST(ColumnsReadTwice, BoxesOverlappingByTheDigitsBothReadAreOneColumn)
{
    // The upper box shared by most cases, given as text, left, top, right, bottom and a last
    // value; it spans y 136 to 568 and its text ends in the digits 242.
    const RecognizedLine mobile{u"携帯電話 +81 90 242"_s, 132, 136, 158, 568, 89};
    // In the first case the lower box starts at y 489, so the two boxes share 79 rows, and the 242
    // that both read is kept once, giving "+81 90 2421 7580"; a lower box starting at 580 shares
    // no rows and stays apart.
    const struct {
        const char* what;
        RecognizedLine upper, lower;
        QString joined;
    } cases[] = {
        {"a number's last block read in both", mobile, {u"2421 7580"_s, 137, 489, 153, 744, 89}, u"携帯電話 +81 90 2421 7580"_s},
        {"a whole block read in both, the lower box wider", {u"TEL +81 52 390"_s, 160, 115, 184, 496, 78},
         {u"390 4802"_s, 156, 419, 180, 633, 91}, u"TEL +81 52 390 4802"_s},
        {"boxes one below the other", mobile, {u"2421 7580"_s, 137, 580, 153, 830, 89}, {}},
        {"digits alike at the ends, far more than the overlap holds", mobile, {u"90 2421 7580"_s, 137, 540, 153, 870, 89}, {}},
        {"one digit alike only", mobile, {u"2 7580"_s, 137, 540, 153, 700, 89}, {}},
        {"the boxes side by side", mobile, {u"2421 7580"_s, 90, 489, 116, 744, 89}, {}},
        {"an address's kanji alike at the ends", {u"千代田区丸の内"_s, 132, 136, 158, 568, 89},
         {u"丸の内5-24"_s, 137, 489, 153, 744, 89}, {}},
    };
    for (const auto& c : cases) {
        std::vector<RecognizedLine> columns{c.upper, c.lower};
        joinColumnsReadTwice(&columns);
        // An empty joined text means the pair must come back untouched, with the upper box still
        // first.
        if (c.joined.isEmpty()) {
            ASSERT_EQ(columns.size(), 2u) << c.what;
            EXPECT_EQ(columns[0].text, c.upper.text) << c.what;
            EXPECT_EQ(columns[1].text, c.lower.text) << c.what;
            continue;
        }
        // A join leaves one column whose top is the upper box's and whose bottom is the lower
        // box's, so it spans both.
        ASSERT_EQ(columns.size(), 1u) << c.what;
        EXPECT_EQ(columns[0].text, c.joined) << c.what;
        EXPECT_EQ(columns[0].top, c.upper.top) << c.what;
        EXPECT_EQ(columns[0].bottom, c.lower.bottom) << c.what;
    }
}
