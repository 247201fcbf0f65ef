#include "outside/ocr/chinese/ChineseTradeNamePlace.h"

#include "outside/ocr/chinese/ChineseWords.h"

#include <gtest/gtest.h>

namespace {

TEST(ChineseTradeNamePlaceTest, PlaceTheDictionaryHoldsWithItsMarkOpensTheName)
{
    ChineseWords words(QByteArray("深圳市 553 ns\n上海市 1910 ns\n浙江省 300 ns\n黑龙江省 120 ns\n蓝海 35 ns\n中科 61 ns\n"));
    struct Case {
        const char16_t* company;
        qsizetype place;
    };
    const Case cases[] = {
        {u"深圳市炫垚科技有限公司", 3},
        {u"上海祎祺医药股份有限公司", 2}, // printed without its mark
        {u"上海市祎祺医药股份有限公司", 3},
        {u"浙江霁月文化有限公司", 2},
        {u"黑龙江省瑷珲粮油有限公司", 4},
        {u"蓝海软件有限公司", 0}, // a trade name the dictionary tags as a place, but no city's
        {u"中科讯达有限公司", 0},
        {u"深圳", 0}, // the place and nothing after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeBeforeTradeName(QString::fromUtf16(c.company), words), c.place) << QString::fromUtf16(c.company).toStdString();
}

} // namespace
