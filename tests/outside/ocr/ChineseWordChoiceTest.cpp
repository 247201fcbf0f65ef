#include "outside/ocr/ChineseWordChoice.h"

#include "outside/ocr/ChineseWords.h"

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

} // namespace
