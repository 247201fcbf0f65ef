// Digits of a Chinese card's numbers the Chinese model closed into others, taken from an English reading.
#include "outside/ocr/chinese/NumberDigitRereading.h"

#include "outside/ocr/engine/TesseractEngine.h"
#include "tests/outside/ocr/ScannedCard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Only a digit closed into another (8 or 9 for 3, 4 for 1) is taken, and only where both readings
// hold the same runs of digits and differ in no other; the label as the Chinese model read it stays.
TEST(NumberDigitRereading, TakesOnlyTheOpenDigitOfTheSameNumber)
{
    const struct {
        const char16_t* first;
        const char16_t* again;
        const char16_t* mended;
    } cases[] = {
        {u"T: (0781) 8886 551", u"T: (0731) 8386 551", u"T: (0731) 8386 551"},
        {u"地址 : 110004", u"SBE : 110001", u"地址 : 110001"},
        {u"M 19933869824", u"M 19933869324", u"M 19933869324"},
        {u"手机：１８０４７５２６１７２", u"F-#u: 13047526172", u"手机：１３０４７５２６１７２"},
        // The English model closes a 3 too, and misreads other digits: the first reading's stay.
        {u": 361001", u"- 861001", u": 361001"},
        {u"© 185-0526-2223", u"@ 185-0526-2203", u"© 185-0526-2223"},
        {u"移动电话:86-18635654911", u"HENLE, 85-18695651911", u"移动电话:86-18635654911"},
        // A country's code is too short a run to mend.
        {u"NM 86-13087345123", u"M 36-13087345123", u"NM 86-13087345123"},
        // Runs of other lengths are another reading of the number, or of a label as digits.
        {u"M (486) 17889818277", u"M (+86) 17883818277", u"M (486) 17889818277"},
        {u"电话 0731 8886 551", u"Hid 1 0731 8386 551", u"电话 0731 8886 551"},
        {u"0731 8886 551", u"", u"0731 8886 551"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDigitsOf(QString::fromUtf16(c.first), QString::fromUtf16(c.again)), QString::fromUtf16(c.mended))
            << QString::fromUtf16(c.first).toStdString();
}

// A number row read again in English on the card's image: its misread digit mended, a row without
// enough digits and an e-mail row left as read.
TEST(NumberDigitRereading, ReadsNumberRowsAgainInEnglish)
{
    QImage image(1075, 650, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<RecognizedLine> lines;
    const auto draw = [&](const QString& text, int baseline, const QString& read) {
        lines.push_back(drawLine(&image, text, 30, 80, baseline, 90));
        lines.back().text = read;
    };
    draw(u"Tel: 0731 8386 551"_s, 200, u"Tel: 0781 8886 551"_s);
    draw(u"Room 3301"_s, 260, u"Room 8801"_s);
    draw(u"li.na3331@example.cn"_s, 320, u"li.na8881@example.cn"_s);
    const PixPtr pix = pixOf(image.convertToFormat(QImage::Format_Grayscale8));
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    rereadNumberDigitsInLatin(engine, pix.get(), "eng", &lines);
    EXPECT_EQ(lines[0].text, u"Tel: 0731 8386 551"_s);
    EXPECT_EQ(lines[1].text, u"Room 8801"_s);
    EXPECT_EQ(lines[2].text, u"li.na8881@example.cn"_s);
}

// A mobile's 3 the Chinese model closed on the whole card, which the English model closes too, read
// open by the Chinese model at two sizes; a number it reads alike at both stays.
TEST(NumberDigitRereading, ReadsNumberRowsAgainAtTwoSizes)
{
    TesseractEngine engine;
    ASSERT_TRUE(engine.open());
    QImage image(1075, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<RecognizedLine> lines{drawLine(&image, u"13750780153"_s, 30, 80, 150, 90), drawLine(&image, u"0755 6777 939"_s, 30, 80, 250, 90)};
    lines[0].text = u"手机 18750780153"_s;
    lines[1].text = u"Tel 0755 6777 939"_s;
    const PixPtr pix = pixOf(image.convertToFormat(QImage::Format_Grayscale8));
    rereadNumberDigitsAtSizes(engine, pix.get(), "chi_sim", &lines);
    EXPECT_EQ(lines[0].text, u"手机 13750780153"_s);
    EXPECT_EQ(lines[1].text, u"Tel 0755 6777 939"_s);
}
