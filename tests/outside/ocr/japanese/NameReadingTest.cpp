#include "outside/ocr/japanese/NameReading.h"

#include "outside/ocr/japanese/JapaneseNameCorrection.h"
#include "outside/ocr/japanese/JapanesePersonWords.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

TEST(NameReading, JapaneseNamesReadFromTheDictionary)
{
    const struct {
        const char16_t* name;
        const char16_t* reading;
    } cases[] = {
        // Printed without a blank: the family name ends where the dictionary says.
        {u"山田太郎", u"ヤマダ タロウ"},
        {u"服部直樹", u"ハットリ ナオキ"},
        // Printed with a blank, also the ideographic one: each word read alone.
        {u"中村 健一", u"ナカムラ ケンイチ"},
        {u"阿部\u3000誠", u"アベ マコト"},
        {u"  伊藤  翔太 ", u"イトウ ショウタ"},
        // Not wholly Japanese, or a part the dictionary cannot read: no reading rather than a guess.
        {u"Anna Lopez", u""},
        {u"山田 Taro", u""},
        {u"髙橋一郎", u""},
        {u"", u""},
        {u"\u3000", u""},
    };
    NameReading readings;
    for (const auto& c : cases) {
        EXPECT_EQ(readings.reading(QString::fromUtf16(c.name)), QString::fromUtf16(c.reading))
            << QString::fromUtf16(c.name).toStdString();
    }
}

TEST(NameReading, WhereTheFamilyNameEnds)
{
    const struct {
        const char16_t* name;
        int family;
    } cases[] = {
        // Family names of one to four characters, given names of one to three, in kanji or kana.
        {u"日下部肇", 3},
        {u"林薫", 1},
        {u"佐久間カオリ", 3},
        {u"勅使河原千尋", 4},
        // A family name the dictionary files as a place, or reads as two words, before a given name it knows.
        {u"薬袋美月", 2},
        {u"王生さやか", 2},
        // Departments, titles and places are no names.
        {u"九州支社", 0},
        {u"監査役", 0},
        {u"物流センター", 0},
        {u"横浜営業所", 0},
        {u"東京都", 0},
    };
    NameReading readings;
    for (const auto& c : cases)
        EXPECT_EQ(readings.familyNameLength(QString::fromUtf16(c.name)), c.family) << QString::fromUtf16(c.name).toStdString();
}

} // namespace

