#include "outside/ocr/chinese/ChineseNameMail.h"

#include "outside/ocr/chinese/ChineseWords.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

TEST(ChineseNameMailTest, HanCharactersAreSpelledInPinyinAndWadeGiles)
{
    struct Case {
        const char16_t* han;
        QStringList ways;
    };
    const Case cases[] = {
        {u"张", {u"zhang"_s, u"chang"_s}},  {u"謝", {u"xie"_s, u"hsieh"_s}},
        {u"蔡", {u"cai"_s, u"tsai"_s}},     {u"志", {u"zhi"_s, u"chih"_s}},
        {u"郭", {u"guo"_s, u"kuo"_s}},      {u"林", {u"lin"_s}},
        {u"雄", {u"xiong"_s, u"hsiung"_s}}, {u"A", {}},
        // Every reading of a character read otherwise in names (曾 Zeng, 单 Shan).
        {u"曾", {u"ceng"_s, u"zeng"_s, u"tseng"_s}}, {u"单", {u"dan"_s, u"chan"_s, u"shan"_s, u"tan"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(romanisationsOfHan(QString::fromUtf16(c.han).front()), c.ways) << QString::fromUtf16(c.han).toStdString();
}

TEST(ChineseNameMailTest, LocalPartSpellsTheNamesPartsWholeOrByInitials)
{
    struct Case {
        const char* local;
        const char16_t* name;
        bool spells;
    };
    const Case cases[] = {
        {"wei.zhang", u"张伟", true},       {"wzhang", u"张 伟", true},
        {"zhang_w", u"张伟", true},         {"zhiqiang.wang", u"王志强", true},
        {"chihming-chen", u"陳志明", true}, {"zqwang", u"王志强", true},
        {"yi.sima", u"司马熠", true},       {"Wei.Zhang", u"张伟", true},
        {"sales", u"张伟", false},          {"w", u"张伟", false},
        {"zhang.zhang", u"张伟", false},    {"kchenc", u"陳國", false},
        {"lin", u"Lin Wei", false},
        // Digits after the name are the holder's own, a year or a count; not inside it.
        {"wei.zhang2", u"张伟", true},      {"jingyan53", u"池景琰", true},
        {"murongkai89", u"慕容恺", true},   {"wei2zhang", u"张伟", false},
        {"20461", u"张伟", false},
        {"miao.wei", u"缪伟", true},        {"jing.yuchi", u"尉迟静", true},
        {"qin_h", u"覃华", true},           {"yue.zhang", u"张乐", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localPartSpellsName(QString::fromLatin1(c.local), QString::fromUtf16(c.name)), c.spells) << c.local;
}

TEST(ChineseNameMailTest, MailIsMendedOnlyWhereOneMendSpellsTheName)
{
    struct Case {
        const char* read;
        const char16_t* name;
        const char* mended;
        bool traditional = false;
    };
    const Case cases[] = {
        {"Email.wei.zhang@hx.cn", u"张伟", "wei.zhang@hx.cn"}, // a label run into it
        {"E-mail:wzhang@hx.cn", u"张伟", "wzhang@hx.cn"},
        {"w.w.zhang@hx.cn", u"张伟", "w.zhang@hx.cn"}, // a part read twice
        {"wxuG@yf.com.cn", u"徐伟", "wxu@yf.com.cn"}, // the "@" read as a capital beside it too
        {"wei.chenQ@hx.cn", u"陈伟", "wei.chen@hx.cn"},
        {"Ewxu@hx.cn", u"徐伟", "wxu@hx.cn"}, // a label's letter run into it
        {"Yichun.chen@hx.tw", u"陳怡君", "Yichun.chen@hx.tw", true}, // a capital of the address's own
        {"hang.wei@hx.cn", u"张伟", "zhang.wei@hx.cn"}, // first letters lost
        {"hang.wei@hx.tw", u"張偉", "chang.wei@hx.tw", true},
        {"zhigiang.wang@hx.cn", u"王志强", "zhiqiang.wang@hx.cn"}, // a letter of a like shape
        {"dianhua-liang@hx.com", u"梁建华", "jianhua-liang@hx.com"},
        {"1ei.zhang@hx.cn", u"张磊", "lei.zhang@hx.cn"},
        {"chihrning.chen@hx.tw", u"陳志明", "chihming.chen@hx.tw", true},
        {"chunmei.gian64@hx.cn", u"钱春梅", "chunmei.qian64@hx.cn"}, // the holder's digits after the name
        {"gianj54@hx.cn", u"钱晶晶", "qianj54@hx.cn"},
        {"wzhang@hx.cn", u"张伟", "wzhang@hx.cn"}, // whole already
        {"info@hx.cn", u"张伟", "info@hx.cn"}, // no name's
        {"wei.feng@kt.tw", u"馮和薇", "wei.feng@kt.tw", true}, // the name holds a character too many
        {"kwan@hx.hk", u"關嬋", "kwan@hx.hk"},
        {"emily.zhang@hx.cn", u"张伟", "emily.zhang@hx.cn"},
        {"kchene@hk.tw", u"陳國", "kchene@hk.tw", true}, // "kchenc" would spell the family twice
        {"wei.zhang", u"张伟", "wei.zhang"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mailMendedByName(QString::fromLatin1(c.read), QString::fromUtf16(c.name), c.traditional).toStdString(), c.mended)
            << c.read;
}

TEST(ChineseNameMailTest, MailReadAsWebAddressIsToldByTheNameBeforeItsAt)
{
    struct Case {
        const char* web;
        const char16_t* name;
        const char* mail;
    };
    const Case cases[] = {
        {"jianguoodingsheng-log.cn", u"黄建国", "jianguo@dingsheng-log.cn"},
        {"wzhangahx.com.cn", u"张伟", "wzhang@hx.com.cn"},
        {"hguoGbaichuan-chem.cn", u"郭海燕", "hguo@baichuan-chem.cn"}, // a capital G for the "@"
        {"www.jianguoodingsheng-log.cn", u"黄建国", ""}, // a web address
        {"dingsheng-log.cn", u"黄建国", ""}, // no name before the host
        {"jianguoodingsheng-log.cn/about", u"黄建国", ""}, // a path: a web address
    };
    for (const Case& c : cases)
        EXPECT_EQ(mailReadAsWebAddress(QString::fromLatin1(c.web), QString::fromUtf16(c.name)).toStdString(), c.mail) << c.web;
}

TEST(ChineseNameMailTest, NameCharacterIsChosenAmongAlternativesByTheMail)
{
    const std::vector<QStringList> choices{{u"司"_s}, {u"马"_s}, {u"负"_s, u"贞"_s, u"钊"_s}};
    EXPECT_EQ(nameChosenByMail(u"司马 负"_s, choices, u"zhao.sima@tr.cn"_s), u"司马 钊"_s);
    // The address spells the name as read, or spells neither: the name stays.
    EXPECT_EQ(nameChosenByMail(u"司马 负"_s, choices, u"sima@tr.cn"_s), u"司马 负"_s);
    EXPECT_EQ(nameChosenByMail(u"司马 负"_s, choices, u"sales@tr.cn"_s), u"司马 负"_s);
    // The alternatives read for another count of characters belong to another reading.
    EXPECT_EQ(nameChosenByMail(u"司马 负"_s, {{u"司"_s}, {u"钊"_s}}, u"zhao.sima@tr.cn"_s), u"司马 负"_s);
    // The alternative spelled by its initial alone ("楷" for the "k" of "zhong_k"), in the other
    // system than the rest ("格" as Wade-Giles "ko" beside pinyin "zhong"), or no other character of
    // the name spelled ("录" as the family name for "lu@"): the name stays.
    EXPECT_EQ(nameChosenByMail(u"钟 档"_s, {{u"钟"_s}, {u"档"_s, u"楷"_s}}, u"zhong_k@tr.cn"_s), u"钟 档"_s);
    EXPECT_EQ(nameChosenByMail(u"钟 档"_s, {{u"钟"_s}, {u"档"_s, u"格"_s}}, u"ko.zhong@tr.cn"_s), u"钟 档"_s);
    EXPECT_EQ(nameChosenByMail(u"姚 豆"_s, {{u"姚"_s, u"录"_s}, {u"豆"_s}}, u"lu@tr.cn"_s), u"姚 豆"_s);
    // ü after l or n spelled with a v, as addresses do ("lv" for 吕 lü), not for lu.
    EXPECT_EQ(nameChosenByMail(u"昌 博文"_s, {{u"昌"_s, u"吕"_s}, {u"博"_s}, {u"文"_s}}, u"bowen-lv@zh.cn"_s), u"吕 博文"_s);
    EXPECT_EQ(nameChosenByMail(u"昌 博文"_s, {{u"昌"_s, u"路"_s}, {u"博"_s}, {u"文"_s}}, u"bowen-lv@zh.cn"_s), u"昌 博文"_s);
    // Two alternatives the address spells alike: neither is taken.
    EXPECT_EQ(nameChosenByMail(u"王 负"_s, {{u"王"_s}, {u"负"_s, u"伟"_s, u"玮"_s}}, u"wei.wang@hx.cn"_s), u"王 负"_s);
}

TEST(ChineseNameMailTest, AlternativeTheMailSpellsGivesWayToOneSpelledAlikeTheInkIsClearlyMoreLike)
{
    // 宇 (yu) read 字, the engine weighing 于 (yu) for it and not 宇.
    const std::vector<QStringList> choices{{u"孔"_s}, {u"字"_s, u"于"_s}, {u"航"_s}};
    struct Case {
        std::map<QChar, double> gains; // of the ink of the second character, for the characters named
        const char16_t* name;
    };
    const Case cases[] = {
        {{{u'宇', 0.12}, {u'于', -0.2}}, u"孔 宇航"},
        {{{u'宇', 0.03}, {u'于', -0.2}}, u"孔 于航"}, // not clearly more like it
        {{{u'宇', 0.12}, {u'于', 0.11}}, u"孔 于航"}, // the engine's alternative about as like
        {{{u'宇', 0.12}, {u'雨', 0.11}}, u"孔 于航"}, // two spelled alike as like
    };
    for (const Case& c : cases) {
        const std::map<QChar, double> gains = c.gains;
        EXPECT_EQ(nameChosenByMail(u"孔 字航"_s, choices, u"yuhang.kong@dx.cn"_s,
                                   [&gains](qsizetype at, QChar instead) { return at == 1 && gains.count(instead) ? gains.at(instead) : 0.0; }),
                  QString::fromUtf16(c.name));
    }
}

TEST(ChineseNameMailTest, NameCharacterTheAlternativesLackIsChosenByItsInkAmongThoseTheMailSpells)
{
    struct Case {
        const char16_t* read;
        const char* mail;
        std::map<QChar, double> gains; // of the ink of the second character, for the characters named
        const char16_t* name;
    };
    const Case cases[] = {
        // 昊 (hao) misread 吴 (wu), the engine weighing neither: "haotian.lu" spells 昊 in its place.
        {u"卢 吴天", "haotian.lu@ls.cn", {{u'昊', 0.05}}, u"卢 昊天"},
        {u"卢 吴天", "haotian.lu88@ls.cn", {{u'昊', 0.05}}, u"卢 昊天"},
        // The address spells all of the name but 吴: the ink need only look more like 昊 than like
        // any other character spelled so, of the card's script (蕓 is traditional 芸).
        {u"卢 吴天", "haotian.lu@ls.cn", {{u'昊', 0.03}}, u"卢 昊天"},
        {u"卢 吴天", "haotian.lu@ls.cn", {{u'昊', -0.01}}, u"卢 吴天"},
        {u"邵 葬", "yun-shao@jz.cn", {{u'蕓', 0.06}, {u'赟', 0.05}}, u"邵 赟"},
        {u"卢 吴天", "haotian.lu@ls.cn", {{u'昊', 0.2}, {u'皓', 0.19}}, u"卢 吴天"}, // two alike
        {u"卢 吴天", "hao.lu@ls.cn", {{u'昊', 0.2}}, u"卢 吴天"}, // "hao" is not all of the given name
        {u"卢 吴天", "wutian.lu@ls.cn", {{u'昊', 0.5}}, u"卢 吴天"}, // spelled as read
        // 晟 (sheng, or cheng in common words) misread 晨 (chen).
        {u"卢 晨", "sheng.lu@ls.cn", {{u'晟', 0.05}}, u"卢 晟"},
        // A lone given name ("lu@" for 璐) confirms its place by nothing else: more ink is asked.
        {u"姚 豆", "lu@ls.cn", {{u'璐', 0.05}}, u"姚 豆"},
        {u"姚 豆", "lu@ls.cn", {{u'璐', 0.15}}, u"姚 璐"},
    };
    for (const Case& c : cases) {
        const std::map<QChar, double> gains = c.gains;
        const QString read = QString::fromUtf16(c.read);
        EXPECT_EQ(
            nameChosenByMail(read, std::vector<QStringList>(size_t(QString(read).remove(u' ').size())), QString::fromLatin1(c.mail),
                             [&gains](qsizetype at, QChar instead) { return at == 1 && gains.count(instead) ? gains.at(instead) : 0.0; }),
            QString::fromUtf16(c.name))
            << c.mail;
    }
}

TEST(ChineseNameMailTest, InkChoosesTheSpelledCharacterWhereTheRowWasReadInMorePieces)
{
    // 喆 (zhe), outside the engine's alphabet, read as two pieces: "村二二半" for the row of 杜茵.
    const std::vector<QStringList> pieces{{u"村"_s}, {u"二"_s}, {u"二"_s}, {u"半"_s}};
    const InkGain gain = [](qsizetype at, QChar instead) { return at == 1 && instead == u'喆' ? 0.2 : 0.0; };
    EXPECT_EQ(nameChosenByMail(u"杜 茵"_s, pieces, u"zhe.du@163.com"_s, gain), u"杜 喆"_s);
    EXPECT_EQ(nameChosenByMail(u"杜 茵"_s, pieces, u"zhe.du@163.com"_s), u"杜 茵"_s);
}

TEST(ChineseNameMailTest, CharactersTheLanguageWritesNoWordWithAreNoName)
{
    // 宸 (chen) read 宕 beside "luchenming": 鬒, spelled alike and of an old text, looks about as like.
    ChineseWords words(QByteArray("紫宸 30 n\n晨 900 n\n"));
    const std::function<bool(QChar)> written = [&words](QChar c) { return words.writes(c); };
    const InkGain gain = [](qsizetype at, QChar instead) {
        return at != 1 ? 0.0 : instead == u'宸' ? 0.032 : instead == u'鬒' ? 0.03 : 0.0;
    };
    const std::vector<QStringList> none(3);
    EXPECT_EQ(nameChosenByMail(u"卢 宕铭"_s, none, u"luchenming@hy.cn"_s, gain, false, written), u"卢 宸铭"_s);
    EXPECT_EQ(nameChosenByMail(u"卢 宕铭"_s, none, u"luchenming@hy.cn"_s, gain), u"卢 宕铭"_s);
}

} // namespace
