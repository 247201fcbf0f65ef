// The person-name dictionary's lines as the name corrections take them.
#include "outside/ocr/japanese/DictionaryPersonNames.h"
#include "outside/ocr/japanese/PostalCodeDirectory.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(DictionaryPersonNames, LineGivesItsNamesOfTheKindTheirNotesName)
{
    const struct {
        QString line;
        QStringList names; // text, reading, and f (family), g (given) or fg (either)
    } cases[] = {
        {u"そうた /颯太;名/草太;名/壮太;人名/"_qs, {u"颯太 ソウタ g"_qs, u"草太 ソウタ g"_qs, u"壮太 ソウタ fg"_qs}},
        {u"あがた /縣;姓/あがた;姓,名/"_qs, {u"縣 アガタ f"_qs, u"あがた アガタ fg"_qs}},
        {u"あがりえ /東江;人名&地名/我妻;人名 姓/"_qs, {u"東江 アガリエ fg"_qs, u"我妻 アガリエ f"_qs}},
        {u"みなと /港;姓/湊;人名 親方名/"_qs, {u"港 ミナト f"_qs, u"湊 ミナト fg"_qs}},
        // Full names, wrestlers' names and entries in other letters are no names of a part.
        {u"たなかはなこ /田中花子;人名,フルネーム/"_qs, {}},
        {u"たかのはな /貴乃花;人名 力士人名/"_qs, {}},
        {u"あい /I;人名/愛;名/"_qs, {u"愛 アイ g"_qs}},
        // Lines of another shape.
        {u"Sota /颯太;名/"_qs, {}},
        {u"そうた"_qs, {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const DictionaryPersonName& n : personNamesOfLine(c.line))
            got << n.text + u' ' + n.reading + u' ' + (n.family ? u"f"_qs : QString()) + (n.given ? u"g"_qs : QString());
        EXPECT_EQ(got, c.names) << c.line.toStdString();
    }
}

TEST(DictionaryPersonNames, MissingDictionaryGivesNoNames)
{
    EXPECT_TRUE(loadDictionaryPersonNames(u"/nonexistent/SKK-JISYO.jinmei"_qs).empty());
}

// The dictionaries' EUC-JIS text, each line converted alone: one the converter could not read, or
// one cut inside a character, leaves nothing behind for the next.
TEST(DictionaryPersonNames, EachLineOfDictionaryTextConvertsAlone)
{
    const struct {
        std::string_view bytes;
        QString text;
    } lines[] = {
        {"\xa4\xbd\xa4\xa6\xa4\xbf /\xf1\xa5\xc2\xc0;\xcc\xbe/", u"そうた /颯太;名/"_qs},
        {"\xa4\xbd\xa4", {}},
        {"\xa4\xa2\xa4\xa4", u"あい"_qs},
        {"\xff\xfe", {}},
        {"\xa4\xab\xa4\xf7", u"か\u304b\u309a"_qs},
        {"/", u"/"_qs},
        {{}, {}},
    };
    for (const auto& line : lines)
        EXPECT_EQ(fromDictionaryText(line.bytes), line.text) << line.text.toStdString();
}