namespace {

TEST(NameReading, MisreadKanjiPutRightByThePrintedReading)
{
    // `inkLike`: a kanji the printed ink of the name looks clearly like, where it stands.
    const struct {
        const char16_t* name;
        const char16_t* furigana;
        const char16_t* romanised;
        char16_t inkLike;
        const char16_t* corrected;
    } cases[] = {
        // A character the dictionary's name of that reading shares, or one the ink looks like.
        {u"官原 誠", u"すがわら まこと", u"", u'菅', u"菅原 誠"},
        {u"御手涯 さくら", u"ミタライ サクラ", u"", 0, u"御手洗 さくら"},
        {u"山日 由美", u"", u"YAMAGUCHI Yumi", 0, u"山口 由美"},
        {u"山日 由美", u"", u"Yumi Yamaguchi", 0, u"山口 由美"},
        {u"官原 誠", u"", u"s.sugawara@tsubakiyama.com", u'菅', u"菅原 誠"},
        {u"山田 誠", u"", u"s.sugawara@tsubakiyama.com", 0, u"山田 誠"},
        {u"官原 誠", u"", u"", u'菅', u"菅原 誠"},
        // A 一 the column lost after a given name's kanji, which the printed reading spells.
        {u"上田 優", u"うえだ ゆういち", u"", 0, u"上田 優一"},
        {u"水野 優", u"", u"yuichi@mitsuboshi-kogyo.co.jp", 0, u"水野 優一"},
        // Without a blank: where both parts have their readings.
        {u"官原誠", u"すがわら まこと", u"", u'菅', u"菅原 誠"},
        // Latin specks after the name go when the romanised name is printed apart.
        {u"岡部 28", u"", u"OKABE Makoto", 0, u"岡部"},
        {u"官原 誠 AA", u"", u"SUGAWARA Makoto", u'菅', u"菅原 誠"},
        {u"岡部 28", u"", u"Makoto Okabe", 0, u"岡部"},
        {u"岡部 28", u"", u"", 0, u"岡部 28"},
        {u"岡部 28", u"", u"Polaris Data", 0, u"岡部 28"},
        // A name that has its printed reading, or one the dictionary knows under another reading
        // whose ink looks like what was read, stays as read.
        {u"菅原 誠", u"スガハラ マコト", u"", 0, u"菅原 誠"},
        {u"栗栖 亜希子", u"くるす あきこ", u"", 0, u"栗栖 亜希子"},
        {u"官原 誠", u"すがわら まこと", u"", 0, u"官原 誠"},
        // A name given today that only the person-name dictionary knows, under the reading the
        // card prints, is no misread name of that reading sharing a kanji ("由真" for 悠真).
        {u"藤原 悠真", u"", u"FUJIWARA Yuma", 0, u"藤原 悠真"},
        // A given name the person-name dictionary knows under another reading (大和, だいわ beside
        // "Yamato") is no tall kanji cut in two whose lower half (和, やまと) is the name.
        {u"相馬 大和", u"", u"Soma Yamato", 0, u"相馬 大和"},
        // Nothing in common with any name of that reading, no printed reading, or not Japanese.
        {u"山田 誠", u"すがわら まこと", u"", 0, u"山田 誠"},
        {u"官原 誠", u"", u"", 0, u"官原 誠"},
        {u"Anna Lopez", u"", u"Anna Lopez", 0, u"Anna Lopez"},
    };
    for (const auto& c : cases) {
        const QString romanised = QString::fromUtf16(c.romanised);
        const QStringList others = romanised.isEmpty() ? QStringList{u"営業部"_qs} : QStringList{u"営業部"_qs, romanised};
        const auto ink = [&c](qsizetype, QChar instead) { return instead.unicode() == c.inkLike ? 0.2 : -0.2; };
        EXPECT_EQ(correctedJapaneseName(QString::fromUtf16(c.name), QString::fromUtf16(c.furigana), others, ink),
                  QString::fromUtf16(c.corrected))
            << QString::fromUtf16(c.name).toStdString() << " / " << QString::fromUtf16(c.furigana).toStdString();
    }
}

// The ink of a name line tells a kanji the engine cannot read from the one it read instead.
TEST(NameReading, MisreadKanjiPutRightByTheInk)
{
    struct Ink {
        qsizetype at;
        char16_t looksLike;
        double gain;
    };
    const struct {
        const char16_t* name;
        const char16_t* furigana;
        const char16_t* other;
        std::vector<Ink> ink;
        const char16_t* corrected;
    } cases[] = {
        // The printed reading names the entry, the ink says which of its shapes.
        {u"坂部 葉", u"さかべ しおり", u"", {{2, u'栞', 0.3}}, u"坂部 栞"},
        {u"萬谷 康介", u"", u"k.tsutaya@ginrei.co.jp", {{0, u'蔦', 0.15}}, u"蔦谷 康介"},
        {u"萬谷 康介", u"", u"k.tsutaya@ginrei.co.jp", {}, u"萬谷 康介"},
        {u"坂部 葉", u"さかべ しおり", u"", {{2, u'栞', 0.005}}, u"坂部 葉"},
        // The e-mail address spells the given name, or its initial beside the family name: a
        // name of that reading the ink looks like, never one the ink does not tell.
        {u"岩崎 思", u"", u"tadashi@momijido.co.jp", {{2, u'忠', 0.1}}, u"岩崎 忠"},
        {u"寺島 大村", u"", u"dterashima@kuroshio-suisan.jp", {{3, u'樹', 0.1}}, u"寺島 大樹"},
        {u"宇佐美 一和朗", u"", u"ichiro@asagiri-seiyaku.com", {}, u"宇佐美 一和朗"},
        // An address that spells one part as read names that part, not the other: the family
        // name stays though a family name of that reading ("繭美") looks like its ink.
        {u"岡田 真由美", u"", u"mayumi@kaede-shoji.co.jp", {{0, u'繭', 0.1}, {1, u'美', 0.1}}, u"岡田 真由美"},
        // A family name the dictionary knows is no tall kanji cut in two: the address spelling
        // the misread given name puts right that name, not the family name ("翼" of 加藤).
        {u"加藤 環", u"", u"tsubasa@kaede-shoji.co.jp", {{1, u'翼', 0.1}, {2, u'翼', 0.1}}, u"加藤 翼"},
        // No printed reading: only a part the dictionary lacks, by one character the ink is
        // clearly more like, and one best.
        {u"鈴木 槽", u"", u"", {{2, u'梢', 0.2}}, u"鈴木 梢"},
        {u"鈴木 槽", u"", u"", {}, u"鈴木 槽"},
        {u"鈴木 槽", u"", u"", {{2, u'梢', 0.2}, {2, u'暁', 0.19}}, u"鈴木 槽"},
        {u"萬谷 碧", u"", u"", {{0, u'蔦', 0.3}}, u"萬谷 碧"},
        // Names given today that only the person-name dictionary knows (颯太, 雫): taken by their
        // reading, and kept as read; MeCab's name goes first where both would do.
        {u"大塚 旭太", u"おおつか そうた", u"", {{2, u'颯', 0.2}}, u"大塚 颯太"},
        {u"平野 雪", u"ひらの しずく", u"", {{2, u'雫', 0.2}}, u"平野 雫"},
        {u"鈴木 雫", u"", u"", {{2, u'雪', 0.2}}, u"鈴木 雫"},
        {u"桑原 浩一", u"", u"koji.kuwabara@midori-kaikei.com", {{3, u'二', 0.2}, {3, u'治', 0.19}}, u"桑原 浩二"},
        {u"藤原 悠真", u"", u"yfujiwara@shirasagi-foods.com", {{3, u'貴', 0.1}}, u"藤原 悠真"},
    };
    for (const auto& c : cases) {
        const auto gain = [&c](qsizetype at, QChar instead) {
            for (const Ink& i : c.ink) {
                if (i.at == at && i.looksLike == instead.unicode())
                    return i.gain;
            }
            return -0.2;
        };
        const QString other = QString::fromUtf16(c.other);
        EXPECT_EQ(correctedJapaneseName(QString::fromUtf16(c.name), QString::fromUtf16(c.furigana), {u"営業部"_qs, other}, gain),
                  QString::fromUtf16(c.corrected))
            << QString::fromUtf16(c.name).toStdString() << " / " << c.ink.size();
    }
}

} // namespace

