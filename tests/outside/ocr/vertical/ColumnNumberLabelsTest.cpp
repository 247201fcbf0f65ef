// Number labels of a column as the vertical models read them.
#include "outside/ocr/vertical/ColumnNumberLabels.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ColumnNumberLabels, SpacedLettersJoinAndUnreadIconsGo)
{
    const struct {
        QString read, wanted;
    } cases[] = {
        // A Latin label set upright letter by letter.
        {u"F AX 092-249-6593"_s, u"FAX 092-249-6593"_s},
        {u"T E L 03-5478-9239"_s, u"TEL 03-5478-9239"_s},
        {u"M o b i l e 090-6710-8922"_s, u"Mobile 090-6710-8922"_s},
        // Icons or empty boxes read as Latin scraps and kanji of a box's shape.
        {u"DuDu昌un=u 090-6939-8713"_s, u"090-6939-8713"_s},
        {u"lu\"u=nnnn上080-5245-0783"_s, u"080-5245-0783"_s},
        {u"u_u 01-1958-3555 内線472"_s, u"01-1958-3555 内線472"_s},
        {u"上上上上nn +81-3-2893-3072"_s, u"+81-3-2893-3072"_s},
        // Labels, one letter of a label, and what is no number stay.
        {u"TEL: 03-1234-5678"_s, u"TEL: 03-1234-5678"_s},
        {u"Mobile070-6273-7517"_s, u"Mobile070-6273-7517"_s},
        {u"F 03-1234-5679"_s, u"F 03-1234-5679"_s},
        {u"携帯 090-1234-5678"_s, u"携帯 090-1234-5678"_s},
        {u"F A 12"_s, u"F A 12"_s},
        {u"丸の内ビルディング 一二F"_s, u"丸の内ビルディング 一二F"_s},
        {u"Ginza Six 03"_s, u"Ginza Six 03"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withColumnNumberLabel(c.read), c.wanted) << c.read.toStdString();
}

// A column read sideways as a line across: an upright label reads as scraps that may hold digits.
TEST(ColumnNumberLabels, SidewaysNumberIsTheRunOfMostDigits)
{
    const struct {
        QString read, label, number;
    } cases[] = {
        {u"¥89E 070-2890-4175"_s, u""_s, u"070-2890-4175"_s},
        {u"E38 FYE 090-1252-7628"_s, u"FYE"_s, u"090-1252-7628"_s},
    };
    for (const auto& c : cases) {
        const SidewaysNumber n = sidewaysNumberOf(c.read);
        EXPECT_EQ(n.label, c.label) << c.read.toStdString();
        EXPECT_EQ(n.number, c.number) << c.read.toStdString();
    }
}

// A label's letters set upright send the column to the sideways reading; a whole number read
// upright there stays against a sideways reading of fewer digits.
TEST(ColumnNumberLabels, SidewaysReadingOfFewerDigitsFallsShortOfAnUprightNumber)
{
    const struct {
        QString column, sideways;
        bool short_;
    } cases[] = {
        {u"中AAX +81 86 660 1915"_s, u"407"_s, true},
        {u"中AAX +81 86 660 1915"_s, u"+81 86 660 1915"_s, false},
        {u"ＦＡＸ ＋８１ ８６ ６６０ １９１５"_s, u"86 660"_s, true},
        // The vertical model's reading of a number set sideways is no whole number.
        {u"電話 HH+8118612ン3"_s, u"086-934-4499"_s, false},
        {u"TEL ]o』3ー"_s, u"03-3567-8901"_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fallsShortOfUprightNumber(c.column, c.sideways), c.short_) << c.column.toStdString();
}
