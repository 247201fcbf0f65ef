#include "outside/ocr/chinese/ChineseWordChoice.h"

#include "outside/ocr/chinese/ChineseWords.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A few words as the dictionary spells them, in simplified characters, with their frequencies.
ChineseWords fewWords()
{
    return ChineseWords(QByteArray("翡翠 295 n\n关东 120 ns\n爱民 52 nr\n闽东 16 ns\n鸿禧 2 nz\n婺城区 3 ns\n江 900 n\nAT&T 3 nz\n"));
}

TEST(ChineseWords, HoldsWordsInEitherScript)
{
    ChineseWords words = fewWords();
    EXPECT_TRUE(words.holds(u"翡翠"));
    EXPECT_TRUE(words.holds(u"鴻禧")); // traditional, looked up as simplified
    EXPECT_TRUE(words.holds(u"婺城区"));
    EXPECT_FALSE(words.holds(u"墓翠"));
    EXPECT_FALSE(words.holds(u"江")); // one character is no word to tell a misreading by
    EXPECT_FALSE(words.holds(u"AT&T"));
}

// A line read twice, the second time character by character: where the readings disagree, the
// second's character is taken where it makes a word and the first's does not, and the ink does not
// say otherwise.
TEST(ChineseWordChoice, SecondReadingTakenWhereItMakesAWord)
{
    const struct {
        const char16_t *line, *again, *chosen;
        bool inkAgainst = false;
    } cases[] = {
        {u"墓翠大樓32樓", u"翡翠大樓32樓", u"翡翠大樓32樓"},
        {u"浙江省金华市歼城区黎江路", u"浙江省金华市婺城区婺江路", u"浙江省金华市婺城区黎江路"},
        {u"鴻社大廈 19樓", u"鴻禧大廈19樓", u"鴻禧大廈 19樓"}, // traditional, blanks kept
        // The first reading in a word, or neither in one, or the ink against the word: as read.
        {u"宁德市关东中路", u"宁德市闽东中路", u"宁德市关东中路"},
        {u"昔澜船舶有限公司", u"蔚调船舶有限公司", u"昔澜船舶有限公司"},
        {u"基隆市仁愛區忠一路", u"基隆市仁愛民忠一路", u"基隆市仁愛區忠一路"}, // a place's mark
        {u"墓翠大樓", u"翡翠大樓", u"墓翠大樓", true},
        // The second reading found other characters than Han ones, or another number of them.
        {u"墓翠大樓32樓", u"翡翠大樓37樓", u"墓翠大樓32樓"},
        {u"墓翠大樓", u"翡翠大樓樓", u"墓翠大樓"},
    };
    for (const auto& c : cases) {
        ChineseWords words = fewWords();
        std::vector<TesseractEngine::Symbol> symbols;
        for (QChar ch : QString::fromUtf16(c.again))
            symbols.push_back({QString(ch), 0, 0, 0, 0, 90, {}});
        const QString chosen = withWordChoices(QString::fromUtf16(c.line), symbols, words, [&](size_t at, QChar ch) {
            return c.inkAgainst && QString(ch) != symbols[at].text ? 0.9 : 0.5;
        });
        EXPECT_EQ(chosen.toStdString(), QString::fromUtf16(c.chosen).toStdString()) << QString::fromUtf16(c.line).toStdString();
    }
}

// A place of two characters and its mark that the dictionary does not hold takes the character
// the engine reads in its place read again, where just one such reading makes it a place it holds.
TEST(ChineseWordChoice, PlaceTheDictionaryLacksTakesTheReadingAgainThatMakesOne)
{
    const QByteArray places("莆田市 40 ns\n崇川区 8 ns\n汇川区 8 ns\n南通市 60 ns\n福建省 90 ns\n");
    const struct {
        const char16_t* line;
        std::map<qsizetype, QStringList> again; // readings by place, counted without blanks
        const char16_t* chosen;
    } cases[] = {
        {u"福建省靖田市城厢区", {{3, {u"莆"_qs, u"靖"_qs}}}, u"福建省莆田市城厢区"},
        {u"福建省 靖田市", {{3, {u"莆"_qs}}}, u"福建省 莆田市"}, // blanks kept
        {u"江苏省南通市类川区", {{6, {u"崇"_qs, u"汇"_qs}}}, u"江苏省南通市类川区"}, // two places
        {u"江苏省南通市类川区", {{6, {u"党"_qs}}}, u"江苏省南通市类川区"}, // no place
        {u"江苏省南通市崇川区", {{6, {u"汇"_qs}}}, u"江苏省南通市崇川区"}, // held already
        {u"工农路类川区", {{3, {u"崇"_qs}}}, u"工农路类川区"}, // no place's mark before it
    };
    for (const auto& c : cases) {
        ChineseWords words(places);
        const auto again = c.again;
        const QString chosen = withDictionaryPlaces(QString::fromUtf16(c.line), words, [&again](qsizetype at) {
            return again.count(at) ? again.at(at) : QStringList();
        });
        EXPECT_EQ(chosen.toStdString(), QString::fromUtf16(c.chosen).toStdString()) << QString::fromUtf16(c.line).toStdString();
    }
}

// The word check reads the part of a line its field holds: without the label or icon it leads with.
TEST(ChineseWordChoice, FieldHoldsItsLineWithoutTheLabelItLeadsWith)
{
    const QString field = QString::fromUtf16(u"福建省泉州市晋江市世纪大道394号 中央商务区36楼");
    const struct {
        const char16_t* line;
        qsizetype from;
    } cases[] = {
        {u"福建省泉州市晋江市世纪大道394号", 0},
        {u"地址：福建省泉州市晋江市世纪大道394号", 3},
        {u"地址 : 福建省泉州市晋江市世纪大道394号", 5},
        {u"@@ 福建省泉州市晋江市世纪大道394号", 3},
        {u"地址：厦门市思明区", -1}, // another address
        {u"地址：", -1}, // the label alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldPartStart(QString::fromUtf16(c.line), field), c.from) << QString::fromUtf16(c.line).toStdString();
}

} // namespace
