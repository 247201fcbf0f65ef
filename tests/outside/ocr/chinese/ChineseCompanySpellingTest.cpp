#include "outside/ocr/chinese/ChineseCompanySpelling.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

TEST(ChineseCompanySpellingTest, TradeNameIsSpelledByTheHostsFirstWordAndTheEnglishName)
{
    EXPECT_EQ(tradeNameSpellings(u"https://www.yikang-bio.com.cn/"_s, u"Yikang Biotech Corp."_s),
              (QStringList{u"yikang"_s, u"yikangbiotech"_s}));
    EXPECT_EQ(tradeNameSpellings(u"tian_j@yikang-bio.com"_s, {}), QStringList{u"yikang"_s});
    EXPECT_EQ(tradeNameSpellings(u"hnbc-food.com.cn"_s, u"Hainabaichuan"_s), (QStringList{u"hnbc"_s, u"hainabaichuan"_s}));
    EXPECT_EQ(tradeNameSpellings({}, {}), QStringList());
}

TEST(ChineseCompanySpellingTest, TradeNameAsReadSpellsTheDomainFromItsStart)
{
    EXPECT_TRUE(tradeNameSpelledAsRead(u"永丰建设有限公司"_s, {u"yongfeng"_s})); // a county's name, and the trade name
    EXPECT_TRUE(tradeNameSpelledAsRead(u"晟达科技有限公司"_s, {u"shengda"_s}));
    EXPECT_FALSE(tradeNameSpelledAsRead(u"深圳市晗煦照明有限公司"_s, {u"hanxu"_s})); // after its place
    EXPECT_FALSE(tradeNameSpelledAsRead(u"神祺医药有限公司"_s, {u"yiqi"_s}));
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
        {u"晟达科技有限公司", "shengda", {u"嵊"_s}, u"晟达科技有限公司"}, // spelled so by another reading
        {u"长东贸易有限公司", "changle", {u"乐"_s}, u"长乐贸易有限公司"}, // 长 read chang, not zhang
    };
    for (const Case& c : cases) {
        const QStringList alone = c.alone;
        EXPECT_EQ(companyChosenBySpelling(QString::fromUtf16(c.read), {QString::fromLatin1(c.spelled)}, [&alone](qsizetype) { return alone; }),
                  QString::fromUtf16(c.company))
            << c.spelled;
    }
}

TEST(ChineseCompanySpellingTest, CharacterNoReadingAloneNamesIsTheOneSpelledSoThatTheInkLooksClearlyMostLike)
{
    struct Case {
        const char16_t* read;
        const char* spelled;
        std::map<char16_t, double> gains; // of the ink at the contradicted place
        const char16_t* company;
    };
    const Case cases[] = {
        {u"易盛物流有限公司", "dingsheng", {{u'鼎', 0.09}, {u'丁', 0.02}}, u"鼎盛物流有限公司"},
        {u"易盛物流有限公司", "dingsheng", {{u'鼎', 0.03}}, u"易盛物流有限公司"}, // not clearly
        {u"易盛物流有限公司", "dingsheng", {{u'鼎', 0.09}, {u'定', 0.08}}, u"易盛物流有限公司"}, // two alike
        {u"易盛物流有限公司", "dingsheng", {{u'薡', 0.12}}, u"易盛物流有限公司"}, // a rare character
        {u"嘉芦贸易有限公司", "jiaxin", {{u'鑫', 0.09}}, u"嘉鑫贸易有限公司"}, // of the national set's second level
        {u"华于纺织有限公司", "huajin", {{u'瑾', 0.08}, {u'金', 0.02}}, u"华瑾纺织有限公司"},
        {u"永豐建設有限公司", "yungfeng", {{u'嵱', 0.12}, {u'甬', 0.09}}, u"永豐建設有限公司"}, // Wade-Giles of 永
        {u"绿源环保有限公司", "lvyuan", {{u'率', 0.09}}, u"绿源环保有限公司"}, // ü written v
        {u"晟达科技有限公司", "shengda", {{u'嵊', 0.09}}, u"晟达科技有限公司"}, // 晟 read sheng as well as cheng
        {u"重兴电子有限公司", "chongxin", {{u'鑫', 0.09}}, u"重鑫电子有限公司"}, // 重 read chong as well as zhong
        {u"中搬建设有限公司", "zhongchen", {{u'貞', 0.12}, {u'辰', 0.08}}, u"中辰建设有限公司"}, // 貞 of the other script
        {u"中搬建设有限公司", "zhongchen", {{u'真', 0.12}, {u'辰', 0.08}}, u"中辰建设有限公司"}, // 真 spelled so in Wade-Giles only
        {u"瞪风照明有限公司", "hanxu", {{u'晗', 0.09}, {u'煦', 0.08}}, u"晗煦照明有限公司"}, // two characters misread
        {u"瞪风照明有限公司", "hanxu", {{u'晗', 0.09}, {u'煦', 0.05}}, u"瞪风照明有限公司"}, // the second not clearly
        {u"焉理粮油有限公司", "aihui", {{u'瑷', 0.08}, {u'珲', 0.07}, {u'辉', 0.03}}, u"瑷珲粮油有限公司"},
    };
    for (const Case& c : cases) {
        const std::map<char16_t, double> gains = c.gains;
        const auto gain = [&gains](qsizetype, QChar instead) {
            const auto it = gains.find(instead.unicode());
            return it != gains.end() ? it->second : 0.0;
        };
        EXPECT_EQ(companyChosenBySpelling(QString::fromUtf16(c.read), {QString::fromLatin1(c.spelled)}, [](qsizetype) { return QStringList(); },
                                          gain),
                  QString::fromUtf16(c.company))
            << c.spelled;
    }
}

TEST(ChineseCompanySpellingTest, RareCharacterTheLanguageWritesIsWeighedOnTheMainland)
{
    struct Case {
        const char16_t* read;
        const char* spelled;
        std::map<char16_t, double> gains;
        bool written; // whether the dictionary writes the characters
        const char16_t* company;
    };
    const Case cases[] = {
        {u"神祺医药有限公司", "yiqi", {{u'祎', 0.09}}, true, u"祎祺医药有限公司"}, // outside GB 2312
        {u"神祺医药有限公司", "yiqi", {{u'祎', 0.09}}, false, u"神祺医药有限公司"}, // a variant of old texts
        {u"神祺医药有限公司", "yiqi", {{u'祎', 0.09}, {u'禕', 0.12}}, true, u"祎祺医药有限公司"}, // 禕 of the other script
        {u"神祺医药有限公司", "yiqi", {{u'祎', 0.09}, {u'依', 0.02}}, true, u"祎祺医药有限公司"}, // a common one not alike
        {u"易盛物流有限公司", "dingsheng", {{u'鼎', 0.09}, {u'薡', 0.14}}, true, u"鼎盛物流有限公司"}, // the common one alike
        {u"易盛物流有限公司", "dingsheng", {{u'鼎', 0.09}, {u'薡', 0.10}}, true, u"鼎盛物流有限公司"},
    };
    for (const Case& c : cases) {
        const std::map<char16_t, double> gains = c.gains;
        const auto gain = [&gains](qsizetype, QChar instead) {
            const auto it = gains.find(instead.unicode());
            return it != gains.end() ? it->second : 0.0;
        };
        const bool written = c.written;
        EXPECT_EQ(companyChosenBySpelling(QString::fromUtf16(c.read), {QString::fromLatin1(c.spelled)},
                                          [](qsizetype) { return QStringList(); }, gain, false, [written](QChar) { return written; }),
                  QString::fromUtf16(c.company))
            << c.spelled;
    }
}

} // namespace
