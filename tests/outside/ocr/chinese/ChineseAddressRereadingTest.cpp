// A Chinese address whose first row the engine cut before its place or read in scraps, read again
// there, on drawn rows with the real engine.
#include "outside/ocr/chinese/ChineseAddressRereading.h"

#include "outside/ocr/engine/CardLanguage.h"
#include "tests/outside/ocr/ScannedCard.h"
#include "tests/support/cards/Typefaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct DrawnRow {
    QString text;
    int x, baseline;
};

// A white card 900 by 220 with each row drawn in black `font`.
QImage cardOfRows(const QFont& font, std::initializer_list<DrawnRow> rows)
{
    QImage image(900, 220, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(font);
    for (const DrawnRow& row : rows)
        painter.drawText(row.x, row.baseline, row.text);
    painter.end();
    return image;
}

QFont cardFont()
{
    QFont font = typeface(u"WenQuanYi Micro Hei"_qs);
    font.setPixelSize(30);
    return font;
}

// The engine, and the typeface the cards are drawn in with the box of a row drawn at a baseline.
class ChineseAddressRereading : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine.open()); }
    int topOf(int baseline) const { return baseline - metrics.ascent() + 4; }
    int bottomOf(int baseline) const { return baseline + metrics.descent() - 2; }

    TesseractEngine engine;
    const QFont font = cardFont();
    const QFontMetrics metrics{font};
};

} // namespace

// An address of two rows after its label; its first row as the engine read it: cut after the
// label, its place's name lost, or in scraps over the second row; or whole.
TEST_F(ChineseAddressRereading, FirstRowCutOrInScrapsIsReadAgain)
{
    const QString label = u"地址："_qs, first = u"深圳市南山区科技"_qs, second = u"园科苑路110号17楼"_qs;
    const int left = 70, firstBaseline = 120, secondBaseline = 165;
    const int street = left + metrics.horizontalAdvance(label);
    const QImage image = cardOfRows(font, {{label + first, left, firstBaseline}, {second, street, secondBaseline}});
    const auto x = [&](int characters) { return street + metrics.horizontalAdvance(first.left(characters)); };
    const RecognizedLine labelLine{label, left, topOf(firstBaseline), street - 4, bottomOf(firstBaseline), 90};
    const RecognizedLine secondLine{second, street, topOf(secondBaseline), street + metrics.horizontalAdvance(second), bottomOf(secondBaseline), 90};
    const auto slotOf = [](const QString& text, const RecognizedLine& l) { return SlotFill{text, l.left, l.top, l.right, l.bottom, true}; };
    const RecognizedLine cut{u"|市南山区科技"_qs, x(2) - 4, topOf(firstBaseline), x(8), bottomOf(firstBaseline), 77};
    const RecognizedLine cutAfterOne{u"圳市南山区科技"_qs, x(1), topOf(firstBaseline), x(8), bottomOf(firstBaseline), 80};
    const RecognizedLine whole{first, street, topOf(firstBaseline), x(8), bottomOf(firstBaseline), 90};
    const struct {
        const char* what;
        std::vector<RecognizedLine> read;
        SlotFill address;
        bool changed;
    } cases[] = {
        {"the place's name lost after the label", {labelLine, cut, secondLine}, slotOf(u"市南山区科技园科苑路110号17楼"_qs, cut), true},
        {"the place's first character lost after the label", {labelLine, cutAfterOne, secondLine},
         slotOf(u"圳市南山区科技园科苑路110号17楼"_qs, cutAfterOne), true},
        {"the first row in scraps over the second",
         {labelLine, {u"深圳"_qs, street, topOf(firstBaseline), x(2), bottomOf(firstBaseline), 40},
          {u"区科"_qs, x(5), topOf(firstBaseline) + 3, x(7), bottomOf(firstBaseline) + 3, 30}, secondLine},
         slotOf(second, secondLine), true},
        {"a first row that starts with its place", {labelLine, whole, secondLine}, slotOf(first + second, whole), false},
    };
    const PixPtr pix = pixOf(image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecognizedLine> lines = c.read;
        EXPECT_EQ(rereadChineseAddressStart(engine, pix.get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), c.address, &lines), c.changed);
        const bool readWhole = std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) {
            return QString(l.text).remove(u' ').contains(first);
        });
        EXPECT_TRUE(readWhole);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return l.text == second; }));
    }
}

