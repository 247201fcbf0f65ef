/*
 * Tests two helpers: tradeNameSpellings, which turns a host or mail address and an English name
 * into lower-case spellings, and companyChosenBySpelling, which replaces one character of a read
 * company name when the spelling contradicts it. The callback passed to the second helper supplies
 * the characters read alone at a given place. A name changes only when exactly one of those
 * characters fits the spelling.
 */
#include "outside/ocr/ChineseCompanySpelling.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The host contributes its first word: "yikang-bio.com.cn" gives "yikang", and a mail address uses
// the part after the "@". The English name gives one word without spaces or punctuation, as
// "yikangbiotech"; with no inputs the list is empty.
TEST(ChineseCompanySpellingTest, TradeNameIsSpelledByTheHostsFirstWordAndTheEnglishName)
{
    EXPECT_EQ(tradeNameSpellings(u"https://www.yikang-bio.com.cn/"_s, u"Yikang Biotech Corp."_s),
              (QStringList{u"yikang"_s, u"yikangbiotech"_s}));
    EXPECT_EQ(tradeNameSpellings(u"tian_j@yikang-bio.com"_s, {}), QStringList{u"yikang"_s});
    EXPECT_EQ(tradeNameSpellings(u"hnbc-food.com.cn"_s, u"Hainabaichuan"_s), (QStringList{u"hnbc"_s, u"hainabaichuan"_s}));
    EXPECT_EQ(tradeNameSpellings({}, {}), QStringList());
}

TEST(ChineseCompanySpellingTest, CharacterTheSpellingContradictsIsTheOneReadAloneThatIsSpelledSo)
{
    struct Case {
        const char16_t* read;
        const char* spelled;
        QStringList alone; // the character in the contradicted place read alone
        const char16_t* company;
    };
    const Case cases[] = {
        {u"荔康生物集团股份有限公司", "yikang", {u"症"_s, u"益"_s, u"益"_s}, u"益康生物集团股份有限公司"},
        {u"聚往珠宝有限公司", "jufu", {u"福"_s}, u"聚福珠宝有限公司"}, // the name's second character
        {u"荔康生物集团股份有限公司", "yikang", {u"益"_s, u"亿"_s}, u"荔康生物集团股份有限公司"}, // two spelled so
        {u"荔康生物集团股份有限公司", "yikang", {u"症"_s}, u"荔康生物集团股份有限公司"}, // none spelled so
        {u"益康生物集团股份有限公司", "yikang", {u"荔"_s}, u"益康生物集团股份有限公司"}, // spelled so already
        {u"儿站家纺有限公司", "jinxiu", {u"锦"_s}, u"儿站家纺有限公司"}, // two characters off
        {u"海纳百川餐饮管理有限公司", "hnbc", {u"海"_s}, u"海纳百川餐饮管理有限公司"}, // initials only
    };
    for (const Case& c : cases) {
        const QStringList alone = c.alone;
        // The lambda ignores the position it is asked about and always returns the case's
        // characters read alone.
        EXPECT_EQ(companyChosenBySpelling(QString::fromUtf16(c.read), {QString::fromLatin1(c.spelled)}, [&alone](qsizetype) { return alone; }),
                  QString::fromUtf16(c.company))
            << c.spelled;
    }
}

} // namespace
