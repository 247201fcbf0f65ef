#include "outside/ocr/chinese/ChineseSurnameSpelling.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

TEST(ChineseSurnameSpellingTest, SurnamesAreSpelledAsTaiwanHongKongAndTheMainlandSpellThem)
{
    struct Case {
        const char* word;
        const char16_t* han;
        bool spells;
    };
    const Case cases[] = {
        {"Chan", u"陳", true},        {"CHEN", u"陳", true},         {"Hsu", u"許", true},   {"Hui", u"許", true},
        {"Tang", u"鄧", true},        {"Lee", u"李", true},          {"Ng", u"吳", true},    {"Au-Yeung", u"歐陽", true},
        {"Szeto", u"司徒", true},     {"FAN-CHIANG", u"范姜", true}, {"Tang", u"干", false}, {"Lu", u"唐", false},
        {"Auyeungx", u"歐陽", false}, {"Chan", u"陳大", false},
        {"Zeng", u"曾", true},        {"Shan", u"單", true},         {"Ou", u"区", true},    {"Yuchi", u"尉迟", true},
        {"Piao", u"朴", true},        {"Chiu", u"仇", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spellsSurname(QString::fromLatin1(c.word), QString::fromUtf16(c.han)), c.spells) << c.word;
}

TEST(ChineseSurnameSpellingTest, FamilyNameWordsComeFromTheRomanisedNameAndTheMailParts)
{
    EXPECT_EQ(familyNameWords(u"LU Wai"_s, u"w.llu@x.tw"_s), (QStringList{u"LU"_s, u"Wai"_s, u"llu"_s, u"lu"_s, u"ll"_s}));
    EXPECT_TRUE(familyNameWords(u"Chan 2"_s, u"jtang@x.hk"_s).contains(u"tang"_s));
    EXPECT_EQ(familyNameWords({}, u"a1b@x.hk"_s), QStringList());
}

TEST(ChineseSurnameSpellingTest, TheRomanisedNameSpellsTheNameAsAnAddressDoes)
{
    EXPECT_EQ(romanisedNameAsMail(u"LU Chieh"_s), u"lu.chieh@"_s);
    EXPECT_EQ(romanisedNameAsMail(u" Pi-Hsia Chang-Chien "_s), u"pi-hsia.chang-chien@"_s);
    for (const QString& other : {u"Sunrise Optoelectronics Co., Ltd."_s, u"David"_s, u"Tel 2865 4257"_s, QString()})
        EXPECT_EQ(romanisedNameAsMail(other), QString()) << other.toStdString();
    // The engine weighed 傑 for the character it read as 低: the romanised name tells it.
    EXPECT_EQ(nameChosenByMail(u"盧 低"_s, {{u"盧"_s}, {u"低"_s, u"傑"_s}}, romanisedNameAsMail(u"LU Chieh"_s)), u"盧 傑"_s);
}

// An ink gain that favours the characters given, 0 otherwise.
InkGain inkFavouring(std::map<QChar, double> gains)
{
    return [gains](qsizetype at, QChar instead) {
        const auto it = gains.find(instead);
        return at == 0 && it != gains.end() ? it->second : -0.1;
    };
}

TEST(ChineseSurnameSpellingTest, AnUnspelledSurnameIsPutRightByTheWordsAndTheInk)
{
    struct Case {
        const char16_t* read;
        QStringList words;
        std::map<QChar, double> gains;
        const char16_t* taken;
    };
    const Case cases[] = {
        // A scrap before the name goes where the name after it has the spelled surname.
        {u"和 鄧瑞麟", {u"Tang"_s, u"Jui-Lin"_s}, {}, u"鄧 瑞麟"},
        // Hong Kong's spelling of the surname, the given name spelled in Wade-Giles anchoring it.
        {u"干 瑞麟", {u"Tang"_s, u"Jui-Lin"_s}, {{u'鄧', 0.05}}, u"鄧 瑞麟"},
        // Of two surnames the ink can hardly tell apart, the commoner.
        {u"唐 偉", {u"LU"_s, u"Wai"_s}, {{u'盧', 0.103}, {u'蘆', 0.087}}, u"盧 偉"},
        {u"唐 偉", {u"LU"_s, u"Wai"_s}, {{u'盧', 0.095}, {u'蘆', 0.105}}, u"唐 偉"},
        // A surname of a reading of its own (缪 Miao, in words mou or miu) misread as one like it.
        {u"谬 伟", {u"Miao"_s, u"Wei"_s}, {{u'缪', 0.08}}, u"缪 伟"},
        // Where no word spells a given name's character, the ink must show more.
        {u"唐 偉", {u"LU"_s, u"Wai"_s}, {{u'盧', 0.06}}, u"唐 偉"},
        // A surname a word spells stays, whatever the ink.
        {u"陳 大文", {u"Chan"_s, u"Tai-Man"_s}, {{u'林', 0.5}}, u"陳 大文"},
        {u"范姜 嘉欣", {u"FAN-CHIANG"_s, u"Ka-Yan"_s}, {{u'林', 0.5}}, u"范姜 嘉欣"},
        {u"許 怡萱", {u"Hsu"_s, u"Cindy"_s}, {{u'徐', 0.5}}, u"許 怡萱"},
        // No word that spells a surname: as read.
        {u"唐 偉", {u"Cindy"_s}, {{u'盧', 0.5}}, u"唐 偉"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameWithSpelledSurname(QString::fromUtf16(c.read), c.words, inkFavouring(c.gains)), QString::fromUtf16(c.taken))
            << QString::fromUtf16(c.read).toStdString() << " " << c.words.join(u' ').toStdString();
}

} // namespace
