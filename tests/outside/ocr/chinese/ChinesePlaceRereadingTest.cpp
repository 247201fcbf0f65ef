#include "outside/ocr/chinese/ChinesePlaceRereading.h"

#include "outside/ocr/chinese/ChineseWords.h"

#include <gtest/gtest.h>

namespace {

// A few places and other words as the dictionary tags them.
ChineseWords fewPlaces()
{
    return ChineseWords(QByteArray("湖北省 900 ns\n荆门市 1552 ns\n独门 98 n\n潍坊 117 ns\n钟祥市 776 nr\n钟洋 2 ns\n祁阳 9 ns\n"
                                   "谅山 25 ns\n凉山 46 ns\n永州市 9 ns\n翡翠 295 n\n嘉鱼 60 ns\n温州市 300 ns\n家具 900 n\n"));
}

TEST(ChineseWords, TellsPlacesByTheirTag)
{
    ChineseWords words = fewPlaces();
    EXPECT_TRUE(words.holdsPlace(u"荆门市"));
    EXPECT_TRUE(words.holdsPlace(u"濰坊")); // traditional, looked up as simplified
    EXPECT_FALSE(words.holdsPlace(u"独门")); // a word, but no place
    EXPECT_FALSE(words.holdsPlace(u"钟祥市"));
    EXPECT_TRUE(words.holds(u"钟祥市"));
}

// An address line read twice, the second time character by character: a place the first reading
// made none of is taken from the second where that one makes a place, at the same turn among the
// line's places and with the same mark.
TEST(ChinesePlaceRereading, PlaceOfTheSecondReadingTaken)
{
    const struct {
        const char16_t *line, *again, *chosen;
    } cases[] = {
        {u"湖北省独门市钟祥市邮中街", u"湖北省荆门市钟祥市鄂中街", u"湖北省荆门市钟祥市邮中街"},
        {u"山东省难访市诸城市", u"山东省潍坊市诸城市", u"山东省潍坊市诸城市"}, // two characters off
        // Blanks the first reading found kept; a mark the second read apart does not shift its places.
        {u"湖南省永州 市部阳市滞溪街道", u"潮南省永州市;祁阳市酒溪街道", u"湖南省永州 市祁阳市滞溪街道"},
        // A place the first reading spells as the dictionary does, whatever its tag, stays.
        {u"四川省谅山州", u"四川省凉山州", u"四川省谅山州"},
        {u"湖北省钟祥市", u"湖北省钟洋市", u"湖北省钟祥市"},
        // The second reading makes no place, or one of another length, mark or turn, or another text.
        {u"湖北省独门市", u"湖北省犯门市", u"湖北省独门市"},
        {u"湖北省独门市", u"湖北省荆门县", u"湖北省独门市"},
        {u"独门市", u"湖北省荆门市", u"独门市"},
        {u"湖北省独门市", u"湖北省荆荆门市", u"湖北省独门市"},
        {u"湖北省翡翠门市", u"湖北省潍坊市", u"湖北省翡翠门市"},
    };
    for (const auto& c : cases) {
        ChineseWords words = fewPlaces();
        const QString chosen = withPlacesReadAgain(QString::fromUtf16(c.line), QString::fromUtf16(c.again), words);
        EXPECT_EQ(chosen.toStdString(), QString::fromUtf16(c.chosen).toStdString()) << QString::fromUtf16(c.line).toStdString();
    }
}

// A county's or a city's mark read as the character of a like shape, after a place the dictionary names.
TEST(ChinesePlaceRereading, PlaceMarkReadAsALikeCharacterIsTheMark)
{
    const struct {
        const char16_t *line, *chosen;
    } cases[] = {
        {u"湖北省咸宁市嘉鱼具鱼岳镇沙阳大道", u"湖北省咸宁市嘉鱼县鱼岳镇沙阳大道"},
        {u"浙江省温州 币苍南县", u"浙江省温州 市苍南县"}, // blanks kept
        // No place before the character, or no place's mark before that.
        {u"湖北省独门具", u"湖北省独门具"},
        {u"翡翠大厦家具城", u"翡翠大厦家具城"},
        {u"嘉鱼具", u"嘉鱼县"},
    };
    for (const auto& c : cases) {
        ChineseWords words = fewPlaces();
        const QString chosen = withPlaceMarksReadRight(QString::fromUtf16(c.line), words);
        EXPECT_EQ(chosen.toStdString(), QString::fromUtf16(c.chosen).toStdString()) << QString::fromUtf16(c.line).toStdString();
    }
}

} // namespace
