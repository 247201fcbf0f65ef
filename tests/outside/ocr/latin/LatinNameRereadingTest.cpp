// A Latin name the engine read only in part is read again as one row on its own.
#include "outside/ocr/latin/LatinNameRereading.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

SlotFill slotOf(const RecognizedLine& line)
{
    return {line.text, line.left, line.top, line.right, line.bottom, true};
}

// A white card to draw a name's row on, and the engine that reads it again.
class LatinNameRereading : public ::testing::Test {
protected:
    void SetUp() override
    {
        card.fill(Qt::white);
        ASSERT_TRUE(engine.open());
    }
    PixPtr grey() const { return pixOf(card.convertToFormat(QImage::Format_Grayscale8)); }

    QImage card{1075, 650, QImage::Format_RGB32};
    TesseractEngine engine;
};

// The first word of a name in thin or light type, which the engine did not see: the row's ink
// beside the word it read is read with it.
TEST_F(LatinNameRereading, WordsOfTheNamesRowTheEngineDidNotSee)
{
    const RecognizedLine first = drawLine(&card, u"Declan"_qs, 56, 250, 240, 90);
    const RecognizedLine family = drawLine(&card, u"Blackwood"_qs, 56, first.right + 22, 240, 90);
    const RecognizedLine title = drawLine(&card, u"Director of Operations"_qs, 34, 250, 310, 96);
    const PixPtr pix = grey();
    std::vector<RecognizedLine> lines = {family, title};
    ASSERT_TRUE(rereadSplitLatinName(engine, pix.get(), 300, "eng", slotOf(family), &lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front().text, u"Declan Blackwood"_qs);
    EXPECT_LE(lines.front().left, first.left);
}

// A family name in hairline type after a given name read with the accents the model reading the
// row again lacks ("HÉLÈNE" read again as "HELENE PERRIN"): the row still holds the word read.
TEST_F(LatinNameRereading, WordsUnseenAfterAnAccentedWord)
{
    RecognizedLine first = drawLine(&card, u"HELENE"_qs, 56, 250, 240, 90);
    drawLine(&card, u"PERRIN"_qs, 56, first.right + 24, 240, 90);
    first.text = u"HÉLÈNE"_qs;
    const PixPtr pix = grey();
    std::vector<RecognizedLine> lines = {first};
    ASSERT_TRUE(rereadSplitLatinName(engine, pix.get(), 300, "eng", slotOf(first), &lines));
    EXPECT_EQ(lines.front().text, u"HELENE PERRIN"_qs);
}

// A name in hairline type the engine read as scraps over part of its row ("VAL ALA") and as a piece
// beside them: the row read whole, its ink the engine did not see with it.
TEST_F(LatinNameRereading, NameReadAsScrapsOfItsRow)
{
    const RecognizedLine name = drawLine(&card, u"Ophélie de Villiers"_qs, 56, 60, 240, 90);
    const int width = name.right - name.left, height = name.bottom - name.top;
    const RecognizedLine scraps{u"VAL ALA"_qs, name.left, name.top + 2, name.left + width / 2, name.top + height / 2, 27};
    const RecognizedLine piece{u"Opt élie de"_qs, name.left, name.top, name.left + width * 2 / 3, name.bottom, 67};
    const PixPtr pix = grey();
    std::vector<RecognizedLine> lines = {scraps, piece};
    ASSERT_TRUE(rereadSplitLatinName(engine, pix.get(), 300, "fra+eng", slotOf(scraps), &lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().text, u"Ophélie de Villiers"_qs);
}

// The first number of the contact column beside the name, on the name's row, is no piece of the
// name: it stays a line of its own.
TEST_F(LatinNameRereading, NumberOnTheNamesRowStaysItsOwn)
{
    const RecognizedLine name = drawLine(&card, u"Inigo Dominguez Martinez"_qs, 44, 60, 280, 85);
    const RecognizedLine phone = drawLine(&card, u"+34 939 41 73 87 ext. 30"_qs, 40, name.right + 30, 280, 66);
    const PixPtr pix = grey();
    std::vector<RecognizedLine> lines = {name, phone};
    rereadSplitLatinName(engine, pix.get(), 300, "eng", slotOf(name), &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back().text, phone.text);
}

} // namespace
