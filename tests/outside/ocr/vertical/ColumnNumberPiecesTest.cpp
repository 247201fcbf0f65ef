// A number set upright in a column that the engine boxed in pieces, read again whole.
#include "outside/ocr/vertical/ColumnNumberPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

// Each case's upper and lower box, what the two read as one column alone, and whether that
// reading is the column; the boxes stay as read where it is not.
TEST(ColumnNumberPieces, PiecesOfOneNumberAreReadAgainWhole)
{
    // Two boxes of one column, x 149 to 165, with 89 pixels of paper between the head's bottom
    // (289) and the tail's top (378); several cases share them.
    const RecognizedLine head{u"TEL +81"_s, 149, 110, 165, 289, 89};
    const RecognizedLine tail{u"9799 9095"_s, 149, 378, 165, 612, 87};
    const struct {
        const char* what;
        RecognizedLine upper, lower;
        QString whole;
        // readAgain says whether the pieces must be read once as one box; taken says whether that
        // reading then stands in place of both.
        bool readAgain, taken;
    } cases[] = {
        {"cut at a blank, the group there lost", head, tail, u"TEL +81 3 9799 9095"_s, true, true},
        {"boxed twice over a stretch of a leaning column, the label widening the upper box",
         {u"電話 HH+81-86-2ン3"_s, 148, 116, 174, 482, 16},
         {u"で6-934-4499"_s, 139, 319, 156, 625, 38},
         u"電話 +81-86-934-4499"_s,
         true,
         true},
        {"read again, still no whole number", head, tail, u"TEL +81 9799 9095"_s, true, false},
        {"a whole number above another's piece",
         {u"TEL 03-3567-8901"_s, 149, 110, 165, 480, 90},
         {u"FAX 03-35"_s, 149, 520, 165, 700, 60},
         {},
         false,
         false},
        {"the lower box far below", head, {u"9799 9095"_s, 149, 600, 165, 834, 87}, {}, false, false},
        {"the boxes side by side", head, {u"9799 9095"_s, 105, 378, 128, 612, 87}, {}, false, false},
        {"a piece of no digits", {u"電話"_s, 149, 110, 165, 160, 89}, tail, {}, false, false},
    };
    for (const auto& c : cases) {
        std::vector<RecognizedLine> columns{c.upper, c.lower};
        std::vector<RecognizedLine> reads;
        // The reader records each box it is given and reads it as the case's whole text, so the
        // test sees both what was read again and what was kept.
        joinNumberPieces(
            &columns,
            [&](const RecognizedLine& box) {
                reads.push_back(box);
                return RecognizedLine{c.whole, box.left, box.top, box.right, box.bottom, 85};
            },
            [](const RecognizedLine& l) { return l.text; });
        // Pieces that do not join must never reach the reader.
        ASSERT_EQ(reads.size(), c.readAgain ? 1u : 0u) << c.what;
        if (c.readAgain) {
            // The box read again spans both pieces: in the leaning case, left min(148, 139) = 139,
            // top 116, right max(174, 156) = 174, bottom 625.
            EXPECT_EQ(reads[0].left, std::min(c.upper.left, c.lower.left)) << c.what;
            EXPECT_EQ(reads[0].top, c.upper.top) << c.what;
            EXPECT_EQ(reads[0].right, std::max(c.upper.right, c.lower.right)) << c.what;
            EXPECT_EQ(reads[0].bottom, c.lower.bottom) << c.what;
        }
        std::vector<QString> texts;
        for (const RecognizedLine& l : columns)
            texts.push_back(l.text);
        // A reading taken leaves one column holding it; otherwise both pieces keep their texts in
        // order.
        const std::vector<QString> kept = c.taken ? std::vector<QString>{c.whole} : std::vector<QString>{c.upper.text, c.lower.text};
        EXPECT_EQ(texts, kept) << c.what;
    }
}