// An address whose city the engine left unread between its province and the district, the row read
// as the label and the province's name, and its mark apart.
TEST_F(ChineseAddressRereading, CityLostAfterTheProvinceIsReadAgain)
{
    const QString label = u"地址："_qs, first = u"福建省厦门市"_qs, second = u"思明区思明南路282号"_qs;
    const int left = 70, firstBaseline = 120, secondBaseline = 165;
    const QImage image = cardOfRows(font, {{label + first, left, firstBaseline}, {second, left, secondBaseline}});
    const int top = topOf(firstBaseline), bottom = bottomOf(firstBaseline);
    const int province = left + metrics.horizontalAdvance(label + first.left(2));
    const RecognizedLine secondLine{second, left, topOf(secondBaseline), left + metrics.horizontalAdvance(second), bottomOf(secondBaseline), 90};
    std::vector<RecognizedLine> lines{{label + first.left(2), left, top, province, bottom, 88},
                                      {u"省"_qs, province + 8, top + 6, province + 12, top + 10, 94}, secondLine};
    const SlotFill address{u"福建 省思明区思明南路282号"_qs, left, top, secondLine.right, secondLine.bottom, true};
    EXPECT_TRUE(rereadChineseAddressStart(engine, pixOf(image).get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), address, &lines));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return QString(l.text).remove(u' ').contains(first); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return l.text == second; }));
}

// An address's floor on a row of its own under the house number, as the engine read it: its mark
// as another character, as a scrap of its top, or right.
TEST_F(ChineseAddressRereading, FloorRowMisreadIsReadAgain)
{
    const QString place = u"云南省昆明市五华区东风西路165号"_qs, first = u"地址："_qs + place, floor = u"11层"_qs;
    const int left = 70, firstBaseline = 120, floorBaseline = 160;
    const QImage image = cardOfRows(font, {{first, left, firstBaseline}, {floor, left, floorBaseline}});
    const int top = topOf(floorBaseline), bottom = bottomOf(floorBaseline);
    const int right = left + metrics.horizontalAdvance(floor);
    const RecognizedLine firstLine{first, left, topOf(firstBaseline), left + metrics.horizontalAdvance(first), bottomOf(firstBaseline), 90};
    const SlotFill address{place, firstLine.left, firstLine.top, firstLine.right, firstLine.bottom, true};
    const struct {
        const char* what;
        RecognizedLine floorRead;
        bool changed;
    } cases[] = {
        {"the floor's mark read as another character", {u"11导"_qs, left, top, right, bottom, 74}, true},
        {"the floor read as a scrap of its top", {u"sz"_qs, left, top, (left + right) / 2, (top + bottom) / 2, 37}, true},
        {"the floor read right", {floor, left, top, right, bottom, 90}, false},
    };
    const PixPtr pix = pixOf(image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecognizedLine> lines{firstLine, c.floorRead};
        EXPECT_EQ(rereadChineseAddressFloor(engine, pix.get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), address, &lines), c.changed);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return l.text == floor; }));
    }
}

// An address after a round pin whose floor, set close under the pin, the engine read as no row at
// all; a card that prints no floor there gets none.
TEST_F(ChineseAddressRereading, FloorRowUnreadUnderThePinIsRead)
{
    const QString pin = u"● "_qs, place = u"成都市高新区天府大道86号"_qs, floor = u"24层"_qs;
    const int left = 70, firstBaseline = 120, floorBaseline = 152;
    const int street = left + metrics.horizontalAdvance(pin);
    const RecognizedLine firstLine{u"9 】 "_qs + place, left, topOf(firstBaseline), street + metrics.horizontalAdvance(place),
                                   bottomOf(firstBaseline), 80};
    const SlotFill address{place, street, firstLine.top, firstLine.right, firstLine.bottom, true};
    for (const bool printed : {true, false}) {
        SCOPED_TRACE(printed ? "a floor printed" : "no floor printed");
        const QImage image = printed ? cardOfRows(font, {{pin + place, left, firstBaseline}, {floor, left, floorBaseline}})
                                     : cardOfRows(font, {{pin + place, left, firstBaseline}});
        std::vector<RecognizedLine> lines{firstLine};
        EXPECT_EQ(rereadChineseAddressFloor(engine, pixOf(image).get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), address, &lines),
                  printed);
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return l.text == floor; }), printed);
    }
}

