/*
 * Checks votedCharacters, which merges several readings of one name row into one string by
 * choosing, place by place, the character its readings give most confidence in total. The reading
 * helper turns a text and a confidence for each character into the engine's symbols. Each case
 * pairs those readings with the row as first read and the expected vote.
 */
#include "outside/ocr/chinese/ChineseRowVotes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A reading of a row: its characters and the engine's confidence of each.
std::vector<TesseractEngine::Symbol> reading(const QString& text, std::vector<int> confidences)
{
    std::vector<TesseractEngine::Symbol> symbols;
    for (qsizetype i = 0; i < text.size(); ++i) {
        TesseractEngine::Symbol s;
        s.text = text.mid(i, 1);
        // Each character of the text becomes one symbol, in order. The confidences need an entry
        // per character, since at() throws std::out_of_range on a shorter list.
        s.confidence = confidences.at(size_t(i));
        symbols.push_back(s);
    }
    return symbols;
}

TEST(ChineseRowVotesTest, EachPlaceTakesTheCharacterItsReadingsGiveMostConfidence)
{
    struct Case {
        const char* why;
        std::vector<std::vector<TesseractEngine::Symbol>> readings;
        const char16_t* asRead;
        const char16_t* voted;
    };
    // In the half rule, 梓 sums 15+57+72=144 against 样's 92+92=184, which is at least half, so the
    // first reading stays; 傅's 47 against 倩's 89+84=173 is under half, so it loses.
    const Case cases[] = {
        {"a misreading surer in one reading loses to the character read in most",
         {reading(u"郑傅"_s, {92, 79}), reading(u"郑倩"_s, {92, 70}), reading(u"郑倩"_s, {81, 84}), reading(u"郑倩"_s, {90, 45})},
         u"", u"郑倩"},
        {"confidences add up over the readings",
         {reading(u"蒋泽宇"_s, {48, 71, 92}), reading(u"薪泽宇"_s, {37, 66, 80}), reading(u"蒋泽宇"_s, {49, 78, 92}),
          reading(u"薪泽于"_s, {3, 69, 61})},
         u"将证于", u"蒋泽宇"},
        {"scraps of a rule or a logo and Latin letters are no characters of the name",
         {reading(u"|蔡鹏飞"_s, {62, 90, 28, 52}), reading(u"蔡鹏飞x"_s, {90, 57, 51, 10}), reading(u"|葵月飞"_s, {85, 41, 0, 41})},
         u"华鹏飞", u"蔡鹏飞"},
        {"a row read with a character split in two counts as many as the readings surest of it",
         {reading(u"郭红霞"_s, {93, 90, 60}), reading(u"郭红人起"_s, {93, 88, 20, 10}), reading(u"郭红霞"_s, {95, 91, 72})},
         u"郭红人起", u"郭红霞"},
        {"no reading holds two characters", {reading(u"oes"_s, {43, 40, 30}), reading(u"张"_s, {90})}, u"", u""},
        {"the character first read stays where it won half as much as another",
         {reading(u"薛梓轩"_s, {64, 15, 79}), reading(u"薛梓轩"_s, {26, 57, 79}), reading(u"薛梓轩"_s, {50, 72, 60}),
          reading(u"薛样轩"_s, {17, 92, 84}), reading(u"薛样轩"_s, {41, 92, 74})},
         u"薛梓轩", u"薛梓轩"},
        {"but not where it won less", {reading(u"郑倩"_s, {92, 89}), reading(u"郑倩"_s, {81, 84}), reading(u"郑傅"_s, {85, 47})}, u"郑傅", u"郑倩"},
    };
    // The why text is printed on failure to name the case.
    for (const Case& c : cases)
        EXPECT_EQ(votedCharacters(c.readings, QString::fromUtf16(c.asRead)), QString::fromUtf16(c.voted)) << c.why;
}

} // namespace
