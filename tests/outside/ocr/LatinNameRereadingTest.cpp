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

} // namespace