namespace {

// A name's column read two ways (by the vertical model, and as a row): the name the dictionary
// and the printed reading support, or one made of both readings' characters, is taken.
TEST(NameReading, NameReadTwoWaysTakesTheOneTheDictionarySupports)
{
    const struct {
        const char16_t* name;
        const char16_t* other;
        const char16_t* furigana;
        const char16_t* taken; // empty: the name as it is
        QStringList latin = {};
        const char16_t* inkLooksLike = u""; // kanji the ink looks clearly more like than the ones read
    } cases[] = {
        // Made of both: each reading has a kanji wrong, or one too many.
        {u"木下 沙給", u"本き下 沙 織", u"", u"木下沙織"},
        {u"小野寺 亮人", u"小野寺 介", u"", u"小野寺亮介"},
        // The other reading whole, a common family name before a given name both readings know.
        {u"清 和人", u"三浦和人", u"", u"三浦和人"},
        // Both known names: the printed reading, in either kana, tells them apart, or nothing does.
        {u"渡辺 和世", u"渡辺 和也", u"わたなべ かずや", u"渡辺和也"},
        {u"渡辺 和也", u"渡辺 和世", u"ワタナベ カズヤ", u""},
        {u"渡辺 和世", u"渡辺 和也", u"", u""},
        // Without furigana, the e-mail address spelling the given name or its initial tells them
        // apart ("tetsuya@", "s.sekiguchi@"), as does the ink, also of a name made of both readings.
        {u"浅野 哲世", u"浅野 哲也", u"", u"浅野哲也", {u"tetsuya"_qs}},
        {u"関口 信世", u"関口 信也", u"", u"関口信也", {u"s"_qs, u"sekiguchi"_qs}},
        {u"渡辺 和世", u"渡辺 和也", u"", u"渡辺和也", {}, u"也"},
        {u"三清 拓世", u"三浦 拓也", u"", u"三浦拓也", {}, u"浦也"},
        // A given name the dictionary lacks whole ("悠真") is no worse than one it knows.
        {u"渡辺 悠真", u"渡辺 悠一", u"", u""},
        // Readings too far apart, the same, or none: the name stays.
        {u"斎藤 拓海", u"セラーシゴに。ム』齋藤-大に", u"", u""},
        {u"斎藤 拓海", u"セラーシゴに。ム』齋藤-大に", u"さいとう たくみ", u""},
        // A name read as scraps (thin type set wide apart): the other reading whole reads as printed.
        {u"れピハン 捉太", u"小 野寺 翔太", u"オノデラ ショウタ", u"小野寺翔太"},
        {u"れピハン 捉太", u"小 野寺 翔太", u"", u""},
        {u"中村 健一", u"中村 健一", u"", u""},
        {u"中村 健一", u"", u"", u""},
    };
    NameReading names;
    for (const auto& c : cases) {
        const QString likes = QString::fromUtf16(c.inkLooksLike);
        EXPECT_EQ(betterSupportedName(
                      QString::fromUtf16(c.name), QString::fromUtf16(c.other), QString::fromUtf16(c.furigana),
                      [&names](const QString& t) { return names.isKnownName(t); }, [&names](const QString& t) { return names.reading(t); },
                      c.latin, [&likes](qsizetype, QChar instead) { return likes.contains(instead) ? 0.2 : -0.05; }),
                  QString::fromUtf16(c.taken))
            << QString::fromUtf16(c.name).toStdString() << " / " << QString::fromUtf16(c.other).toStdString();
    }
}

// The romanised name and the e-mail address spell a name's reading, in whole words or by an
// initial beside the other part; the words are found among the card's lines.
TEST(NameReading, NameReadingSpelledInLatinLetters)
{
    const struct {
        QStringList lines;
        const char16_t* reading;
        int spelled;
    } cases[] = {
        {{u"SUGAWARA Makoto"_qs}, u"スガワラ マコト", 4},
        {{u"Mail: s.sekiguchi@chidori-denshi.jp"_qs}, u"セキグチ シンヤ", 3},
        {{u"Mail: s.sekiguchi@chidori-denshi.jp"_qs}, u"セキグチ ノブヨ", 2},
        {{u"E-mail rgoto@soten-consulting.co.jp"_qs}, u"ゴトウ レナ", 3},
        {{u"fujita_r@kasumigaura-unso.jp"_qs}, u"フジタ レナ", 3},
        {{u"tetsuya@kuroshio-suisan.com"_qs}, u"アサノ テツヤ", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(latinSpelledParts(QString::fromUtf16(c.reading), latinNameWords(c.lines)), c.spelled)
            << c.lines.join(u'|').toStdString() << " " << QString::fromUtf16(c.reading).toStdString();
}

// Furigana read beside one part of the name only gets the other part from the dictionary, in its
// own kind of kana, and small kana read in full size the dictionary's; furigana read whole, or
// spelling neither part, stays as read.
TEST(NameReading, FuriganaOfOnePartGetsTheOtherPart)
{
    EXPECT_EQ(wholeNameReading(u"かずや"_s, u"モリタ カズヤ"_s), u"もりた かずや"_s);
    EXPECT_EQ(wholeNameReading(u"い のうえ"_s, u"イノウエ マコト"_s), u"いのうえ まこと"_s);
    EXPECT_EQ(wholeNameReading(u"ナオキ"_s, u"ヤマグチ ナオキ"_s), u"ヤマグチ ナオキ"_s);
    EXPECT_EQ(wholeNameReading(u"たかはし しようた"_s, u"タカハシ ショウタ"_s), u"たかはし しょうた"_s);
    EXPECT_EQ(wholeNameReading(u"キヨウコ"_s, u"ハットリ キョウコ"_s), u"ハットリ キョウコ"_s);
    for (const QString& read : {u"もりた かずや"_s, u"らら じじ をた"_s, u"チームリーダー"_s})
        EXPECT_EQ(wholeNameReading(read, u"モリタ カズヤ"_s), read) << read.toStdString();
    EXPECT_EQ(wholeNameReading(u"かずや"_s, QString()), u"かずや"_s);
}

// A title or department read with a kanji off takes the kanji another reading has for the place
// where the words then read as words; a role read right, or choices of no better words, stay.
TEST(NameReading, RoleTakesTheWeighedKanjiThatReadsAsWords)
{
    const auto one = [](const QString& text) {
        std::vector<std::vector<QString>> choices;
        for (QChar c : QString(text).remove(u' '))
            choices.push_back({QString(c)});
        return choices;
    };
    const auto with = [](std::vector<std::vector<QString>> choices, size_t at, const QString& other) {
        choices[at].push_back(other);
        return choices;
    };
    const struct {
        QString read;
        std::vector<std::vector<QString>> choices;
        QString taken;
    } cases[] = {
        {u"常業部"_qs, with(one(u"常業部"_qs), 0, u"営"_qs), u"営業部"_qs},
        {u"画支店長"_qs, with(one(u"画支店長"_qs), 0, u"副"_qs), u"副支店長"_qs},
        {u"二席研究員"_qs, with(one(u"二席研究員"_qs), 0, u"主"_qs), u"主席研究員"_qs},
        {u"営業本部 第二常業部"_qs, with(one(u"営業本部第二常業部"_qs), 6, u"営"_qs), u"営業本部 第二営業部"_qs},
        // The other reading read the whole role so: fewer words suffice.
        {u"営業二任"_qs, one(u"営業主任"_qs), u"営業主任"_qs},
        {u"文店長"_qs, one(u"支店長"_qs), u"支店長"_qs},
        // Read right, a choice that makes no role ("技術語", "品質管理末") or no better words, a kana,
        // or not a list for each character.
        {u"営業部"_qs, with(one(u"営業部"_qs), 0, u"常"_qs), u"営業部"_qs},
        {u"技術部"_qs, with(one(u"技術部"_qs), 2, u"語"_qs), u"技術部"_qs},
        {u"品質管理部"_qs, with(one(u"品質管理部"_qs), 4, u"末"_qs), u"品質管理部"_qs},
        {u"監上"_qs, with(one(u"監上"_qs), 1, u"土"_qs), u"監上"_qs},
        {u"常業部"_qs, with(one(u"常業部"_qs), 0, u"ア"_qs), u"常業部"_qs},
        {u"常業部"_qs, with(one(u"常業"_qs), 0, u"営"_qs), u"常業部"_qs},
    };
    NameReading words;
    for (const auto& c : cases)
        EXPECT_EQ(roleWithWeighedCharacter(c.read, c.choices, [&words](const QString& t) { return words.wordCost(t); }), c.taken)
            << c.read.toStdString();
}

// A department and a title set in one column: each takes its own characters of the column's
// reading, read as they stand or without the marks the reading made of specks between them.
TEST(NameReading, RoleTakesItsOwnCharactersOfTheColumn)
{
    const auto read = [](const QString& text) {
        std::vector<std::vector<QString>> choices;
        for (QChar c : text)
            choices.push_back({QString(c)});
        return choices;
    };
    const auto joined = [](const std::vector<std::vector<QString>>& choices) {
        QString out;
        for (const auto& c : choices)
            out += c.front();
        return out;
    };
    const struct {
        QString column;
        qsizetype before, length, after;
        QString part;
    } cases[] = {
        {u"研究開聞:営業主任"_qs, 5, 4, 0, u"営業主任"_qs},
        {u"研究開聞:営業主任"_qs, 0, 5, 4, u"研究開聞:"_qs},
        {u"支店:長"_qs, 0, 3, 0, u"支店長"_qs},
        {u"販売部営業王仕"_qs, 3, 5, 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(characterChoicesOfPart(read(c.column), c.before, c.length, c.after)), c.part) << c.column.toStdString();
}

TEST(NameReading, PrintedReadingMisreadInAColumnIsMended)
{
    const struct {
        const char16_t* printed;
        const char16_t* dictionary;
        const char16_t* kept;
        bool spelled = false; // the card's Latin letters spell the dictionary's reading
    } cases[] = {
        // Kana read twice, up to half as many again, in the printed kana's kind.
        {u"シミオズ マユミ", u"シミズ マユミ", u"シミズ マユミ"},
        {u"サカグチ マ ユーミ", u"サカグチ マユミ", u"サカグチ マユミ"},
        {u"まっつっつもと ここうじ", u"マツモト コウジ", u"まつもと こうじ"},
        // One kana lost, or the given name's reading missing.
        {u"たかみほ", u"タナカ ミホ", u"たなか みほ"},
        {u"もりた", u"モリタ タカシ", u"もりた たかし"},
        // Each part of a reading in two near the dictionary's: a family name's kana misread, small
        // kana read full size, kana read twice; a part two kana short of four, and a given name's
        // kana read otherwise, stay.
        {u"でがし きょうこ", u"ヒガシ キョウコ", u"ひがし きょうこ"},
        {u"はほはっとりり じゆんと", u"ハットリ ジュンコ", u"はっとり じゆんと"},
        {u"はっとり じゆんんこ", u"ハットリ ジュンコ", u"はっとり じゅんこ"},
        {u"ハツトリ シユン", u"ハットリ シュン", u"ハットリ シュン"},
        {u"いかわ よう", u"イシカワ ショウコ", u"いしかわ よう"},
        {u"ふ じゎらだいすけ", u"フジワラ ダイスケ", u"ふじわら だいすけ"},
        {u"まゆるみ", u"カトウ マユミ", u"まゆみ"},
        // A reading the dictionary spells otherwise, two kana short, or mostly other kana, stays as printed.
        {u"カズナリ", u"カズヤ", u"カズナリ"},
        {u"みずけい", u"シミズ ケイコ", u"みずけい"},
        {u"アカイウエオカキクケ", u"アカ イ", u"アカイウエオカキクケ"},
        {u"たかし", u"モリタ タカシ", u"たかし"},
        {u"シミズ マユミ", u"", u"シミズ マユミ"},
        // The romanised name spelling the dictionary's reading: a third of its kana lost or misread
        // at most is a misreading; more stays as printed, as does any of it where nothing spells it.
        {u"にむらたか", u"ニシムラ タカシ", u"にしむら たかし", true},
        {u"ハセガワ ジョウラ", u"ハセガワ ショウタ", u"ハセガワ ショウタ", true},
        {u"カズナリ", u"ナカダ カズヤ", u"カズナリ", true},
        {u"にむらたか", u"ニシムラ タカシ", u"にむらたか"},
        {u"ハセガワ ジョウラ", u"ハセガワ ショウタ", u"ハセガワ ジョウラ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mendedNameReading(QString::fromUtf16(c.printed), QString::fromUtf16(c.dictionary), true, c.spelled),
                  QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.printed).toStdString();
    // Beside a name its column's readings disagree on, a kana off may be the kanji's fault; so it
    // may in a given name they agree on.
    EXPECT_EQ(mendedNameReading(u"でがし かずや"_qs, u"ヒガシ カズヨ"_qs), u"でがし かずや"_qs);
    EXPECT_EQ(mendedNameReading(u"わたなべ かずや"_qs, u"ワタナベ カズヨ"_qs, true), u"わたなべ かずや"_qs);
}

// The dictionary knows a name whole as a family name and given names it files as such, a given
// name it lacks as a given name's character beside a common noun of one; not with suffixes,
// prefixes, verbs or other proper nouns.
TEST(NameReading, NamesTheDictionaryKnowsWhole)
{
    NameReading names;
    for (const char16_t* known : {u"三浦和人", u"木下 沙織", u"小野寺\u3000亮介", u"渡辺悠真"})
        EXPECT_TRUE(names.isKnownName(QString::fromUtf16(known))) << QString::fromUtf16(known).toStdString();
    for (const char16_t* unknown :
         {u"木下沙給", u"岡田降", u"柔原逆太", u"内田充也", u"藤田克過", u"上田克せ世", u"営業部長", u"中村", u"Anna Lopez", u""})
        EXPECT_FALSE(names.isKnownName(QString::fromUtf16(unknown))) << QString::fromUtf16(unknown).toStdString();
}

// A name read with an old form of a kanji takes the form used today only where the column's other
// reading, of as many characters, holds it there.
TEST(NameReading, OldKanjiFormsTakeTheFormTheOtherReadingHolds)
{
    const struct {
        const char16_t *name, *other, *kept;
    } cases[] = {
        {u"齋藤 真由美", u"斎藤 真由美", u"斎藤 真由美"},
        {u"渡邊 和也", u"渡辺和世", u"渡辺 和也"},
        {u"齋藤 真由美", u"齋藤 真由美", u"齋藤 真由美"},
        {u"齋藤 真由美", u"斎藤 真由", u"齋藤 真由美"},
        {u"髙橋 千尋", u"", u"髙橋 千尋"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withCommonKanjiForms(QString::fromUtf16(c.name), QString::fromUtf16(c.other)), QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.name).toStdString();
}

} // namespace

// A katakana rank word the engine read without a voiced mark or with a kana small gets the one
// kana that makes it a rank word; titles already known, and words no kana makes one, stay.
TEST(NameReading, RankWordGetsItsKanaBack)
{
    const struct {
        QString read, title;
    } cases[] = {
        {u"チームリーター"_qs, u"チームリーダー"_qs}, {u"マネーシャー"_qs, u"マネージャー"_qs},
        {u"営業部 アトバイザー"_qs, u"営業部 アドバイザー"_qs}, {u"チームリーダー"_qs, u"チームリーダー"_qs},
        {u"課長"_qs, u"課長"_qs},                     {u"コーチ"_qs, u"コーチ"_qs},
        {u"チーフェンジニア"_qs, u"チーフエンジニア"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withRankWordKana(c.read), c.title) << c.read.toStdString();
}

// Specks beside a role's column read as marks at its ends go; marks between words and a Latin
// title's full stop stay.
TEST(NameReading, RoleLosesMarksAtItsEnds)
{
    const struct {
        QString read, role;
    } cases[] = {
        {u"代表取締役社長 ・"_qs, u"代表取締役社長"_qs}, {u"、主任技師"_qs, u"主任技師"_qs},
        {u"営業部。"_qs, u"営業部"_qs},                  {u"・"_qs, QString()},
        {u"マーケティング・ディレクター"_qs, u"マーケティング・ディレクター"_qs},
        {u"第二営業課・ 課長"_qs, u"第二営業課・ 課長"_qs},
        {u"Dipl.-Ing."_qs, u"Dipl.-Ing."_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutMarksAtEnds(c.read), c.role) << c.read.toStdString();
}

// A title column read again gives the title only where the first reading names none and the second
// does; the department read with it stays out of the title.
TEST(NameReading, TitleOfAColumnReadAgain)
{
    // The first reading, the reading again, the title kept.
    const std::tuple<QString, QString, QString> cases[] = {
        {u"執行役具"_qs, u"執行役員"_qs, u"執行役員"_qs},
        {u"税理一一"_qs, u"税理士 ・"_qs, u"税理士"_qs},
        {u"十任"_qs, u"人事部 主任"_qs, u"主任"_qs},
        {u"課長"_qs, u"部長"_qs, u"課長"_qs},
        {u"十任"_qs, u"十仕"_qs, u"十任"_qs},
    };
    for (const auto& [first, again, title] : cases)
        EXPECT_EQ(titleOfReadings(first, again), title) << first.toStdString();
}

// The kanji before 締役 is 取, also where it was read as another or lost; a title with 取締役 read
// right, or with 取 set apart by the column's pitch, keeps it once.
TEST(NameReading, BoardMemberGetsItsFirstKanji)
{
    const std::pair<QString, QString> cases[] = {
        {u"代表才締役"_qs, u"代表取締役"_qs},       {u"私締役営業本部長"_qs, u"取締役営業本部長"_qs},
        {u"代表 締役"_qs, u"代表 取締役"_qs},        {u"代表取締役社長"_qs, u"代表取締役社長"_qs},
        {u"取 締役"_qs, u"取 締役"_qs},
    };
    for (const auto& [read, title] : cases)
        EXPECT_EQ(withBoardMemberKanji(read), title) << read.toStdString();
}
