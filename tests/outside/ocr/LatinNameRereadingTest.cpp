// A Latin name the engine read only in part is read again as one row on its own.
#include "outside/ocr/LatinNameRereading.h"

#include "outside/ocr/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

SlotFill slotOf(const RecognizedLine& line)
{
    return {line.text, line.left, line.top, line.right, line.bottom, true};
}

// The first word of a name in thin or light type, which the engine did not see: the row's ink
// beside the word it read is read with it.
TEST(LatinNameRereading, WordsOfTheNamesRowTheEngineDidNotSee)
{
    QImage card(1075, 650, QImage::Format_RGB32);
    card.fill(Qt::white);
    const RecognizedLine first = drawLine(&card, u"Declan"_qs, 56, 250, 240, 90);
    const RecognizedLine family = drawLine(&card, u"Blackwood"_qs, 56, first.right + 22, 240, 90);
    const RecognizedLine title = drawLine(&card, u"Director of Operations"_qs, 34, 250, 310, 96);
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const PixPtr pix = pixOf(card.convertToFormat(QImage::Format_Grayscale8));
    std::vector<RecognizedLine> lines = {family, title};
    ASSERT_TRUE(rereadSplitLatinName(engine, pix.get(), 300, "eng", slotOf(family), &lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front().text, u"Declan Blackwood"_qs);
    EXPECT_LE(lines.front().left, first.left);
}

// A family name in hairline type after a given name read with the accents the model reading the
// row again lacks ("HÉLÈNE" read again as "HELENE PERRIN"): the row still holds the word read.
TEST(LatinNameRereading, WordsUnseenAfterAnAccentedWord)
{
    QImage card(1075, 650, QImage::Format_RGB32);
    card.fill(Qt::white);
    RecognizedLine first = drawLine(&card, u"HELENE"_qs, 56, 250, 240, 90);
    drawLine(&card, u"PERRIN"_qs, 56, first.right + 24, 240, 90);
    first.text = u"HÉLÈNE"_qs;
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const PixPtr pix = pixOf(card.convertToFormat(QImage::Format_Grayscale8));
    std::vector<RecognizedLine> lines = {first};
    ASSERT_TRUE(rereadSplitLatinName(engine, pix.get(), 300, "eng", slotOf(first), &lines));
    EXPECT_EQ(lines.front().text, u"HELENE PERRIN"_qs);
}

// The first number of the contact column beside the name, on the name's row, is no piece of the
// name: it stays a line of its own.
TEST(LatinNameRereading, NumberOnTheNamesRowStaysItsOwn)
{
    QImage card(1075, 650, QImage::Format_RGB32);
    card.fill(Qt::white);
    const RecognizedLine name = drawLine(&card, u"Inigo Dominguez Martinez"_qs, 44, 60, 280, 85);
    const RecognizedLine phone = drawLine(&card, u"+34 939 41 73 87 ext. 30"_qs, 40, name.right + 30, 280, 66);
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    const PixPtr pix = pixOf(card.convertToFormat(QImage::Format_Grayscale8));
    std::vector<RecognizedLine> lines = {name, phone};
    rereadSplitLatinName(engine, pix.get(), 300, "eng", slotOf(name), &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back().text, phone.text);
}

} // namespace