// An address whose first row ends inside its road, its second row and the postal code's below read
// by the engine as one scrap of letters; or its second row read right.
TEST_F(ChineseAddressRereading, SecondRowReadAsAScrapIsReadAgain)
{
    const QString first = u"北京市朝阳区建国"_qs, second = u"路330号创新大厦950室"_qs;
    const int left = 70, firstBaseline = 110, secondBaseline = 150, codeBaseline = 190;
    const QImage image = cardOfRows(font, {{first, left, firstBaseline}, {second, left, secondBaseline}, {u"邮编：100022"_qs, left, codeBaseline}});
    const RecognizedLine firstLine{first, left, topOf(firstBaseline), left + metrics.horizontalAdvance(first), bottomOf(firstBaseline), 90};
    const SlotFill address{first, firstLine.left, firstLine.top, firstLine.right, firstLine.bottom, true};
    const int right = left + metrics.horizontalAdvance(second);
    const struct {
        const char* what;
        RecognizedLine below;
        bool changed;
    } cases[] = {
        {"a scrap over the second row and the code's", {u"Ac"_qs, left, topOf(secondBaseline), right, bottomOf(codeBaseline), 30}, true},
        {"the second row read whole as letters and digits", {u"#330 SIA 950 fz"_qs, left, topOf(secondBaseline), right, bottomOf(secondBaseline), 40}, true},
        {"the second row read right", {second, left, topOf(secondBaseline), right, bottomOf(secondBaseline), 90}, false},
    };
    const PixPtr pix = pixOf(image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecognizedLine> lines{firstLine, c.below};
        EXPECT_EQ(rereadChineseAddressSecondRow(engine, pix.get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), address, &lines), c.changed);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecognizedLine& l) { return QString(l.text).remove(u' ') == second; }));
    }
}

// The first row of an address, after its label or alone over the row that goes on with its road, which
// the engine read as Latin letters; a row that is printed in Latin letters stays.
TEST_F(ChineseAddressRereading, FirstRowReadAsLatinLettersIsReadAgain)
{
    const QString second = u"大道54号科技大厦B座12层"_qs;
    const int left = 70, firstBaseline = 120, secondBaseline = 165;
    const struct {
        const char* what;
        QString printed;
        QString read;
        int confidence;
        bool changed;
    } cases[] = {
        {"characters after the label read as letters", u"地址：福建省厦门市思明区"_qs, u"地址 : RES Tr BK ST"_qs, 56, true},
        {"characters after an icon read as letters", u"江西省南昌市红谷滩区赣江中"_qs, u"@@ TH4HSHACKR MITE"_qs, 26, true},
        {"a row printed in Latin letters after the label", u"地址：Room 1203, Tower B"_qs, u"地址 : Room 1203, Tower B"_qs, 90, false},
        {"a row printed in Latin letters read surely", u"Haichuan Electronics"_qs, u"Haichuan Electronics"_qs, 93, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = cardOfRows(font, {{c.printed, left, firstBaseline}, {second, left, secondBaseline}});
        std::vector<RecognizedLine> lines{
            {c.read, left, topOf(firstBaseline), left + metrics.horizontalAdvance(c.printed), bottomOf(firstBaseline), c.confidence},
            {second, left, topOf(secondBaseline), left + metrics.horizontalAdvance(second), bottomOf(secondBaseline), 90}};
        EXPECT_EQ(
            rereadChineseAddressReadAsLetters(engine, pixOf(image).get(), 300, ownModelOfLanguage(kLanguageChineseSimplified), &lines),
            c.changed);
        const QString place = QString(c.printed).remove(u"地址："_qs);
        EXPECT_TRUE(c.changed ? QString(lines.front().text).remove(u' ').contains(place) : lines.front().text == c.read);
    }
}
