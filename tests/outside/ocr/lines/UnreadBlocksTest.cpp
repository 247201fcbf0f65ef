// The block of rows the engine's layout left unread, read again with the real engine.
#include "outside/ocr/lines/UnreadBlocks.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"

#include <gtest/gtest.h>

namespace {

bool holds(const std::vector<RecognizedLine>& lines, const QString& text)
{
    return std::any_of(lines.begin(), lines.end(), [&text](const RecognizedLine& l) { return l.text.contains(text); });
}

// A Korean card whose left block (title and company, their words set apart by blanks) the layout
// left unread beside the numbers it read: no word of those rows but one is as wide as a row on
// its own, so the rows are judged whole.
TEST(UnreadBlocks, RowsOfWordsSetApartAreJudgedWhole)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    if (!engine.hasLanguage("kor+eng"))
        GTEST_SKIP() << "no Korean data";
    QImage card(1050, 600, QImage::Format_Grayscale8);
    card.fill(255);
    drawLine(&card, u"재무팀      과장"_qs, 34, 70, 250, 0);
    drawLine(&card, u"한빛      주식회사"_qs, 40, 70, 330, 0);
    std::vector<RecognizedLine> lines = {drawLine(&card, u"T 032-521-2972"_qs, 30, 600, 200, 92),
                                         drawLine(&card, u"sungmin@hanbit.com"_qs, 26, 600, 260, 90),
                                         drawLine(&card, u"F 032-521-2970"_qs, 30, 600, 320, 91)};
    const PixPtr pix = pixOf(card);
    readBlocksLeftUnread(engine, pix.get(), 300, "kor+eng", &lines, 20000);
    EXPECT_TRUE(holds(lines, u"과장"_qs));
    EXPECT_TRUE(holds(lines, u"주식회사"_qs));
}

} // namespace
