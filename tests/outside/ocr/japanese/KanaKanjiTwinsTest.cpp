// Katakana and kanji of one shape, told by the script of the characters beside them.
#include "outside/ocr/japanese/KanaKanjiTwins.h"

#include <gtest/gtest.h>

TEST(KanaKanjiTwins, TwinTakesTheScriptOfItsNeighbours)
{
    const struct {
        QString read, wanted;
    } cases[] = {
        {u"株式会社富士見精エ"_qs, u"株式会社富士見精工"_qs},
        {u"エ藤ロジテック"_qs, u"工藤ロジテック"_qs},
        {u"丸カ商事"_qs, u"丸力商事"_qs},
        {u"(株)テク口ス"_qs, u"(株)テクロス"_qs},
        {u"ロ一タス技研"_qs, u"ロータス技研"_qs},
        // 工 whose thin lower bar the scan lost, read as 丁 or a Latin T: 丁 between kanji or after
        // a trade name's kana, T also after a kanji at the end.
        {u"有限会社昭和丁務店"_qs, u"有限会社昭和工務店"_qs},
        {u"有限会社ひのき丁務店"_qs, u"有限会社ひのき工務店"_qs},
        {u"アルファ丁業㈱"_qs, u"アルファ工業㈱"_qs},
        {u"㈱光陽建T"_qs, u"㈱光陽建工"_qs},
        {u"大成T業株式会社"_qs, u"大成工業株式会社"_qs},
        // A block's 丁 (丁目), 丁 at a name's head and a T of Latin letters stay as read.
        {u"一丁目商店"_qs, u"一丁目商店"_qs},
        {u"丁子屋本舗"_qs, u"丁子屋本舗"_qs},
        {u"TKテクノ㈱"_qs, u"TKテクノ㈱"_qs},
        {u"日本IT研究所"_qs, u"日本IT研究所"_qs},
        // Katakana in a katakana word, kanji beside kanji, and a twin by hiragana stay as read.
        {u"コーエイ工業"_qs, u"コーエイ工業"_qs},
        {u"アルファ建工"_qs, u"アルファ建工"_qs},
        {u"ピース工房"_qs, u"ピース工房"_qs},
        {u"みらいカ学院"_qs, u"みらいカ学院"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withTwinsInTheirNeighboursScript(c.read), c.wanted) << c.read.toStdString();
}
