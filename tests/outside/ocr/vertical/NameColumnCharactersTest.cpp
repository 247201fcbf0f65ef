// A name's column in thin type, read again one character at a time.
#include "outside/ocr/vertical/NameColumnCharacters.h"

#include "outside/ocr/japanese/NameReading.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The name built from the characters replaces the whole reading only where the furigana or a Latin
// word spells it; for example, honda spells 本田 in the first case, which gives 本田 望.
TEST(NameColumnCharacters, TheCharactersNameIsTakenWhereTheCardSpellsItsReading)
{
    // The read field is the column read whole, and characters is the same column read one
    // character at a time.
    const struct {
        const char* what;
        QString read;
        // There is one entry for each character read; a "+" among them leaves the whole reading as
        // it was.
        QStringList characters;
        QString furigana;
        QStringList latin;
        QString name;
    } cases[] = {
        {"a kanji read as two characters, the e-mail spelling the family name", u"本田で主"_s, {u"本"_s, u"田"_s, u"望"_s}, {},
         {u"nozomi"_s, u"honda"_s}, u"本田 望"_s},
        {"a kanji misread, the romanised name spelling both parts", u"村上 千圭"_s, {u"村"_s, u"上"_s, u"千"_s, u"尋"_s}, {},
         {u"MURAKAMI"_s, u"Chihiro"_s}, u"村上 千尋"_s},
        {"the furigana reading the characters' name", u"村上 千圭"_s, {u"村"_s, u"上"_s, u"千"_s, u"尋"_s}, u"むらかみ ちひろ"_s, {},
         u"村上 千尋"_s},
        {"nothing spelling either", u"村上 千圭"_s, {u"村"_s, u"上"_s, u"千"_s, u"尋"_s}, {}, {u"info"_s}, u"村上 千圭"_s},
        {"the read name spelled as well", u"村上 千尋"_s, {u"村"_s, u"上"_s, u"千"_s, u"圭"_s}, {}, {u"murakami"_s, u"chihiro"_s},
         u"村上 千尋"_s},
        {"a character that reads as no kana or kanji", u"本田で主"_s, {u"本"_s, u"田"_s, u"+"_s}, {}, {u"honda"_s}, u"本田で主"_s},
        {"characters that make no known name", u"了眉 慎吾"_s, {u"関"_s, u"蛋"_s, u"吾"_s}, {}, {u"shingo"_s, u"seki"_s},
         u"了眉 慎吾"_s},
    };
    // One NameReading is built once and handed to every call.
    NameReading names;
    for (const auto& c : cases)
        EXPECT_EQ(nameOfItsCharacters(c.read, c.characters, c.furigana, c.latin, names), c.name) << c.what;
}
