// A number whose groups the engine ran together gets back the blanks its ink shows.
#include "outside/ocr/numbers/NumberGroupBlanks.h"

#include "tests/outside/ocr/ScannedCard.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// `printed` drawn in 30-pixel type on a white card (light on a dark band where `band`), given as
// the engine's line reading it `read`; the line's text after the blanks are put back.
QString afterPuttingBack(const QString& printed, const QString& read, bool band = false,
                         const QString& family = QStringLiteral("DejaVu Sans"))
{
    QImage card(1075, 650, QImage::Format_RGB32);
    card.fill(Qt::white);
    RecognizedLine line = drawLine(&card, printed, 30, 120, 300, 93, family);
    if (band)
        card.invertPixels();
    line.text = read;
    std::vector<RecognizedLine> lines{line};
    putBackNumberGroupBlanks(pixOf(card.convertToFormat(QImage::Format_Grayscale8)).get(), &lines);
    return lines.front().text;
}

TEST(NumberGroupBlanksTest, RunTogetherGroupsGetTheBlanksTheCardPrints)
{
    // What the card prints, and the engine's reading of it: the number is stored as printed.
    const std::pair<QString, QString> cases[] = {
        {u"T 03 77 30 75 71"_qs, u"T 0377307571"_qs},
        {u"+33 4 52 31 95 15"_qs, u"+33452319515"_qs},
        {u"Tel. +7 861 200 63 77"_qs, u"Tel. +7861 200 63 77"_qs},
        {u"M 639 461 785"_qs, u"M 639461785"_qs},
        // Digits the card prints together stay together, a narrow 1 among them too.
        {u"T 0211171181"_qs, u"T 0211171181"_qs},
        {u"Fax 030 5692124"_qs, u"Fax 030 5692124"_qs},
    };
    for (const auto& [printed, read] : cases) {
        EXPECT_EQ(afterPuttingBack(printed, read), printed);
        EXPECT_EQ(afterPuttingBack(printed, read, false, u"DejaVu Serif"_qs), printed);
    }
    // A postal code at a line's end is no number of groups.
    EXPECT_EQ(afterPuttingBack(u"Boston, MA 02110"_qs, u"Boston, MA 02110"_qs, false, u"DejaVu Serif"_qs), u"Boston, MA 02110"_qs);
    EXPECT_EQ(afterPuttingBack(u"T 01 72 07 81 72"_qs, u"T 0172078172"_qs, true), u"T 01 72 07 81 72"_qs);
}

TEST(NumberGroupBlanksTest, ReadingThatIsNotOneCharacterAColumnStaysAsRead)
{
    // A digit the engine left out: the columns of ink are one more than the characters.
    EXPECT_EQ(afterPuttingBack(u"T 03 77 30 75 71"_qs, u"T 037730757"_qs), u"T 037730757"_qs);
    EXPECT_EQ(withNumberGroupBlanks(u"T 0377307571"_qs, {2, 2, 2}, 30), u"T 0377307571"_qs);
}

} // namespace
